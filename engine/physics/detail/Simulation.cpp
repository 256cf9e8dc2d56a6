#include "engine/physics/detail/Simulation.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/Shapes.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>

namespace physics_detail {
namespace {

constexpr float kDefaultStep = 0.02f;

float SafeMass(float mass) { return std::isfinite(mass) && mass > 0.0f ? mass : 1.0f; }

// Drag as "share of velocity lost per second" turned into Bullet's per-second damping factor,
// so a body with drag d keeps 1 / (1 + d * dt) of its speed each step.
float DragToDamping(float drag)
{
    if (!std::isfinite(drag) || drag <= 0.0f) return 0.0f;
    float keep = 1.0f / (1.0f + drag * kDefaultStep);
    return std::clamp(1.0f - std::pow(keep, 1.0f / kDefaultStep), 0.0f, 1.0f);
}

btVector3 FreeAxes(int constraints, int firstBit)
{
    return btVector3((constraints & (firstBit << 0)) ? 0.0f : 1.0f, (constraints & (firstBit << 1)) ? 0.0f : 1.0f,
                     (constraints & (firstBit << 2)) ? 0.0f : 1.0f);
}

btTransform PoseTransform(const Vector3& position, const Quaternion& rotation, const Vector3& com)
{
    return btTransform(ToBt(rotation), ToBt(position + rotation * com));
}

bool Moved(const Vector3& a, const Vector3& b) { return glm::dot(a - b, a - b) > 1e-8f; }
bool Turned(const Quaternion& a, const Quaternion& b) { return 1.0f - std::abs(glm::dot(a, b)) > 1e-6f; }

}  // namespace

Pose WorldPose(const GameObject& object)
{
    const Transform& t = object.GetTransform();
    Pose p{t.LocalPosition(), t.LocalRotation(), t.LocalScale()};
    for (const GameObject* a = object.Parent(); a; a = a->Parent()) {
        const Transform& at = a->GetTransform();
        p.position = at.LocalPosition() + at.LocalRotation() * (at.LocalScale() * p.position);
        p.rotation = at.LocalRotation() * p.rotation;
        p.scale = at.LocalScale() * p.scale;
    }
    return p;
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const
{
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
        return false;
    // The body an object belongs to, and whether it is one that nothing pushes: the solid part of
    // a kinematic body, or a static collider (triggers are neither: they report what enters them).
    struct Side {
        const BodyRecord* body;
        bool kinematicSolid;
        bool staticSolid;
    };
    auto side = [](btBroadphaseProxy* p) -> Side {
        auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
        if (o->getUserIndex() == kBodyObject) {
            auto* b = static_cast<const BodyRecord*>(o->getUserPointer());
            return {b, b->kinematic, false};
        }
        auto* c = static_cast<const ColliderRecord*>(o->getUserPointer());
        return {c->body, false, !c->body && !c->trigger};
    };
    const Side s0 = side(p0);
    const Side s1 = side(p1);
    // Two static colliders, or two parts of one body, never meet. Neither do a kinematic body and a
    // static collider: no solver response between two immovable things, and no contact reported.
    // Bullet's own default filtering keeps them apart for the same reason; the pair would only
    // cost a narrow-phase test each step while the kinematic body stands on the ground.
    if (!(s0.body || s1.body) || s0.body == s1.body) return false;
    return !(s0.kinematicSolid && s1.staticSolid) && !(s1.kinematicSolid && s0.staticSolid);
}

ReservedSolver::ReservedSolver()
{
    constexpr int kRows = 256;
    m_tmpSolverBodyPool.reserve(kRows);
    m_tmpSolverContactConstraintPool.reserve(kRows);
    m_tmpSolverNonContactConstraintPool.reserve(kRows);
    m_tmpSolverContactFrictionConstraintPool.reserve(2 * kRows);
    m_tmpConstraintSizesPool.reserve(kRows);
    m_orderTmpConstraintPool.reserve(kRows);
    m_orderNonContactConstraintPool.reserve(kRows);
    m_orderFrictionConstraintPool.reserve(2 * kRows);
}

Simulation::Simulation()
{
    for (int& m : layerMasks) m = physics::kAllLayers;
    world.setGravity(ToBt(gravity));
    world.setForceUpdateAllAabbs(false);
    world.setSynchronizeAllMotionStates(false);
    world.getPairCache()->setOverlapFilterCallback(&filter);
    bodies.reserve(64);
    massDirtyBodies.reserve(64);
    colliders.reserve(128);
    pairPoints.reserve(512);
    touching.reserve(512);
    nextTouching.reserve(512);
    events.reserve(64);
}

Simulation::~Simulation()
{
    for (auto& j : joints) DropConstraint(*j);
    for (auto& c : colliders)
        if (c->standalone) world.removeCollisionObject(c->standalone.get());
    for (auto& b : bodies) LeaveWorld(*b);
}

// ---------------------------------------------------------------- structure

namespace {

// Grows a list ahead to hold `need` entries, doubling as push_back would.
template <class T>
void Room(std::vector<T>& list, size_t need)
{
    if (list.capacity() < need) list.reserve(std::max(need, 2 * list.capacity()));
}

// Takes the last spare record, or a new one; `Matches` picks a better spare when there is one.
template <class Record, class Matches>
std::unique_ptr<Record> TakeSpare(std::vector<std::unique_ptr<Record>>& spares, Matches matches)
{
    if (spares.empty()) return std::make_unique<Record>();
    size_t pick = spares.size() - 1;
    for (size_t i = spares.size(); i-- > 0;)
        if (matches(*spares[i])) {
            pick = i;
            break;
        }
    std::unique_ptr<Record> record = std::move(spares[pick]);
    spares[pick] = std::move(spares.back());
    spares.pop_back();
    return record;
}

// Back to a fresh record, keeping the Bullet objects and list storage it owns.
void Renew(BodyRecord& b)
{
    auto compound = std::move(b.compound);
    auto body = std::move(b.body);
    auto solids = std::move(b.solids);
    auto triggers = std::move(b.triggers);
    b = BodyRecord{};
    b.compound = std::move(compound);
    b.body = std::move(body);
    b.solids = std::move(solids);
    b.triggers = std::move(triggers);
    b.solids.clear();
    b.triggers.clear();
}

void Renew(ColliderRecord& c)
{
    auto shape = std::move(c.spareShape);
    auto kind = c.spareKind;
    auto object = std::move(c.spareObject);
    c = ColliderRecord{};
    c.spareShape = std::move(shape);
    c.spareKind = kind;
    c.spareObject = std::move(object);
}

// Bullet objects are built in place again: a used one keeps state (flags, islands, caches) that
// a new one must not inherit.
template <class T, class... Args>
void Rebuild(std::unique_ptr<T>& slot, Args&&... args)
{
    if (!slot) {
        slot = std::make_unique<T>(std::forward<Args>(args)...);
        return;
    }
    T* at = slot.get();
    at->~T();
    new (at) T(std::forward<Args>(args)...);
}

}  // namespace

void Simulation::ReserveBody()
{
    auto record = std::make_unique<BodyRecord>();
    record->compound = std::make_unique<btCompoundShape>(false);
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, record->compound.get(), btVector3(0, 0, 0));
    record->body = std::make_unique<btRigidBody>(info);
    spareBodies.push_back(std::move(record));
    KeepRoomForSpares();
}

void Simulation::KeepRoomForSpares()
{
    // Every spare can be taken without a list growing.
    Room(bodies, bodies.size() + spareBodies.size());
    Room(massDirtyBodies, bodies.capacity());
    Room(colliders, colliders.size() + spareColliders.size());
    Room(unresolved, colliders.capacity());
}

void Simulation::ReserveCollider(Collider::Kind kind, const Vector3& dims)
{
    auto record = std::make_unique<ColliderRecord>();
    record->spareShape = MakeShape(kind, dims);
    record->spareKind = kind;
    spareColliders.push_back(std::move(record));
    KeepRoomForSpares();
}

void Simulation::DropSpareBody()
{
    if (!spareBodies.empty()) spareBodies.pop_back();
}

void Simulation::DropSpareCollider(Collider::Kind kind)
{
    if (spareColliders.empty()) return;
    TakeSpare(spareColliders, [&](const ColliderRecord& r) { return r.spareShape && r.spareKind == kind; });
}

BodyRecord& Simulation::AddBody(Rigidbody& rb, bool fromSpare)
{
    auto record = fromSpare ? TakeSpare(spareBodies, [](const BodyRecord&) { return true; }) : std::make_unique<BodyRecord>();
    Renew(*record);
    BodyRecord& b = *record;
    // Room for the usual few colliders, made while the body is new rather than when one arrives.
    b.solids.reserve(4);
    b.triggers.reserve(2);
    b.component = &rb;
    b.object = &rb.GetGameObject();
    b.pose = WorldPose(*b.object);
    b.lastPosition = b.pose.position;
    b.lastRotation = b.pose.rotation;
    b.layer = b.object->Layer();
    for (const GameObject* p = b.object->Parent(); p; p = p->Parent()) ++b.depth;
    if (SafeMass(rb.Mass()) != rb.Mass() && owner)
        owner->GetLog().Warning("Rigidbody on {}: mass {} is not a positive number; using 1", b.object->Name(),
                                rb.Mass());

    // A spare's compound is empty and keeps its child storage.
    if (!b.compound) b.compound = std::make_unique<btCompoundShape>(false);
    btRigidBody::btRigidBodyConstructionInfo info(SafeMass(rb.Mass()), nullptr, b.compound.get(), btVector3(0, 0, 0));
    info.m_startWorldTransform = PoseTransform(b.pose.position, b.pose.rotation, b.com);
    info.m_friction = friction;
    info.m_linearSleepingThreshold = linearSleep;
    info.m_angularSleepingThreshold = angularSleep;
    Rebuild(b.body, info);
    b.body->setUserPointer(&b);
    b.body->setUserIndex(kBodyObject);
    TagSoleCollider(*b.body, nullptr);
    b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b.kinematic = rb.IsKinematic();
    b.entering = true;
    bodies.push_back(std::move(record));
    KeepRoomForSpares();
    bodyOrderDirty = true;
    jointsDirty = true;

    RecomputeMass(b);
    ApplyBodyType(b);
    ApplySettings(b);
    if (!b.kinematic) {
        b.body->setLinearVelocity(ToBt(rb._velocity) * b.body->getLinearFactor());
        b.body->setAngularVelocity(ToBt(rb._angularVelocity) * b.body->getAngularFactor());
    }
    QueueSubtree(*b.object);
    MarkMassDirty(b);  // the flush that attaches its colliders brings it in
    return b;
}

void Simulation::RemoveBody(BodyRecord& b)
{
    Rigidbody& rb = *b.component;
    if (!b.kinematic) {
        rb._velocity = FromBt(b.body->getLinearVelocity());
        rb._angularVelocity = FromBt(b.body->getAngularVelocity());
    }
    for (auto& j : joints)
        if (j->a == &b || j->b == &b) {
            DropConstraint(*j);
            j->dirty = true;
        }
    jointsDirty = true;
    while (!b.solids.empty()) {
        ColliderRecord& c = *b.solids.back();
        Detach(c);
        Queue(c);
    }
    while (!b.triggers.empty()) {
        ColliderRecord& c = *b.triggers.back();
        Detach(c);
        Queue(c);
    }
    WakeTouching(*b.body);
    LeaveWorld(b);
    std::erase(massDirtyBodies, &b);
    auto it = std::find_if(bodies.begin(), bodies.end(), [&](const auto& r) { return r.get() == &b; });
    if (it == bodies.end()) return;
    spareBodies.push_back(std::move(*it));
    bodies.erase(it);
    KeepRoomForSpares();
}

ColliderRecord& Simulation::AddCollider(Collider& collider, bool fromSpare)
{
    const Collider::Kind kind = collider.GetKind();
    auto record = fromSpare ? TakeSpare(spareColliders,
                                        [&](const ColliderRecord& r) { return r.spareShape && r.spareKind == kind; })
                            : std::make_unique<ColliderRecord>();
    Renew(*record);
    ColliderRecord& c = *record;
    c.component = &collider;
    c.object = &collider.GetGameObject();
    if (collider.GetKind() == Collider::Kind::Capsule && owner) {
        int axis = static_cast<const CapsuleCollider&>(collider).Direction();
        if (axis < 0 || axis > 2)
            owner->GetLog().Warning("CapsuleCollider on {}: direction {} is not 0, 1 or 2; using {}", c.object->Name(),
                                    axis, std::clamp(axis, 0, 2));
    }
    colliders.push_back(std::move(record));
    KeepRoomForSpares();
    Queue(c);
    return c;
}

void Simulation::RemoveCollider(ColliderRecord& c)
{
    if (c.queued) std::erase(unresolved, &c);
    Detach(c);
    auto it = std::find_if(colliders.begin(), colliders.end(), [&](const auto& r) { return r.get() == &c; });
    if (it == colliders.end()) return;
    spareColliders.push_back(std::move(*it));
    colliders.erase(it);
    KeepRoomForSpares();
}

JointRecord& Simulation::AddJoint(Joint& joint)
{
    auto record = std::make_unique<JointRecord>();
    record->component = &joint;
    record->object = &joint.GetGameObject();
    joints.push_back(std::move(record));
    jointsDirty = true;
    return *joints.back();
}

void Simulation::RemoveJoint(JointRecord& j)
{
    DropConstraint(j);
    std::erase_if(joints, [&](const auto& r) { return r.get() == &j; });
}

void Simulation::Queue(ColliderRecord& c)
{
    if (c.queued) return;
    c.queued = true;
    unresolved.push_back(&c);
}

void Simulation::QueueSubtree(GameObject& root)
{
    scratchObjects.clear();
    scratchObjects.push_back(&root);
    while (!scratchObjects.empty()) {
        GameObject* o = scratchObjects.back();
        scratchObjects.pop_back();
        for (const auto& component : o->Components())
            if (auto* collider = dynamic_cast<Collider*>(component.get()); collider && collider->_record) {
                Detach(*collider->_record);
                Queue(*collider->_record);
            }
        for (GameObject* child : o->Children()) scratchObjects.push_back(child);
    }
}

void Simulation::Detach(ColliderRecord& c)
{
    if (!c.resolved) return;
    if (c.standalone) {
        if (!c.body) WakeTouching(*c.standalone);
        RemoveFromWorld(*c.standalone);
        c.spareObject = std::move(c.standalone);
        if (c.body) std::erase(c.body->triggers, &c);
    } else if (BodyRecord* b = c.body) {
        int index = c.child;
        b->compound->removeChildShapeByIndex(index);
        // Bullet moves the last child into the freed slot; mirror it.
        b->solids[index] = b->solids.back();
        b->solids[index]->child = index;
        b->solids.pop_back();
        ChooseBodyShape(*b);  // before the shape goes
        MarkMassDirty(*b);
        SolidsChanged(*b);
        WakeTouching(*b->body);
    }
    c.spareShape = std::move(c.shape);
    c.spareKind = c.kind;
    c.body = nullptr;
    c.child = -1;
    c.resolved = false;
}

void Simulation::SolidsChanged(BodyRecord& b)
{
    b.solidLayerBits = 0;
    for (ColliderRecord* s : b.solids) b.solidLayerBits |= physics::LayerBit(s->layer);
    TagSoleCollider(*b.body, b.solids.size() == 1 ? b.solids.front() : nullptr);
}

void Simulation::TagSoleCollider(btCollisionObject& object, const ColliderRecord* c)
{
    object.setUserIndex2(c ? static_cast<int>(c->id) : 0);
    object.setUserIndex3(c ? c->layer : 0);
}

void Simulation::Resolve(ColliderRecord& c)
{
    Collider& collider = *c.component;
    // A new identity each time it enters: a collider switched back on, or turned into a trigger,
    // starts its contacts afresh.
    c.id = nextColliderId++;
    c.kind = collider.GetKind();
    c.trigger = collider.IsTrigger();
    c.layer = c.object->Layer();
    c.parentSeen = c.object->Parent();
    BodyRecord* body = nullptr;
    for (GameObject* o = c.object; o && !body; o = o->Parent())
        if (auto* rb = o->GetComponent<Rigidbody>(); rb && rb->_record) body = rb->_record;

    Pose p = WorldPose(*c.object);
    c.dims = ShapeDimensions(collider, p.scale);
    if (c.spareShape && c.spareKind == c.kind && ResizeShape(c.kind, *c.spareShape, c.dims))
        c.shape = std::move(c.spareShape);
    else
        c.shape = MakeShape(c.kind, c.dims);
    c.body = body;
    if (body && !c.trigger) {
        Pose bodyPose = WorldPose(*body->object);
        Vector3 centre = p.position + p.rotation * (p.scale * collider.Center());
        Quaternion inverse = glm::conjugate(bodyPose.rotation);
        c.inBody = c.object == body->object
                       ? btTransform(btQuaternion::getIdentity(), ToBt(p.scale * collider.Center()))
                       : btTransform(ToBt(inverse * p.rotation), ToBt(inverse * (centre - bodyPose.position)));
        c.child = body->compound->getNumChildShapes();
        btTransform shifted = c.inBody;
        shifted.setOrigin(shifted.getOrigin() - ToBt(body->com));
        body->compound->addChildShape(shifted, c.shape.get());
        body->solids.push_back(&c);
        SolidsChanged(*body);
        MarkMassDirty(*body);
    } else {
        c.standalone = std::move(c.spareObject);
        Rebuild(c.standalone);
        btCollisionObject& o = *c.standalone;
        o.setCollisionShape(c.shape.get());
        o.setWorldTransform(btTransform(ToBt(p.rotation), ToBt(p.position + p.rotation * (p.scale * collider.Center()))));
        o.setUserPointer(&c);
        o.setUserIndex(kColliderObject);
        TagSoleCollider(o, &c);
        o.setFriction(friction);
        int flags = o.getCollisionFlags();
        if (c.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        // A static collider sleeps so Bullet never pairs it with another sleeper; a trigger riding
        // on a body stays awake.
        flags |= body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        o.setCollisionFlags(flags);
        o.forceActivationState(body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        AddToWorld(o, c.layer);
        if (body) body->triggers.push_back(&c);
    }
    c.resolved = true;
}

void Simulation::Flush()
{
    if (bodyOrderDirty) {
        // Parents before children, the order otherwise kept. An insertion sort: the list is nearly
        // in order already (only new bodies are out of place) and, unlike std::stable_sort, it
        // needs no buffer.
        for (size_t i = 1; i < bodies.size(); ++i)
            for (size_t j = i; j > 0 && bodies[j - 1]->depth > bodies[j]->depth; --j) std::swap(bodies[j - 1], bodies[j]);
        bodyOrderDirty = false;
    }
    for (size_t i = 0; i < unresolved.size(); ++i) {
        ColliderRecord* c = unresolved[i];
        c->queued = false;
        Resolve(*c);
    }
    unresolved.clear();
    // New bodies enter the world here, in the order they came, after the static colliders that
    // came with them.
    for (size_t i = 0; i < massDirtyBodies.size(); ++i) {
        BodyRecord& b = *massDirtyBodies[i];
        b.entering = false;
        if (b.massDirty) RecomputeMass(b);
    }
    massDirtyBodies.clear();
    if (jointsDirty) {
        jointsDirty = false;
        for (auto& j : joints) BuildJoint(*j);
    }
}

void Simulation::SetMaterial(float newFriction, float newLinearSleep, float newAngularSleep)
{
    friction = newFriction;
    linearSleep = newLinearSleep;
    angularSleep = newAngularSleep;
    for (auto& b : bodies) {
        b->body->setFriction(friction);
        b->body->setSleepingThresholds(linearSleep, angularSleep);
    }
    for (auto& c : colliders)
        if (c->standalone) c->standalone->setFriction(friction);
}

void Simulation::MarkMassDirty(BodyRecord& b)
{
    if (b.massDirty) return;
    b.massDirty = true;
    massDirtyBodies.push_back(&b);
}

void Simulation::ApplySettings(BodyRecord& b)
{
    Rigidbody& rb = *b.component;
    if (rb.IsKinematic() != b.kinematic) {
        b.kinematic = rb.IsKinematic();
        ApplyBodyType(b);
    }
    btRigidBody& body = *b.body;
    b.maxSpin = rb.MaxAngularVelocity();
    body.setDamping(DragToDamping(rb.Drag()), DragToDamping(rb.AngularDrag()));
    body.setLinearFactor(FreeAxes(rb.Constraints(), RigidbodyConstraints::FreezePositionX));
    body.setAngularFactor(FreeAxes(rb.Constraints(), RigidbodyConstraints::FreezeRotationX));
    if (!b.kinematic) body.setMassProps(SafeMass(rb.Mass()), b.inertia);
    body.updateInertiaTensor();
    body.setGravity(rb.UseGravity() && !b.kinematic ? ToBt(gravity) : btVector3(0, 0, 0));
}

void Simulation::ApplyBodyType(BodyRecord& b)
{
    btRigidBody& body = *b.body;
    jointLivesDirty = true;  // a joint holds while either of its bodies moves by the simulation
    // A body kept out of the world (or a new one) switches where its object is now.
    if (!InWorld(b)) BringToObject(b);
    LeaveWorld(b);
    int flags = body.getCollisionFlags();
    if (b.kinematic) {
        body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setMassProps(0, btVector3(0, 0, 0));
        b.motion.pose = body.getWorldTransform();
        body.setMotionState(&b.motion);
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        body.setCollisionFlags(flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setMotionState(nullptr);
        body.setMassProps(SafeMass(b.component->Mass()), b.inertia);
        body.forceActivationState(ACTIVE_TAG);
        body.setDeactivationTime(0);
    }
    // A switch keeps the body where it is and at rest: a kinematic body moved by its transform
    // carries no velocity of its own worth keeping.
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    body.setInterpolationWorldTransform(body.getWorldTransform());
    body.updateInertiaTensor();
    PlaceInWorld(b);
    body.setGravity(b.component->UseGravity() && !b.kinematic ? ToBt(gravity) : btVector3(0, 0, 0));
}

void Simulation::RecomputeMass(BodyRecord& b)
{
    if (b.kinematic && !InWorld(b)) BringToObject(b);
    float mass = SafeMass(b.component->Mass());
    float total = 0.0f;
    Vector3 weighted(0.0f);
    for (ColliderRecord* c : b.solids) {
        float v = ShapeVolume(c->kind, c->dims);
        total += v;
        weighted += v * FromBt(c->inBody.getOrigin());
    }
    Vector3 com = total > 0.0f ? weighted / total : Vector3(0.0f);
    btVector3 inertia(0, 0, 0);
    if (total <= 0.0f) {
        inertia = btVector3(0.1f, 0.1f, 0.1f) * mass;  // a ball of radius 0.5
    } else {
        for (ColliderRecord* c : b.solids) {
            // A body of one collider has all of its mass, not that mass through a rounded share.
            float m = b.solids.size() == 1 ? mass : mass * ShapeVolume(c->kind, c->dims) / total;
            btVector3 local;
            c->shape->calculateLocalInertia(m, local);
            const btMatrix3x3& r = c->inBody.getBasis();
            btVector3 d = c->inBody.getOrigin() - ToBt(com);
            for (int axis = 0; axis < 3; ++axis) {
                for (int k = 0; k < 3; ++k) inertia[axis] += r[axis][k] * r[axis][k] * local[k];
                inertia[axis] += m * (d.length2() - d[axis] * d[axis]);
            }
            btTransform shifted = c->inBody;
            shifted.setOrigin(shifted.getOrigin() - ToBt(com));
            b.compound->updateChildTransform(c->child, shifted, false);
        }
    }
    b.compound->recalculateLocalAabb();
    b.com = com;
    b.inertia = inertia;
    btRigidBody& body = *b.body;
    if (b.kinematic)
        body.setMassProps(0, btVector3(0, 0, 0));
    else
        body.setMassProps(mass, inertia);
    body.updateInertiaTensor();
    // The body's frame sits at the centre of mass; moving that centre leaves the object in place.
    btTransform t = PoseTransform(b.lastPosition, b.lastRotation, com);
    if (b.kinematic) b.motion.pose = t;
    body.setWorldTransform(t);
    body.setInterpolationWorldTransform(t);
    const bool wasInWorld = InWorld(b);
    ChooseBodyShape(b);
    // A body that comes in now has the box Bullet gave it on entry (the step widens it as it does
    // every moving body's); only one that was in already needs its box moved here.
    if (wasInWorld && InWorld(b)) world.updateSingleAabb(&body);
    b.massDirty = false;
}

void Simulation::ChooseBodyShape(BodyRecord& b)
{
    bool direct = b.solids.size() == 1 && b.solids[0]->object == b.object;
    btCollisionShape* shape = direct ? static_cast<btCollisionShape*>(b.solids[0]->shape.get()) : b.compound.get();
    btRigidBody& body = *b.body;
    if (body.getCollisionShape() != shape) {
        // Bullet picks its pair algorithms by shape type, so the body re-enters the world.
        LeaveWorld(b);
        body.setCollisionShape(shape);
    }
    PlaceInWorld(b);
}

void Simulation::PlaceInWorld(BodyRecord& b)
{
    if (b.entering) return;
    bool wants = WantsWorld(b);
    if (wants == InWorld(b)) return;
    if (!wants) {
        LeaveWorld(b);
        return;
    }
    btRigidBody& body = *b.body;
    if (b.kinematic) BringToObject(b);
    b.layer = b.object->Layer();
    world.addRigidBody(&body, physics::LayerBit(b.layer), layerMasks[b.layer]);
    body.setGravity(b.component->UseGravity() && !b.kinematic ? ToBt(gravity) : btVector3(0, 0, 0));
}

void Simulation::BringToObject(BodyRecord& b)
{
    b.pose = WorldPose(*b.object);
    b.lastPosition = b.pose.position;
    b.lastRotation = b.pose.rotation;
    btTransform t = PoseTransform(b.pose.position, b.pose.rotation, b.com);
    b.motion.pose = t;
    btRigidBody& body = *b.body;
    body.setWorldTransform(t);
    body.setInterpolationWorldTransform(t);
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    body.setInterpolationLinearVelocity(btVector3(0, 0, 0));
    body.setInterpolationAngularVelocity(btVector3(0, 0, 0));
}

void Simulation::LeaveWorld(BodyRecord& b)
{
    // Guarded: Bullet searches its whole object list for a body it does not hold.
    if (InWorld(b)) world.removeRigidBody(b.body.get());
}

void Simulation::CountJoint(JointRecord& j, bool live)
{
    if (j.counted == live) return;
    j.counted = live;
    for (BodyRecord* b : {j.a, j.b}) {
        if (!b) continue;
        b->liveJoints += live ? 1 : -1;
        PlaceInWorld(*b);
    }
}

void Simulation::AddToWorld(btCollisionObject& object, int layer)
{
    world.addCollisionObject(&object, physics::LayerBit(layer), layerMasks[layer]);
}

void Simulation::RemoveFromWorld(btCollisionObject& object)
{
    if (object.getBroadphaseHandle()) world.removeCollisionObject(&object);
}

void Simulation::Refilter()
{
    for (auto& b : bodies) {
        if (!InWorld(*b)) continue;
        world.removeRigidBody(b->body.get());
        world.addRigidBody(b->body.get(), physics::LayerBit(b->layer), layerMasks[b->layer]);
    }
    for (auto& c : colliders)
        if (c->standalone) {
            RemoveFromWorld(*c->standalone);
            AddToWorld(*c->standalone, c->layer);
        }
}

void Simulation::WakeTouching(const btCollisionObject& object)
{
    int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* other = nullptr;
        if (m->getBody0() == &object) other = m->getBody1();
        if (m->getBody1() == &object) other = m->getBody0();
        if (other && !other->isStaticOrKinematicObject() && !other->isActive())
            const_cast<btCollisionObject*>(other)->activate(true);
    }
}

btTransform Simulation::BodyTransform(const BodyRecord& b) const
{
    return b.kinematic ? b.motion.pose : b.body->getWorldTransform();
}

void Simulation::FlushFor(const BodyRecord& b)
{
    if (!unresolved.empty() || b.massDirty || jointsDirty) Flush();
}

// ---------------------------------------------------------------- the step

void Simulation::ClampSpin(BodyRecord& b)
{
    const float maxSpin = b.maxSpin;
    btVector3 w = b.body->getAngularVelocity();
    if (w.length2() > maxSpin * maxSpin) b.body->setAngularVelocity(w * (maxSpin / w.length()));
}

void Simulation::Sync(float dt)
{
    Flush();
    // Bodies kept out of the world are passed over on what their records say, without a visit
    // to their objects or Bullet bodies: a crowd of animated characters has many.
    for (auto& b : bodies) {
        if (!WantsWorld(*b)) continue;
        b->pose = WorldPose(*b->object);
        if (int layer = b->object->Layer(); layer != b->layer) {
            b->layer = layer;
            if (InWorld(*b)) {
                world.removeRigidBody(b->body.get());
                world.addRigidBody(b->body.get(), physics::LayerBit(layer), layerMasks[layer]);
            }
        }
    }
    for (size_t i = 0; i < colliders.size(); ++i)
        if (colliders[i]->resolved) SyncCollider(*colliders[i]);
    for (auto& b : bodies) {
        if (b->massDirty) RecomputeMass(*b);
        if (b->aabbDirty) {
            b->compound->recalculateLocalAabb();
            if (InWorld(*b)) world.updateSingleAabb(b->body.get());
            b->aabbDirty = false;
        }
        if (WantsWorld(*b) && InWorld(*b)) SyncBody(*b, dt);
    }
    if (jointLivesDirty) {
        jointLivesDirty = false;
        for (auto& j : joints) {
            if (!j->constraint) continue;
            bool live = !j->a->kinematic || (j->b && !j->b->kinematic);
            if (j->constraint->isEnabled() != live) j->constraint->setEnabled(live);
            CountJoint(*j, live);
        }
    }
}

void Simulation::SyncCollider(ColliderRecord& c)
{
    Collider& collider = *c.component;
    if (c.object->Parent() != c.parentSeen) {
        Detach(c);
        Resolve(c);
        return;
    }
    BodyRecord* body = c.body;
    if (int layer = c.object->Layer(); layer != c.layer) {
        c.layer = layer;
        if (c.standalone) {
            RemoveFromWorld(*c.standalone);
            AddToWorld(*c.standalone, layer);
            TagSoleCollider(*c.standalone, &c);
        } else if (body) {
            SolidsChanged(*body);
        }
    }
    const bool onBodyObject = body && c.object == body->object;
    // A trigger on a body kept out of the world cannot borrow the body's pose: it was not read.
    Pose p = onBodyObject && InWorld(*body) ? body->pose : WorldPose(*c.object);
    Vector3 dims = ShapeDimensions(collider, p.scale);
    bool resized = dims != c.dims;
    if (resized) {
        if (!ResizeShape(c.kind, *c.shape, dims)) {
            Detach(c);
            Resolve(c);
            return;
        }
        c.dims = dims;
    }
    if (c.standalone) {
        btTransform t(ToBt(p.rotation), ToBt(p.position + p.rotation * (p.scale * collider.Center())));
        if (resized || !(t == c.standalone->getWorldTransform())) {
            c.standalone->setWorldTransform(t);
            world.updateSingleAabb(c.standalone.get());
        }
        return;
    }
    if (onBodyObject) {
        // On the body's own object a collider turns with the body: only its centre can move.
        const btVector3 centre = ToBt(p.scale * collider.Center());
        if (resized || centre != c.inBody.getOrigin()) {
            c.inBody = btTransform(btQuaternion::getIdentity(), centre);
            MarkMassDirty(*body);
        }
        return;
    }
    Quaternion inverse = glm::conjugate(body->pose.rotation);
    Vector3 centre = p.position + p.rotation * (p.scale * collider.Center());
    btTransform local(ToBt(inverse * p.rotation), ToBt(inverse * (centre - body->pose.position)));
    if (resized || !(local == c.inBody)) {
        c.inBody = local;
        MarkMassDirty(*body);
    }
}

void Simulation::SyncBody(BodyRecord& b, float dt)
{
    // A kinematic body moved by its transform further than any character runs in one step was put
    // somewhere (a reset to the start point): it arrives at rest instead of at the speed of the jump.
    constexpr float kMaxInferredSpeed = 25.0f;
    constexpr float kMaxInferredTurn = 0.785398f;  // 45 degrees per step

    btRigidBody& body = *b.body;
    Vector3 position = b.hasMovePosition ? b.movePosition : b.pose.position;
    Quaternion rotation = b.hasMoveRotation ? b.moveRotation : b.pose.rotation;
    if (b.kinematic) {
        btTransform target = PoseTransform(position, rotation, b.com);
        if (!(target == b.motion.pose)) {
            const btTransform& from = body.getWorldTransform();
            bool swept = b.hasMovePosition || b.hasMoveRotation;
            bool jump = (target.getOrigin() - from.getOrigin()).length() > kMaxInferredSpeed * dt ||
                        from.getRotation().angleShortestPath(target.getRotation()) > kMaxInferredTurn;
            if (!swept && jump) {
                body.setWorldTransform(target);
                body.setInterpolationWorldTransform(target);
            }
            b.motion.pose = target;
        }
        b.lastPosition = position;
        b.lastRotation = rotation;
        return;
    }
    bool moved = b.hasMovePosition || b.hasMoveRotation || Moved(position, b.lastPosition) ||
                 Turned(rotation, b.lastRotation);
    b.hasMovePosition = b.hasMoveRotation = false;
    ClampSpin(b);
    if (!moved) return;
    btTransform t = PoseTransform(position, rotation, b.com);
    body.setWorldTransform(t);
    body.setInterpolationWorldTransform(t);
    if (!body.isActive()) body.activate(true);
    world.updateSingleAabb(&body);
    b.lastPosition = position;
    b.lastRotation = rotation;
}

void Simulation::WriteBack()
{
    for (auto& record : bodies) {
        BodyRecord& b = *record;
        btRigidBody& body = *b.body;
        if (b.kinematic) {
            if (b.hasMovePosition || b.hasMoveRotation) {
                Transform& t = b.object->GetTransform();
                if (b.hasMovePosition) t.SetPosition(b.movePosition);
                if (b.hasMoveRotation) t.SetRotation(b.moveRotation);
                b.hasMovePosition = b.hasMoveRotation = false;
            }
            continue;
        }
        if (!body.isActive()) continue;
        ClampSpin(b);
        const btTransform& t = body.getWorldTransform();
        Quaternion rotation = FromBt(t.getRotation());
        Vector3 position = FromBt(t.getOrigin());
        if (b.com != Vector3(0.0f)) position -= rotation * b.com;  // most bodies are centred on their object
        Transform& transform = b.object->GetTransform();
        transform.SetPosition(position);
        transform.SetRotation(rotation);
        b.lastPosition = position;
        b.lastRotation = rotation;
    }
}

}  // namespace physics_detail
