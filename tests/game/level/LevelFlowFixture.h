#pragma once
// A running start scene for the level flow: a scene manager over a scratch content folder whose
// Level0..Level10 each hold one object named after the level, a store in memory, the hubs and a
// main controller built from the game's own controller list. One Frames() step is 1/60 s.

#include "engine/core/Core.h"
#include "game/compose/GameControllers.h"
#include "game/level/GameModeController.h"
#include "tests/support/GameWorld.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

class LevelFlowFixture : public ::testing::Test, protected GameWorld {
protected:
    std::filesystem::path content;

    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "legwork-levels-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        content = pattern;
        std::filesystem::create_directories(content / "scenes");
        for (int i = 0; i <= 10; ++i) {
            std::ofstream(content / "scenes" / ("Level" + std::to_string(i) + ".json"))
                << R"({"objects": [{"name": "Level)" << i << R"( ground"}]})";
        }
        AddScenes(content.string());
        controllers = GameControllers();
    }

    void TearDown() override
    {
        std::error_code ec;
        std::filesystem::remove_all(content, ec);
    }

    // The start scene's objects, after the store holds what a test wants.
    void StartGame()
    {
        OpenStartScene();
        CreateHubs();
        CreateMainController();
    }

    GameModeController& GameMode() { return *main->GetController<GameModeController>(); }

    // The scene bookkeeping lines written so far, in order; cleared by each call.
    std::vector<std::string> TakeSceneLines()
    {
        std::vector<std::string> out;
        for (const auto& line : log.Lines())
            if (line.text.starts_with("Scene ")) out.push_back(line.text);
        log.Clear();
        return out;
    }

    // Level scenes whose ground object exists now.
    std::vector<std::string> GroundsPresent() const
    {
        std::vector<std::string> out;
        for (const auto& o : world.Objects())
            if (!o->IsDestroyed() && o->Name().ends_with(" ground")) out.push_back(o->Name());
        return out;
    }
};

// The suite name of the tests that use it as it is.
using LevelFlowTest = LevelFlowFixture;
