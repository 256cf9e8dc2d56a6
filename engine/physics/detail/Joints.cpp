// Building Bullet constraints for joint components.

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/Simulation.h"

#include <algorithm>

namespace physics_detail {
namespace {

constexpr float kDeg = 0.017453292519943295f;

// A vector shorter than about 1e-6 (1e-12 squared) has no usable direction and gives the fallback;
// so does one holding a NaN, as the comparison is then false.
btVector3 Direction(const Vector3& v, const btVector3& fallback)
{
    btVector3 d = ToBt(v);
    return d.length2() > 1e-12f ? d.normalized() : fallback;
}

// Expects v at unit length. btPlaneSpace1 yields two directions at right angles to it; one is
// enough, since the callers get their third axis from a cross product.
btVector3 Perpendicular(const btVector3& v)
{
    btVector3 p(0, 0, 0), q(0, 0, 0);
    btPlaneSpace1(v, p, q);
    return p.normalized();
}

// A right-handed basis whose columns are x, y and z.
btMatrix3x3 Basis(const btVector3& x, const btVector3& y, const btVector3& z)
{
    return btMatrix3x3(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
}

float LimitRadians(float degrees, float low, float high) { return std::clamp(degrees, low, high) * kDeg; }

}  // namespace

// The world holds a raw pointer to the constraint, so it is removed there before the reset
// destroys it. CountJoint runs first, while j still has its constraint and both bodies.
void Simulation::DropConstraint(JointRecord& j)
{
    if (!j.constraint) return;
    CountJoint(j, false);
    world.removeConstraint(j.constraint.get());
    j.constraint.reset();
    j.a = j.b = nullptr;
}

// Drops the constraint when a body it needs is missing, keeps it when nothing changed, and
// otherwise builds it afresh. frameA is the joint's frame in body a; with a second body, the
// matching frame comes from both current transforms, so the two coincide at the moment of
// building.
void Simulation::BuildJoint(JointRecord& j)
{
    Joint& joint = *j.component;
    Rigidbody* own = j.object->GetComponent<Rigidbody>();
    if (!own && !j.warned && owner) {
        owner->GetLog().Warning("{} on {}: a joint needs a Rigidbody on its own object; it holds nothing",
                                dynamic_cast<HingeJoint*>(&joint) ? "HingeJoint" : "CharacterJoint", j.object->Name());
        j.warned = true;
    }
    BodyRecord* a = own ? own->_record : nullptr;
    bool wantsB = joint._connectedBody.IsSet();
    Rigidbody* other = joint._connectedBody.Get();
    BodyRecord* b = other ? other->_record : nullptr;
    // A null b is fine when no connected body was set: the joint then uses Bullet's one-body
    // constructor. One that is set but has no record, or is a itself, leaves the joint without a
    // constraint.
    if (!a || (wantsB && !b) || a == b) {
        DropConstraint(j);
        return;
    }
    // With two bodies, rebuilding would take their present poses as the new rest pose, so an
    // unchanged joint is left alone.
    if (j.constraint && j.a == a && j.b == b && !j.dirty) return;
    DropConstraint(j);
    for (BodyRecord* side : {a, b})
        if (side && side->kinematic && !InWorld(*side)) BringToObject(*side);

    Pose pose = WorldPose(*a->object);
    btTransform frameA;
    // Bullet measures the frame from the centre of mass: scale 2, anchor y 1 and com y 0.5 give 2
    // * 1 - 0.5 = 1.5.
    frameA.setOrigin(ToBt(pose.scale * joint.Anchor() - a->com));
    btTransform worldA = BodyTransform(*a);
    btRigidBody& bodyA = *a->body;

    if (auto* hinge = dynamic_cast<HingeJoint*>(&joint)) {
        btVector3 z = Direction(joint.Axis(), btVector3(1, 0, 0));
        btVector3 x = Perpendicular(z);
        // btHingeConstraint turns about its frame's z, so the joint axis goes there.
        frameA.setBasis(Basis(x, z.cross(x), z));
        std::unique_ptr<btHingeConstraint> c;
        if (b)
            c = std::make_unique<btHingeConstraint>(bodyA, *b->body, frameA,
                                                    BodyTransform(*b).inverse() * worldA * frameA);
        else
            c = std::make_unique<btHingeConstraint>(bodyA, frameA);
        // Limits given the wrong way round are put in order, 45 and -30 becoming -30 to 45,
        // because Bullet takes a low limit above the high one as no limit.
        if (hinge->UseLimits())
            c->setLimit(LimitRadians(std::min(hinge->MinLimit(), hinge->MaxLimit()), -179.0f, 179.0f),
                        LimitRadians(std::max(hinge->MinLimit(), hinge->MaxLimit()), -179.0f, 179.0f));
        j.constraint = std::move(c);
    } else if (auto* character = dynamic_cast<CharacterJoint*>(&joint)) {
        btVector3 x = Direction(joint.Axis(), btVector3(1, 0, 0));
        btVector3 swing = ToBt(character->SwingAxis());
        // Removes the part along x, the twist axis: (1, 0, 1) against (1, 0, 0) leaves (0, 0, 1).
        // A swing axis parallel to x leaves nothing, hence the fallback.
        btVector3 z = swing - x * swing.dot(x);
        z = z.length2() > 1e-12f ? z.normalized() : Perpendicular(x);
        frameA.setBasis(Basis(x, z.cross(x), z));
        std::unique_ptr<btConeTwistConstraint> c;
        if (b)
            c = std::make_unique<btConeTwistConstraint>(bodyA, *b->body, frameA,
                                                        BodyTransform(*b).inverse() * worldA * frameA);
        else
            c = std::make_unique<btConeTwistConstraint>(bodyA, frameA);
        // A limit of 0 is raised to 1 degree, about 0.01745 radians.
        c->setLimit(LimitRadians(character->Swing1Limit(), 1.0f, 179.0f),
                    LimitRadians(character->Swing2Limit(), 1.0f, 179.0f),
                    LimitRadians(character->TwistLimit(), 1.0f, 179.0f));
        j.constraint = std::move(c);
    } else {
        return;
    }
    // The second argument switches collisions between the linked bodies off, hence the negation.
    world.addConstraint(j.constraint.get(), !joint.EnableCollision());
    jointLivesDirty = true;
    j.a = a;
    j.b = b;
    j.dirty = false;
}

}  // namespace physics_detail
