// The coin controller's per-frame path: the two money events (OnGetCurrentMoney, OnGetBank) raised
// to a listener, and the spin of every coin of the level in game time; alone (Execute) and as a
// whole frame of a world with the coins and their trigger colliders. Time per frame and heap
// allocations per frame (the "allocs_per_frame" counters; both must be 0).

#include "bench/CountingAllocator.h"

#include "engine/core/Core.h"
#include "engine/physics/Physics.h"
#include "engine/store/KeyValueStore.h"
#include "game/core/GameCore.h"
#include "game/economy/Economy.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {


// What the screens do with the two values every frame, minus the drawing.
struct MoneyListener : Component {
    int money = 0;
    int bank = 0;
    void Money(int value) { money = value; }
    void Bank(int value) { bank = value; }
};

struct LevelWithCoins {
    ManualClock clock;
    World world{clock};
    KeyValueStore store{world.GetLog()};
    ControllerList controllers{Construct<CollectableController>()};
    MainController* main = nullptr;

    explicit LevelWithCoins(int coins)
    {
        world.GetLog().SetConsole(false);
        world.AddSystem<PhysicsWorld>();
        world.SetService<KeyValueStore>(&store);
        world.SetService<ControllerList>(&controllers);
        world.SetActiveScene(world.CreateScene("Start"));
        auto& game = world.CreateObject("GameEvents").AddComponent<GameEvents>();
        main = &world.CreateObject("MainController").AddComponent<MainController>();
        auto& listener = world.CreateObject("Screens").AddComponent<MoneyListener>();
        game.OnGetCurrentMoney.Subscribe(&listener, &MoneyListener::Money);
        game.OnGetBank.Subscribe(&listener, &MoneyListener::Bank);
        world.SetActiveScene(world.CreateScene("Level0"));
        for (int i = 0; i < coins; ++i) {
            GameObject& coin = world.CreateObject("Coin");
            coin.GetTransform().SetPosition(Vector3(0.0f, 1.0f, 2.0f * static_cast<float>(i)));
            coin.AddComponent<SphereCollider>().SetRadius(0.45f);
            coin.AddComponent<CollectableView>();
        }
        for (int i = 0; i < 4; ++i) Frame();  // coins registered, physics warm
        game.AddMoney(100);
    }
    void Frame()
    {
        clock.Advance(1.0 / 60.0);
        world.RunFrame();
    }
};

void Report(benchmark::State& state, uint64_t before)
{
    state.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(bench_alloc::Count() - before) / static_cast<double>(state.iterations()));
}

void CoinControllerExecute(benchmark::State& state)
{
    LevelWithCoins level(static_cast<int>(state.range(0)));
    CollectableController& coins = *level.main->GetController<CollectableController>();
    uint64_t before = bench_alloc::Count();
    for (auto _ : state) {
        coins.Execute();
        benchmark::ClobberMemory();
    }
    Report(state, before);
}
BENCHMARK(CoinControllerExecute)->Arg(0)->Arg(20)->Arg(200);

void FrameWithCoins(benchmark::State& state)
{
    LevelWithCoins level(static_cast<int>(state.range(0)));
    uint64_t before = bench_alloc::Count();
    for (auto _ : state) level.Frame();
    Report(state, before);
}
BENCHMARK(FrameWithCoins)->Arg(20)->Arg(200);

}  // namespace

BENCHMARK_MAIN();
