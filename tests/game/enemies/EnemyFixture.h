#pragma once
// A level in miniature for the enemy tests: a game world on its own clock with physics, the hubs,
// a main controller whose controller list builds only the enemy controller, and a static ground whose top
// is at y = 0. Enemies are built from a small prefab text (a capsule body with two ragdoll bones and
// its own finish point), so the tests also read the body's fields the way content files do.
// One Frame() is one fixed step of 0.02 s.

#include "engine/animation/Animation.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/ObjectData.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Resources.h"
#include "game/core/ControllerList.h"
#include "game/core/CoreComponents.h"
#include "game/core/GameEvents.h"
#include "game/core/MainController.h"
#include "game/enemies/Enemies.h"
#include "tests/support/GameWorld.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace enemies_test {


// Counts the game events the enemies room raises, in order.
class EventLog {
public:
    std::vector<std::string> raised;
    std::vector<EnemyView*> killed;
    void Listen(GameEvents& events)
    {
        events.OnLevelEnd.Subscribe(this, &EventLog::End);
        events.OnLevelComplete.Subscribe(this, &EventLog::Complete);
        events.OnEnemyKilled.Subscribe(this, &EventLog::Killed);
        events.OnMemberFinish.Subscribe(this, &EventLog::Finished);
    }
    void End() { raised.push_back("LevelEnd"); }
    void Complete() { raised.push_back("LevelComplete"); }
    void Killed(EnemyView& e)
    {
        raised.push_back("EnemyKilled");
        killed.push_back(&e);
    }
    void Finished(EnemyView&) { raised.push_back("MemberFinish"); }
};

struct EnemySetup {
    Vector3 position{0.0f};
    Vector3 finish{0.0f, 0.0f, 20.0f};
    std::string tag = "Enemy";
    float speed = 5.0f;
    bool withFinishPoint = true;
};

class EnemyFixture : public ::testing::Test, protected GameWorld {
protected:
    static constexpr float kFrame = Time::kFixedDeltaTime;

    PhysicsWorld& physics = world.AddSystem<PhysicsWorld>();
    ComponentRegistry registry;
    Resources resources{world.GetLog()};
    EnemyController* controller = nullptr;
    std::shared_ptr<const AnimatorController> animatorController;
    EventLog journal;

    EnemyFixture() : GameWorld({.frameTime = kFrame})
    {
        RegisterPhysicsComponents(registry);
        RegisterAnimationComponents(registry);
        RegisterCoreComponents(registry);
        RegisterEnemiesComponents(registry);
        world.SetService<ComponentRegistry>(&registry);
        world.SetService<Resources>(&resources);
        controllers = {Construct<EnemyController>()};

        CreateHubs();
        controller = CreateMainController().GetController<EnemyController>();
        journal.Listen(*game);

        GameObject& ground = world.CreateObject("Ground");
        ground.GetTransform().SetPosition(Vector3(0, -0.5f, 0));
        ground.AddComponent<BoxCollider>().SetSize(Vector3(200, 1, 200));

        std::string parameters = R"({"parameters": [{"name": "VectorSpeedMagnitude", "type": "float"})";
        for (int i = 0; i <= 5; ++i) parameters += fmt::format(R"(, {{"name": "Dance {}", "type": "trigger"}})", i);
        parameters += "]}";
        animatorController = AnimatorController::FromJson(nlohmann::json::parse(parameters), "test", nullptr, world.GetLog());
        // What the set-up itself reported (no player, a controller without states) is not under test.
        log.Clear();
    }

    // The first frame starts the clock and the controllers; it has no length.
    void Begin() { world.RunFrame(); }

    void Frame(int n = 1) { Frames(n); }

    // An enemy body placed in the world (not yet registered: that happens on its first frame).
    EnemyView& Enemy(const EnemySetup& details = {})
    {
        std::string text = fmt::format(R"({{
          "name": "Course",
          "children": [
            {{ "name": "Finish", "id": "finish", "position": [{fx}, {fy}, {fz}] }},
            {{ "name": "Body", "id": "body", "tag": "{tag}", "layer": 2, "position": [{x}, {y}, {z}],
              "components": [
                {{ "type": "Rigidbody", "mass": 60, "useGravity": true,
                   "constraints": 126 }},
                {{ "type": "CapsuleCollider", "radius": 0.3, "height": 1.8, "center": [0, 0.9, 0] }},
                {{ "type": "Animator" }},
                {{ "type": "EnemyView", "_state": "Moving", "_animator": "#body", "_movementSpeed": {speed}
                   {finish} }}
              ],
              "children": [{{
                "name": "Hips", "id": "hips", "layer": 2, "position": [0, 0.9, 0],
                "components": [
                  {{ "type": "Rigidbody", "mass": 10 }},
                  {{ "type": "BoxCollider", "size": [0.35, 0.25, 0.2] }}
                ],
                "children": [{{
                  "name": "Spine", "layer": 2, "position": [0, 0.3, 0],
                  "components": [
                    {{ "type": "Rigidbody", "mass": 8 }},
                    {{ "type": "BoxCollider", "size": [0.35, 0.35, 0.2], "center": [0, 0.15, 0] }},
                    {{ "type": "CharacterJoint", "connectedBody": "#hips", "axis": [0, 1, 0], "swingAxis": [1, 0, 0] }}
                  ]
                }}]
              }}]
            }}
          ]
        }})",
                                       fmt::arg("fx", details.finish.x), fmt::arg("fy", details.finish.y),
                                       fmt::arg("fz", details.finish.z), fmt::arg("tag", details.tag),
                                       fmt::arg("x", details.position.x), fmt::arg("y", details.position.y),
                                       fmt::arg("z", details.position.z), fmt::arg("speed", details.speed),
                                       fmt::arg("finish", details.withFinishPoint ? R"(, "_finishPoint": "#finish")" : ""));
        Prefab prefab("Test/Enemy", "resources/Test/Enemy.json",
                      ParseObject(nlohmann::json::parse(text), "", [](const std::string& path, const std::string& message) {
                          ADD_FAILURE() << path << ": " << message;
                      }));
        GameObject& course = Instantiate(world, prefab, Vector3(0.0f), math::Identity());
        GameObject& body = *course.FindChild("Body");
        body.GetComponent<Animator>()->SetController(animatorController);
        return *body.GetComponent<EnemyView>();
    }

    static float Speed(const EnemyView& enemy) { return enemy.GetAnimator()->GetFloat("VectorSpeedMagnitude"); }
    static GameObject& FinishOf(EnemyView& enemy) { return *enemy.FinishPoint(); }

    // Which of the six dance triggers are set, as "Dance n" names.
    static std::vector<std::string> DancesSet(const EnemyView& enemy)
    {
        std::vector<std::string> out;
        for (int i = 0; i <= 5; ++i)
            if (enemy.GetAnimator()->GetBool(fmt::format("Dance {}", i))) out.push_back(fmt::format("Dance {}", i));
        return out;
    }

    // The bodies and enabled colliders of the enemy's hierarchy, for the ragdoll checks.
    static std::vector<Rigidbody*> Bodies(const EnemyView& enemy)
    {
        return enemy.GetGameObject().GetComponentsInChildren<Rigidbody>();
    }
    static std::vector<std::string> EnabledColliders(const EnemyView& enemy)
    {
        std::vector<std::string> out;
        for (Collider* c : enemy.GetGameObject().GetComponentsInChildren<Collider>())
            if (c->Enabled()) out.push_back(c->GetGameObject().Name());
        return out;
    }
};

// The suite name of the tests that use it as it is.
using EnemyTest = EnemyFixture;

}  // namespace enemies_test
