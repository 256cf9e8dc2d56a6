/*
 * Stands between the physics components and the Bullet-backed Simulation, which holds the records,
 * layer masks and settings. Components are entered, changed and removed through the private calls,
 * and each carries a pointer to its record plus a pointer back here; the two are set and cleared
 * together, and a null record means "not in the simulation". FixedStep then drives the simulation
 * through sync, step, write-back, contact collection and dispatch, in that order. Queries and
 * settings are checked here where needed and passed on.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BulletMemory.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/Shapes.h"
#include "engine/physics/detail/Simulation.h"

#include <chrono>
#include <cmath>

using physics_detail::Simulation;

namespace {

// Seconds on a steady clock, so the difference of two readings is never negative even if the
// system time is changed. Only differences mean anything.
double Now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool ValidLayer(int layer) { return layer >= 0 && layer < physics::kLayerCount; }

// Bullet's allocator is switched before the first of its objects exists.
std::unique_ptr<Simulation> MakeSimulation()
{
    physics::RouteBulletMemory();
    return std::make_unique<Simulation>();
}

}  // namespace

PhysicsWorld::PhysicsWorld() : _sim(MakeSimulation()) {}

PhysicsWorld::~PhysicsWorld()
{
    // Components that outlive the system fall back to their own settings.
    for (auto& b : _sim->bodies) {
        b->component->_record = nullptr;
        b->component->_physics = nullptr;
    }
    for (auto& c : _sim->colliders) {
        c->component->_record = nullptr;
        c->component->_physics = nullptr;
    }
    for (auto& j : _sim->joints) {
        j->component->_record = nullptr;
        j->component->_physics = nullptr;
    }
}

// The first world to register something becomes the owner and later calls leave it alone. Until
// then there is no log to write to, which is why the setters test the owner before warning.
void PhysicsWorld::BindWorld(World& world)
{
    if (!_sim->owner) _sim->owner = &world;
}

// ---------------------------------------------------------------- the step

void PhysicsWorld::FixedStep(float dt)
{
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // steps.
    if (!(dt > 0.0f)) return;
    Simulation& sim = *_sim;
    double t0 = _profiling ? Now() : 0.0;
    sim.Sync(dt);
    double t1 = _profiling ? Now() : 0.0;
    // One step of exactly dt: no substeps, no interpolated poses.
    sim.world.stepSimulation(dt, 0, dt);
    double t2 = _profiling ? Now() : 0.0;
    sim.WriteBack();
    double t3 = _profiling ? Now() : 0.0;
    sim.CollectContacts();
    double t4 = _profiling ? Now() : 0.0;
    // Callbacks run last, once poses are written back and contacts are gathered, so game code sees
    // the finished step and can change the simulation without disturbing a pass over it.
    sim.Dispatch();
    if (_profiling) {
        double t5 = Now();
        _stats.syncSeconds = t1 - t0;
        _stats.simulateSeconds = t2 - t1;
        _stats.writeBackSeconds = t3 - t2;
        _stats.contactSeconds = t4 - t3;
        _stats.dispatchSeconds = t5 - t4;
        _stats.events = static_cast<int>(sim.events.size());
    }
}

// Acts as a safety net for whatever is still registered: the Remove calls return at once when the
// component has no record, so one that already left is not removed twice.
void PhysicsWorld::OnComponentDestroyed(Component& component)
{
    if (auto* body = dynamic_cast<Rigidbody*>(&component))
        RemoveBody(*body);
    else if (auto* collider = dynamic_cast<Collider*>(&component))
        RemoveCollider(*collider);
    else if (auto* joint = dynamic_cast<Joint*>(&component))
        RemoveJoint(*joint);
}

// ---------------------------------------------------------------- registration

void PhysicsWorld::AddBody(Rigidbody& body)
{
    if (body._record) return;
    BindWorld(body.GetWorld());
    body._physics = this;
    // The flag tells the simulation whether a spare was set aside for this body. It is cleared
    // afterwards because one reservation covers one entry only.
    body._record = &_sim->AddBody(body, body._holdsSpare);
    body._holdsSpare = false;
}

void PhysicsWorld::RemoveBody(Rigidbody& body)
{
    // A body registered with another PhysicsWorld is left alone, since its record belongs to that
    // world's simulation.
    if (!body._record || body._physics != this) return;
    _sim->RemoveBody(*body._record);
    body._record = nullptr;
    body._physics = nullptr;
    // Leaving turns the record into a spare, so the next AddBody passes true and ReleaseSpare has
    // something to drop.
    body._holdsSpare = true;
}

void PhysicsWorld::BodyChanged(Rigidbody& body)
{
    if (!body._record) return;
    _sim->ApplySettings(*body._record);
    // Mass is worked out again only when the record is flagged for it, so other setting changes
    // skip that work.
    if (body._record->massDirty) _sim->RecomputeMass(*body._record);
}

void PhysicsWorld::AddCollider(Collider& collider)
{
    if (collider._record) return;
    BindWorld(collider.GetWorld());
    collider._physics = this;
    collider._record = &_sim->AddCollider(collider, collider._holdsSpare);
    collider._holdsSpare = false;
}

void PhysicsWorld::RemoveCollider(Collider& collider)
{
    if (!collider._record || collider._physics != this) return;
    _sim->RemoveCollider(*collider._record);
    collider._record = nullptr;
    collider._physics = nullptr;
    collider._holdsSpare = true;
}

void PhysicsWorld::ReserveBody(Rigidbody& body)
{
    // A body inside the simulation or already holding a spare gets no second one; the flag can
    // account for just one.
    if (body._holdsSpare || body._record) return;
    _sim->ReserveBody();
    body._holdsSpare = true;
}

void PhysicsWorld::ReserveCollider(Collider& collider)
{
    if (collider._holdsSpare || collider._record) return;
    _sim->ReserveCollider(collider.GetKind(), physics_detail::ShapeDimensions(collider, Vector3(1.0f)));
    collider._holdsSpare = true;
}

void PhysicsWorld::ReleaseSpare(Rigidbody& body)
{
    if (!body._holdsSpare) return;
    _sim->DropSpareBody();
    body._holdsSpare = false;
}

void PhysicsWorld::ReleaseSpare(Collider& collider)
{
    if (!collider._holdsSpare) return;
    // Spares are dropped by collider kind, not by component, so the flag check above keeps
    // reservations and drops in balance.
    _sim->DropSpareCollider(collider.GetKind());
    collider._holdsSpare = false;
}

void PhysicsWorld::ColliderChanged(Collider& collider)
{
    if (!collider._record) return;
    // The collider is taken off first and then queued to be attached again, rather than being
    // altered in place.
    _sim->Detach(*collider._record);
    _sim->Queue(*collider._record);
}

void PhysicsWorld::AddJoint(Joint& joint)
{
    if (joint._record) return;
    BindWorld(joint.GetWorld());
    joint._physics = this;
    joint._record = &_sim->AddJoint(joint);
}

void PhysicsWorld::RemoveJoint(Joint& joint)
{
    if (!joint._record || joint._physics != this) return;
    _sim->RemoveJoint(*joint._record);
    joint._record = nullptr;
    joint._physics = nullptr;
}

void PhysicsWorld::JointChanged(Joint& joint)
{
    if (!joint._record) return;
    // The record's flag marks which joint changed; the simulation-wide one tells that at least one
    // did.
    joint._record->dirty = true;
    _sim->jointsDirty = true;
}

// ---------------------------------------------------------------- queries and settings

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                           int layerMask)
{
    return _sim->Raycast(origin, direction, &hit, maxDistance, layerMask);
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask)
{
    // A null hit asks for the yes or no answer alone.
    return _sim->Raycast(origin, direction, nullptr, maxDistance, layerMask);
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore)
{
    if (!ValidLayer(a) || !ValidLayer(b)) {
        if (_sim->owner) _sim->owner->GetLog().Warning("IgnoreLayerCollision: layers {} and {} are not both 0..31", a, b);
        return;
    }
    int* masks = _sim->layerMasks;
    // Comparing one row is enough while the matrix is symmetric, which the paired writes below
    // preserve. For layers 3 and 5, ignoring clears bit 5 in row 3 and bit 3 in row 5; repeating
    // the call changes nothing and skips the refilter.
    int before = masks[a];
    if (ignore) {
        masks[a] &= ~physics::LayerBit(b);
        masks[b] &= ~physics::LayerBit(a);
    } else {
        masks[a] |= physics::LayerBit(b);
        masks[b] |= physics::LayerBit(a);
    }
    // Pairs Bullet already holds were let in by the old matrix.
    if (masks[a] != before) _sim->Refilter();
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const
{
    // An invalid layer counts as not ignored here, whereas CollisionMask gives it an empty mask.
    if (!ValidLayer(a) || !ValidLayer(b)) return false;
    return (_sim->layerMasks[a] & physics::LayerBit(b)) == 0;
}

int PhysicsWorld::CollisionMask(int layer) const { return ValidLayer(layer) ? _sim->layerMasks[layer] : 0; }

Vector3 PhysicsWorld::Gravity() const { return _sim->gravity; }

void PhysicsWorld::SetGravity(const Vector3& gravity)
{
    _sim->gravity = gravity;
    _sim->world.setGravity(physics_detail::ToBt(gravity));
    // Bullet's world setter can overwrite the gravity of active bodies and skips sleeping ones, so
    // every body's own settings are applied again after it.
    for (auto& b : _sim->bodies) _sim->ApplySettings(*b);
}

float PhysicsWorld::Friction() const { return _sim->friction; }

void PhysicsWorld::SetFriction(float friction)
{
    Simulation& sim = *_sim;
    if (!std::isfinite(friction) || friction < 0.0f) {
        if (sim.owner) sim.owner->GetLog().Warning("Physics: friction {} is not a number >= 0; keeping {}", friction, sim.friction);
        return;
    }
    // SetMaterial takes all three values together, so the sleep thresholds are passed back
    // unchanged.
    sim.SetMaterial(friction, sim.linearSleep, sim.angularSleep);
}

void PhysicsWorld::SetSleepThresholds(float linear, float angular)
{
    Simulation& sim = *_sim;
    // One bad value rejects the pair, so a valid linear threshold is not applied alongside a NaN
    // angular one. Zero is accepted.
    if (!std::isfinite(linear) || !std::isfinite(angular) || linear < 0.0f || angular < 0.0f) {
        if (sim.owner)
            sim.owner->GetLog().Warning("Physics: sleeping thresholds {} and {} are not numbers >= 0; keeping {} and {}",
                                        linear, angular, sim.linearSleep, sim.angularSleep);
        return;
    }
    sim.SetMaterial(sim.friction, linear, angular);
}

int PhysicsWorld::BodyCount() const { return static_cast<int>(_sim->bodies.size()); }
int PhysicsWorld::ColliderCount() const { return static_cast<int>(_sim->colliders.size()); }

int PhysicsWorld::JointCount() const
{
    // A registered joint without a built constraint is skipped, so the result can be lower than
    // the number of joint records.
    int n = 0;
    for (const auto& j : _sim->joints)
        if (j->constraint) ++n;
    return n;
}

// ---------------------------------------------------------------- helpers for components

namespace physics {

bool Raycast(const Component& from, const Vector3& origin, const Vector3& direction, RaycastHit& hit,
             float maxDistance, int layerMask)
{
    PhysicsWorld* world = from.GetWorld().GetSystem<PhysicsWorld>();
    // Without a physics system the test stops at the null pointer and `hit` is left untouched.
    return world && world->Raycast(origin, direction, hit, maxDistance, layerMask);
}

bool Raycast(const Component& from, const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask)
{
    PhysicsWorld* world = from.GetWorld().GetSystem<PhysicsWorld>();
    return world && world->Raycast(origin, direction, maxDistance, layerMask);
}

}  // namespace physics
