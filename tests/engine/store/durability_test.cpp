// When writes reach the disk: a flush is durable even if the process dies right after it, a
// flushed write is visible to another process while the store is still open, a normal close saves
// what was not flushed, and a flush that fails keeps its changes for the next one.

#include "tests/engine/store/StoreFixture.h"

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

namespace {

// Runs `child` in a forked process and returns its exit code (-1 when it did not exit normally,
// -2 when it was killed by SIGKILL). The child never returns into the test framework.
template <class F>
int RunInChild(F child)
{
    fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) _exit(child());
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return -2;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

using StoreDurabilityTest = StoreFixture;

TEST_F(StoreDurabilityTest, AFlushSurvivesTheProcessBeingKilledRightAfterIt)
{
    std::string path = StorePath();
    int result = RunInChild([&] {
        Log log;
        log.SetConsole(false);
        auto* store = new KeyValueStore(log, path);  // never closed: the process dies holding it
        store->SetInt("LevelNumber", 4);
        store->SetFloat("Volume", 0.75f);
        store->SetString("SelectedSkin", "Skin_Robot");
        store->SetInt("Gone", 1);
        if (!store->Flush()) return 10;
        store->Delete("Gone");
        store->SetInt("LevelNumber", 5);
        if (!store->Flush()) return 11;
        kill(getpid(), SIGKILL);
        return 12;
    });
    ASSERT_EQ(result, -2) << "the child failed before it was killed";

    // The child left its write-ahead log behind; the flushed writes live in it.
    std::string header = ReadFile(StorePath()).substr(0, 20);
    ASSERT_EQ(header.size(), 20u);
    EXPECT_EQ(header[18], 2) << "the file is not in WAL mode";
    EXPECT_TRUE(std::filesystem::exists(StorePath() + "-wal"));

    auto store = Open();
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_EQ(store->GetInt("LevelNumber"), std::optional<int32_t>(5));
    EXPECT_EQ(store->GetFloat("Volume"), std::optional<float>(0.75f));
    EXPECT_EQ(store->GetString("SelectedSkin"), std::optional<std::string>("Skin_Robot"));
    EXPECT_FALSE(store->Has("Gone"));
    EXPECT_EQ(Captured().Warnings(), 0);
}

TEST_F(StoreDurabilityTest, AFlushedWriteIsVisibleToAnotherProcessWhileTheStoreStaysOpen)
{
    auto store = Open();
    store->SetInt("Bank", 250);
    store->SetString("SelectedSkin", "Skin_Ninja");
    ASSERT_TRUE(store->Flush());

    std::string path = StorePath();
    int result = RunInChild([&] {
        Log log;
        log.SetConsole(false);
        auto* other = new KeyValueStore(log, path);
        if (!other->IsPersistent()) return 10;
        if (other->GetInt("Bank") != std::optional<int32_t>(250)) return 11;
        if (other->GetString("SelectedSkin") != std::optional<std::string>("Skin_Ninja")) return 12;
        return 0;
    });
    EXPECT_EQ(result, 0);
}

TEST_F(StoreDurabilityTest, ANormalCloseSavesWritesThatWereNeverFlushed)
{
    {
        auto store = Open();
        store->SetInt("notfirst", 1);
        store->Flush();
        store->SetInt("notfirst", 0);
        store->SetInt("DayNumber", 17);
    }
    auto store = Open();
    EXPECT_EQ(store->GetInt("notfirst"), std::optional<int32_t>(0));
    EXPECT_EQ(store->GetInt("DayNumber"), std::optional<int32_t>(17));
}

TEST_F(StoreDurabilityTest, AFailedFlushIsReportedAndItsChangesAreSavedByTheNextOne)
{
    auto store = Open();
    store->SetInt("Bank", 1);
    ASSERT_TRUE(store->Flush());

    // Another writer holds the database, so the flush cannot get its write lock.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(StorePath().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    store->SetInt("Bank", 2);
    store->Delete("Missing");
    EXPECT_FALSE(store->Flush());
    EXPECT_EQ(store->GetInt("Bank"), std::optional<int32_t>(2));  // the game keeps playing on it
    EXPECT_EQ(Captured().Warnings(), 1);
    EXPECT_TRUE(Captured().Contains(StorePath()));

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    EXPECT_TRUE(store->Flush());
    store.reset();
    EXPECT_EQ(Open()->GetInt("Bank"), std::optional<int32_t>(2));
}
