// A store file that cannot be trusted is moved aside, byte for byte, and the game starts on a fresh
// store; the warning names both files. Odd rows in a sound file are skipped, not fatal.

#include "tests/engine/store/StoreFixture.h"

#include <sqlite3.h>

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

}  // namespace

class StoreDamagedTest : public StoreTest {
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
