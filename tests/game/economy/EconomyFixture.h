#pragma once
// A running start scene for the economy: physics, a store in memory, the three hubs and a main
// controller whose controller list builds only the coin controller. Coins and touching bodies are made in
// code.

#include "engine/core/Core.h"
#include "engine/physics/Physics.h"
#include "engine/store/KeyValueStore.h"
#include "game/core/ControllerList.h"
#include "game/core/GameEvents.h"
#include "game/core/InputEvents.h"
#include "game/core/MainController.h"
#include "game/core/SaveKeyManager.h"
#include "game/core/UIEvents.h"
#include "game/economy/Economy.h"
#include "game/skins/PlayerSkinUIView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class EconomyTest : public ::testing::Test {
public:
    ManualClock clock;
    std::unique_ptr<World> world;
    std::unique_ptr<KeyValueStore> store;
    ControllerList controllers{Construct<CollectableController>()};
    GameEvents* events = nullptr;
    MainController* main = nullptr;

    EconomyTest() { MakeWorld(); }

    // A new world over the same store (a new run of the game when `keepStore`).
    void MakeWorld(bool keepStore = false)
    {
        world.reset();
        world = std::make_unique<World>(clock);
        world->GetLog().SetConsole(false);
        world->AddSystem<PhysicsWorld>();
        if (!keepStore || !store) store = std::make_unique<KeyValueStore>(world->GetLog());
        world->SetService<KeyValueStore>(store.get());
        world->SetService<ControllerList>(&controllers);
        world->SetActiveScene(world->CreateScene("Start"));
    }

    // The hubs and the main controller; the first frame initialises the controller.
    void StartGame()
    {
        events = &world->CreateObject("GameEvents").AddComponent<GameEvents>();
        world->CreateObject("InputEvents").AddComponent<InputEvents>();
        world->CreateObject("UIEvents").AddComponent<UIEvents>();
        main = &world->CreateObject("MainController").AddComponent<MainController>();
        Frames(1);
    }

    CollectableController& Coins() { return *main->GetController<CollectableController>(); }

    void Frames(int n, double seconds = Time::kFixedDeltaTime)
    {
        for (int i = 0; i < n; ++i) {
            clock.Advance(seconds);
            world->RunFrame();
        }
    }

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
