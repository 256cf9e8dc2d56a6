#pragma once
// A running start scene for the economy: a game world with physics, the hubs and a main controller
// whose controller list builds only the coin controller, over a store in memory that a new run can
// keep. Coins and touching bodies are made in code.

#include "engine/core/Core.h"
#include "engine/physics/Physics.h"
#include "game/core/SaveKeyManager.h"
#include "game/economy/Economy.h"
#include "game/skins/PlayerSkinUIView.h"
#include "tests/support/GameWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class EconomyFixture : public ::testing::Test {
public:
    ControllerList controllers{Construct<CollectableController>()};
    // The store of every run, so that a new run can find what the last one saved.
    Log storeLog;
    std::unique_ptr<KeyValueStore> store;
    std::unique_ptr<GameWorld> run;
    World* world = nullptr;
    GameEvents* game = nullptr;
    MainController* main = nullptr;

    EconomyFixture()
    {
        storeLog.SetConsole(false);
        MakeWorld();
    }

    // A new world (a new run of the game over the same store when `keepStore`).
    void MakeWorld(bool keepStore = false)
    {
        run.reset();
        run = std::make_unique<GameWorld>(GameWorldOptions{.frameTime = Time::kFixedDeltaTime});
        world = &run->world;
        world->AddSystem<PhysicsWorld>();
        if (!keepStore || !store) store = std::make_unique<KeyValueStore>(storeLog);
        world->SetService<KeyValueStore>(store.get());
        world->SetService<ControllerList>(&controllers);
        run->OpenStartScene();
    }

    // The hubs and the main controller; the first frame initialises the controller.
    void StartGame()
    {
        run->CreateHubs();
        game = run->game;
        main = &run->CreateMainController();
        Frames(1);
    }

    CollectableController& Coins() { return *main->GetController<CollectableController>(); }

    void Frames(int n, double seconds = Time::kFixedDeltaTime) { run->Frames(n, seconds); }

    int StoredBank() const { return store->GetInt(SaveKeyManager::Bank).value_or(-99999); }

    GameObject& Coin(int value, const Vector3& position, const std::string& name = "Coin")
    {
        GameObject& coin = world->CreateObject(name);
        coin.GetTransform().SetPosition(position);
        coin.AddComponent<SphereCollider>().SetRadius(0.5f);
        coin.AddComponent<CollectableView>().SetValue(value);
        return coin;
    }

    // A moving body (kinematic, like the player's character) with the given tag.
    GameObject& Body(const std::string& tag, const Vector3& position)
    {
        GameObject& body = world->CreateObject(tag + " body");
        body.SetTag(tag);
        body.GetTransform().SetPosition(position);
        body.AddComponent<BoxCollider>().SetSize(Vector3(0.6f, 1.8f, 0.6f));
        body.AddComponent<Rigidbody>().SetKinematic(true);
        return body;
    }
};

// The suite name of the tests that use it as it is.
using EconomyTest = EconomyFixture;
