#pragma once
// A store test's surroundings: a fresh folder that is removed afterwards, a quiet log whose lines
// are captured, and helpers to reopen the store and to look at the raw files.

#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

class StoreFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "legwork-store-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        _folder = pattern;
        _log.SetConsole(false);
        _capture = std::make_unique<LogCapture>(_log);
    }
    void TearDown() override
    {
        _capture.reset();
        std::error_code ec;
        std::filesystem::remove_all(_folder, ec);
    }

    std::string Folder() const { return _folder.string(); }
    std::string StorePath() const { return (_folder / "store.sqlite").string(); }
    std::unique_ptr<KeyValueStore> Open() { return std::make_unique<KeyValueStore>(_log, StorePath()); }
    Log& GetLog() { return _log; }
    LogCapture& Captured() { return *_capture; }

    static std::string ReadFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void WriteFile(const std::string& path, const std::string& bytes)
    {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }
    // The damaged store files moved aside in the folder (without their SQLite side files).
    std::vector<std::string> AsideFiles() const
    {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(_folder)) {
            std::string name = e.path().filename().string();
            bool side = name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal");
            if (name.starts_with("store.sqlite.corrupt-") && !side) out.push_back(e.path().string());
        }
        std::sort(out.begin(), out.end());
        return out;
    }

private:
    std::filesystem::path _folder;
    Log _log;
    std::unique_ptr<LogCapture> _capture;
};
