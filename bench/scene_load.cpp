// Scene loading: a generated level of 300 objects (40 enemy instances of 5 objects with cross
// references and per-instance overrides, 60 coin instances, 40 plain objects), built cold (file
// read and parsed) and warm (parsed data cached); Instantiate of a prefab and of a live tree; and
// the scene manager's cost on a frame with nothing to do (time and heap allocations, which must
// be 0).

#include "bench/CountingAllocator.h"

#include "engine/core/Core.h"
#include "engine/scene/Scenes.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// The benchmarks share a fixture of generated JSON files in a temporary directory, read through a
// world whose scene manager knows one component type, this one. Its fields give loading a number,
// vectors, a string, references to an object and to a component, and a list of references to
// resolve. Each benchmark builds its own world, does the measured work in the timed loop and
// clears up with the timer paused, while the files on disk are shared by the whole process.
class BenchBody : public Component {
public:
    // The strings are the keys used in the generated JSON, so a field renamed here must be renamed
    // in the documents below too.
    static void Describe(Fields& f)
    {
        f.Add("_speed", &BenchBody::_speed);
        f.Add("_offset", &BenchBody::_offset);
        f.Add("_colour", &BenchBody::_colour);
        f.Add("_label", &BenchBody::_label);
        f.Add("_target", &BenchBody::_target);
        f.Add("_partner", &BenchBody::_partner);
        f.Add("_bones", &BenchBody::_bones);
    }

private:
    float _speed = 1.0f;
    Vector3 _offset{0.0f};
    Vector4 _colour{1.0f};
    std::string _label;
    Ref<GameObject> _target;
    Ref<BenchBody> _partner;
    std::vector<Ref<GameObject>> _bones;
};

std::string Root()
{
    // The static initialiser runs once per process, on the first call. Later calls only return the
    // path, so scenes written into the directory afterwards are not wiped.
    static const std::string root = [] {
        namespace fs = std::filesystem;
        fs::path dir = fs::temp_directory_path() / "legwork-bench-scene";
        fs::remove_all(dir);
        fs::create_directories(dir / "scenes");
        fs::create_directories(dir / "resources/Bench");
        // Each stream is a temporary, closed at the end of its statement, so the file is complete
        // on disk before anything loads it.
        std::ofstream(dir / "resources/Bench/Enemy.json") << R"({
  "name": "Enemy", "tag": "Enemy",
  "components": [{"type": "BenchBody", "_speed": 5, "_partner": "#hips", "_bones": ["#hips", "#left", "#right"]}],
  "children": [{"name": "Body", "components": [{"type": "BenchBody", "_label": "body"}], "children": [
    {"name": "Hips", "id": "hips", "components": [{"type": "BenchBody", "_target": "Enemy"}], "children": [
      {"name": "LeftLeg", "id": "left", "components": [{"type": "BenchBody", "_colour": "#ff0000"}]},
      {"name": "RightLeg", "id": "right", "components": [{"type": "BenchBody", "_colour": "#00ff00"}]}]}]}]})";
        std::ofstream(dir / "resources/Bench/Coin.json")
            << R"({"name": "Coin", "tag": "Coin", "components": [{"type": "BenchBody", "_offset": [0, 1, 0]}]})";
        // The count comes to 300: 1 finish, 40 enemies of 5 objects (200), 60 coins and 39 tiles.
        std::string scene = R"({"objects": [{"name": "Finish", "id": "finish", "position": [0, 0, 100]},)";
        // Each instance overrides the prefab's root speed of 5 with 6, points it at the scene's
        // finish object and switches off one leg by its path. Enemy 10, for example, stands at (2,
        // 0, 10).
        for (int i = 0; i < 40; ++i)
            scene += R"({"prefab": "Bench/Enemy", "name": "Enemy )" + std::to_string(i) + R"(", "position": [)" +
                     std::to_string(i % 8) + ", 0, " + std::to_string(i) + R"(], "overrides": [
              {"component": "BenchBody", "fields": {"_speed": 6, "_target": "#finish"}},
              {"path": "Body/Hips/LeftLeg", "active": false}]},)";
        for (int i = 0; i < 60; ++i)
            scene += R"({"prefab": "Bench/Coin", "position": [1, 1, )" + std::to_string(i) + "]},";
        for (int i = 0; i < 39; ++i)
            scene += R"({"name": "Tile )" + std::to_string(i) +
                     R"(", "scale": [4, 0.2, 4], "components": [{"type": "BenchBody", "_label": "ground", "_target": "#finish"}]},)";
        // Every entry above ends in a comma, and JSON allows none after the last one.
        scene.pop_back();
        scene += "]}";
        std::ofstream(dir / "scenes/Level.json") << scene;
        return dir.string();
    }();
    return root;
}

struct BenchWorld {
    // Members are initialised in the order they are declared: the clock must exist before the
    // world that takes it, and the world before the system added to it.
    BenchWorld() : world(clock), scenes(world.AddSystem<SceneManager>(world, Root()))
    {
        world.GetLog().SetConsole(false);
        // Registered before any load, under the name the documents give as "type".
        scenes.Registry().Register<BenchBody>("BenchBody");
    }
    void Frame()
    {
        clock.Advance(1.0 / 60.0);
        world.RunFrame();
    }
    ManualClock clock;
    World world;
    SceneManager& scenes;
};

void LoadLevel(benchmark::State& state, bool cold)
{
    BenchWorld b;
    LogCapture log(b.world.GetLog());
    size_t objects = 0;
    for (auto _ : state) {
        // Clearing is inside the timed part, so a cold row includes its cost along with the
        // reading and parsing.
        if (cold) b.scenes.GetResources().ClearCache();
        Scene* scene = b.scenes.LoadSceneNow("Level");
        state.PauseTiming();
        objects = b.world.CountObjectsIn(*scene);
        // The unload and the frame after it run untimed, so that taking the old level down is not
        // charged to loading.
        b.scenes.UnloadSceneAsync("Level");
        b.Frame();
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(objects);
    state.counters["warnings"] = log.Warnings();
}
void BM_LoadLevelCold(benchmark::State& state) { LoadLevel(state, true); }
void BM_LoadLevelWarm(benchmark::State& state) { LoadLevel(state, false); }

void BM_InstantiatePrefab(benchmark::State& state)
{
    BenchWorld b;
    // Loaded ahead of the loop, so the timing covers building the objects and not reading the
    // file.
    auto enemy = b.scenes.GetResources().LoadAsset<Prefab>("Bench/Enemy");
    int made = 0;
    for (auto _ : state) {
        GameObject* o = Instantiate(b.world, enemy, Vector3(0), math::Identity());
        benchmark::DoNotOptimize(o);
        // Clearing up every 256 copies (1280 objects, at 5 each) bounds the size of the world
        // however many iterations the library picks.
        if (++made % 256 == 0) {
            state.PauseTiming();
            for (const auto& obj : b.world.Objects())
                if (!obj->Parent()) b.world.Destroy(*obj);
            b.Frame();
            state.ResumeTiming();
        }
    }
}

void BM_InstantiateLiveTree(benchmark::State& state)
{
    BenchWorld b;
    GameObject& original = Instantiate(b.world, *b.scenes.GetResources().LoadPrefab("Bench/Enemy"));
    int made = 0;
    for (auto _ : state) {
        GameObject& o = Instantiate(original, Vector3(1), math::Identity());
        benchmark::DoNotOptimize(&o);
        if (++made % 256 == 0) {
            state.PauseTiming();
            // The original is spared because every later iteration copies it.
            for (const auto& obj : b.world.Objects())
                if (!obj->Parent() && obj.get() != &original) b.world.Destroy(*obj);
            b.Frame();
            state.ResumeTiming();
        }
    }
}

// A chain of objects, each the only child of the one before, `depth` deep: loading must grow
// linearly with the depth (the complexity line says so), not with its square.
void BM_LoadNestedScene(benchmark::State& state)
{
    const int depth = static_cast<int>(state.range(0));
    // The depth is part of the name, so each row writes and loads its own file.
    const std::string name = "Nested" + std::to_string(depth);
    {
        std::string scene = R"({"objects": [)";
        for (int i = 0; i < depth; ++i)
            scene += R"({"name": "Link )" + std::to_string(i) +
                     R"(", "position": [0, 0.1, 0], "components": [{"type": "BenchBody", "_label": "link"}], "children": [)";
        // Closes one children list and its object per link; the last "]}" closes the scene's own
        // list. Depth 2 therefore ends in three "]}" pairs.
        for (int i = 0; i < depth; ++i) scene += "]}";
        scene += "]}";
        // Calling Root() here also creates the directory if this benchmark is the first to run.
        std::ofstream(std::filesystem::path(Root()) / "scenes" / (name + ".json")) << scene;
    }
    BenchWorld b;
    LogCapture log(b.world.GetLog());
    size_t objects = 0;
    for (auto _ : state) {
        b.scenes.GetResources().ClearCache();
        Scene* scene = b.scenes.LoadSceneNow(name);
        state.PauseTiming();
        // A load that returns no scene shows up as 0 objects; otherwise the counter can be
        // compared with the depth.
        objects = scene ? b.world.CountObjectsIn(*scene) : 0;
        b.scenes.UnloadSceneAsync(name);
        b.Frame();
        state.ResumeTiming();
    }
    // Gives the library the N against which it fits the times.
    state.SetComplexityN(depth);
    state.counters["objects"] = static_cast<double>(objects);
    state.counters["warnings"] = log.Warnings();
}

// A frame in which nothing loads or unloads: what the scene manager adds to every frame.
void BM_IdleFrame(benchmark::State& state)
{
    BenchWorld b;
    b.scenes.LoadSceneNow("Level");
    b.Frame();
    // Counting starts after the load and one full frame, which leaves their allocations out.
    uint64_t before = bench_alloc::Count();
    for (auto _ : state) {
        // The manager's two hooks are called directly, not through RunFrame, so the rest of the
        // world's frame is not measured.
        b.scenes.BeginFrame();
        b.scenes.EndFrame();
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(bench_alloc::Count() - before) / static_cast<double>(state.iterations()));
}

}  // namespace

BENCHMARK(BM_LoadLevelCold)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadLevelWarm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InstantiatePrefab)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_InstantiateLiveTree)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IdleFrame);
// Runs depths 256, 512, 1024 and 2048; Complexity() without an argument lets the library choose
// the best-fitting curve.
BENCHMARK(BM_LoadNestedScene)->RangeMultiplier(2)->Range(256, 2048)->Unit(benchmark::kMillisecond)->Complexity();

BENCHMARK_MAIN();
