// Where the store lives: the user's data folder by default, any path on request (its folders are
// made), and memory when no folder can be made, so the game still plays.

#include "tests/engine/store/StoreFixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

namespace {

// Sets (or unsets, for nullptr) an environment variable for the life of the object.
class ScopedEnv {
public:
    // Keeps the `name` pointer itself, so the string must outlive the object; the tests pass
    // literals. A null `value` unsets the variable, which is a different state from setting it to
    // "".
    ScopedEnv(const char* name, const char* value) : _name(name)
    {
        // The old value is copied into a string before the environment changes, because the
        // pointer from getenv may no longer be valid after setenv or unsetenv.
        if (const char* old = std::getenv(name)) _old = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv()
    {
        // An empty `_old` means the variable did not exist before, so it is removed again rather
        // than left behind as an empty string.
        if (_old)
            setenv(_name, _old->c_str(), 1);
        else
            unsetenv(_name);
    }

private:
    const char* _name;
    std::optional<std::string> _old;
};

}  // namespace

using StoreLocationTest = StoreFixture;

TEST_F(StoreLocationTest, TheDefaultPathFollowsTheDataFolderRules)
{
    struct Case {
        const char* xdg;
        const char* home;
        std::string expected;
    };
    // The second row shows that a trailing slash in the data folder is not doubled in the result.
    // The last three rows all fall back to HOME: a relative path, an empty value and an unset
    // variable count the same.
    const Case cases[] = {
        {"/data/me", "/home/me", "/data/me/legwork/store.sqlite"},
        {"/data/me/", "/home/me", "/data/me/legwork/store.sqlite"},
        {"relative/data", "/home/me", "/home/me/.local/share/legwork/store.sqlite"},  // ignored
        {"", "/home/me", "/home/me/.local/share/legwork/store.sqlite"},
        {nullptr, "/home/me", "/home/me/.local/share/legwork/store.sqlite"},
    };
    for (const Case& c : cases) {
        // Both guards end with each pass of the loop, so every case starts from the environment
        // the test was launched with.
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(KeyValueStore::DefaultPath(), c.expected) << (c.xdg ? c.xdg : "(unset)");
    }
    // Without HOME the account's home folder is still found.
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    ScopedEnv home("HOME", nullptr);
    // The account's folder differs between machines, so only the shape is checked: an absolute
    // path with the usual tail. The emptiness check has to stop the test, since front() on an
    // empty string is undefined.
    std::string path = KeyValueStore::DefaultPath();
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.front(), '/');
    EXPECT_NE(path.find("/.local/share/legwork/store.sqlite"), std::string::npos) << path;
}

TEST_F(StoreLocationTest, MissingFoldersOnTheWayAreMade)
{
    std::string path = Folder() + "/a/b/c/save.db";
    {
        // The inner scope closes the store without a flush, so the value read after reopening was
        // saved by the close.
        KeyValueStore store(GetLog(), path);
        EXPECT_TRUE(store.IsPersistent());
        EXPECT_EQ(store.Path(), path);
        store.SetInt("Bank", 9);
    }
    EXPECT_TRUE(std::filesystem::is_regular_file(path));
    KeyValueStore reopened(GetLog(), path);
    EXPECT_EQ(reopened.GetInt("Bank"), std::optional<int32_t>(9));
    EXPECT_EQ(Captured().Warnings(), 0);
}

TEST_F(StoreLocationTest, AFolderThatCannotBeMadeLeavesAWorkingStoreInMemory)
{
    // A plain file in the middle of the path makes creating the folders fail for every user, root
    // included, so this test needs no permission tricks.
    WriteFile(Folder() + "/blocker", "a file where a folder should be");
    std::string path = Folder() + "/blocker/legwork/store.sqlite";
    KeyValueStore store(GetLog(), path);
    EXPECT_FALSE(store.IsPersistent());
    ASSERT_EQ(Captured().Warnings(), 1);
    EXPECT_TRUE(Captured().Contains(Folder() + "/blocker/legwork"));

    store.SetInt("Bank", 3);
    store.SetString("SelectedSkin", "Skin_Ninja");
    EXPECT_EQ(store.GetInt("Bank"), std::optional<int32_t>(3));
    EXPECT_EQ(store.GetString("SelectedSkin"), std::optional<std::string>("Skin_Ninja"));
    EXPECT_FALSE(store.Flush()) << "nothing was saved, so the flush must not claim it was";
    EXPECT_EQ(ReadFile(Folder() + "/blocker"), "a file where a folder should be");
}

TEST_F(StoreLocationTest, APathThatIsAFolderIsLeftAloneAndTheStoreRunsInMemory)
{
    // Opening a folder as a database fails too, but it must not be treated as a damaged file: it
    // stays in place and nothing is moved aside.
    std::filesystem::create_directory(StorePath());
    KeyValueStore store(GetLog(), StorePath());
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_EQ(Captured().Warnings(), 1);
    EXPECT_TRUE(std::filesystem::is_directory(StorePath()));
    EXPECT_TRUE(AsideFiles().empty());
}

TEST_F(StoreLocationTest, AStoreMadeInMemoryWorksAndSavesNothing)
{
    KeyValueStore store(GetLog());
    store.SetFloat("Volume", 0.5f);
    EXPECT_EQ(store.GetFloat("Volume"), std::optional<float>(0.5f));
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_TRUE(store.Path().empty());
    EXPECT_EQ(Captured().Warnings(), 0);
}

// A store that cannot be written keeps the values it holds: the player plays on from them, is told
// that changes will not be saved, and the file stays where it is, untouched.
class StoreUnwritableTest : public StoreFixture {
protected:
    std::string MakeStore()
    {
        {
            // The store must be closed before its bytes are read. While it is open, rows may still
            // sit in SQLite's write-ahead log, and the snapshot of the main file would miss them.
            auto s = Open();
            s->SetInt("LevelNumber", 7);
            s->SetString("SelectedSkin", "Skin_Robot");
        }
        return ReadFile(StorePath());
    }

    // `bytes` is the file as MakeStore left it. The caller must already have made the store
    // unwritable, and no warning may have been logged before.
    void ExpectReadButNotWritten(const std::string& bytes)
    {
        auto store = Open();
        EXPECT_FALSE(store->IsPersistent());
        EXPECT_EQ(store->GetInt("LevelNumber"), std::optional<int32_t>(7));
        EXPECT_EQ(store->GetString("SelectedSkin"), std::optional<std::string>("Skin_Robot"));
        ASSERT_EQ(Captured().Warnings(), 1);
        EXPECT_TRUE(Captured().Contains("its values are loaded but changes will not be saved"));
        store->SetInt("LevelNumber", 8);
        EXPECT_FALSE(store->Flush());
        // Closing also tries to save pending changes, so the store goes away first; the comparison
        // then covers both the failed flush and the close.
        store.reset();
        EXPECT_TRUE(AsideFiles().empty());
        EXPECT_TRUE(ReadFile(StorePath()) == bytes);
    }
};

TEST_F(StoreUnwritableTest, SideFilesThatCannotBeMadeStillLetTheValuesBeRead)
{
    // A folder where SQLite's write-ahead log belongs: even root cannot write through it.
    const std::string bytes = MakeStore();
    std::filesystem::create_directory(StorePath() + "-wal");
    ExpectReadButNotWritten(bytes);
}

TEST_F(StoreUnwritableTest, AFolderWithoutWritePermissionStillLetsTheValuesBeRead)
{
    if (geteuid() == 0) GTEST_SKIP() << "permission bits do not stop root";
    const std::string bytes = MakeStore();
    // Mode 0555 still allows listing and entering the folder but not creating files in it, so
    // SQLite cannot add its side files.
    ASSERT_EQ(chmod(Folder().c_str(), 0555), 0);
    ExpectReadButNotWritten(bytes);
    // Write permission has to come back or TearDown could not empty the folder. A failed ASSERT in
    // the helper returns only from the helper, so this line still runs.
    chmod(Folder().c_str(), 0755);
}
