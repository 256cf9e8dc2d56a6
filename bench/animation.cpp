// Thirty copies of the shared humanoid from content/ (17 bones, 19 bone-following shapes each),
// animated with foot IK: ten running, ten blending between standing and running, ten dancing.
// Each has a component that plants its feet on flat ground in the IK pass, the way the player's
// foot placement does (weights from the clip curves, goals on the ground under the animated feet).
//
// AnimateThirtyHumanoids: the animation step alone (state graphs, sampling and blending, curves,
// events, IK pass, two-bone solves, bone followers). AnimateThirtyHumanoidsInFrames: whole World
// frames around it. Both report the cost per character and heap allocations per frame after a
// warm-up ("allocs_per_frame"; the aim is 0).

#include "bench/CountingAllocator.h"

#include "engine/animation/Animation.h"
#include "engine/core/Core.h"
#include "engine/render/RegisterRenderComponents.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneManager.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr int kCharacters = 30;

// Foot placement on a flat floor at y = 0, without a physics ray.
class FlatFeet : public Component {
public:
    void OnAnimatorIK(int) override
    {
        Animator* a = GetGameObject().GetComponent<Animator>();
        const float weights[2] = {a->GetFloat(_left), a->GetFloat(_right)};
        const AvatarIKGoal goals[2] = {AvatarIKGoal::LeftFoot, AvatarIKGoal::RightFoot};
        for (int i = 0; i < 2; ++i) {
            a->SetIKPositionWeight(goals[i], weights[i]);
            a->SetIKRotationWeight(goals[i], weights[i]);
            Vector3 p = a->GetIKPosition(goals[i]);
            a->SetIKPosition(goals[i], {p.x, 0.0f, p.z});
            a->SetIKRotation(goals[i], GetTransform().Rotation());
        }
    }

private:
    int _left = Animator::StringToHash("IKLeftFootWeight");
    int _right = Animator::StringToHash("IKRightFootWeight");
};

struct Crowd {
    ManualClock clock;
    World world{clock};
    SceneManager* scenes = nullptr;
    AnimationSystem* animation = nullptr;

    Crowd()
    {
        world.GetLog().SetConsole(false);
        scenes = &world.AddSystem<SceneManager>(world, LEGWORK_CONTENT_DIR);
        animation = &world.AddSystem<AnimationSystem>(world);
        RegisterRenderComponents(scenes->Registry());
        RegisterAnimationComponents(scenes->Registry());
        RegisterAnimationAssetTypes(scenes->GetResources());
        auto prefab = scenes->GetResources().LoadAsset<Prefab>("Characters/Humanoid");
        for (int i = 0; i < kCharacters; ++i) {
            Vector3 at(static_cast<float>(i % 6) * 2.0f, 0.0f, static_cast<float>(i / 6) * 2.0f);
            GameObject* model = Instantiate(world, prefab, at, math::Euler(0, static_cast<float>(i) * 12.0f, 0));
            model->AddComponent<FlatFeet>();
            Animator* a = model->GetComponent<Animator>();
            if (i < 10)
                a->SetFloat("VectorSpeedMagnitude", 1.0f);
            else if (i < 20)
                a->SetFloat("VectorSpeedMagnitude", 0.05f * static_cast<float>(i - 10));
            else
                a->SetTrigger(fmt::format("Dance {}", i % 6));
        }
        // Warm-up: every state reached, every buffer at its working size.
        for (int i = 0; i < 300; ++i) Frame();
    }

    void Frame()
    {
        clock.Advance(1.0 / 60.0);
        world.RunFrame();
    }
};

void Report(benchmark::State& state, uint64_t allocations)
{
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    state.counters["per_character"] = benchmark::Counter(
        kCharacters, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void AnimateThirtyHumanoids(benchmark::State& state)
{
    Crowd crowd;
    // The frame step stays at 1/60 s: each call advances every animator by one frame.
    uint64_t before = bench_alloc::Count();
    for (auto _ : state) crowd.animation->Animate();
    Report(state, bench_alloc::Count() - before);
}

void AnimateThirtyHumanoidsInFrames(benchmark::State& state)
{
    Crowd crowd;
    uint64_t before = bench_alloc::Count();
    for (auto _ : state) crowd.Frame();
    Report(state, bench_alloc::Count() - before);
}

}  // namespace

BENCHMARK(AnimateThirtyHumanoids)->Unit(benchmark::kMicrosecond);
BENCHMARK(AnimateThirtyHumanoidsInFrames)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
