// The physics layer against raw Bullet on one world, both in this binary and run in turn:
//
// - 20 ragdolls of 11 capsule bones (pelvis, spine, head, upper and lower legs and arms) in the
//   proportions of Bullet's ragdoll demo, 70 kg each, joined by hinges (spine, knees, elbows) and
//   cone-twist joints (neck, hips, shoulders) with limits;
// - 60 boxes of 0.5 m dropped from a fixed pseudo-random pattern;
// - one kinematic capsule (radius 0.3, height 1.8) moved along a circle of radius 8 by its
//   transform, as the game moves its characters;
// - a ground of 100 x 1 x 100; friction 1 everywhere; sleeping thresholds 0.2 / 0.2; steps of
//   0.02 s; optionally 1,000 downward rays cast before each step.
//
// Each run builds the world afresh and steps it for 10 s of game time (the ragdolls fall, pile up
// and go to sleep). The layer is stepped through PhysicsWorld::FixedStep with the world built
// from components; the raw side is the same world made of Bullet objects by hand, with the same
// shapes, frames and settings, down to the last bit of each number, so that both sides simulate
// exactly the same thing (the "same_world" figure checks it). Runs alternate (layer, raw, raw,
// layer, ...); the figures are medians over the runs, and "ratio" is the median of each pair's
// layer / raw.

#include "bench/Timing.h"

#include "engine/core/World.h"
#include "engine/physics/Physics.h"

#include <benchmark/benchmark.h>
#include <bullet/btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr float kStep = 0.02f;
constexpr int kStepsPerRun = 500;
constexpr int kRagdolls = 20;
constexpr int kBoxes = 60;
constexpr float kBoxSize = 0.5f;
constexpr int kRays = 1000;
constexpr float kFriction = 1.0f;
constexpr float kSleepLinear = 0.2f, kSleepAngular = 0.2f;
constexpr float kMoverRadius = 0.3f, kMoverHeight = 1.8f, kMoverCircle = 8.0f, kMoverTurn = 0.5f;  // rad/s
constexpr float kDegree = 0.017453292519943295f;  // in radians, as the layer turns joint limits

// The thread's own CPU time: other work on a shared machine does not count against either side.
const auto Now = bench_timing::ThreadCpu;

// ---------------------------------------------------------------- the world, as data

// One bone: a capsule along y (or x for the arms) at its place in the standing figure.
struct BoneShape {
    float radius;
    float length;  // of the straight part, between the caps
    float mass;
    Vector3 position;
    int axis;  // 1: along y, 0: along x
};
// A capsule's whole height, caps included, as a CapsuleCollider takes it.
float BoneHeight(const BoneShape& bone) { return bone.length + 2.0f * bone.radius; }

enum Bone { Pelvis, Spine, Head, LeftThigh, LeftShin, RightThigh, RightShin, LeftUpperArm, LeftForearm,
            RightUpperArm, RightForearm, kBoneCount };
// Arms held out to the sides; 70 kg in all.
const BoneShape kBones[kBoneCount] = {
    {0.15f, 0.20f, 11.0f, {0.00f, 1.00f, 0}, 1}, {0.15f, 0.28f, 22.0f, {0.00f, 1.20f, 0}, 1},
    {0.10f, 0.05f, 5.0f, {0.00f, 1.60f, 0}, 1},  {0.07f, 0.45f, 7.5f, {-0.18f, 0.65f, 0}, 1},
    {0.05f, 0.37f, 4.5f, {-0.18f, 0.20f, 0}, 1}, {0.07f, 0.45f, 7.5f, {0.18f, 0.65f, 0}, 1},
    {0.05f, 0.37f, 4.5f, {0.18f, 0.20f, 0}, 1},  {0.05f, 0.33f, 2.5f, {-0.35f, 1.45f, 0}, 0},
    {0.04f, 0.25f, 1.5f, {-0.70f, 1.45f, 0}, 0}, {0.05f, 0.33f, 2.5f, {0.35f, 1.45f, 0}, 0},
    {0.04f, 0.25f, 1.5f, {0.70f, 1.45f, 0}, 0},
};

// A joint between a bone and the one it hangs from, at a point of the standing figure. Hinges
// turn about `axis` between the limits; cones twist about `axis` and swing towards `swing`.
struct JointShape {
    Bone bone, parent;
    bool hinge;
    Vector3 pivot;
    Vector3 axis;
    Vector3 swing;
    float a, b, c;  // hinge: min, max; cone: twist, swing1, swing2 (degrees)
};
const JointShape kJoints[] = {
    {Spine, Pelvis, true, {0.00f, 1.10f, 0}, {1, 0, 0}, {}, -45, 90, 0},
    {Head, Spine, false, {0.00f, 1.48f, 0}, {0, 1, 0}, {1, 0, 0}, 90, 45, 45},
    {LeftThigh, Pelvis, false, {-0.18f, 0.88f, 0}, {0, -1, 0}, {1, 0, 0}, 1, 45, 45},
    {LeftShin, LeftThigh, true, {-0.18f, 0.41f, 0}, {1, 0, 0}, {}, 0, 90, 0},
    {RightThigh, Pelvis, false, {0.18f, 0.88f, 0}, {0, -1, 0}, {1, 0, 0}, 1, 45, 45},
    {RightShin, RightThigh, true, {0.18f, 0.41f, 0}, {1, 0, 0}, {}, 0, 90, 0},
    {LeftUpperArm, Spine, false, {-0.16f, 1.45f, 0}, {-1, 0, 0}, {0, 1, 0}, 1, 90, 90},
    {LeftForearm, LeftUpperArm, true, {-0.54f, 1.45f, 0}, {0, 1, 0}, {}, 0, 90, 0},
    {RightUpperArm, Spine, false, {0.16f, 1.45f, 0}, {1, 0, 0}, {0, 1, 0}, 1, 90, 90},
    {RightForearm, RightUpperArm, true, {0.54f, 1.45f, 0}, {0, -1, 0}, {}, 0, 90, 0},
};

// `variant`: each pair of runs drops the world in its own way (the same on both sides), so one
// lucky pile does not decide the figures.
Vector3 RagdollOrigin(int i, int variant)
{
    return Vector3((i % 5 - 2) * 3.0f, 0.3f + ((i + variant) % 3) * 0.5f, (i / 5 - 1.5f) * 3.0f);
}

struct BoxDrop {
    Vector3 position;
    Quaternion rotation;
};
// A fixed pseudo-random pattern over the ragdolls.
std::vector<BoxDrop> BoxPattern(int variant)
{
    uint32_t state = 20261224u + uint32_t(variant);
    auto next = [&]() {
        state = state * 1664525u + 1013904223u;
        return float(state >> 8) / float(1u << 24);
    };
    std::vector<BoxDrop> boxes;
    for (int i = 0; i < kBoxes; ++i) {
        Vector3 p(next() * 14.0f - 7.0f, 4.0f + next() * 8.0f, next() * 14.0f - 7.0f);
        Vector3 euler(next() * 360.0f, next() * 360.0f, next() * 360.0f);
        boxes.push_back({p, math::Euler(euler.x, euler.y, euler.z)});
    }
    return boxes;
}

Vector3 MoverPosition(int step)
{
    float angle = float(step) * kStep * kMoverTurn;
    return Vector3(std::cos(angle) * kMoverCircle, 0.5f * kMoverHeight, std::sin(angle) * kMoverCircle);
}

Vector3 RayOrigin(int i) { return Vector3((i % 40) * 0.5f - 10.0f, 10.0f, (i / 40) * 0.5f - 6.25f); }
constexpr float kRayLength = 20.0f;

struct RunResult {
    double seconds = 0;
    // The layer's own work in its steps (not Bullet's, not the rays), whole and by part.
    double layerOwnSeconds = 0, syncSeconds = 0, writeBackSeconds = 0, contactSeconds = 0;
    long hits = 0;
    int sleeping = 0;
    double meanHeight = 0;
    uint64_t endPositions = 14695981039346656037ull;  // every body's end position, bit for bit (FNV-1a)

    void AddEndPosition(float x, float y, float z)
    {
        for (float f : {x, y, z}) {
            uint32_t bits;
            std::memcpy(&bits, &f, sizeof bits);
            endPositions = (endPositions ^ bits) * 1099511628211ull;
        }
    }
};

// ---------------------------------------------------------------- on the layer

class LayerWorld {
public:
    explicit LayerWorld(int variant) : _world(_clock), _physics(_world.AddSystem<PhysicsWorld>())
    {
        _world.GetLog().SetConsole(false);
        _physics.SetFriction(kFriction);
        _physics.SetSleepThresholds(kSleepLinear, kSleepAngular);
        _physics.SetProfiling(true);
        GameObject& ground = _world.CreateObject("Ground");
        ground.GetTransform().SetPosition(Vector3(0, -0.5f, 0));
        ground.AddComponent<BoxCollider>().SetSize(Vector3(100, 1, 100));
        for (int i = 0; i < kRagdolls; ++i) Ragdoll(RagdollOrigin(i, variant));
        for (const BoxDrop& drop : BoxPattern(variant)) {
            GameObject& box = _world.CreateObject("Box");
            box.GetTransform().SetPosition(drop.position);
            box.GetTransform().SetRotation(drop.rotation);
            box.AddComponent<BoxCollider>().SetSize(Vector3(kBoxSize));
            Body(box.AddComponent<Rigidbody>(), 1.0f);
        }
        _mover = &_world.CreateObject("Mover");
        _mover->GetTransform().SetPosition(MoverPosition(0));
        auto& capsule = _mover->AddComponent<CapsuleCollider>();
        capsule.SetRadius(kMoverRadius);
        capsule.SetHeight(kMoverHeight);
        _mover->AddComponent<Rigidbody>().SetKinematic(true);
        // A ray cast brings in what was just made, as the first step would: the building is not
        // timed (neither is the raw world's), and the mover starts where the raw one does.
        _physics.Raycast(Vector3(0, 50, 0), Vector3(0, -1, 0), 1.0f);
    }

    RunResult Run(bool rays)
    {
        RunResult r;
        double t0 = Now();
        for (int step = 1; step <= kStepsPerRun; ++step) {
            if (rays) r.hits += Rays();
            _mover->GetTransform().SetPosition(MoverPosition(step));
            _physics.FixedStep(kStep);
            const PhysicsWorld::StepStats& s = _physics.LastStepStats();
            r.layerOwnSeconds += s.syncSeconds + s.writeBackSeconds + s.contactSeconds + s.dispatchSeconds;
            r.syncSeconds += s.syncSeconds;
            r.writeBackSeconds += s.writeBackSeconds;
            r.contactSeconds += s.contactSeconds + s.dispatchSeconds;
        }
        r.seconds = Now() - t0;
        for (Rigidbody* b : _bodies) {
            const Vector3 p = b->GetTransform().Position();
            r.sleeping += b->IsSleeping() ? 1 : 0;
            r.meanHeight += p.y;
            r.AddEndPosition(p.x, p.y, p.z);
        }
        r.meanHeight /= double(_bodies.size());
        return r;
    }

private:
    void Body(Rigidbody& rb, float mass)
    {
        rb.SetMass(mass);
        rb.SetAngularDrag(0.0f);
        rb.SetMaxAngularVelocity(1e6f);  // Bullet has no such cap
        _bodies.push_back(&rb);
    }

    void Ragdoll(const Vector3& origin)
    {
        Rigidbody* bones[kBoneCount];
        for (int i = 0; i < kBoneCount; ++i) {
            const BoneShape& boneShape = kBones[i];
            GameObject& o = _world.CreateObject("Bone");
            o.GetTransform().SetPosition(origin + boneShape.position);
            auto& c = o.AddComponent<CapsuleCollider>();
            c.SetRadius(boneShape.radius);
            c.SetHeight(BoneHeight(boneShape));
            c.SetDirection(boneShape.axis);
            bones[i] = &o.AddComponent<Rigidbody>();
            Body(*bones[i], boneShape.mass);
        }
        for (const JointShape& joint : kJoints) {
            GameObject& o = bones[joint.bone]->GetGameObject();
            Vector3 anchor = joint.pivot - kBones[joint.bone].position;
            if (joint.hinge) {
                auto& j = o.AddComponent<HingeJoint>();
                j.SetAnchor(anchor);
                j.SetAxis(joint.axis);
                j.SetLimits(true, joint.a, joint.b);
                j.SetConnectedBody(bones[joint.parent]);
            } else {
                auto& j = o.AddComponent<CharacterJoint>();
                j.SetAnchor(anchor);
                j.SetAxis(joint.axis);
                j.SetSwingAxis(joint.swing);
                j.SetLimits(joint.a, joint.b, joint.c);
                j.SetConnectedBody(bones[joint.parent]);
            }
        }
    }

    int Rays()
    {
        int hits = 0;
        RaycastHit hit;
        for (int i = 0; i < kRays; ++i) hits += _physics.Raycast(RayOrigin(i), Vector3(0, -1, 0), hit, kRayLength);
        return hits;
    }

    ManualClock _clock;
    World _world;
    PhysicsWorld& _physics;
    GameObject* _mover = nullptr;
    std::vector<Rigidbody*> _bodies;
};

// ---------------------------------------------------------------- raw Bullet

btVector3 Bt(const Vector3& v) { return btVector3(v.x, v.y, v.z); }
btQuaternion Bt(const Quaternion& q) { return btQuaternion(q.x, q.y, q.z, q.w); }

class RawWorld {
public:
    explicit RawWorld(int variant)
    {
        _world.setGravity(btVector3(0, -9.81f, 0));
        _world.setForceUpdateAllAabbs(false);
        Add(Box(btVector3(50, 0.5f, 50)), 0.0f, btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)), false);
        for (int i = 0; i < kRagdolls; ++i) Ragdoll(RagdollOrigin(i, variant));
        for (const BoxDrop& drop : BoxPattern(variant)) {
            // The rotation as an object's transform keeps it: normalised.
            Add(Box(btVector3(0.5f, 0.5f, 0.5f) * kBoxSize), 1.0f,
                btTransform(Bt(glm::normalize(drop.rotation)), Bt(drop.position)), true);
        }
        _mover = Add(std::make_unique<btCapsuleShape>(kMoverRadius, kMoverHeight - 2.0f * kMoverRadius), 0.0f,
                     btTransform(btQuaternion::getIdentity(), Bt(MoverPosition(0))), false);
        _mover->setCollisionFlags(_mover->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        _mover->setActivationState(DISABLE_DEACTIVATION);
        _mover->setMotionState(&_moverMotion);
        _moverMotion.pose = _mover->getWorldTransform();
    }

    ~RawWorld()
    {
        for (auto& c : _joints) _world.removeConstraint(c.get());
        for (auto& b : _all) _world.removeRigidBody(b.get());
    }

    RunResult Run(bool rays)
    {
        RunResult r;
        double t0 = Now();
        for (int step = 1; step <= kStepsPerRun; ++step) {
            if (rays) r.hits += Rays();
            _moverMotion.pose.setOrigin(Bt(MoverPosition(step)));
            _world.stepSimulation(kStep, 0, kStep);
        }
        r.seconds = Now() - t0;
        for (btRigidBody* b : _dynamic) {
            const btVector3& p = b->getWorldTransform().getOrigin();
            r.sleeping += b->getActivationState() == ISLAND_SLEEPING ? 1 : 0;
            r.meanHeight += p.y();
            r.AddEndPosition(p.x(), p.y(), p.z());
        }
        r.meanHeight /= double(_dynamic.size());
        return r;
    }

private:
    struct Motion final : btMotionState {
        btTransform pose = btTransform::getIdentity();
        void getWorldTransform(btTransform& out) const override { out = pose; }
        void setWorldTransform(const btTransform&) override {}
    };

    // A box with a margin of 0.02 inside its extents. Bullet's setMargin moves the inner box out by
    // the old margin and back in by the new one, a rounding away from where the layer puts it.
    static std::unique_ptr<btCollisionShape> Box(const btVector3& halfExtents)
    {
        constexpr float kMargin = 0.02f;
        auto box = std::make_unique<btBoxShape>(halfExtents);
        box->setMargin(kMargin);
        box->setImplicitShapeDimensions(halfExtents - btVector3(kMargin, kMargin, kMargin));
        return box;
    }

    btRigidBody* Add(std::unique_ptr<btCollisionShape> shape, float mass, const btTransform& at, bool dynamic)
    {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape.get(), inertia);
        info.m_startWorldTransform = at;
        info.m_friction = kFriction;
        info.m_linearSleepingThreshold = kSleepLinear;
        info.m_angularSleepingThreshold = kSleepAngular;
        auto body = std::make_unique<btRigidBody>(info);
        _world.addRigidBody(body.get());
        btRigidBody* raw = body.get();
        if (dynamic) _dynamic.push_back(raw);
        _shapes.push_back(std::move(shape));
        _all.push_back(std::move(body));
        return raw;
    }

    // The frame the layer gives a joint: its origin at the pivot, z along a hinge's axis, x along
    // a cone's twist axis, in the bone's own frame; the parent's frame is where that stands.
    static btTransform FrameInBone(const JointShape& joint)
    {
        btTransform f;
        f.setOrigin(Bt(joint.pivot - kBones[joint.bone].position));
        auto basis = [](const btVector3& x, const btVector3& y, const btVector3& z) {
            return btMatrix3x3(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
        };
        if (joint.hinge) {
            btVector3 z = Bt(joint.axis).normalized(), x, y;
            btPlaneSpace1(z, x, y);
            x.normalize();
            f.setBasis(basis(x, z.cross(x), z));
        } else {
            btVector3 x = Bt(joint.axis).normalized();
            btVector3 swing = Bt(joint.swing);
            btVector3 z = (swing - x * swing.dot(x)).normalized();
            f.setBasis(basis(x, z.cross(x), z));
        }
        return f;
    }

    void Ragdoll(const Vector3& origin)
    {
        btRigidBody* bones[kBoneCount];
        for (int i = 0; i < kBoneCount; ++i) {
            const BoneShape& boneShape = kBones[i];
            // The straight part as the layer finds it, from the capsule's whole height.
            const float straight = BoneHeight(boneShape) - 2.0f * boneShape.radius;
            std::unique_ptr<btCollisionShape> shape;
            if (boneShape.axis == 0)
                shape = std::make_unique<btCapsuleShapeX>(boneShape.radius, straight);
            else
                shape = std::make_unique<btCapsuleShape>(boneShape.radius, straight);
            bones[i] = Add(std::move(shape), boneShape.mass,
                           btTransform(btQuaternion::getIdentity(), Bt(origin + boneShape.position)), true);
        }
        for (const JointShape& joint : kJoints) {
            btRigidBody& a = *bones[joint.bone];
            btRigidBody& b = *bones[joint.parent];
            btTransform inA = FrameInBone(joint);
            btTransform inB = b.getWorldTransform().inverse() * a.getWorldTransform() * inA;
            std::unique_ptr<btTypedConstraint> c;
            if (joint.hinge) {
                auto h = std::make_unique<btHingeConstraint>(a, b, inA, inB);
                h->setLimit(joint.a * kDegree, joint.b * kDegree);
                c = std::move(h);
            } else {
                auto cone = std::make_unique<btConeTwistConstraint>(a, b, inA, inB);
                cone->setLimit(joint.b * kDegree, joint.c * kDegree, joint.a * kDegree);
                c = std::move(cone);
            }
            _world.addConstraint(c.get(), true);
            _joints.push_back(std::move(c));
        }
    }

    int Rays()
    {
        int hits = 0;
        for (int i = 0; i < kRays; ++i) {
            btVector3 from = Bt(RayOrigin(i));
            btVector3 to = from - btVector3(0, kRayLength, 0);
            btCollisionWorld::ClosestRayResultCallback result(from, to);
            _world.rayTest(from, to, result);
            hits += result.hasHit() ? 1 : 0;
        }
        return hits;
    }

    btDefaultCollisionConfiguration _config;
    btCollisionDispatcher _dispatcher{&_config};
    btDbvtBroadphase _broadphase;
    btSequentialImpulseConstraintSolver _solver;
    btDiscreteDynamicsWorld _world{&_dispatcher, &_broadphase, &_solver, &_config};
    std::vector<std::unique_ptr<btCollisionShape>> _shapes;
    std::vector<std::unique_ptr<btRigidBody>> _all;
    std::vector<btRigidBody*> _dynamic;
    std::vector<std::unique_ptr<btTypedConstraint>> _joints;
    btRigidBody* _mover = nullptr;
    Motion _moverMotion;
};

// ---------------------------------------------------------------- the comparison

using bench_timing::Median;

void LayerAgainstRawBullet(benchmark::State& state)
{
    const bool rays = state.range(0) != 0;
    // Raw Bullet on the same allocator as the layer's worlds, and switched before either exists.
    physics::RouteBulletMemory();
    std::vector<double> layer, raw, ratio, ownShare, syncShare, writeBackShare, contactShare;
    int samePairs = 0;
    double layerAsleep = 0, rawAsleep = 0, layerHeight = 0, rawHeight = 0;
    long layerHits = 0, rawHits = 0;
    int pair = 0;
    for (auto _ : state) {
        // Layer first in even pairs, raw first in odd ones, so drift in the machine's speed
        // falls on both sides alike.
        RunResult l, r;
        for (int side = 0; side < 2; ++side) {
            if ((side == 0) == (pair % 2 == 0)) {
                LayerWorld world(pair);
                l = world.Run(rays);
            } else {
                RawWorld world(pair);
                r = world.Run(rays);
            }
        }
        layer.push_back(l.seconds);
        raw.push_back(r.seconds);
        ratio.push_back(l.seconds / r.seconds);
        ownShare.push_back(l.layerOwnSeconds / l.seconds);
        syncShare.push_back(l.syncSeconds / l.seconds);
        writeBackShare.push_back(l.writeBackSeconds / l.seconds);
        contactShare.push_back(l.contactSeconds / l.seconds);
        samePairs += l.endPositions == r.endPositions ? 1 : 0;
        layerAsleep += l.sleeping;
        rawAsleep += r.sleeping;
        layerHeight += l.meanHeight;
        rawHeight += r.meanHeight;
        layerHits += l.hits;
        rawHits += r.hits;
        ++pair;
    }
    constexpr double perStep = 1e3 / kStepsPerRun;
    state.counters["layer_ms_per_step"] = Median(layer) * perStep;
    state.counters["raw_ms_per_step"] = Median(raw) * perStep;
    state.counters["ratio"] = Median(ratio);
    // The layer's own work (syncing, writing poses back, contacts) as a share of its run: the part
    // of the ratio that does not depend on how the piles happened to fall.
    state.counters["layer_own_%"] = 100.0 * Median(ownShare);
    state.counters["sync_%"] = 100.0 * Median(syncShare);
    state.counters["write_back_%"] = 100.0 * Median(writeBackShare);
    state.counters["contacts_%"] = 100.0 * Median(contactShare);
    // The share of pairs whose two runs ended with every body in the same place, bit for bit: 1
    // when both sides build the world alike (the same shapes, the same numbers, the same order into
    // Bullet), and then the ratio is the layer's cost alone. A pile of this many bodies is chaotic:
    // one rounding or one pair found in another order, and it settles in a different way, with
    // tens of bodies more or fewer asleep at the end and a run that costs that much more or less.
    state.counters["same_world"] = double(samePairs) / double(pair);
    const double pairs = double(pair);
    state.counters["layer_asleep"] = layerAsleep / pairs;
    state.counters["raw_asleep"] = rawAsleep / pairs;
    state.counters["layer_mean_y"] = layerHeight / pairs;
    state.counters["raw_mean_y"] = rawHeight / pairs;
    state.counters["layer_hits_per_step"] = double(layerHits) / pairs / kStepsPerRun;
    state.counters["raw_hits_per_step"] = double(rawHits) / pairs / kStepsPerRun;
}
BENCHMARK(LayerAgainstRawBullet)->ArgName("rays")->Arg(0)->Arg(1)->Iterations(30)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
