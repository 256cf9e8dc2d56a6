// The hazards' per-frame cost in a busy level: 60 falling crates from six spawners and 20 saws.
//
// Reports per call: the spawner controller's slowing pass over the 60 tracked bodies, a whole
// frame of that level in slow motion (physics step, the slowing pass, the saws' steps), a whole
// frame with 20 saws alone, and the challenge shuffle of a 12-object pack. "allocs" counters:
// heap allocations per call, once warmed up (all must be 0).

#include "bench/CountingAllocator.h"

#include "engine/core/Core.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RegisterPhysics.h"
#include "engine/render/RegisterRenderComponents.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/KeyValueStore.h"
#include "game/core/GameCore.h"
#include "game/hazards/Hazards.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {


// Six spawners with ten crates each give the 60 bodies that the constructor checks for.
constexpr int kSpawners = 6;
constexpr int kCratesEach = 10;
constexpr int kSaws = 20;

// A scratch content folder: the shipped resources and one generated scene.
std::filesystem::path MakeContent(int spawners, int saws)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "legwork-hazards-bench-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs the string's own writable buffer, and each
    // level gets a folder of its own.
    if (!mkdtemp(pattern.data())) std::abort();
    std::filesystem::path root = pattern;
    std::filesystem::create_directories(root / "scenes");
    // A real directory rather than a link to the shipped resources, so that Crates.json is written
    // to the scratch folder and only the two subfolders below are linked.
    std::filesystem::create_directories(root / "resources" / "Bench");
    for (const char* dir : {"FallingObjects", "Hazards"})
        std::filesystem::create_directory_symlink(std::filesystem::path(LEGWORK_CONTENT_DIR) / "resources" / dir,
                                                  root / "resources" / dir);
    std::string crates;
    // The separator goes before every entry but the first, as JSON allows no trailing comma: two
    // crates would give "A", "B".
    for (int i = 0; i < kCratesEach; ++i) crates += std::string(i ? ", " : "") + "\"FallingObjects/Crate\"";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before any scene is loaded from it.
    std::ofstream(root / "resources" / "Bench" / "Crates.json")
        << R"({"asset": "FallingObjectsCSO", "_objects": [)" << crates << "]}";

    // Far above a wide ground, so the crates are still falling when they are measured.
    std::string objects = R"({"name": "Ground", "position": [0, -0.5, 0],
        "components": [{"type": "BoxCollider", "size": [400, 1, 400]}]})";
    // Spawners stand at x = 0, 12, up to 60 for six of them. All four pack entries name the same
    // asset, so whichever one is used holds ten crates. Doubled braces come out of fmt::format as
    // single ones; the ground's text above is not formatted and has plain braces.
    for (int i = 0; i < spawners; ++i)
        objects += fmt::format(R"(, {{"name": "Spawner {0}", "position": [{1}, 400, 0], "components": [{{"type":
            "ObjectSpawnerView", "_objectsPacks": ["Bench/Crates", "Bench/Crates", "Bench/Crates", "Bench/Crates"]}}]}})",
                               i, i * 12);
    // Twenty saws run from x = -80 to 72 at z = 30, on the 400-wide ground and off the spawners'
    // line at z = 0.
    for (int i = 0; i < saws; ++i)
        objects += fmt::format(R"(, {{"prefab": "Hazards/Saw", "name": "Saw {0}", "position": [{1}, 0, 30]}})", i,
                               i * 8 - 80);
    std::ofstream(root / "scenes" / "Busy.json") << R"({"objects": [)" << objects << "]}";
    return root;
}

class BusyLevel {
public:
    BusyLevel(int spawners, int saws) : content(MakeContent(spawners, saws)), world(clock), store(world.GetLog())
    {
        world.GetLog().SetConsole(false);
        scenes = &world.AddSystem<SceneManager>(world, content.string());
        world.AddSystem<PhysicsWorld>();
        // Component and asset types are registered before LoadSceneNow, because the scene and its
        // pack refer to them by name.
        RegisterPhysicsComponents(scenes->Registry());
        RegisterRenderComponents(scenes->Registry());
        RegisterCoreComponents(scenes->Registry());
        RegisterHazardsComponents(scenes->Registry());
        RegisterHazardsAssetTypes(scenes->GetResources());
        world.SetService<KeyValueStore>(&store);
        // The list is handed over before the MainController is created, and the controller is then
        // fetched from it; a null result aborts below.
        world.SetService<ControllerList>(&controllers);
        events = &world.CreateObject("GameEvents").AddComponent<GameEvents>();
        main = &world.CreateObject("MainController").AddComponent<MainController>();
        world.CreateObject("ObjectSpawner").AddComponent<ObjectSpawner>();
        controller = main->GetController<ObjectSpawnerController>();
        if (!controller || !scenes->LoadSceneNow("Busy")) std::abort();
        Frame();
        events->LevelStart();
        // Every pack dropped in full (0.8 s apart at difficulty 0), none landed yet.
        for (int i = 0; i < 370; ++i) Frame();
        // Stops the program rather than timing a wrong load: six spawners must give 60 bodies, and
        // the level with saws alone must give 0.
        if (controller->TrackedBodies() != static_cast<size_t>(spawners * kCratesEach)) std::abort();
    }
    ~BusyLevel()
    {
        // The error_code overload reports failure without throwing, which would end the program
        // from a destructor. remove_all deletes the symlinks themselves and does not follow them,
        // so the shipped resources stay.
        std::error_code ec;
        std::filesystem::remove_all(content, ec);
    }

    void Frame()
    {
        clock.Advance(Time::kFixedDeltaTime);
        world.RunFrame();
    }

    // Declaration order is construction order: the folder must exist before the scene manager gets
    // its path, the clock before the world that is built on it, and the world before the store
    // that takes its log. Destruction runs the other way.
    std::filesystem::path content;
    ManualClock clock;
    World world;
    KeyValueStore store;
    ControllerList controllers{Construct<ObjectSpawnerController>()};
    SceneManager* scenes = nullptr;
    GameEvents* events = nullptr;
    MainController* main = nullptr;
    ObjectSpawnerController* controller = nullptr;
};

void ReportAllocations(benchmark::State& state, uint64_t before)
{
    // kAvgIterations makes the library divide the total by the iteration count, so callers pass
    // only the count read just before their loop.
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(bench_alloc::Count() - before),
                                                  benchmark::Counter::kAvgIterations);
}

void BM_SlowingPass(benchmark::State& state)
{
    BusyLevel level(kSpawners, 0);
    level.events->StartSlowMode();
    for (int i = 0; i < 10; ++i) level.Frame();
    const uint64_t before = bench_alloc::Count();
    // Only the controller runs here: the clock stands still and no physics step comes between
    // calls, so the pass is timed apart from the rest of the frame.
    for (auto _ : state) level.controller->Execute();
    ReportAllocations(state, before);
    state.counters["bodies"] = static_cast<double>(level.controller->TrackedBodies());
}
BENCHMARK(BM_SlowingPass)->Unit(benchmark::kMicrosecond);

void BM_SlowMotionFrame(benchmark::State& state)
{
    BusyLevel level(kSpawners, kSaws);
    level.events->StartSlowMode();
    for (int i = 0; i < 10; ++i) level.Frame();
    const uint64_t before = bench_alloc::Count();
    for (auto _ : state) level.Frame();
    ReportAllocations(state, before);
}
BENCHMARK(BM_SlowMotionFrame)->Unit(benchmark::kMicrosecond);

void BM_SawsFrame(benchmark::State& state)
{
    // With no spawners the setup still raises LevelStart and runs its 370 frames, so the saws are
    // well under way before counting.
    BusyLevel level(0, kSaws);
    for (int i = 0; i < 10; ++i) level.Frame();
    const uint64_t before = bench_alloc::Count();
    for (auto _ : state) level.Frame();
    ReportAllocations(state, before);
}
BENCHMARK(BM_SawsFrame)->Unit(benchmark::kMicrosecond);

void BM_ChallengeShuffle(benchmark::State& state)
{
    FallingObjectTemplates pack;
    // The prefabs are empty because nothing is spawned from them; building the entries allocates,
    // which is why the count is read afterwards.
    for (int i = 0; i < 12; ++i) pack.emplace_back("FallingObjects/Crate", std::make_shared<const Prefab>("", "", ObjectData{}));
    Random random(3);
    const uint64_t before = bench_alloc::Count();
    for (auto _ : state) {
        // Works on the same pack every time, so each pass shuffles the order left by the one
        // before; the fixed seed repeats the same sequence from run to run.
        ObjectSpawner::Shuffle(pack, random);
        benchmark::DoNotOptimize(pack.data());
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_ChallengeShuffle);

}  // namespace

BENCHMARK_MAIN();
