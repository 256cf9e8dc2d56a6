// Drawing a level-sized scene: 300 primitives (the built-in course, its runners and crates, and
// more runners and crates down the track) under a shadow-casting sun, at 540x960 on the
// off-screen software GL context, optionally with a feedback burst of specks every few frames
// (the pool kept about full). Reports frames per second ("fps", each frame finished on the
// GPU side before the next) and heap allocations per frame (must be 0 once running).
// Run pinned to two cores as the target machines are: taskset -c 0,1 ./bench_render

#include "bench/CountingAllocator.h"

#include "engine/app/Platform.h"
#include "engine/core/Core.h"
#include "app/demo/DemoScene.h"
#include "engine/render/Render.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <memory>

namespace {

int CountShapes(World& world)
{
    int n = 0;
    for (const auto& o : world.Objects()) n += o->GetComponent<MeshRenderer>() ? 1 : 0;
    return n;
}

// The demo course filled up to `total` shapes with crates and coins down the track.
void BuildLevel(World& world, int total)
{
    BuildDemoScene(world);
    GameObject& extra = world.CreateObject("Extra");
    Random& random = world.GetRandom();
    random.Seed(7);
    for (int i = CountShapes(world); i < total; ++i) {
        GameObject& o = world.CreateObject("Extra Shape", &extra);
        float z = random.Range(-2.0f, 50.0f);
        o.GetTransform().SetLocalPosition({random.Range(-2.2f, 2.2f), random.Range(0.4f, 3.0f), z});
        o.GetTransform().SetLocalEulerAngles({random.Range(0.0f, 90.0f), random.Range(0.0f, 360.0f), 0.0f});
        auto& m = o.AddComponent<MeshRenderer>();
        int kind = i % 4;
        m.SetShape(kind == 0 ? PrimitiveShape::Capsule : kind == 1 ? PrimitiveShape::Sphere
                   : kind == 2                        ? PrimitiveShape::Box
                                                      : PrimitiveShape::Cylinder);
        o.GetTransform().SetLocalScale(Vector3(kind == 0 ? 0.3f : 0.6f));
        m.SetColor({random.Range(0.3f, 1.0f), random.Range(0.3f, 1.0f), random.Range(0.3f, 1.0f), 1.0f});
    }
}

void RenderLevel(benchmark::State& state)
{
    const bool shadows = state.range(0) != 0;
    const int shadowResolution = static_cast<int>(state.range(1));
    const bool particles = state.range(3) != 0;
    PlatformOptions options;
    options.width = static_cast<int>(state.range(2));
    options.height = options.width * 16 / 9;
    options.graphics = true;
    auto platform = CreateHeadlessPlatform(options);
    {
        World world(platform->GetClock());
        world.GetLog().SetConsole(false);
        platform->Open(world);
        auto& renderer = world.AddSystem<Renderer>(world);
        renderer.SetDisplay(platform->GetDisplay());
        if (!renderer.CanDraw()) {
            state.SkipWithError("no off-screen GL context");
            return;
        }
        BuildLevel(world, 300);
        Light* sun = world.FindObjectOfType<Light>();
        sun->SetShadows(shadows);
        sun->SetShadowResolution(shadowResolution);
        Camera* camera = renderer.MainCamera();
        Transform& eye = camera->GetTransform();
        Vector3 start = eye.Position();

        // Warm up: shaders compiled, buffers grown.
        for (int i = 0; i < 5; ++i) {
            world.RunFrame();
            platform->Present();
        }
        glFinish();

        int64_t frames = 0;
        uint64_t before = bench_alloc::Count();
        for (auto _ : state) {
            // The camera runs along the course like a follow camera.
            eye.SetPosition(start + Vector3(0.0f, 0.0f, float(frames % 600) * 0.05f));
            if (particles && frames % 3 == 0) {
                ParticleBurst burst;
                burst.position = eye.Position() + Vector3(0.0f, -6.0f, 8.0f);
                burst.count = 24;
                burst.life = 1.0f;
                renderer.Particles().Emit(burst);
            }
            world.RunFrame();
            glFinish();
            platform->Present();
            ++frames;
        }
        uint64_t allocations = bench_alloc::Count() - before;
        state.counters["fps"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
        state.counters["allocs_per_frame"] = double(allocations) / double(frames > 0 ? frames : 1);
        state.counters["shapes"] = CountShapes(world);
        state.counters["triangles"] = renderer.Stats().triangles;
        state.counters["draw_calls"] = renderer.Stats().drawCalls;
        state.counters["specks"] = renderer.Particles().Count();
    }
}

}  // namespace

BENCHMARK(RenderLevel)
    ->ArgNames({"shadows", "map", "width", "particles"})
    ->Args({1, 1024, 540, 0})
    ->Args({1, 1024, 540, 1})
    ->Args({1, 512, 540, 0})
    ->Args({1, 2048, 540, 0})
    ->Args({0, 1024, 540, 0})
    // A tiny picture leaves mostly the work per shape: what the shapes cost apart from the pixels.
    ->Args({1, 1024, 135, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

BENCHMARK_MAIN();
