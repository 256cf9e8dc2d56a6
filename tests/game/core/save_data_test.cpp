// Store access: the same contract for the real repo over the key-value store and for the in-memory
// stand-in, the real repo's flush on every write, and the shared key and tag constants.

#include "engine/core/Core.h"
#include "engine/store/KeyValueStore.h"
#include "game/core/MemorySaveDataRepo.h"
#include "game/core/SaveDataRepo.h"
#include "game/core/SaveKeyManager.h"
#include "game/core/TagManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

// A fresh folder per test, removed afterwards.
class TempFolder {
public:
    // If the folder cannot be made, the path stays empty and the destructor removes nothing.
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "legwork-gamecore-XXXXXX").string();
        if (mkdtemp(pattern.data())) _path = pattern;
    }
    ~TempFolder()
    {
        // A destructor must not throw, so a failed removal is reported to an error code that
        // nobody reads.
        std::error_code ec;
        if (!_path.empty()) std::filesystem::remove_all(_path, ec);
    }
    std::string File(const char* name) const { return (_path / name).string(); }

private:
    std::filesystem::path _path;
};

// The order of the members matters, since they are destroyed in reverse: the repo goes before the
// store it points to, the store before the log it was given, and the folder last, once the store
// no longer uses its file.
struct RealRepo {
    TempFolder folder;
    Log log;
    std::unique_ptr<KeyValueStore> store;
    std::unique_ptr<SaveDataRepo> repo;
    RealRepo()
    {
        // The console is silenced before the store is built, which is why the store and the repo
        // are created in the body and held by pointer.
        log.SetConsole(false);
        store = std::make_unique<KeyValueStore>(log, folder.File("store.sqlite"));
        repo = std::make_unique<SaveDataRepo>(store.get(), log);
    }
    ISaveDataRepo& Get() { return *repo; }
};

// Offers the same Get() as RealRepo, which is all that the typed suite asks of a subject.
struct FakeRepo {
    MemorySaveDataRepo repo;
    ISaveDataRepo& Get() { return repo; }
};

// Each test builds a new T, so no test sees what another one saved. The tests reach it only
// through ISaveDataRepo, which keeps them to what both implementations promise.
template <class T>
class SaveDataContract : public ::testing::Test {
protected:
    T subject;
    ISaveDataRepo& Repo() { return subject.Get(); }
};

using Repos = ::testing::Types<RealRepo, FakeRepo>;
// Every TYPED_TEST below runs once for each type in the list. Their bodies write this->Repo()
// because the base class depends on the type parameter, and its members aren't found by plain
// name.
TYPED_TEST_SUITE(SaveDataContract, Repos);

TYPED_TEST(SaveDataContract, AFreshStoreReadsEveryKeyAsItsDefault)
{
    ISaveDataRepo& repo = this->Repo();
    // Each key is read as an int and as a float, because the two defaults come from separate
    // calls.
    for (const std::string* key : {&SaveKeyManager::LevelNumber, &SaveKeyManager::ComplitedLevelValue,
                                   &SaveKeyManager::Difficulty, &SaveKeyManager::Bank, &SaveKeyManager::DayNumber}) {
        EXPECT_EQ(repo.LoadInt(*key), 0) << *key;
        EXPECT_EQ(repo.LoadFloat(*key), 0.0f) << *key;
    }
    // An absent string is told apart from a stored one, whereas an absent number reads just like a
    // stored zero.
    EXPECT_EQ(repo.LoadString(SaveKeyManager::SelectedSkin), std::nullopt);
}

TYPED_TEST(SaveDataContract, AnEmptyStringIsNotAnAbsentOne)
{
    ISaveDataRepo& repo = this->Repo();
    // The value must come back as present, unlike the nullopt that a key never written gives.
    repo.SaveData(std::string_view(""), SaveKeyManager::SelectedSkin);
    ASSERT_TRUE(repo.LoadString(SaveKeyManager::SelectedSkin).has_value());
    EXPECT_EQ(*repo.LoadString(SaveKeyManager::SelectedSkin), "");
}

// A key holds one value of one type, and the latest write decides both. Reading it as another type
// gives the default without converting: after 3 is saved, the float read is 0.0 and not 3.0.
TYPED_TEST(SaveDataContract, AWriteReplacesAValueOfAnyType)
{
    ISaveDataRepo& repo = this->Repo();
    repo.SaveData(3, "Difficulty");
    EXPECT_EQ(repo.LoadInt("Difficulty"), 3);
    EXPECT_EQ(repo.LoadFloat("Difficulty"), 0.0f) << "an int is not read as a float";
    EXPECT_EQ(repo.LoadString("Difficulty"), std::nullopt);

    repo.SaveData(2.5f, "Difficulty");
    EXPECT_EQ(repo.LoadFloat("Difficulty"), 2.5f);
    EXPECT_EQ(repo.LoadInt("Difficulty"), 0);

    repo.SaveData("Ninja", "Difficulty");
    EXPECT_EQ(repo.LoadString("Difficulty"), "Ninja");
    EXPECT_EQ(repo.LoadInt("Difficulty"), 0);

    repo.SaveData(-40, "Bank");
    EXPECT_EQ(repo.LoadInt("Bank"), -40) << "the bank may be negative";
}

TYPED_TEST(SaveDataContract, DeletingOneKeyOrAllOfThem)
{
    ISaveDataRepo& repo = this->Repo();
    repo.SaveData(4, SaveKeyManager::LevelNumber);
    repo.SaveData(9, SaveKeyManager::Bank);
    // Deleting a key that was never written must pass quietly and leave the other keys alone.
    repo.DeleteSave("NeverWritten");
    repo.DeleteSave(SaveKeyManager::LevelNumber);
    EXPECT_EQ(repo.LoadInt(SaveKeyManager::LevelNumber), 0);
    EXPECT_EQ(repo.LoadInt(SaveKeyManager::Bank), 9);

    repo.SaveData("Cowboy", SaveKeyManager::SelectedSkin);
    repo.DeleteAllSaves();
    EXPECT_EQ(repo.LoadInt(SaveKeyManager::Bank), 0);
    EXPECT_EQ(repo.LoadString(SaveKeyManager::SelectedSkin), std::nullopt);
}

TEST(SaveDataRepo, EveryWriteIsOnDiskBeforeItReturns)
{
    TempFolder folder;
    Log log;
    log.SetConsole(false);
    const std::string path = folder.File("store.sqlite");
    KeyValueStore store(log, path);
    SaveDataRepo repo(&store, log);

    repo.SaveData(3, SaveKeyManager::Difficulty);
    repo.SaveData(0.75f, "Volume");
    repo.SaveData("Cowboy", SaveKeyManager::SelectedSkin);
    {
        // A second reader of the same file sees every write while the first store is still open.
        KeyValueStore reader(log, path);
        // The reader was opened on the same path after the writes, so what it finds must have come
        // from the file and not from the memory of the first store.
        EXPECT_EQ(reader.GetInt(SaveKeyManager::Difficulty), 3);
        EXPECT_EQ(reader.GetFloat("Volume"), 0.75f);
        EXPECT_EQ(reader.GetString(SaveKeyManager::SelectedSkin), "Cowboy");
    }
    repo.DeleteSave(SaveKeyManager::Difficulty);
    // A deletion counts as a write too. This reader is opened after it, so the key must already be
    // gone from the file.
    KeyValueStore reader(log, path);
    EXPECT_FALSE(reader.Has(SaveKeyManager::Difficulty));
}

TEST(SaveDataRepo, ABatchReachesTheDiskInOneGoWhenTheOutermostBatchEnds)
{
    TempFolder folder;
    Log log;
    log.SetConsole(false);
    const std::string path = folder.File("store.sqlite");
    KeyValueStore store(log, path);
    SaveDataRepo first(&store, log);
    SaveDataRepo second(&store, log);
    // Opens a new store on every call, so the answer is what the file holds at that moment. A key
    // that hasn't been flushed yet gives nullopt.
    auto onDisk = [&](const std::string& key) {
        KeyValueStore reader(log, path);
        return reader.GetInt(key);
    };

    {
        // A batch lasts as long as its SaveBatch object, so the braces here decide when the file
        // is written. The outer one ends at the closing brace of this block, after the inner one
        // has already ended.
        SaveBatch outer(first);
        first.SaveData(4, SaveKeyManager::LevelNumber);
        {
            SaveBatch inner(second);  // another repo on the same store joins the same batch
            second.SaveData(8, SaveKeyManager::ComplitedLevelValue);
        }
        // The value was written through the second repo and is read through the first, so both
        // work on the store's own data while the file still has neither key.
        EXPECT_EQ(first.LoadInt(SaveKeyManager::ComplitedLevelValue), 8) << "reads see the batch at once";
        EXPECT_EQ(onDisk(SaveKeyManager::LevelNumber), std::nullopt);
        EXPECT_EQ(onDisk(SaveKeyManager::ComplitedLevelValue), std::nullopt) << "an inner end saves nothing";
    }
    EXPECT_EQ(onDisk(SaveKeyManager::LevelNumber), 4);
    EXPECT_EQ(onDisk(SaveKeyManager::ComplitedLevelValue), 8);

    first.SaveData(5, SaveKeyManager::LevelNumber);
    EXPECT_EQ(onDisk(SaveKeyManager::LevelNumber), 5) << "outside a batch every write is saved at once again";
}

TEST(SaveDataRepo, WrongTypesReadAsTheDefaultWithAWarningAndAbsentKeysWithout)
{
    ManualClock clock;
    World world(clock);
    world.GetLog().SetConsole(false);
    // Both the repo and LoadIntOrWarn log to the world's log, so one capture counts the warnings
    // of both.
    LogCapture log(world.GetLog());
    KeyValueStore store(world.GetLog());
    world.SetService<KeyValueStore>(&store);
    SaveDataRepo repo(world);
    repo.SaveData("7", SaveKeyManager::LevelNumber);
    // The value is whole but is stored as a float. The stored type decides, so reading it as an
    // int must still warn and give 0.
    repo.SaveData(2.0f, SaveKeyManager::Bank);
    repo.SaveData(3, SaveKeyManager::Difficulty);

    EXPECT_EQ(LoadIntOrWarn(repo, SaveKeyManager::Difficulty, world.GetLog()), 3);
    EXPECT_EQ(LoadIntOrWarn(repo, SaveKeyManager::DayNumber, world.GetLog()), 0);
    // Counted before the two odd values are read, which shows that a proper int and a key never
    // written are both silent.
    EXPECT_EQ(log.Warnings(), 0);
    EXPECT_EQ(LoadIntOrWarn(repo, SaveKeyManager::LevelNumber, world.GetLog()), 0);
    EXPECT_EQ(LoadIntOrWarn(repo, SaveKeyManager::Bank, world.GetLog()), 0);
    EXPECT_TRUE(log.Contains("The stored \"LevelNumber\" is not a whole number (it holds a string); using 0"));
    EXPECT_TRUE(log.Contains("The stored \"Bank\" is not a whole number (it holds a float); using 0"));
    EXPECT_EQ(repo.LoadString(SaveKeyManager::LevelNumber), "7") << "the odd value stays in the store";
}

TEST(SaveDataRepo, ReachesTheWorldsStoreAndSharesItAcrossInstances)
{
    ManualClock clock;
    World world(clock);
    world.GetLog().SetConsole(false);
    KeyValueStore store(world.GetLog());
    // The store has to be in the world before the repos use it, as they are given only the world.
    world.SetService<KeyValueStore>(&store);

    SaveDataRepo writer(world);
    SaveDataRepo reader(world);
    writer.SaveData(7, SaveKeyManager::LevelNumber);
    // The second repo sees the write at once, because both reach the same store.
    EXPECT_EQ(reader.LoadInt(SaveKeyManager::LevelNumber), 7);
}

TEST(SaveDataRepo, WithoutAStoreReadsDefaultAndWritesWarn)
{
    ManualClock clock;
    World world(clock);
    world.GetLog().SetConsole(false);
    LogCapture log(world.GetLog());
    // No store was put in the world, so the repo has nothing to write to or read from.
    SaveDataRepo repo(world);

    repo.SaveData(5, SaveKeyManager::Bank);
    EXPECT_EQ(repo.LoadInt(SaveKeyManager::Bank), 0);
    EXPECT_EQ(repo.LoadString(SaveKeyManager::SelectedSkin), std::nullopt);
    // The single warning comes from the write. The two reads fall back to their defaults and add
    // none.
    EXPECT_EQ(log.Warnings(), 1);
    EXPECT_TRUE(log.Contains("\"Bank\" is not saved"));
}

TEST(SharedConstants, KeysAndTagsAreTheStoredAndSceneNames)
{
    // The texts are spelled out here on purpose of comparison: changing a key's text would make
    // existing saves unreadable under it. The constant ComplitedLevelValue is spelled differently
    // from its stored text "CompletedLevelValue", and both spellings have to stay as they are.
    const std::vector<std::pair<std::string, std::string>> table = {
        {SaveKeyManager::LevelNumber, "LevelNumber"},
        {SaveKeyManager::ComplitedLevelValue, "CompletedLevelValue"},
        {SaveKeyManager::Difficulty, "Difficulty"},
        {SaveKeyManager::Bank, "Bank"},
        {SaveKeyManager::DayNumber, "DayNumber"},
        {SaveKeyManager::SelectedSkin, "SelectedSkin"},
        {TagManager::Player, "Player"},
        {TagManager::Enemy, "Enemy"},
        {TagManager::Member, "Member"},
        {TagManager::DeadEnemy, "DeadEnemy"},
    };
    for (const auto& [constant, text] : table) EXPECT_EQ(constant, text);
}

}  // namespace
