// The log: one plain-text line per entry with its level visible, to a file and to listeners.

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

TEST(LogTest, LinesReachTheFileAndTheListenersWithTheirLevel)
{
    // The process id in the name keeps test runs going on at the same time from writing to one
    // file.
    std::string path = (std::filesystem::temp_directory_path() / ("legwork-log-" + std::to_string(getpid()))).string();
    Log log;
    log.SetConsole(false);
    ASSERT_TRUE(log.OpenFile(path));
    {
        LogCapture capture(log);
        log.Info("Loaded {} of {}", 3, "Level0");
        log.Warning("Spawner {0} is missing", "S1");
        // Passing a string_view with no arguments logs the text as it stands, so the braces are
        // kept and not read as a placeholder.
        log.Info(std::string_view("{not a format}"));
        EXPECT_EQ(capture.Lines().size(), 3u);
        EXPECT_EQ(capture.Warnings(), 1);
        EXPECT_TRUE(capture.Contains("Loaded 3 of Level0"));
        EXPECT_EQ(capture.Lines()[1].level, LogLevel::Warning);
    }
    log.Info("after the capture");  // a removed listener hears nothing, and nothing crashes

    // The log still has the file open here, so each line must have been written through without
    // waiting for a close.
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    // Four lines against the capture's three: the file goes on receiving after the listener has
    // gone.
    EXPECT_EQ(text.str(), "[info] Loaded 3 of Level0\n"
                          "[warning] Spawner S1 is missing\n"
                          "[info] {not a format}\n"
                          "[info] after the capture\n");
    std::filesystem::remove(path);
    EXPECT_FALSE(log.OpenFile("/nonexistent-folder/x/log.txt"));
}

TEST(LogTest, AFormattedLineLongerThanItsStackBufferArrivesWhole)
{
    Log log;
    log.SetConsole(false);
    LogCapture capture(log);
    const std::string name(1000, 'x');
    log.Warning("Object {} has {} parts", name, 7);
    ASSERT_EQ(capture.Lines().size(), 1u);
    // Comparing the whole text, 1019 characters, catches both a cut in the name and a lost tail
    // after it.
    EXPECT_EQ(capture.Lines()[0].text, "Object " + name + " has 7 parts");
}
