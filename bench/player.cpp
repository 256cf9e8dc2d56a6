// The player's per-frame cost: the shipped Player character running on a long ground under a
// resting finger (each pass: the ground ray, the turn, the step, the run blend), with its foot
// placement (two foot rays per IK pass).
//
// Reports per call: the player controller's pass alone, and a whole frame of a level with only the
// player (physics step, the pass, the animator with its IK pass). "allocs" counters: heap
// allocations per call, once warmed up (both must be 0).

#include "bench/CountingAllocator.h"

#include "engine/animation/Animation.h"
#include "engine/core/Core.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/SceneManager.h"
#include "game/all/RegisterAll.h"
#include "game/core/ControllerList.h"
#include "game/core/GameEvents.h"
#include "game/core/InputEvents.h"
#include "game/core/MainController.h"
#include "game/player/Player.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {


class Runner {
public:
    Runner() : world(clock)
    {
        world.GetLog().SetConsole(false);
        scenes = &world.AddSystem<SceneManager>(world, LEGWORK_CONTENT_DIR);
        world.AddSystem<PhysicsWorld>();
        world.AddSystem<AnimationSystem>(world);
        RegisterAllComponents(scenes->Registry());
        RegisterAllAssetTypes(scenes->GetResources());
        world.SetService<ControllerList>(&controllers);
        world.SetActiveScene(world.CreateScene("Start"));
        game = &world.CreateObject("GameEvents").AddComponent<GameEvents>();
        input = &world.CreateObject("InputEvents").AddComponent<InputEvents>();
        main = &world.CreateObject("MainController").AddComponent<MainController>();
        controller = main->GetController<PlayerController>();

        GameObject& ground = world.CreateObject("Ground");
        ground.GetTransform().SetPosition(Vector3(0, -0.5f, 0));
        ground.AddComponent<BoxCollider>().SetSize(Vector3(40, 1, 400));

        auto prefab = scenes->GetResources().LoadPrefab("Characters/Player");
        if (!controller || !prefab) std::abort();
        player = Instantiate(world, *prefab, Vector3(0, 0, -100), math::Identity()).GetComponent<PlayerView>();
        controller->SetPlayer(player);
        Frame();
        game->PlayerControllerSetActive(true);
        input->TouchBeganEvent(Vector2(100, 100));
        input->TouchMovedEvent(Vector2(100, 300));
        for (int i = 0; i < 60; ++i) Frame();
    }
    ~Runner() { world.Quit(); }

    void Frame()
    {
        clock.Advance(Time::kFixedDeltaTime);
        world.RunFrame();
        // Back to the start now and then, so the run never leaves the ground.
        if (player->Position().z > 100.0f) player->SetPosition(Vector3(0, 0, -100));
    }

    ManualClock clock;
    World world;
    SceneManager* scenes = nullptr;
    ControllerList controllers{Construct<PlayerController>()};
    GameEvents* game = nullptr;
    InputEvents* input = nullptr;
    MainController* main = nullptr;
    PlayerController* controller = nullptr;
    PlayerView* player = nullptr;
};

void PlayerPass(benchmark::State& state)
{
    Runner runner;
    runner.controller->Execute();
    uint64_t before = bench_alloc::Count();
    int64_t n = 0;
    for (auto _ : state) {
        runner.controller->Execute();
        if (++n % 1000 == 0) runner.player->SetPosition(Vector3(0, 0, -100));
        benchmark::ClobberMemory();
    }
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(bench_alloc::Count() - before) /
                                                  static_cast<double>(state.iterations()));
}
BENCHMARK(PlayerPass);

void RunningPlayerFrame(benchmark::State& state)
{
    Runner runner;
    uint64_t before = bench_alloc::Count();
    for (auto _ : state) runner.Frame();
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(bench_alloc::Count() - before) /
                                                  static_cast<double>(state.iterations()));
}
BENCHMARK(RunningPlayerFrame)->Iterations(3000);

}  // namespace

BENCHMARK_MAIN();
