#pragma once
// Inside the physics room only: the Bullet world behind PhysicsWorld and the records that tie each
// registered component to its Bullet objects.
//
// A Rigidbody is one btRigidBody whose shape is a compound of the solid colliders attached to it
// (its origin at their centre of mass). A static collider, and every trigger, is a collision object
// of its own; a trigger attached to a body follows that body's objects. Records are owned here;
// components keep a pointer to theirs while they are registered.

#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/detail/Bullet.h"

#include <cstdint>
#include <memory>
#include <vector>

class GameObject;
class Joint;
class Rigidbody;
class World;

namespace physics_detail {

// What a btCollisionObject's user pointer points at, told by its user index.
enum ObjectKind { kBodyObject = 1, kColliderObject = 2 };

struct Pose {
    Vector3 position{0.0f};
    Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 scale{1.0f};
};
// World pose of an object in one walk up its parents.
Pose WorldPose(const GameObject& object);

// Hands Bullet the pose a kinematic body should reach in the coming step; Bullet derives the
// body's velocity from the move.
class KinematicMotionState final : public btMotionState {
public:
    btTransform pose = btTransform::getIdentity();
    void getWorldTransform(btTransform& out) const override { out = pose; }
    void setWorldTransform(const btTransform&) override {}
};

// Bullet's solver with its per-step scratch arrays sized up front. They grow to the busiest step
// seen and never shrink; left to grow, a crowded moment late in a level takes new memory in play.
// Sized for about one and a half times the busiest step of the shipped levels (some 170 bodies,
// contacts or joint rows), a few hundred KiB.
class ReservedSolver final : public btSequentialImpulseConstraintSolver {
public:
    ReservedSolver();
};

struct BodyRecord;

struct ColliderRecord {
    Collider* component = nullptr;
    GameObject* object = nullptr;
    uint32_t id = 0;  // never reused, so a pair key never outlives its colliders' meaning
    Collider::Kind kind = Collider::Kind::Box;
    bool trigger = false;
    bool queued = false;     // waiting in Simulation::unresolved
    bool resolved = false;   // part of the simulation
    int layer = 0;
    GameObject* parentSeen = nullptr;
    Vector3 dims{0.0f};
    std::unique_ptr<btConvexInternalShape> shape;
    // Static colliders and triggers: their own object in the world. Null for a body's solid part.
    std::unique_ptr<btCollisionObject> standalone;
    // What the record held when it last left the simulation, kept so that switching a collider off
    // and on again (or a spare record taken by another collider) builds nothing new.
    std::unique_ptr<btConvexInternalShape> spareShape;
    Collider::Kind spareKind = Collider::Kind::Box;
    std::unique_ptr<btCollisionObject> spareObject;
    BodyRecord* body = nullptr;
    int child = -1;                                    // index in the body's compound
    btTransform inBody = btTransform::getIdentity();   // shape frame in the body object's frame
};

struct BodyRecord {
    Rigidbody* component = nullptr;
    GameObject* object = nullptr;
    // The body's shape: its one collider's own shape when that sits on the body's object (the
    // common case, and the cheap one for Bullet), else this compound of every solid collider.
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    KinematicMotionState motion;
    std::vector<ColliderRecord*> solids;  // in compound child order
    std::vector<ColliderRecord*> triggers;
    int solidLayerBits = 0;
    Vector3 com{0.0f};  // centre of mass in the object's (unscaled) frame
    btVector3 inertia{0, 0, 0};
    Pose pose;  // the object's pose read at this step's sync
    Vector3 lastPosition{0.0f};  // the object's pose as the simulation last saw or wrote it
    Quaternion lastRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool kinematic = false;
    // New, and out of Bullet's world until the next flush has attached its colliders: it enters
    // once, with its shape, rather than empty first and again when the shape comes.
    bool entering = false;
    bool massDirty = false;  // listed in Simulation::massDirtyBodies while true
    bool aabbDirty = false;
    bool hasMovePosition = false;
    bool hasMoveRotation = false;
    Vector3 movePosition{0.0f};
    Quaternion moveRotation{1.0f, 0.0f, 0.0f, 0.0f};
    int layer = 0;
    int depth = 0;
    int liveJoints = 0;  // live constraints to a body that moves by the simulation
    float maxSpin = 7.0f;  // the component's cap on angular speed, read when its settings change
};

struct JointRecord {
    Joint* component = nullptr;
    GameObject* object = nullptr;
    std::unique_ptr<btTypedConstraint> constraint;
    BodyRecord* a = nullptr;
    BodyRecord* b = nullptr;
    bool dirty = true;
    bool warned = false;
    bool counted = false;  // in its bodies' liveJoints
};

// One contact point of a collider pair found in this step's manifolds, or a whole manifold when
// each of its objects holds one collider (every point then belongs to the same pair, so the pair
// is listed once and not once per point). Where points lie is read from the manifold only for the
// pairs that enter: most pairs just go on touching.
struct PairPoint {
    uint64_t key;
    ColliderRecord* a;  // the lower id; for a whole manifold, looked up only when the pair enters
    ColliderRecord* b;
    const btPersistentManifold* manifold;
    int index;     // of the point in the manifold; of its first touching point for a whole one
    bool touching;
    bool swapped;  // a is the manifold's second body
    bool whole;    // stands for every point of the manifold
};

struct ContactEvent {
    bool trigger = false;
    Ref<Collider> a, b;
    Ref<Rigidbody> bodyA, bodyB;
    Vector3 velocityA{0.0f}, velocityB{0.0f};
    int count = 0;
    ContactPoint points[Collision::kMaxContacts];  // normals from b towards a
};

// Keeps the broadphase from pairing what must never meet: layers the matrix separates, two
// static colliders, a kinematic body and a static collider, and the parts of one body.
class PairFilter final : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

struct Simulation {
    Simulation();
    ~Simulation();

    // --- structure ---
    // Records (and their Bullet objects) of components that left are kept as spares and taken by
    // the next to come, so objects switched on and off in play allocate nothing.
    // A component that left the simulation holds a claim on one spare (`fromSpare`); a new one
    // gets a new record, so it cannot leave a switched-off component without one.
    BodyRecord& AddBody(Rigidbody& rb, bool fromSpare);
    void RemoveBody(BodyRecord& b);
    ColliderRecord& AddCollider(Collider& c, bool fromSpare);
    void RemoveCollider(ColliderRecord& c);
    JointRecord& AddJoint(Joint& j);
    void RemoveJoint(JointRecord& j);
    void Queue(ColliderRecord& c);
    void Detach(ColliderRecord& c);
    void Resolve(ColliderRecord& c);
    // After a body's solid colliders or their layers change.
    void SolidsChanged(BodyRecord& b);
    // A collision object carries the id and layer of its one collider (id 0 when it has several
    // or none), so the contact pass reads them off the object without a visit to the records.
    static void TagSoleCollider(btCollisionObject& object, const ColliderRecord* c);
    static uint32_t SoleColliderId(const btCollisionObject& object) { return static_cast<uint32_t>(object.getUserIndex2()); }
    void QueueSubtree(GameObject& root);
    // A spare record ready for a collider of `kind` that is not in the simulation yet (one that
    // starts switched off), so the switch that brings it in need not build one.
    void ReserveCollider(Collider::Kind kind, const Vector3& dims);
    void ReserveBody();
    // A claim given up (its component went): one spare fewer.
    void DropSpareBody();
    void DropSpareCollider(Collider::Kind kind);
    void KeepRoomForSpares();
    // Applies structure changes: attaches queued colliders, rebuilds mass and joints.
    void Flush();
    // The body's mass and centre are worked out again at the next Flush or step.
    void MarkMassDirty(BodyRecord& b);
    // Before acting on a body whose mass may still change this frame.
    void FlushFor(const BodyRecord& b);
    // Friction of every body and static collider (Bullet multiplies the two sides' of a contact),
    // and the speeds under which a body may fall asleep.
    void SetMaterial(float friction, float linearSleep, float angularSleep);
    void ClampSpin(BodyRecord& b);
    void ApplySettings(BodyRecord& b);
    void ApplyBodyType(BodyRecord& b);
    void RecomputeMass(BodyRecord& b);
    void ChooseBodyShape(BodyRecord& b);
    void Refilter();
    // A kinematic body with no solid collider (a ragdoll bone while its character is animated)
    // stays out of Bullet's world, where it would only cost, and out of the step's sync: it is
    // brought to its object's pose, at rest, when it enters (it gets a shape, turns dynamic or
    // holds a live joint) or a joint is built on it.
    static bool WantsWorld(const BodyRecord& b) { return !b.kinematic || !b.solids.empty() || b.liveJoints > 0; }
    static bool InWorld(const BodyRecord& b) { return b.body->getBroadphaseHandle() != nullptr; }
    void PlaceInWorld(BodyRecord& b);  // in or out, as WantsWorld says
    void LeaveWorld(BodyRecord& b);
    void BringToObject(BodyRecord& b);
    void CountJoint(JointRecord& j, bool live);
    void AddToWorld(btCollisionObject& object, int layer);
    void RemoveFromWorld(btCollisionObject& object);
    void WakeTouching(const btCollisionObject& object);
    void DropConstraint(JointRecord& j);
    void BuildJoint(JointRecord& j);
    btTransform BodyTransform(const BodyRecord& b) const;  // where the body is, or is about to be moved

    // --- the step ---
    void Sync(float dt);
    void SyncCollider(ColliderRecord& c);
    void SyncBody(BodyRecord& b, float dt);
    void WriteBack();
    void CollectContacts();
    void Dispatch();
    ColliderRecord* ColliderOf(const btCollisionObject* object, int childIndex) const;
    // The object's one collider, or null when it has several (or none).
    ColliderRecord* SoleColliderOf(const btCollisionObject* object) const;

    // --- queries ---
    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit, float maxDistance, int layerMask);

    // Bullet, in construction order (destroyed in reverse).
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    ReservedSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;

    World* owner = nullptr;
    Vector3 gravity{0.0f, -9.81f, 0.0f};
    float friction = 0.6f;
    float linearSleep = 0.25f;
    float angularSleep = 0.3f;
    int layerMasks[physics::kLayerCount];

    std::vector<std::unique_ptr<BodyRecord>> bodies;  // parents before children once sorted
    std::vector<std::unique_ptr<ColliderRecord>> colliders;
    std::vector<std::unique_ptr<JointRecord>> joints;
    std::vector<std::unique_ptr<BodyRecord>> spareBodies;
    std::vector<std::unique_ptr<ColliderRecord>> spareColliders;
    std::vector<ColliderRecord*> unresolved;
    // Bodies marked for a new mass, so a flush with nothing to do costs nothing, however many
    // bodies there are (every ray cast flushes). May hold bodies already recomputed.
    std::vector<BodyRecord*> massDirtyBodies;
    std::vector<GameObject*> scratchObjects;
    bool bodyOrderDirty = false;
    bool jointsDirty = false;
    // A body switched kinematic or dynamic, or a joint built: which joints hold is looked at again.
    bool jointLivesDirty = false;
    uint32_t nextColliderId = 1;
    bool warnedBadRay = false;

    // contacts
    std::vector<PairPoint> pairPoints;
    std::vector<uint64_t> touching;      // pairs touching after the last step, sorted
    std::vector<uint64_t> nextTouching;
    std::vector<ContactEvent> events;
};

}  // namespace physics_detail
