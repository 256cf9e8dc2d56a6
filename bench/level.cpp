// The heaviest level (Level10: runners, opponents, two spawners, two saws, slopes and gaps) played
// headless by the autoplayer through the pointer, with every engine system but rendering: scenes,
// input, physics, animation with foot IK, the UI's layout and clicks, the ads, and the whole game.
// One iteration is one frame of 1/60 s while the level is played (a lost attempt is restarted, its
// menu frames untimed); "allocs_per_frame" counts the heap allocations of those frames. The run
// starts from a fresh world at the start button of Level10, at the highest difficulty.
//
// The autoplayer is the player here, not part of the game: "game_ms" is the frame without it and
// "autoplayer_ms" what its looking and planning cost in the same frames (both per frame).

#include "bench/CountingAllocator.h"

#include "engine/animation/AnimationSystem.h"
#include "engine/core/Core.h"
#include "engine/input/PointerInput.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneManager.h"
#include "engine/sdk/SdkSystem.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/UISystem.h"
#include "game/all/RegisterAll.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/compose/GameControllers.h"
#include "game/core/MainController.h"
#include "game/hazards/ObjectSpawnerView.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

constexpr double kFrame = 1.0 / 60.0;

using Clock = std::chrono::steady_clock;

// Passes the autoplayer's touches on and keeps the time it took to make them.
class TimedSource final : public PointerSource {
public:
    explicit TimedSource(std::unique_ptr<AutoPlayer> player) : _player(std::move(player)) {}
    AutoPlayer& Player() { return *_player; }
    Clock::duration Spent() const { return _spent; }

    void Poll(const Time& time, std::vector<InputEvent>& out) override
    {
        auto start = Clock::now();
        _player->Poll(time, out);
        _spent += Clock::now() - start;
    }

private:
    std::unique_ptr<AutoPlayer> _player;
    Clock::duration _spent{};
};

struct HeadlessGame {
    ManualClock clock;
    World world{clock};
    std::unique_ptr<KeyValueStore> store;
    ControllerList controllers = GameControllers();
    AutoPlayer* player = nullptr;
    TimedSource* source = nullptr;

    explicit HeadlessGame(int level)
    {
        world.GetLog().SetConsole(false);
        world.GetRandom().Seed(1);
        auto& scenes = world.AddSystem<SceneManager>(world, LEGWORK_CONTENT_DIR);
        auto& input = world.AddSystem<PointerInput>(world);
        world.AddSystem<PhysicsWorld>();
        world.AddSystem<AnimationSystem>(world);
        world.AddSystem<UISystem>(world).SetScreenSize(Vector2(540.0f, 960.0f));
        InstallSdk(world, LEGWORK_CONTENT_DIR, true);
        RegisterAllComponents(scenes.Registry());
        RegisterAllAssetTypes(scenes.GetResources());
        store = std::make_unique<KeyValueStore>(world.GetLog());
        store->SetInt("LevelNumber", level);
        store->SetInt("Difficulty", 3);  // the most objects, the shortest intervals
        world.SetService<KeyValueStore>(store.get());
        world.SetService<ControllerList>(&controllers);
        scenes.LoadSceneNow("Start");
        auto timed = std::make_unique<TimedSource>(std::make_unique<AutoPlayer>(world, 1));
        source = timed.get();
        player = &timed->Player();
        input.SetSource(std::move(timed));
    }

    // Falling objects made so far (they live under their spawners).
    int Spawned() const
    {
        int n = 0;
        for (ObjectSpawnerView* spawner : world.FindObjectsOfType<ObjectSpawnerView>())
            n += static_cast<int>(spawner->GetGameObject().Children().size());
        return n;
    }
    double PlayerZ() const
    {
        auto* main = world.FindObjectOfType<MainController>();
        GameObject* p = main ? main->PlayerObject() : nullptr;
        return p ? p->GetTransform().Position().z : -1.0;
    }

    void Frame()
    {
        clock.Advance(kFrame);
        world.RunFrame();
    }
};

void Level10Frame(benchmark::State& state)
{
    HeadlessGame game(10);
    // The menu, the tap on the start button, and the first second of the run: every character
    // running, the spawners dropping, the pools and buffers grown.
    for (int i = 0; i < 200; ++i) game.Frame();

    // Only frames in play count: after a lost attempt the menu frames until the next start are
    // run untimed and their allocations left out.
    uint64_t allocs = 0;
    int framesThatAllocate = 0;
    Clock::duration frameTime{}, autoplayerTime{};
    for (auto _ : state) {
        for (int guard = 0; guard < 3600 && !game.player->Playing(); ++guard) {
            state.PauseTiming();
            game.Frame();
            state.ResumeTiming();
        }
        uint64_t before = bench_alloc::Count();
        Clock::duration spentBefore = game.source->Spent();
        auto start = Clock::now();
        game.Frame();
        frameTime += Clock::now() - start;
        autoplayerTime += game.source->Spent() - spentBefore;
        uint64_t made = bench_alloc::Count() - before;
        allocs += made;
        if (made) ++framesThatAllocate;
    }
    double frames = static_cast<double>(state.iterations());
    auto perFrameMs = [frames](Clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count() / frames;
    };
    state.counters["game_ms"] = perFrameMs(frameTime - autoplayerTime);
    state.counters["autoplayer_ms"] = perFrameMs(autoplayerTime);
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / frames;
    // The falling objects are copies of their templates, made while the level runs; the frames
    // that make one are the only ones that may allocate.
    state.counters["frames_that_allocate"] = framesThatAllocate;
    state.counters["objects_spawned"] = static_cast<double>(game.Spawned());
    state.counters["player_z"] = game.PlayerZ();
    state.counters["levels_won"] = game.player->LevelsWon();
}
// 600 frames: ten seconds of the level, about half of it.
BENCHMARK(Level10Frame)->Iterations(600)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
