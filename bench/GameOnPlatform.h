#pragma once
// The whole game on a platform, as the binary runs it: every engine system, the game's
// controllers and content, a store in memory. The platform is the SDL window, or headless with or
// without an off-screen GL context.

#include "engine/animation/AnimationSystem.h"
#include "engine/app/Platform.h"
#include "engine/core/Core.h"
#include "engine/input/PointerInput.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Render.h"
#include "engine/scene/SceneManager.h"
#include "engine/sdk/SdkSystem.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/UISystem.h"
#include "game/all/RegisterAll.h"
#include "game/compose/GameControllers.h"

#include <functional>
#include <memory>

struct GameOnPlatform {
    std::unique_ptr<Platform> platform;
    std::unique_ptr<World> world;
    std::unique_ptr<KeyValueStore> store;
    ControllerList controllers = GameControllers();
    PointerInput* input = nullptr;
    Renderer* renderer = nullptr;

    // `prepare` sets the stored values the run starts from, before the start scene loads.
    GameOnPlatform(std::unique_ptr<Platform> p, int width, int height,
                   const std::function<void(KeyValueStore&, World&)>& prepare)
        : platform(std::move(p)), world(std::make_unique<World>(platform->GetClock()))
    {
        World& w = *world;
        w.GetLog().SetConsole(false);
        w.GetRandom().Seed(1);
        if (!platform->Open(w)) return;
        auto& scenes = w.AddSystem<SceneManager>(w, LEGWORK_CONTENT_DIR);
        input = &w.AddSystem<PointerInput>(w);
        w.AddSystem<PhysicsWorld>();
        w.AddSystem<AnimationSystem>(w);
        w.AddSystem<UISystem>(w);
        InstallSdk(w, LEGWORK_CONTENT_DIR, true);
        renderer = &w.AddSystem<Renderer>(w);
        renderer->SetNominalScreenSize(width, height);
        renderer->SetDisplay(platform->GetDisplay());
        RegisterAllComponents(scenes.Registry());
        RegisterAllAssetTypes(scenes.GetResources());
        store = std::make_unique<KeyValueStore>(w.GetLog());
        prepare(*store, w);
        w.SetService<KeyValueStore>(store.get());
        w.SetService<ControllerList>(&controllers);
        scenes.LoadSceneNow("Start");
    }
    ~GameOnPlatform()
    {
        if (renderer) renderer->SetDisplay(nullptr);
    }
    GameOnPlatform(const GameOnPlatform&) = delete;
    GameOnPlatform& operator=(const GameOnPlatform&) = delete;

    bool CanDraw() const { return renderer && renderer->CanDraw(); }
};
