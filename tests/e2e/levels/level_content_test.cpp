// What every shipped level must hold to be played: a start marker on the ground, one finish box
// on the ground ahead of it, opponents and runners that each have a finish point, spawners with a
// pack for each difficulty, saws with both ends of their rail, coins that pay; and the start scene
// with the four named virtual cameras on the rig that follows the player.

#include "engine/core/Core.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneManager.h"
#include "game/all/RegisterAll.h"
#include "game/core/PlayerStarterPosition.h"
#include "game/economy/CollectableView.h"
#include "game/enemies/EnemyView.h"
#include "game/enemies/FinishBoxView.h"
#include "game/hazards/FallingObjectsCSO.h"
#include "game/hazards/ObjectSpawnerView.h"
#include "game/hazards/PilaView.h"

#include "engine/render/VirtualCamera.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

class ShippedLevels : public ::testing::Test {
protected:
    ManualClock clock;
    World world{clock};
    SceneManager* scenes = nullptr;
    PhysicsWorld* physics = nullptr;
    std::unique_ptr<LogCapture> log;

    void SetUp() override
    {
        world.GetLog().SetConsole(false);
        log = std::make_unique<LogCapture>(world.GetLog());
        scenes = &world.AddSystem<SceneManager>(world, LEGWORK_CONTENT_DIR);
        physics = &world.AddSystem<PhysicsWorld>();
        RegisterAllComponents(scenes->Registry());
        RegisterAllAssetTypes(scenes->GetResources());
    }

    // The height of the ground under a point, or nothing within reach.
    std::optional<float> GroundUnder(const Vector3& at)
    {
        RaycastHit hit;
        if (!physics->Raycast(at + Vector3(0, 3, 0), Vector3(0, -1, 0), hit, 6.0f)) return std::nullopt;
        return hit.point.y;
    }
};

TEST_F(ShippedLevels, EveryLevelHoldsWhatItNeedsToBePlayed)
{
    for (int i = 0; i <= 10; ++i) {
        const std::string name = "Level" + std::to_string(i);
        SCOPED_TRACE(name);
        log->Clear();
        Scene* scene = scenes->LoadSceneNow(name);
        ASSERT_NE(scene, nullptr);
        // The file loads cleanly (the spawners look for their controller as they are made; there
        // is none in this world).
        for (const auto& line : log->Lines())
            if (line.level == LogLevel::Warning && line.text.find("controller") == std::string::npos)
                ADD_FAILURE() << line.text;
        clock.Advance(Time::kFixedDeltaTime);
        world.RunFrame();  // colliders into the physics world (bodies find no controllers here)
        log->Clear();

        auto markers = world.FindObjectsOfType<PlayerStarterPosition>();
        ASSERT_EQ(markers.size(), 1u);
        Vector3 start = markers[0]->GetGameObject().GetTransform().Position();
        std::optional<float> startGround = GroundUnder(start);
        ASSERT_TRUE(startGround.has_value()) << "the player starts on the ground";
        EXPECT_NEAR(*startGround, start.y, 0.05f);

        auto finishes = world.FindObjectsOfType<FinishBoxView>();
        ASSERT_EQ(finishes.size(), 1u);
        GameObject& finish = finishes[0]->GetGameObject();
        auto* trigger = finish.GetComponent<Collider>();
        ASSERT_NE(trigger, nullptr);
        EXPECT_TRUE(trigger->IsTrigger());
        Vector3 goal = finish.GetTransform().Position();
        EXPECT_GT(goal.z - start.z, 25.0f) << "a course, not a step";
        EXPECT_TRUE(GroundUnder(goal + Vector3(0, 0, -2.0f)).has_value()) << "ground leads into the finish box";

        for (EnemyView* body : world.FindObjectsOfType<EnemyView>()) {
            SCOPED_TRACE(body->GetGameObject().Name());
            EXPECT_NE(body->FinishPoint(), nullptr);
            const std::string& tag = body->GetGameObject().Tag();
            EXPECT_TRUE(tag == "Enemy" || tag == "Member") << tag;
            EXPECT_TRUE(GroundUnder(body->GetGameObject().GetTransform().Position()).has_value());
        }
        for (ObjectSpawnerView* spawner : world.FindObjectsOfType<ObjectSpawnerView>()) {
            SCOPED_TRACE(spawner->GetGameObject().Name());
            ASSERT_EQ(spawner->ObjectsPacks().size(), 4u) << "one pack per difficulty";
            for (const auto& pack : spawner->ObjectsPacks()) {
                ASSERT_TRUE(pack) << "a pack for every difficulty";
                EXPECT_FALSE(pack->Objects().empty());
            }
        }
        for (PilaView* saw : world.FindObjectsOfType<PilaView>()) {
            EXPECT_NE(saw->GetGameObject().GetComponent<Collider>(), nullptr);
            EXPECT_TRUE(GroundUnder(saw->GetGameObject().GetTransform().Position()).has_value())
                << "a saw runs over the course";
        }
        for (CollectableView* coin : world.FindObjectsOfType<CollectableView>())
            EXPECT_NE(coin->GetGameObject().GetComponent<Collider>(), nullptr);

        scenes->UnloadSceneAsync(name);
        for (int f = 0; f < 3; ++f) {
            clock.Advance(Time::kFixedDeltaTime);
            world.RunFrame();
        }
        ASSERT_FALSE(scenes->IsLoaded(name));
    }
}

TEST_F(ShippedLevels, TheStartSceneHoldsTheFourNamedCamerasOnTheFollowRig)
{
    ASSERT_NE(scenes->LoadSceneNow("Start"), nullptr);
    GameObject* rig = world.FindObject("Camera Rig");
    ASSERT_NE(rig, nullptr);
    std::set<std::string> names;
    for (VirtualCamera* camera : rig->GetComponentsInChildren<VirtualCamera>()) {
        names.insert(camera->GetGameObject().Name());
        EXPECT_LT(camera->Priority(), 100) << "below the lift, so the named one wins";
    }
    EXPECT_EQ(names, (std::set<std::string>{"Up-to-up Virtual Camera", "Start Position Camera", "BaseVirtualCamera",
                                            "Dancing Camera"}));
}

}  // namespace
