#pragma once
// Rigidbody: puts its object under the physics simulation. A dynamic body is moved by gravity,
// forces and contacts, and its pose is written back to its object after every step; a kinematic
// body follows its object's transform, wherever game code puts it during the frame, and pushes
// dynamic bodies out of its way. Switching between the two keeps the body where it is.
//
// Units: mass in kilograms, distances in engine units, angles of velocities in radians per second.
// Lifetime: in the simulation while enabled and active (see Collider). Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsTypes.h"

class Fields;
class PhysicsWorld;
class btRigidBody;
namespace physics_detail {
struct Simulation;
struct BodyRecord;
}

class Rigidbody final : public Component {
public:
    ~Rigidbody() override;

    float Mass() const { return _mass; }
    void SetMass(float mass);
    bool IsKinematic() const { return _isKinematic; }
    void SetKinematic(bool kinematic);
    bool UseGravity() const { return _useGravity; }
    void SetUseGravity(bool useGravity);
    // Linear and angular drag: the share of velocity lost per second, as in most engines.
    float Drag() const { return _drag; }
    void SetDrag(float drag);
    float AngularDrag() const { return _angularDrag; }
    void SetAngularDrag(float drag);
    // RigidbodyConstraints bits.
    int Constraints() const { return _constraints; }
    void SetConstraints(int constraints);
    void SetFreezeRotation(bool freeze);
    float MaxAngularVelocity() const { return _maxAngularVelocity; }
    void SetMaxAngularVelocity(float radiansPerSecond);

    // A kinematic body reports the velocity it moved with in the last step; setting one does nothing.
    // One without a solid collider is left out of the simulation until it has one (it touches
    // nothing) and reports no velocity.
    Vector3 Velocity() const;
    void SetVelocity(const Vector3& velocity);
    Vector3 AngularVelocity() const;
    void SetAngularVelocity(const Vector3& radiansPerSecond);

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceMode mode = ForceMode::Force);

    // Moves the body to the pose during the next step. A kinematic body sweeps there, pushing
    // what it meets; a dynamic body is put there.
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    static void Describe(Fields& f);

private:
    friend class PhysicsWorld;
    friend struct physics_detail::Simulation;
    void Changed();  // a setting changed: applied to the simulated body at once
    // The simulated body to act on; nullptr while out of the simulation or kinematic.
    btRigidBody* DynamicBody() const;

    float _mass = 1.0f;
    float _drag = 0.0f;
    float _angularDrag = 0.05f;
    bool _useGravity = true;
    bool _isKinematic = false;
    int _constraints = RigidbodyConstraints::None;
    float _maxAngularVelocity = 7.0f;
    bool _holdsSpare = false;  // out of the simulation, with a spare record kept for it

    // Kept while the body is out of the simulation, handed over when it enters.
    Vector3 _velocity{0.0f};
    Vector3 _angularVelocity{0.0f};

    PhysicsWorld* _physics = nullptr;
    physics_detail::BodyRecord* _record = nullptr;
};
