// Raising an Event with 1, 10 and 100 handlers: time per raise, and heap allocations per raise
// (the "allocs_per_raise" counter; it must be 0). Handlers on plain objects and on components
// (whose liveness is checked on every call).

#include "bench/CountingAllocator.h"

#include "engine/core/Core.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

struct PlainHandler {
    int64_t total = 0;
    void OnHit(int damage) { total += damage; }
};

struct ComponentHandler : Component {
    int64_t total = 0;
    void OnHit(int damage) { total += damage; }
};

void RaisePlain(benchmark::State& state)
{
    const int handlers = static_cast<int>(state.range(0));
    // Sized once before anyone subscribes: each subscription is given the address of an element,
    // so adding to the vector later could move the handlers away from under the event.
    std::vector<PlainHandler> targets(static_cast<size_t>(handlers));
    Event<int> e;
    for (auto& t : targets) e.Subscribe(&t, &PlainHandler::OnHit);
    e.Raise(1);  // warm-up

    // Read after the warm-up raise, so whatever the event allocates on its first call stays out of
    // the result.
    uint64_t before = bench_alloc::Count();
    for (auto _ : state) {
        e.Raise(1);
        // Makes the compiler treat memory as read and written here, so the handlers' totals must
        // really be stored on each pass.
        benchmark::ClobberMemory();
    }
    uint64_t allocations = bench_alloc::Count() - before;
    // An average, so a rare allocation still shows: 5 over 1000 raises gives 0.005, not 0.
    state.counters["allocs_per_raise"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    state.counters["handlers"] = handlers;
    // Calling front() needs at least one target; the smallest registered Arg is 1.
    benchmark::DoNotOptimize(targets.front().total);
}

void RaiseComponents(benchmark::State& state)
{
    const int handlers = static_cast<int>(state.range(0));
    ManualClock clock;
    World world(clock);
    world.GetLog().SetConsole(false);
    Event<int> e;
    for (int i = 0; i < handlers; ++i) {
        auto& c = world.CreateObject("Listener").AddComponent<ComponentHandler>();
        e.Subscribe(&c, &ComponentHandler::OnHit);
    }
    // One frame with the new components runs before counting, keeping the world's own work for
    // them out of the measurement.
    world.RunFrame();
    e.Raise(1);

    uint64_t before = bench_alloc::Count();
    for (auto _ : state) {
        e.Raise(1);
        benchmark::ClobberMemory();
    }
    uint64_t allocations = bench_alloc::Count() - before;
    state.counters["allocs_per_raise"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    state.counters["handlers"] = handlers;
}

}  // namespace

BENCHMARK(RaisePlain)->Arg(1)->Arg(10)->Arg(100);
BENCHMARK(RaiseComponents)->Arg(1)->Arg(10)->Arg(100);

BENCHMARK_MAIN();
