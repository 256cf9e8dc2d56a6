// The physics layer under a level's worst load: 20 humanoid ragdolls (11 bodies, 10 joints each)
// falling on the ground, 60 falling boxes, a kinematic player capsule running in circles and
// 1,000 ray casts per step. Every 150 steps the bodies are put back up, so they keep falling
// instead of going to sleep.
//
// Reports per step: the whole time (step plus rays), Bullet's own step, the layer's own cost
// (syncing transforms, writing poses back, reading contacts, dispatching) and its share of the
// step, the rays, and the allocations (operator new and Bullet's allocator) once warmed up.

#include "engine/core/World.h"
#include "engine/physics/Physics.h"

#include <benchmark/benchmark.h>
#include <bullet/LinearMath/btAlignedAllocator.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

namespace {

long gAllocations = 0;
long gBulletAllocations = 0;

void* CountedAlloc(size_t size)
{
    ++gAllocations;
    ++gBulletAllocations;
    return std::malloc(size);
}
void CountedFree(void* p) { std::free(p); }

double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

struct Bone {
    Rigidbody* body;
    Vector3 position;
    Quaternion rotation;
};

class Level {
public:
    Level() : world(clock), physics(world.AddSystem<PhysicsWorld>())
    {
        world.GetLog().SetConsole(false);
        GameObject& ground = world.CreateObject("Ground");
        ground.GetTransform().SetPosition(Vector3(0, -0.5f, 0));
        ground.AddComponent<BoxCollider>().SetSize(Vector3(200, 1, 200));

        for (int i = 0; i < 20; ++i) Ragdoll(Vector3((i % 5) * 3.0f - 6.0f, 2.0f + (i % 3), (i / 5) * 3.0f - 4.5f));
        for (int i = 0; i < 60; ++i) {
            GameObject& box = world.CreateObject("Box");
            box.GetTransform().SetPosition(Vector3((i % 10) * 1.7f - 8.0f, 6.0f + (i / 10) * 1.5f, (i % 7) * 1.3f - 4.0f));
            box.GetTransform().SetRotation(math::Euler(i * 7.0f, i * 13.0f, 0));
            box.AddComponent<BoxCollider>().SetSize(Vector3(0.6f));
            Keep(box.AddComponent<Rigidbody>());
        }
        player = &world.CreateObject("Player");
        auto& capsule = player->AddComponent<CapsuleCollider>();
        capsule.SetCenter(Vector3(0, 1, 0));
        player->AddComponent<Rigidbody>().SetKinematic(true);

        world.RunFrame();
    }

    void Ragdoll(const Vector3& at)
    {
        GameObject& root = world.CreateObject("Ragdoll");
        root.GetTransform().SetPosition(at);
        auto bone = [&](const char* name, GameObject* parent, const Vector3& local, int axis, float length,
                        Rigidbody* connected, bool hinge) -> Rigidbody& {
            GameObject& o = world.CreateObject(name, parent);
            o.GetTransform().SetLocalPosition(local);
            auto& c = o.AddComponent<CapsuleCollider>();
            c.SetRadius(0.08f);
            c.SetHeight(length);
            c.SetDirection(axis);
            Vector3 centre(0.0f);
            centre[axis] = (axis == 1 ? -0.5f : (local.x < 0 ? -0.5f : 0.5f)) * length;
            c.SetCenter(centre);
            auto& rb = o.AddComponent<Rigidbody>();
            if (connected) {
                if (hinge) {
                    auto& j = o.AddComponent<HingeJoint>();
                    j.SetAxis(Vector3(1, 0, 0));
                    j.SetLimits(true, -100, 0);
                    j.SetConnectedBody(connected);
                } else {
                    auto& j = o.AddComponent<CharacterJoint>();
                    j.SetAxis(Vector3(0, 1, 0));
                    j.SetConnectedBody(connected);
                }
            }
            Keep(rb);
            return rb;
        };
        Rigidbody& hips = bone("Hips", &root, Vector3(0), 1, 0.2f, nullptr, false);
        hips.GetGameObject().GetComponent<CapsuleCollider>()->SetCenter(Vector3(0));
        GameObject* h = &hips.GetGameObject();
        Rigidbody& spine = bone("Spine", h, Vector3(0, 0.45f, 0), 1, 0.4f, &hips, false);
        GameObject* s = &spine.GetGameObject();
        bone("Head", s, Vector3(0, 0.3f, 0), 1, 0.25f, &spine, false).GetGameObject().GetComponent<CapsuleCollider>()->SetCenter(Vector3(0, 0.12f, 0));
        for (float side : {-1.0f, 1.0f}) {
            Rigidbody& upper = bone("UpperArm", s, Vector3(0.2f * side, 0.0f, 0), 0, 0.3f, &spine, false);
            bone("Forearm", &upper.GetGameObject(), Vector3(0.3f * side, 0, 0), 0, 0.3f, &upper, true);
            Rigidbody& thigh = bone("Thigh", h, Vector3(0.12f * side, -0.1f, 0), 1, 0.4f, &hips, false);
            bone("Shin", &thigh.GetGameObject(), Vector3(0, -0.42f, 0), 1, 0.4f, &thigh, true);
        }
    }

    void Keep(Rigidbody& rb)
    {
        bones.push_back({&rb, rb.GetTransform().LocalPosition(), rb.GetTransform().LocalRotation()});
    }

    void Reset()
    {
        for (Bone& b : bones) {
            b.body->GetTransform().SetLocalPosition(b.position);
            b.body->GetTransform().SetLocalRotation(b.rotation);
            b.body->SetVelocity(Vector3(0));
            b.body->SetAngularVelocity(Vector3(0));
        }
    }

    // One frame of one fixed step, with the player moved by position as the game does.
    void Step()
    {
        if (++steps % 150 == 0) Reset();
        float t = steps * Time::kFixedDeltaTime;
        player->GetTransform().SetPosition(Vector3(std::cos(t) * 5, 0, std::sin(t) * 5));
        clock.Advance(Time::kFixedDeltaTime);
        world.RunFrame();
    }

    int Rays()
    {
        int hits = 0;
        RaycastHit hit;
        for (int i = 0; i < 1000; ++i) {
            Vector3 from((i % 40) * 0.5f - 10.0f, 10.0f, (i / 40) * 0.5f - 6.0f);
            hits += physics.Raycast(from, Vector3(0, -1, 0), hit, 20.0f);
        }
        return hits;
    }

    ManualClock clock;
    World world;
    PhysicsWorld& physics;
    GameObject* player = nullptr;
    std::vector<Bone> bones;
    long steps = 0;
};

void BM_PhysicsStep(benchmark::State& state)
{
    btAlignedAllocSetCustom(CountedAlloc, CountedFree);
    Level level;
    level.physics.SetProfiling(true);
    for (int i = 0; i < 300; ++i) {  // warm-up: two resets, every pool filled
        level.Step();
        level.Rays();
    }
    double bullet = 0, layer = 0, rays = 0;
    long allocationsBefore = gAllocations;
    long bulletBefore = gBulletAllocations;
    long steps = 0;
    int hits = 0;
    for (auto _ : state) {
        level.Step();
        double r0 = Now();
        hits += level.Rays();
        rays += Now() - r0;
        const auto& s = level.physics.LastStepStats();
        bullet += s.simulateSeconds;
        layer += s.syncSeconds + s.writeBackSeconds + s.contactSeconds + s.dispatchSeconds;
        ++steps;
    }
    benchmark::DoNotOptimize(hits);
    double n = static_cast<double>(steps);
    state.counters["bullet_us"] = bullet / n * 1e6;
    state.counters["layer_us"] = layer / n * 1e6;
    state.counters["layer_share_%"] = 100.0 * layer / (layer + bullet);
    state.counters["rays_us"] = rays / n * 1e6;
    state.counters["allocs_per_step"] = static_cast<double>(gAllocations - allocationsBefore) / n;
    state.counters["bullet_allocs_per_step"] = static_cast<double>(gBulletAllocations - bulletBefore) / n;
    state.counters["bodies"] = level.physics.BodyCount();
    state.counters["joints"] = level.physics.JointCount();
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

// Counting every allocation of the process; the pair stays malloc/free underneath.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size)
{
    ++gAllocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

BENCHMARK_MAIN();
