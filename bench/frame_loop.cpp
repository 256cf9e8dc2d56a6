// World::RunFrame with 2,000 objects whose components have Update (400 small trees of five, so the
// activity checks walk parents), plus FixedUpdate on some, routines waiting on frames, game time
// and real time, and delayed calls that re-arm themselves. Reports time per frame and heap
// allocations per frame after a warm-up ("allocs_per_frame"; the aim is 0).

#include "bench/CountingAllocator.h"

#include "engine/core/Core.h"

#include <benchmark/benchmark.h>

namespace {

struct Mover : Component {
    Vector3 velocity{0.5f, 0.0f, 0.25f};
    void Update() override { GetTransform().SetLocalPosition(GetTransform().LocalPosition() + velocity * GetTime().DeltaTime()); }
};

struct Physical : Mover {
    float height = 0.0f;
    void FixedUpdate() override { height += GetTime().DeltaTime(); }
};

struct Busy : Component {
    int ticks = 0;
    int rings = 0;
    void Start() override
    {
        StartRoutine(EveryFrame());
        StartRoutine(EveryGameSecond());
        StartRoutine(EveryRealHalfSecond());
        Invoke(&Busy::Ring, 0.1f);
    }
    void Update() override { ++ticks; }
    void Ring()
    {
        ++rings;
        Invoke(&Busy::Ring, 0.1f);
    }
    Routine EveryFrame()
    {
        while (true) {
            ++ticks;
            co_await NextFrame{};
        }
    }
    Routine EveryGameSecond()
    {
        while (true) co_await WaitSeconds{1.0f};
    }
    Routine EveryRealHalfSecond()
    {
        while (true) co_await WaitRealSeconds{0.5f};
    }
};

void RunFrame2000(benchmark::State& state)
{
    ManualClock clock;
    World world(clock);
    world.GetLog().SetConsole(false);
    int objects = 0;
    for (int tree = 0; tree < 400; ++tree) {
        GameObject& root = world.CreateObject("Root");
        root.AddComponent<Mover>();
        ++objects;
        for (int child = 0; child < 4; ++child) {
            GameObject& o = world.CreateObject("Child", &root);
            if (child == 0)
                o.AddComponent<Physical>();
            else
                o.AddComponent<Mover>();
            ++objects;
        }
        if (tree % 40 == 0) root.AddComponent<Busy>();  // ten busy components
    }
    for (int i = 0; i < 300; ++i) {  // warm-up: every list reaches its working size
        clock.Advance(1.0 / 60.0);
        world.RunFrame();
    }

    uint64_t before = bench_alloc::Count();
    for (auto _ : state) {
        clock.Advance(1.0 / 60.0);
        world.RunFrame();
    }
    uint64_t allocations = bench_alloc::Count() - before;
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    state.counters["objects"] = objects;
}

}  // namespace

BENCHMARK(RunFrame2000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
