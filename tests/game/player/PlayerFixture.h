#pragma once
// A small running game world for the player: scenes over the game's content, physics, animation,
// the hubs, and a main controller whose controller list builds only the player controller. The player prefab
// (Characters/Player) is placed on whatever ground a test makes, and handed to the controller.

#include "engine/animation/Animation.h"
#include "engine/core/Core.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/SceneManager.h"
#include "game/core/PlayerStarterPosition.h"
#include "game/player/Player.h"
#include "tests/support/GameWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace playertest {

// Counts the raises of the events a test listens to.
struct Counter {
    int count = 0;
    std::vector<float> gameTimes;
    std::vector<float> realTimes;
    const Time* time = nullptr;
    void Hit()
    {
        ++count;
        if (time) {
            gameTimes.push_back(time->GameTime());
            realTimes.push_back(time->RealTime());
        }
    }
    void HitFloat(float value)
    {
        values.push_back(value);
        Hit();
    }
    void HitName(const std::string& name)
    {
        names.push_back(name);
        Hit();
    }
    std::vector<float> values;
    std::vector<std::string> names;
};


class PlayerFixture : public ::testing::Test, protected GameWorld {
protected:
    PlayerFixture()
        : GameWorld({.frameTime = Time::kFixedDeltaTime}),
          scenes(AddScenes()),
          physics(world.AddSystem<PhysicsWorld>()),
          animation(world.AddSystem<AnimationSystem>(world))
    {
        controllers = {Construct<PlayerController>()};
        OpenStartScene();
        CreateHubs();
        controller = CreateMainController().GetController<PlayerController>();
    }

    // Places the player prefab and runs the first frame (the controller subscribes in it). The
    // player is handed control, the way the start button does.
    PlayerView& SpawnPlayer(const Vector3& position = Vector3(0.0f), bool control = true)
    {
        auto prefab = scenes.GetResources().LoadPrefab("Characters/Player");
        EXPECT_TRUE(prefab);
        GameObject& object = Instantiate(world, *prefab, position, math::Identity());
        player = object.GetComponent<PlayerView>();
        EXPECT_TRUE(player);
        controller->SetPlayer(player);
        Frame();
        if (control) game->PlayerControllerSetActive(true);
        return *player;
    }

    // A static box whose top face is at `top`, centred on (x, z).
    GameObject& Ground(float top = 0.0f, const Vector3& centre = Vector3(0.0f), const Vector3& size = Vector3(20, 1, 20),
                       const Quaternion& rotation = math::Identity())
    {
        GameObject& g = world.CreateObject("Ground");
        g.GetTransform().SetPositionAndRotation(Vector3(centre.x, top - size.y * 0.5f, centre.z), rotation);
        g.AddComponent<BoxCollider>().SetSize(size);
        return g;
    }

    // A body tagged "Enemy": a kinematic capsule, as an enemy is while it runs.
    GameObject& EnemyBody(const Vector3& position, const std::string& name = "Enemy")
    {
        GameObject& e = world.CreateObject(name);
        e.SetTag("Enemy");
        e.GetTransform().SetPosition(position);
        auto& capsule = e.AddComponent<CapsuleCollider>();
        capsule.SetRadius(0.3f);
        capsule.SetHeight(1.8f);
        capsule.SetCenter(Vector3(0, 0.9f, 0));
        e.AddComponent<Rigidbody>().SetKinematic(true);
        return e;
    }

    void Frame(double seconds = Time::kFixedDeltaTime) { Frames(1, seconds); }

    Animator& PlayerAnimator() { return *player->GetAnimator(); }
    float Blend() { return PlayerAnimator().GetFloat("VectorSpeedMagnitude"); }
    const Time& GetTime() { return world.GetTime(); }

    SceneManager& scenes;
    PhysicsWorld& physics;
    AnimationSystem& animation;
    PlayerController* controller = nullptr;
    PlayerView* player = nullptr;
};

}  // namespace playertest
