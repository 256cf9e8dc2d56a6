#pragma once
// GameWorld: the game's world for a test, built the way the game builds its own, one step at a time,
// so a test takes only the steps it needs:
//
//   GameWorld({...})        a World with its console log off and every line captured (`log`), a
//                           store in memory as the save data (`store`), and the list of controllers
//                           the main controller will build (`controllers`: empty until the test
//                           fills it, or points the ControllerList service at a list of its own)
//   AddScenes(root)         scenes over a content folder (the game's by default) with every room's
//                           components and asset types registered, as the game registers them
//   world.AddSystem<...>    the engine systems the test needs, in the game's order (physics,
//                           animation, UI), then AddRenderer
//   OpenStartScene()        the active scene "Start"
//   CreateHubs()            GameEvents, InputEvents and UIEvents, each on an object of its name
//   CreateMainController()  last: it builds the controllers as it wakes
//
// A test that loads the shipped start scene gets the hubs and the main controller from it instead.
//
// It runs on a clock of its own, which each Frames() step advances by `frameTime` before the frame;
// with `headless` it runs on the headless platform as the binary runs (events, frame, present; the
// platform steps the clock by `frameTime`), and `graphics` gives that platform an off-screen GL
// context for pictures. The World goes before the platform.
//
// A fixture derives from ::testing::Test and GameWorld; a test of several cases makes one GameWorld
// per case. A test about one small mechanism (a hub's lifetime, a controller alone) may keep its few
// objects by hand. Its test executable links engine_app (the headless platform), and game_all when
// it calls AddScenes.

#include "engine/app/Platform.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/KeyValueStore.h"
#include "game/all/RegisterAll.h"
#include "game/core/ControllerList.h"
#include "game/core/GameEvents.h"
#include "game/core/InputEvents.h"
#include "game/core/MainController.h"
#include "game/core/UIEvents.h"
#include "tests/support/HeadlessGL.h"

#include <memory>
#include <string>

struct GameWorldOptions {
    double frameTime = 1.0 / 60.0;  // the clock's step per Frames() step
    bool headless = false;          // on the headless platform, as the binary runs
    bool graphics = false;          // the headless platform with an off-screen GL context
    int width = 360;                // the headless platform's screen, in pixels
    int height = 640;
};

class GameWorld {
public:
    explicit GameWorld(const GameWorldOptions& options = {})
        : frameTime(options.frameTime),
          platform(MakePlatform(options)),
          _world(std::make_unique<World>(platform ? platform->GetClock() : _ownClock)),
          world(*_world),
          clock(platform ? static_cast<ManualClock&>(platform->GetClock()) : _ownClock),
          log(world.GetLog())
    {
        world.GetLog().SetConsole(false);
        if (platform) platform->Open(world);
        world.SetService<KeyValueStore>(&store);
        world.SetService<ControllerList>(&controllers);
    }
    virtual ~GameWorld() = default;
    GameWorld(const GameWorld&) = delete;
    GameWorld& operator=(const GameWorld&) = delete;

    // Scenes over `contentRoot`, knowing every component and asset type of the game.
    SceneManager& AddScenes(const std::string& contentRoot = LEGWORK_CONTENT_DIR)
    {
        scenes = &world.AddSystem<SceneManager>(world, contentRoot);
        RegisterAllComponents(scenes->Registry());
        RegisterAllAssetTypes(scenes->GetResources());
        return *scenes;
    }

    // The renderer, onto the platform's display when there is one (check CanDraw: a machine may
    // have no GL); without a platform it draws nothing, but virtual cameras still work.
    Renderer& AddRenderer()
    {
        renderer = platform ? &::AddRenderer(*platform, world) : &world.AddSystem<Renderer>(world);
        return *renderer;
    }

    Scene& OpenStartScene()
    {
        Scene& start = world.CreateScene("Start");
        world.SetActiveScene(start);
        return start;
    }

    void CreateHubs()
    {
        game = &world.CreateObject("GameEvents").AddComponent<GameEvents>();
        input = &world.CreateObject("InputEvents").AddComponent<InputEvents>();
        uiEvents = &world.CreateObject("UIEvents").AddComponent<UIEvents>();
    }

    MainController& CreateMainController()
    {
        main = &world.CreateObject("MainController").AddComponent<MainController>();
        return *main;
    }

    void Frames(int n = 1) { Frames(n, frameTime); }
    // Headless, the platform's step holds and `seconds` is not used.
    void Frames(int n, double seconds)
    {
        for (int i = 0; i < n; ++i) {
            if (platform) {
                RunPlatformFrame(*platform, world);
            } else {
                clock.Advance(seconds);
                world.RunFrame();
            }
        }
    }

    const double frameTime;
    std::unique_ptr<Platform> platform;  // headless only
    // Before the World, so that it outlives the main controller.
    ControllerList controllers{};

private:
    // An in-memory store speaks only of files, so it has nothing to say; quiet from the start.
    struct QuietLog : Log {
        QuietLog() { SetConsole(false); }
    } _storeLog;

public:
    // Before the World, as the game keeps it: still open while the last components go.
    KeyValueStore store{_storeLog};

private:
    static std::unique_ptr<Platform> MakePlatform(const GameWorldOptions& options)
    {
        if (!options.headless && !options.graphics) return nullptr;
        PlatformOptions platform;
        platform.width = options.width;
        platform.height = options.height;
        platform.frameStep = options.frameTime;
        platform.graphics = options.graphics;
        return CreateHeadlessPlatform(platform);
    }

    ManualClock _ownClock;
    std::unique_ptr<World> _world;

public:
    World& world;
    ManualClock& clock;
    LogCapture log;

    SceneManager* scenes = nullptr;
    Renderer* renderer = nullptr;
    GameEvents* game = nullptr;
    InputEvents* input = nullptr;
    UIEvents* uiEvents = nullptr;
    MainController* main = nullptr;
};
