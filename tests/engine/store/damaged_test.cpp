// A store file that cannot be trusted is moved aside, byte for byte, and the game starts on a fresh
// store; the warning names both files. Odd rows in a sound file are skipped, not fatal.

#include "tests/engine/store/StoreFixture.h"

#include <sqlite3.h>
#include <unistd.h>

#include <sys/stat.h>

namespace {

void Exec(const std::string& path, const std::string& sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    std::string text = message ? message : "";
    sqlite3_free(message);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << text;
}

// A store whose b-tree holds its rows in the reverse of key order: the table was filled while its
// key sorted descending, then its declaration was switched to the ascending key our stores have.
// Such a file passes quick_check; an upsert of "LevelNumber" then searches the wrong half of the
// page, misses the row and adds a second one.
void MakeStoreWithRowsOutOfKeyOrder(const std::string& path)
{
    Exec(path, "CREATE TABLE entries(key TEXT NOT NULL, type INTEGER NOT NULL, value, PRIMARY KEY(key DESC))"
               " WITHOUT ROWID;"
               "PRAGMA application_id=" + std::to_string(0x4C47574B) + "; PRAGMA user_version=1;"
               "INSERT INTO entries VALUES('Bank',1,500),('CompletedLevelValue',1,3),('DayNumber',1,2),"
               "('Difficulty',1,2),('LevelNumber',1,3);");
    Exec(path, "PRAGMA writable_schema=ON;"
               "UPDATE sqlite_schema SET sql='CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL,"
               " type INTEGER NOT NULL, value) WITHOUT ROWID' WHERE name='entries';");
}

std::string Pragma(const std::string& path, const char* pragma)
{
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_stmt* s = nullptr;
    std::string out;
    if (sqlite3_prepare_v2(db, pragma, -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
        out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    sqlite3_finalize(s);
    sqlite3_close(db);
    return out;
}

}  // namespace

class StoreDamagedTest : public StoreFixture {
protected:
    // A real store with enough rows to span many pages.
    void MakeBigStore()
    {
        auto s = Open();
        for (int i = 0; i < 400; ++i) s->SetString("key" + std::to_string(i), std::string(900, 'a' + i % 26));
    }

    // The damaged file is kept under a new name next to the old one, a warning names both, and the
    // store that took its place is empty and saves normally.
    void ExpectMovedAsideAndFresh(const std::string& originalBytes)
    {
        auto store = Open();
        std::vector<std::string> aside = AsideFiles();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(ReadFile(aside[0]) == originalBytes) << "the file moved aside differs from the damaged one";
        ASSERT_EQ(Captured().Warnings(), 1);
        const std::string& line = Captured().Lines().back().text;
        EXPECT_NE(line.find(StorePath() + " "), std::string::npos) << line;
        EXPECT_NE(line.find(aside[0]), std::string::npos) << line;

        EXPECT_TRUE(store->IsPersistent());
        EXPECT_EQ(store->Count(), 0u);
        store->SetInt("LevelNumber", 3);
        EXPECT_TRUE(store->Flush());
        store.reset();
        auto reopened = Open();
        EXPECT_EQ(reopened->GetInt("LevelNumber"), std::optional<int32_t>(3));
        EXPECT_EQ(Captured().Warnings(), 1) << "the fresh store must open cleanly";
        EXPECT_EQ(AsideFiles().size(), 1u);
    }
};

TEST_F(StoreDamagedTest, GarbageBytesAreMovedAside)
{
    std::string garbage;
    for (int i = 0; i < 8192; ++i) garbage += static_cast<char>((i * 131 + 7) % 256);
    WriteFile(StorePath(), garbage);
    ExpectMovedAsideAndFresh(garbage);
}

TEST_F(StoreDamagedTest, ATruncatedDatabaseIsMovedAside)
{
    MakeBigStore();
    std::string bytes = ReadFile(StorePath());
    ASSERT_GT(bytes.size(), 100000u);
    bytes.resize(bytes.size() / 2);
    WriteFile(StorePath(), bytes);
    ExpectMovedAsideAndFresh(bytes);
}

TEST_F(StoreDamagedTest, ADatabaseWithOverwrittenPagesIsMovedAside)
{
    MakeBigStore();
    std::string bytes = ReadFile(StorePath());
    for (size_t i = 4096 * 3; i < 4096 * 6; ++i) bytes[i] = static_cast<char>(0x5a);
    WriteFile(StorePath(), bytes);
    ExpectMovedAsideAndFresh(bytes);
}

TEST_F(StoreDamagedTest, SomeOtherProgramsDatabaseIsMovedAsideUntouched)
{
    Exec(StorePath(), "CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('ann', 3);");
    ExpectMovedAsideAndFresh(ReadFile(StorePath()));
}

TEST_F(StoreDamagedTest, AStoreWhoseTableLostAColumnIsMovedAside)
{
    Open().reset();
    Exec(StorePath(), "DROP TABLE entries; CREATE TABLE entries(key TEXT PRIMARY KEY, value);");
    ExpectMovedAsideAndFresh(ReadFile(StorePath()));
}

TEST_F(StoreDamagedTest, AStaleWriteAheadLogGoesAsideWithItsFile)
{
    WriteFile(StorePath(), std::string(4096, '\x7f'));
    WriteFile(StorePath() + "-wal", "not a log either");
    ExpectMovedAsideAndFresh(std::string(4096, '\x7f'));
    std::vector<std::string> wal = AsideFiles();
    ASSERT_EQ(wal.size(), 1u);
    EXPECT_EQ(ReadFile(wal[0] + "-wal"), "not a log either");
}

TEST_F(StoreDamagedTest, ASecondDamageInTheSameSecondDoesNotOverwriteTheFirst)
{
    WriteFile(StorePath(), "first broken file, long enough to be a header of some kind .....");
    Open().reset();
    WriteFile(StorePath(), "second broken file, long enough to be a header of some kind ....");
    Open().reset();
    std::vector<std::string> aside = AsideFiles();
    ASSERT_EQ(aside.size(), 2u);
    std::vector<std::string> contents = {ReadFile(aside[0]), ReadFile(aside[1])};
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents[0].rfind("first", 0), 0u);
    EXPECT_EQ(contents[1].rfind("second", 0), 0u);
}

TEST_F(StoreDamagedTest, AnEmptyFileIsAFreshStoreNotADamagedOne)
{
    WriteFile(StorePath(), "");
    auto store = Open();
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_EQ(Captured().Warnings(), 0);
    EXPECT_TRUE(AsideFiles().empty());
}

TEST_F(StoreDamagedTest, RowsThatMakeNoSenseAreSkippedWithAWarningAndTheRestLoads)
{
    {
        auto s = Open();
        s->SetInt("Bank", 40);
        s->SetString("SelectedSkin", "Skin_Robot");
    }
    Exec(StorePath(), "INSERT INTO entries VALUES('TooBig', 1, 5000000000);"
                      "INSERT INTO entries VALUES('TextAsInt', 1, 'seven');"
                      "INSERT INTO entries VALUES('UnknownType', 9, 1);"
                      "INSERT INTO entries VALUES('Blob', 3, x'00ff');");
    auto store = Open();
    EXPECT_EQ(store->GetInt("Bank"), std::optional<int32_t>(40));
    EXPECT_EQ(store->GetString("SelectedSkin"), std::optional<std::string>("Skin_Robot"));
    EXPECT_EQ(store->Count(), 2u);
    for (const char* key : {"TooBig", "TextAsInt", "UnknownType", "Blob"}) {
        EXPECT_FALSE(store->Has(key)) << key;
        EXPECT_EQ(Captured().Count(std::string("\"") + key + "\""), 1) << key;
    }
    EXPECT_EQ(Captured().Warnings(), 4);
    EXPECT_TRUE(AsideFiles().empty());
}

TEST_F(StoreDamagedTest, RowsOutOfKeyOrderPassTheQuickCheckButAreMovedAside)
{
    MakeStoreWithRowsOutOfKeyOrder(StorePath());
    ASSERT_EQ(Pragma(StorePath(), "PRAGMA quick_check"), "ok") << "the fixture must show what quick_check misses";
    {
        // What using such a file does: the upsert adds a second "LevelNumber" row.
        std::string copy = Folder() + "/copy.sqlite";
        WriteFile(copy, ReadFile(StorePath()));
        Exec(copy, "INSERT INTO entries VALUES('LevelNumber',1,4)"
                   " ON CONFLICT(key) DO UPDATE SET type=excluded.type, value=excluded.value");
        ASSERT_EQ(Pragma(copy, "SELECT count(*) FROM entries WHERE +key='LevelNumber'"), "2");
        std::filesystem::remove(copy);
    }
    ExpectMovedAsideAndFresh(ReadFile(StorePath()));
    EXPECT_TRUE(Captured().Contains("integrity check")) << Captured().Lines().front().text;
}

TEST_F(StoreDamagedTest, AKeyHeldTwiceIsMovedAside)
{
    // Two rows of one key, as such a file has after an upsert went astray, in a table that otherwise
    // checks out: a copy of the store's table without its unique key.
    Exec(StorePath(), "CREATE TABLE entries(key TEXT NOT NULL, type INTEGER NOT NULL, value);"
                      "PRAGMA application_id=" + std::to_string(0x4C47574B) + "; PRAGMA user_version=1;"
                      "INSERT INTO entries VALUES('LevelNumber',1,3),('Bank',1,50),('LevelNumber',1,4);");
    ASSERT_EQ(Pragma(StorePath(), "PRAGMA integrity_check"), "ok");
    ExpectMovedAsideAndFresh(ReadFile(StorePath()));
    EXPECT_TRUE(Captured().Contains("the key \"LevelNumber\" appears twice"));
}

TEST_F(StoreDamagedTest, AFileThatCannotBeReadIsLeftAloneNotMovedAside)
{
    if (geteuid() == 0) GTEST_SKIP() << "permission bits do not stop root";
    {
        auto s = Open();
        s->SetInt("LevelNumber", 6);
    }
    const std::string bytes = ReadFile(StorePath());
    ASSERT_EQ(chmod(StorePath().c_str(), 0), 0);
    auto store = Open();
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_TRUE(AsideFiles().empty()) << "a file we may not read is not damaged";
    EXPECT_TRUE(Captured().Contains("nothing will be saved"));
    chmod(StorePath().c_str(), 0600);
    EXPECT_TRUE(ReadFile(StorePath()) == bytes);
}
