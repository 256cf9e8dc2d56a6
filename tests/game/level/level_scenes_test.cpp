// The shipped start and level scenes: every level the counter can name exists and has a start
// marker for the player, and the start scene holds what must live for the whole run.

#include "game/core/PlayerStarterPosition.h"
#include "game/economy/CollectableView.h"
#include "game/hazards/ObjectSpawner.h"
#include "tests/support/GameWorld.h"

#include <gtest/gtest.h>

namespace {

struct ShippedScenes : ::testing::Test, GameWorld {
    void SetUp() override { AddScenes(); }
};

TEST_F(ShippedScenes, EveryLevelLoadsWithAStartMarker)
{
    for (int i = 0; i <= 10; ++i) {
        const std::string name = "Level" + std::to_string(i);
        Scene* scene = scenes->LoadSceneNow(name);
        ASSERT_NE(scene, nullptr) << name;
        int markers = 0;
        for (auto* marker : world.FindObjectsOfType<PlayerStarterPosition>())
            if (marker->GetGameObject().GetScene() == scene) ++markers;
        EXPECT_EQ(markers, 1) << name;
        world.DestroySceneObjects(*scene);
        world.RunFrame();
    }
    // Loaded on their own, without the start scene, the level's spawners rightly say they found no
    // controller; anything else is a fault of the level files.
    for (const auto& line : log.Lines())
        if (line.level == LogLevel::Warning && line.text.find("didn't find controller") == std::string::npos)
            ADD_FAILURE() << line.text;
}

TEST_F(ShippedScenes, TheStartSceneHoldsTheHubsAndTheMainController)
{
    ASSERT_NE(scenes->LoadSceneNow("Start"), nullptr);
    EXPECT_NE(GameEvents::Current, nullptr);
    EXPECT_NE(InputEvents::current, nullptr);
    EXPECT_NE(UIEvents::Current, nullptr);
    auto* main = world.FindObjectOfType<MainController>();
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->UseMouse());
    EXPECT_FALSE(main->IsDermische);

    // The run-long spawner makes coins from its template; an empty one only warns.
    ASSERT_NE(ObjectSpawner::current, nullptr);
    GameObject* coin = ObjectSpawner::current->CreateCoin(Vector3(0, 1, 0));
    ASSERT_NE(coin, nullptr) << (log.Lines().empty() ? "" : log.Lines().back().text);
    EXPECT_NE(coin->GetComponent<CollectableView>(), nullptr);
}

}  // namespace
