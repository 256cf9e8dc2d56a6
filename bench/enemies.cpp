// The enemies' per-frame cost in a crowded level: 30 shipped Enemy characters running on a long
// ground towards their own finish points (each pass: a ground ray, the shared ramp, the animator
// parameter, a turn and a step per body), and 30 lying dead (parameter only).
//
// Reports per call: the controller's frame pass alone, and a whole frame of that level (physics
// step, the pass, 60 animators). "allocs" counters: heap allocations per call, once warmed up
// (both must be 0).

#include "bench/CountingAllocator.h"

#include "engine/animation/Animation.h"
#include "engine/core/Core.h"
#include "engine/physics/Physics.h"
#include "engine/scene/SceneManager.h"
#include "game/all/RegisterAll.h"
#include "game/core/ControllerList.h"
#include "game/core/GameEvents.h"
#include "game/core/MainController.h"
#include "game/enemies/Enemies.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {


constexpr int kRunners = 30;
constexpr int kDead = 30;

// A scratch content folder: the shipped resources and clips, and one generated scene.
std::filesystem::path MakeContent()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "legwork-enemies-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    std::filesystem::path root = pattern;
    std::filesystem::create_directories(root / "scenes");
    std::filesystem::create_directory_symlink(std::filesystem::path(LEGWORK_CONTENT_DIR) / "resources", root / "resources");
    std::filesystem::create_directory_symlink(std::filesystem::path(LEGWORK_CONTENT_DIR) / "animations", root / "animations");
    std::string objects = R"({"name": "Ground", "position": [0, -0.5, 0],
        "components": [{"type": "BoxCollider", "size": [400, 1, 4000]}]})";
    for (int i = 0; i < kRunners + kDead; ++i) {
        float x = static_cast<float>(i % 10) * 3.0f - 13.5f;
        float z = static_cast<float>(i / 10) * 3.0f;
        objects += fmt::format(R"(, {{"name": "Finish {0}", "id": "finish{0}", "position": [{1}, 0, 1900]}})", i, x);
        objects += fmt::format(R"(, {{"prefab": "Characters/Enemy", "name": "Enemy {0}", "position": [{1}, 0, {2}],
            "overrides": [{{"component": "EnemyView", "fields": {{"_finishPoint": "#finish{0}"}}}}]}})",
                               i, x, z);
    }
    std::ofstream(root / "scenes" / "Crowd.json") << R"({"objects": [)" << objects << "]}";
    return root;
}

class Crowd {
public:
    Crowd() : content(MakeContent()), world(clock)
    {
        world.GetLog().SetConsole(false);
        scenes = &world.AddSystem<SceneManager>(world, content.string());
        world.AddSystem<PhysicsWorld>();
        world.AddSystem<AnimationSystem>(world);
        RegisterAllComponents(scenes->Registry());
        RegisterAllAssetTypes(scenes->GetResources());
        world.SetService<ControllerList>(&controllers);
        events = &world.CreateObject("GameEvents").AddComponent<GameEvents>();
        main = &world.CreateObject("MainController").AddComponent<MainController>();
        controller = main->GetController<EnemyController>();
        if (!controller || !scenes->LoadSceneNow("Crowd")) std::abort();
        Frame();
        if (controller->EnemyCount() != static_cast<size_t>(kRunners + kDead)) std::abort();
        for (int i = kRunners; i < kRunners + kDead; ++i)
            events->EnemyGetDamage(*world.FindObject("Enemy " + std::to_string(i))->GetComponent<EnemyView>());
        events->LevelStart();
        for (int i = 0; i < 60; ++i) Frame();  // the ramp tops out, the ragdolls settle
    }
    ~Crowd()
    {
        world.Quit();
        std::error_code ec;
        std::filesystem::remove_all(content, ec);
    }

    void Frame()
    {
        clock.Advance(Time::kFixedDeltaTime);
        world.RunFrame();
    }

    std::filesystem::path content;
    ManualClock clock;
    World world;
    SceneManager* scenes = nullptr;
    ControllerList controllers{Construct<EnemyController>()};
    GameEvents* events = nullptr;
    MainController* main = nullptr;
    EnemyController* controller = nullptr;
};

void EnemyPass(benchmark::State& state)
{
    Crowd crowd;
    crowd.controller->Execute();
    uint64_t before = bench_alloc::Count();
    for (auto _ : state) {
        crowd.controller->Execute();
        benchmark::ClobberMemory();
    }
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(bench_alloc::Count() - before) /
                                                  static_cast<double>(state.iterations()));
    state.counters["bodies"] = kRunners + kDead;
}
BENCHMARK(EnemyPass);

void CrowdedLevelFrame(benchmark::State& state)
{
    Crowd crowd;
    uint64_t before = bench_alloc::Count();
    for (auto _ : state) crowd.Frame();
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(bench_alloc::Count() - before) /
                                                  static_cast<double>(state.iterations()));
}
BENCHMARK(CrowdedLevelFrame)->Iterations(1500);

}  // namespace

BENCHMARK_MAIN();
