#pragma once
// PhysicsWorld: the rigid-body simulation of a World (Bullet underneath), installed as a
// WorldSystem. Each fixed step it takes kinematic bodies and static colliders from their
// transforms, steps the simulation once by exactly the fixed step, writes dynamic poses back to
// their objects, gathers the step's trigger and collision entries into an array and only then
// calls OnTriggerEnter / OnCollisionEnter on the components of the objects involved (the
// collider's object and its body's object), so a callback may destroy objects or switch colliders
// freely. A kinematic body and a static collider never meet (neither moves the other, and no
// contact is reported between them); a trigger hears of either. It also answers ray casts and
// keeps the layer collision matrix.
//
// Game code reaches it with GetWorld().GetSystem<PhysicsWorld>() or physics::Raycast. Components
// register themselves; nothing else needs to be called. Main thread only.

#include "engine/core/Math.h"
#include "engine/core/WorldSystem.h"
#include "engine/physics/PhysicsTypes.h"

#include <cstdint>
#include <memory>

class Collider;
class Joint;
class Rigidbody;
class World;
namespace physics_detail {
struct Simulation;
}

class PhysicsWorld final : public WorldSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void FixedStep(float dt) override;
    void OnComponentDestroyed(Component& component) override;

    // The nearest solid, enabled collider on a layer of `layerMask` that the ray meets within
    // `maxDistance`; triggers are never hit, nor a collider the ray starts inside. A zero or
    // non-finite direction hits nothing.
    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                 float maxDistance = physics::kInfinity, int layerMask = physics::kDefaultRaycastLayers);
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = physics::kInfinity,
                 int layerMask = physics::kDefaultRaycastLayers);

    // The collision matrix: layers a and b (0..31) stop colliding and reporting contacts.
    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    bool GetIgnoreLayerCollision(int a, int b) const;
    // The layers that collide with `layer`.
    int CollisionMask(int layer) const;

    Vector3 Gravity() const;
    void SetGravity(const Vector3& gravity);
    // The one material of every body and collider: its friction (0.6; a contact gets the product
    // of its two sides'), and the linear (m/s) and angular (rad/s) speeds under which a body that
    // stays slow falls asleep (0.25 and 0.3). Applies to what exists and what comes.
    float Friction() const;
    void SetFriction(float friction);
    void SetSleepThresholds(float linear, float angular);

    // Where a step's time went, for benchmarks; filled only while profiling is on.
    struct StepStats {
        double syncSeconds = 0;      // transforms into the simulation, structure changes
        double simulateSeconds = 0;  // Bullet's own step
        double writeBackSeconds = 0; // dynamic poses back to the objects
        double contactSeconds = 0;   // reading contacts into the event array
        double dispatchSeconds = 0;  // the callbacks, game code included
        int events = 0;
    };
    void SetProfiling(bool on) { _profiling = on; }
    const StepStats& LastStepStats() const { return _stats; }

    int BodyCount() const;
    int ColliderCount() const;
    int JointCount() const;  // joints whose constraint is built

private:
    friend class Rigidbody;
    friend class Collider;
    friend class Joint;

    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    void BodyChanged(Rigidbody& body);
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    // A component outside the simulation holds a spare record for when it comes back: one that
    // starts switched off gets it made at load, rather than when it is switched on in play, and
    // one switched off keeps the record it had. The spare goes with the component.
    void ReserveBody(Rigidbody& body);
    void ReserveCollider(Collider& collider);
    void ReleaseSpare(Rigidbody& body);
    void ReleaseSpare(Collider& collider);
    void ColliderChanged(Collider& collider);
    void AddJoint(Joint& joint);
    void RemoveJoint(Joint& joint);
    void JointChanged(Joint& joint);
    void BindWorld(World& world);

    std::unique_ptr<physics_detail::Simulation> _sim;
    StepStats _stats;
    bool _profiling = false;
};

namespace physics {

// Ray cast in the world of `from`; false when that world has no physics.
bool Raycast(const Component& from, const Vector3& origin, const Vector3& direction, RaycastHit& hit,
             float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers);
bool Raycast(const Component& from, const Vector3& origin, const Vector3& direction, float maxDistance = kInfinity,
             int layerMask = kDefaultRaycastLayers);

}  // namespace physics
