// The screens' per-frame paths: the two money labels fed by the coin controller's frame events
// (a new amount every frame, so the labels really change), and a whole frame of the start scene
// with the in-game overlay showing, laid out by the UI system (no drawing: the UI benchmark times
// that). Time per call and heap allocations per call (the "allocs" counters; both must be 0).

#include "bench/CountingAllocator.h"

#include "engine/core/Core.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/UISystem.h"
#include "game/all/RegisterAll.h"
#include "game/core/GameCore.h"
#include "game/ui/GameUI.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {


// The start scene's hubs and main controller with the real screen set, the game started.
struct StartedScreens {
    ManualClock clock;
    World world{clock};
    KeyValueStore store{world.GetLog()};
    ControllerList controllers{UIControllerEntry()};
    GameEvents* game = nullptr;

    StartedScreens()
    {
        world.GetLog().SetConsole(false);
        auto& scenes = world.AddSystem<SceneManager>(world, LEGWORK_CONTENT_DIR);
        RegisterAllComponents(scenes.Registry());
        RegisterAllAssetTypes(scenes.GetResources());
        world.AddSystem<UISystem>(world).SetScreenSize({1080.0f, 1920.0f});
        world.SetService<KeyValueStore>(&store);
        world.SetService<ControllerList>(&controllers);
        store.SetInt("DayNumber", world.Today().day);
        world.SetActiveScene(world.CreateScene("Start"));
        game = &world.CreateObject("GameEvents").AddComponent<GameEvents>();
        world.CreateObject("InputEvents").AddComponent<InputEvents>();
        auto& buttons = world.CreateObject("UIEvents").AddComponent<UIEvents>();
        world.CreateObject("MainController").AddComponent<MainController>();
        Frame();
        buttons.ButtonStartGame();
        // Warm up: the labels' strings and layouts reach their size, the glyphs their atlas.
        for (int i = 0; i < 8; ++i) Feed(-1234567 + i * 1111111);
        Frame();
    }
    void Feed(int amount)
    {
        game->GetCurrentMoney(amount);
        game->GetBank(amount * 2);
    }
    void Frame()
    {
        clock.Advance(1.0 / 60.0);
        world.RunFrame();
    }
};

void MoneyLabelsPerFrame(benchmark::State& state)
{
    StartedScreens s;
    int amount = 0;
    uint64_t before = bench_alloc::Count();
    for (auto _ : state) {
        s.Feed(amount += 137);
        benchmark::ClobberMemory();
    }
    state.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(bench_alloc::Count() - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(MoneyLabelsPerFrame);

void InGameFrameWithChangingBank(benchmark::State& state)
{
    StartedScreens s;
    int amount = 0;
    uint64_t before = bench_alloc::Count();
    for (auto _ : state) {
        s.Feed(amount += 100);
        s.Frame();
    }
    state.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(bench_alloc::Count() - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(InGameFrameWithChangingBank);

}  // namespace

BENCHMARK_MAIN();
