// The game binary, run headless on a fresh store: it starts and loads the first level.

#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Runs the built game as a separate process and judges it by its exit status, its log file and the
// store it leaves behind. Each test has a scratch folder holding both files, so a test that wants
// saved data writes the store there before calling Run and reads the log afterwards.
class AppRun : public ::testing::Test {
protected:
    TempFolder folder{"legwork-app"};

    std::string StorePath() const { return (folder / "store.sqlite").string(); }
    std::string LogPath() const { return (folder / "run.log").string(); }

    int Run(int frames)
    {
        std::ostringstream command;
        command << "'" LEGWORK_BINARY_DIR "/legwork' --headless --frames " << frames << " --log '" << LogPath()
                << "' --store '" << StorePath() << "' > /dev/null 2>&1";
        // The console output is thrown away; zero means that the game ran its frames and exited
        // normally.
        return std::system(command.str().c_str());
    }

    std::vector<std::string> LogLines() const
    {
        // A log that was never written gives no lines, so every search in it returns -1.
        std::ifstream in(LogPath());
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    static long IndexOf(const std::vector<std::string>& lines, const std::string& text)
    {
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].find(text) != std::string::npos) return static_cast<long>(i);
        return -1;
    }
};

TEST_F(AppRun, AFreshStoreStartsAtLevel0)
{
    ASSERT_TRUE(std::filesystem::exists(LEGWORK_BINARY_DIR "/legwork"));
    ASSERT_EQ(Run(120), 0);
    auto lines = LogLines();
    long added = IndexOf(lines, "Scene Level0 was added in sceneList");
    long loaded = IndexOf(lines, "Scene Level0 was loaded");
    // Both must be found before they are compared, since a missing first line, at -1, would pass
    // as the earlier one.
    ASSERT_GE(added, 0);
    ASSERT_GE(loaded, 0);
    EXPECT_LT(added, loaded);
}

TEST_F(AppRun, AStoredLevelNumberWithoutASceneStartsAtLevel0)
{
    {
        // The block closes this store before the game opens the same file.
        Log log;
        log.SetConsole(false);
        KeyValueStore store(log, StorePath());
        store.SetInt("LevelNumber", 42);
        store.SetInt("Bank", 130);
        ASSERT_TRUE(store.Flush());
    }
    ASSERT_EQ(Run(10), 0);
    auto lines = LogLines();
    EXPECT_GE(IndexOf(lines, "Stored level number 42 has no scene"), 0);
    EXPECT_GE(IndexOf(lines, "Scene Level0 was loaded"), 0);

    Log log;
    log.SetConsole(false);
    KeyValueStore store(log, StorePath());
    EXPECT_EQ(store.GetInt("Bank"), 130) << "nothing saved is lost";
}

}  // namespace
