// The physics components' own methods: settings kept on the component, handed to the simulated
// body when there is one.

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/Simulation.h"
#include "engine/scene/Fields.h"

#include <cmath>

using namespace physics_detail;

namespace {

// Guards the setters: a NaN or infinity let into the simulation would spread to whatever it is
// computed with.
bool IsFinite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }


// Leaves an active body alone, so its deactivation timer keeps running; WakeUp calls activate
// every time.
void Wake(btRigidBody& body)
{
    if (!body.isActive()) body.activate(true);
}

}  // namespace

// ---------------------------------------------------------------- Rigidbody

Rigidbody::~Rigidbody()
{
    if (_physics) _physics->RemoveBody(*this);
}

// Only a component that starts out inactive or disabled reserves a body here; an enabled one goes
// in through OnEnable.
void Rigidbody::Awake()
{
    if (IsActiveAndEnabled()) return;
    if (auto* physics = GetWorld().GetSystem<PhysicsWorld>()) physics->ReserveBody(*this);
}

// Looks the system up instead of using _physics, so a spare is given back even when that pointer
// is null.
void Rigidbody::OnDestroy()
{
    if (auto* physics = GetWorld().GetSystem<PhysicsWorld>()) physics->ReleaseSpare(*this);
}

void Rigidbody::OnEnable()
{
    if (auto* physics = GetWorld().GetSystem<PhysicsWorld>()) physics->AddBody(*this);
}

void Rigidbody::OnDisable()
{
    if (_physics) _physics->RemoveBody(*this);
}

// Gives nullptr both out of the simulation and for a kinematic body. Callers that must tell the
// two apart look at _record as well.
btRigidBody* Rigidbody::DynamicBody() const
{
    if (!_record || _record->kinematic) return nullptr;
    // Colliders added this frame are attached first, so impulses see the body's real mass.
    _physics->_sim->FlushFor(*_record);
    return _record->body.get();
}

// Call it after the field is written, since BodyChanged is given the component itself. Out of the
// simulation it does nothing and the field simply keeps the setting.
void Rigidbody::Changed()
{
    if (_physics) _physics->BodyChanged(*this);
}

// A bad mass is refused with a warning and the old one stays, so _mass remains usable as the
// divisor in AddForce.
void Rigidbody::SetMass(float mass)
{
    if (!std::isfinite(mass) || mass <= 0.0f) {
        GetLog().Warning("Rigidbody on {}: mass {} is not a positive number; keeping {}", GetGameObject().Name(), mass,
                         _mass);
        return;
    }
    _mass = mass;
    // The mass has its own dirty mark on the record, set before the general change notice.
    if (_record) _physics->_sim->MarkMassDirty(*_record);
    Changed();
}

void Rigidbody::SetKinematic(bool kinematic)
{
    if (_isKinematic == kinematic) return;
    _isKinematic = kinematic;
    Changed();
}

void Rigidbody::SetUseGravity(bool useGravity)
{
    if (_useGravity == useGravity) return;
    _useGravity = useGravity;
    Changed();
}

// Negative, NaN and infinite values are stored as 0 rather than refused, so SetDrag(-2) removes
// the drag.
void Rigidbody::SetDrag(float drag)
{
    _drag = std::isfinite(drag) && drag > 0.0f ? drag : 0.0f;
    Changed();
}

void Rigidbody::SetAngularDrag(float drag)
{
    _angularDrag = std::isfinite(drag) && drag > 0.0f ? drag : 0.0f;
    Changed();
}

// The mask drops bits that are not part of FreezeAll.
void Rigidbody::SetConstraints(int constraints)
{
    _constraints = constraints & RigidbodyConstraints::FreezeAll;
    Changed();
}

// Touches only the rotation bits; constraints on position keep their state.
void Rigidbody::SetFreezeRotation(bool freeze)
{
    SetConstraints(freeze ? (_constraints | RigidbodyConstraints::FreezeRotation)
                          : (_constraints & ~RigidbodyConstraints::FreezeRotation));
}

// Zero is accepted as a limit; a negative or non-finite value falls back to 7.
void Rigidbody::SetMaxAngularVelocity(float radiansPerSecond)
{
    _maxAngularVelocity = std::isfinite(radiansPerSecond) && radiansPerSecond >= 0.0f ? radiansPerSecond : 7.0f;
    Changed();
}

// While a record exists the simulated body holds the true value, and _velocity is only read
// without one.
Vector3 Rigidbody::Velocity() const
{
    return _record ? FromBt(_record->body->getLinearVelocity()) : _velocity;
}

Vector3 Rigidbody::AngularVelocity() const
{
    return _record ? FromBt(_record->body->getAngularVelocity()) : _angularVelocity;
}

// Without a record the value is kept on the component. With one, a kinematic body ignores the
// call, because DynamicBody gives nullptr.
void Rigidbody::SetVelocity(const Vector3& velocity)
{
    if (!IsFinite(velocity)) return;
    if (!_record) {
        _velocity = velocity;
        return;
    }
    if (btRigidBody* body = DynamicBody()) {
        // setLinearVelocity does not apply the factor itself, so it is done here: a factor of (1,
        // 0, 1) turns (3, 5, 2) into (3, 0, 2).
        body->setLinearVelocity(ToBt(velocity) * body->getLinearFactor());
        // Setting zero does not wake a sleeping body, which is at rest anyway.
        if (glm::dot(velocity, velocity) > 0.0f) Wake(*body);
    }
}

void Rigidbody::SetAngularVelocity(const Vector3& radiansPerSecond)
{
    if (!IsFinite(radiansPerSecond)) return;
    if (!_record) {
        _angularVelocity = radiansPerSecond;
        return;
    }
    if (btRigidBody* body = DynamicBody()) {
        body->setAngularVelocity(ToBt(radiansPerSecond) * body->getAngularFactor());
        if (glm::dot(radiansPerSecond, radiansPerSecond) > 0.0f) Wake(*body);
    }
}

// Force and Acceleration need simulated time to act and are dropped without a record. An impulse
// of 10 on a mass of 2 then adds 5 to the stored velocity.
void Rigidbody::AddForce(const Vector3& force, ForceMode mode)
{
    if (!IsFinite(force)) return;
    btRigidBody* body = DynamicBody();
    if (!body) {
        // Out of the simulation, the instant kinds still change the velocity it will enter with.
        if (!_record && mode == ForceMode::Impulse) _velocity += force / _mass;
        if (!_record && mode == ForceMode::VelocityChange) _velocity += force;
        return;
    }
    btVector3 f = ToBt(force);
    switch (mode) {
    case ForceMode::Force: body->applyCentralForce(f); break;
    // Multiplying by the mass cancels the division by it: an acceleration of 3 on mass 4 is a
    // force of 12, and 12 / 4 = 3.
    case ForceMode::Acceleration: body->applyCentralForce(f * _mass); break;
    case ForceMode::Impulse: body->applyCentralImpulse(f); break;
    case ForceMode::VelocityChange: body->setLinearVelocity(body->getLinearVelocity() + f * body->getLinearFactor()); break;
    }
    // Bullet does not wake a body for an applied force or impulse, so a sleeping one would not
    // respond.
    Wake(*body);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode)
{
    if (!IsFinite(torque)) return;
    btRigidBody* body = DynamicBody();
    if (!body) {
        // An Impulse is not kept here, unlike in AddForce: turning it into a velocity takes the
        // inertia, which is read from the body.
        if (!_record && mode == ForceMode::VelocityChange) _angularVelocity += torque;
        return;
    }
    btVector3 t = ToBt(torque);
    switch (mode) {
    case ForceMode::Force: body->applyTorque(t); break;
    case ForceMode::Acceleration: {
        // An angular acceleration whatever the body's inertia: torque = I * alpha in world axes.
        const btMatrix3x3& r = body->getWorldTransform().getBasis();
        btVector3 inv = body->getInvInertiaDiagLocal();
        // The inertia is diagonal only in the body's own axes. The transpose of a rotation is its
        // inverse, so this brings the vector there, and r takes the result back to world axes.
        btVector3 local = r.transpose() * t;
        // Dividing by the inverse multiplies by the inertia: 3 with an inverse of 0.5 gives a
        // torque of 6. An inverse of 0 marks an axis that cannot turn and gets no torque.
        for (int i = 0; i < 3; ++i) local[i] = inv[i] > 0.0f ? local[i] / inv[i] : 0.0f;
        body->applyTorque(r * local);
        break;
    }
    case ForceMode::Impulse: body->applyTorqueImpulse(t); break;
    case ForceMode::VelocityChange:
        body->setAngularVelocity(body->getAngularVelocity() + t * body->getAngularFactor());
        break;
    }
    Wake(*body);
}

// Unlike AddForce, nothing is stored without a dynamic body, whatever the mode.
void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceMode mode)
{
    if (!IsFinite(force) || !IsFinite(worldPoint)) return;
    btRigidBody* body = DynamicBody();
    if (!body) return;
    btVector3 f = ToBt(force);
    // Bullet wants the point relative to the centre of mass, in world axes. A zero arm gives no
    // spin.
    btVector3 arm = ToBt(worldPoint) - body->getCenterOfMassPosition();
    switch (mode) {
    case ForceMode::Force: body->applyForce(f, arm); break;
    case ForceMode::Acceleration: body->applyForce(f * _mass, arm); break;
    case ForceMode::Impulse: body->applyImpulse(f, arm); break;
    // The mass factor makes the linear change equal to `force`; the spin still depends on the
    // body's inertia.
    case ForceMode::VelocityChange: body->applyImpulse(f * _mass, arm); break;
    }
    Wake(*body);
}

// With a record, this only leaves a target on it and the transform is not touched here; a second
// call before the target is used replaces the first. Without one, the object moves at once.
void Rigidbody::MovePosition(const Vector3& position)
{
    if (!IsFinite(position)) return;
    if (!_record) {
        GetTransform().SetPosition(position);
        return;
    }
    _record->hasMovePosition = true;
    _record->movePosition = position;
}

void Rigidbody::MoveRotation(const Quaternion& rotation)
{
    // A quaternion of almost no length has no direction, and normalising it would divide by about
    // zero.
    if (!std::isfinite(rotation.w) || !std::isfinite(rotation.x) || !std::isfinite(rotation.y) ||
        !std::isfinite(rotation.z) || glm::length(rotation) < 1e-6f)
        return;
    if (!_record) {
        GetTransform().SetRotation(rotation);
        return;
    }
    _record->hasMoveRotation = true;
    _record->moveRotation = glm::normalize(rotation);
}

// The velocities are cleared first, or the body would carry its old speed when it wakes.
void Rigidbody::Sleep()
{
    if (btRigidBody* body = DynamicBody()) {
        body->setLinearVelocity(btVector3(0, 0, 0));
        body->setAngularVelocity(btVector3(0, 0, 0));
        body->setActivationState(ISLAND_SLEEPING);
    }
}

void Rigidbody::WakeUp()
{
    if (btRigidBody* body = DynamicBody()) body->activate(true);
}

// Kinematic bodies and those out of the simulation always count as awake.
bool Rigidbody::IsSleeping() const
{
    return _record && !_record->kinematic && _record->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::Describe(Fields& f)
{
    f.Add("mass", &Rigidbody::_mass);
    f.Add("drag", &Rigidbody::_drag);
    f.Add("angularDrag", &Rigidbody::_angularDrag);
    f.Add("useGravity", &Rigidbody::_useGravity);
    f.Add("isKinematic", &Rigidbody::_isKinematic);
    f.Add("constraints", &Rigidbody::_constraints);
    f.Add("maxAngularVelocity", &Rigidbody::_maxAngularVelocity);
}

// ---------------------------------------------------------------- colliders

Collider::~Collider()
{
    if (_physics) _physics->RemoveCollider(*this);
}

void Collider::Awake()
{
    if (IsActiveAndEnabled()) return;
    if (auto* physics = GetWorld().GetSystem<PhysicsWorld>()) physics->ReserveCollider(*this);
}

void Collider::OnDestroy()
{
    if (auto* physics = GetWorld().GetSystem<PhysicsWorld>()) physics->ReleaseSpare(*this);
}

void Collider::OnEnable()
{
    if (auto* physics = GetWorld().GetSystem<PhysicsWorld>()) physics->AddCollider(*this);
}

void Collider::OnDisable()
{
    if (_physics) _physics->RemoveCollider(*this);
}

void Collider::SetTrigger(bool trigger)
{
    if (_isTrigger == trigger) return;
    _isTrigger = trigger;
    if (_physics) _physics->ColliderChanged(*this);
}

// Writes only the field; unlike SetTrigger, it makes no call to PhysicsWorld.
void Collider::SetCenter(const Vector3& center)
{
    if (IsFinite(center)) _center = center;
}

Rigidbody* Collider::AttachedRigidbody() const
{
    // Once resolved, the record is the answer, and a null body there means static.
    if (_record && _record->resolved) return _record->body ? _record->body->component : nullptr;
    // Before that, the walk starts at the collider's own object and passes over disabled bodies:
    // with a disabled one on a hand and an enabled one on the arm above, the arm's is returned.
    for (GameObject* o = &GetGameObject(); o; o = o->Parent())
        if (auto* rb = o->GetComponent<Rigidbody>(); rb && rb->IsActiveAndEnabled()) return rb;
    return nullptr;
}

void Collider::DescribeBase(Fields& f)
{
    f.Add("isTrigger", &Collider::_isTrigger);
    f.Add("center", &Collider::_center);
}

void BoxCollider::SetSize(const Vector3& size)
{
    if (IsFinite(size)) _size = size;
}

void BoxCollider::Describe(Fields& f)
{
    DescribeBase(f);
    f.Add("size", &BoxCollider::_size);
}

void SphereCollider::SetRadius(float radius)
{
    if (std::isfinite(radius)) _radius = radius;
}

void SphereCollider::Describe(Fields& f)
{
    DescribeBase(f);
    f.Add("radius", &SphereCollider::_radius);
}

void CapsuleCollider::SetRadius(float radius)
{
    if (std::isfinite(radius)) _radius = radius;
}

void CapsuleCollider::SetHeight(float height)
{
    if (std::isfinite(height)) _height = height;
}

// An axis outside 0..2 is ignored, not clamped: SetDirection(3) leaves the direction as it was.
void CapsuleCollider::SetDirection(int axis)
{
    if (axis >= 0 && axis <= 2) _direction = axis;
}

void CapsuleCollider::Describe(Fields& f)
{
    DescribeBase(f);
    f.Add("radius", &CapsuleCollider::_radius);
    f.Add("height", &CapsuleCollider::_height);
    f.Add("direction", &CapsuleCollider::_direction);
}

// ---------------------------------------------------------------- joints

Joint::~Joint()
{
    if (_physics) _physics->RemoveJoint(*this);
}

void Joint::OnEnable()
{
    if (auto* physics = GetWorld().GetSystem<PhysicsWorld>()) physics->AddJoint(*this);
}

void Joint::OnDisable()
{
    if (_physics) _physics->RemoveJoint(*this);
}

// Lets the setters work on a joint that is out of the simulation, where only the fields change.
void Joint::Changed()
{
    if (_physics) _physics->JointChanged(*this);
}

void Joint::SetConnectedBody(Rigidbody* body)
{
    _connectedBody = body;
    Changed();
}

void Joint::SetAnchor(const Vector3& anchor)
{
    if (!IsFinite(anchor)) return;
    _anchor = anchor;
    Changed();
}

void Joint::SetAxis(const Vector3& axis)
{
    if (!IsFinite(axis)) return;
    _axis = axis;
    Changed();
}

void Joint::SetEnableCollision(bool enable)
{
    _enableCollision = enable;
    Changed();
}

void Joint::DescribeBase(Fields& f)
{
    f.Add("connectedBody", &Joint::_connectedBody);
    f.Add("anchor", &Joint::_anchor);
    f.Add("axis", &Joint::_axis);
    f.Add("enableCollision", &Joint::_enableCollision);
}

// All or nothing: one non-finite angle refuses the whole call, `use` included, even when the
// limits are being turned off.
void HingeJoint::SetLimits(bool use, float minDegrees, float maxDegrees)
{
    if (!std::isfinite(minDegrees) || !std::isfinite(maxDegrees)) return;
    _useLimits = use;
    _minLimit = minDegrees;
    _maxLimit = maxDegrees;
    Changed();
}

void HingeJoint::Describe(Fields& f)
{
    DescribeBase(f);
    f.Add("useLimits", &HingeJoint::_useLimits);
    f.Add("minLimit", &HingeJoint::_minLimit);
    f.Add("maxLimit", &HingeJoint::_maxLimit);
}

void CharacterJoint::SetSwingAxis(const Vector3& axis)
{
    if (!IsFinite(axis)) return;
    _swingAxis = axis;
    Changed();
}

// The three angles are checked before the first is written, so the limits are not left half
// updated, and one notice covers them all.
void CharacterJoint::SetLimits(float twistDegrees, float swing1Degrees, float swing2Degrees)
{
    if (!std::isfinite(twistDegrees) || !std::isfinite(swing1Degrees) || !std::isfinite(swing2Degrees)) return;
    _twistLimit = twistDegrees;
    _swing1Limit = swing1Degrees;
    _swing2Limit = swing2Degrees;
    Changed();
}

void CharacterJoint::Describe(Fields& f)
{
    DescribeBase(f);
    f.Add("swingAxis", &CharacterJoint::_swingAxis);
    f.Add("twistLimit", &CharacterJoint::_twistLimit);
    f.Add("swing1Limit", &CharacterJoint::_swing1Limit);
    f.Add("swing2Limit", &CharacterJoint::_swing2Limit);
}

// ---------------------------------------------------------------- RaycastHit

Collider* RaycastHit::GetCollider() const { return collider.Get(); }

// The handle may yield no collider, and a static collider has no body; both give nullptr.
Rigidbody* RaycastHit::GetRigidbody() const
{
    Collider* c = collider.Get();
    return c ? c->AttachedRigidbody() : nullptr;
}

// Prefers the object that carries the body: a hit on a hand collider that moves with a body on the
// arm reports the arm. A static collider reports its own object.
GameObject* RaycastHit::GetGameObject() const
{
    Collider* c = collider.Get();
    if (!c) return nullptr;
    Rigidbody* body = c->AttachedRigidbody();
    return body ? &body->GetGameObject() : &c->GetGameObject();
}
