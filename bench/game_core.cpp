// The game core's per-frame paths: raising the two money events that go out every frame, and a
// whole frame of the running start scene (main controller passes, input controller reading a
// finger that moves every frame, level scene loaded). Time per call and heap allocations per call
// (the "allocs" counters; both must be 0).

#include "bench/CountingAllocator.h"

#include "engine/core/Core.h"
#include "engine/input/PointerInput.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/KeyValueStore.h"
#include "game/all/RegisterAll.h"
#include "game/compose/GameControllers.h"
#include "game/core/GameEvents.h"
#include "game/core/InputEvents.h"
#include "game/core/MainController.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Stand-ins for the two screens that show the money.
struct MoneyLabel : Component {
    int shown = 0;
    void Show(int value) { shown = value; }
};

void MoneyEventsPerFrame(benchmark::State& state)
{
    ManualClock clock;
    World world(clock);
    world.GetLog().SetConsole(false);
    auto& hub = world.CreateObject("GameEvents").AddComponent<GameEvents>();
    auto& endScreen = world.CreateObject("End").AddComponent<MoneyLabel>();
    auto& inGame = world.CreateObject("InGame").AddComponent<MoneyLabel>();
    hub.OnGetCurrentMoney.Subscribe(&endScreen, &MoneyLabel::Show);
    hub.OnGetBank.Subscribe(&inGame, &MoneyLabel::Show);
    hub.GetCurrentMoney(0);
    hub.GetBank(0);

    int money = 0;
    uint64_t before = bench_alloc::Count();
    for (auto _ : state) {
        ++money;
        hub.GetCurrentMoney(money);
        hub.GetBank(money * 2);
        benchmark::ClobberMemory();
    }
    state.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(bench_alloc::Count() - before) / static_cast<double>(state.iterations()));
    benchmark::DoNotOptimize(endScreen.shown + inGame.shown);
}
BENCHMARK(MoneyEventsPerFrame);

// A finger that goes down once and then circles, moving every frame.
class CirclingFinger final : public PointerSource {
public:
    void Poll(const Time& time, std::vector<InputEvent>& out) override
    {
        InputEvent e;
        e.type = _down ? InputEventType::TouchMove : InputEventType::TouchDown;
        _down = true;
        float a = static_cast<float>(time.FrameCount()) * 0.1f;
        e.position = Vector2(270.0f + 80.0f * std::cos(a), 300.0f + 80.0f * std::sin(a));
        out.push_back(e);
    }

private:
    bool _down = false;
};

struct Steering : Component {
    Vector2 began{0.0f};
    Vector2 last{0.0f};
    void Began(Vector2 p) { began = p; }
    void Moved(Vector2 p) { last = p - began; }
};

void StartSceneFrame(benchmark::State& state)
{
    ManualClock clock;
    World world(clock);
    world.GetLog().SetConsole(false);
    auto& scenes = world.AddSystem<SceneManager>(world);
    auto& pointer = world.AddSystem<PointerInput>(world);
    pointer.SetSource(std::make_unique<CirclingFinger>());
    RegisterAllComponents(scenes.Registry());
    RegisterAllAssetTypes(scenes.GetResources());
    KeyValueStore store(world.GetLog());
    ControllerList controllers = GameControllers();
    world.SetService<KeyValueStore>(&store);
    world.SetService<ControllerList>(&controllers);
    if (!scenes.LoadSceneNow("Start")) {
        state.SkipWithError("the start scene did not load");
        return;
    }
    auto& steering = world.CreateObject("Steering").AddComponent<Steering>();
    InputEvents::current->OnTouchBeganEvent.Subscribe(&steering, &Steering::Began);
    InputEvents::current->OnTouchMovedEvent.Subscribe(&steering, &Steering::Moved);
    for (int i = 0; i < 30; ++i) {  // the level loads, every buffer reaches its size
        clock.Advance(1.0 / 60.0);
        world.RunFrame();
    }

    uint64_t before = bench_alloc::Count();
    for (auto _ : state) {
        clock.Advance(1.0 / 60.0);
        world.RunFrame();
    }
    state.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(bench_alloc::Count() - before) / static_cast<double>(state.iterations()));
    benchmark::DoNotOptimize(steering.last);
}
BENCHMARK(StartSceneFrame);

}  // namespace

BENCHMARK_MAIN();
