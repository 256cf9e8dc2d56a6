#pragma once
// Runs the game binary headless in a scratch folder (its own store and log) and reads back what it
// wrote: the log lines and the stored values.

#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace e2e {

class RunFixture : public ::testing::Test {
protected:
    TempFolder folder{"legwork-e2e"};

    std::string StorePath() const { return (folder / "store.sqlite").string(); }
    std::string LogPath() const { return (folder / "run.log").string(); }

    // Runs `legwork --headless --store .. --log .. <arguments>`; returns its exit status.
    int Run(const std::string& arguments)
    {
        std::string command = "'" LEGWORK_BINARY_DIR "/legwork' --headless --log '" + LogPath() + "' --store '" +
                              StorePath() + "' " + arguments + " > /dev/null 2>&1";
        return std::system(command.c_str());
    }

    std::vector<std::string> LogLines() const
    {
        std::ifstream in(LogPath());
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    std::optional<int> Stored(const std::string& key) const
    {
        Log log;
        log.SetConsole(false);
        KeyValueStore store(log, StorePath());
        return store.GetInt(key);
    }
};

// The suite name of the tests that use it as it is.
using GameRun = RunFixture;

}  // namespace e2e
