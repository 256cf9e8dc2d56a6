#pragma once
// Joints tie the Rigidbody on their own object to a connected body (or to the world when none is
// set), the way ragdoll bones are held together. The anchor and axes are in the object's local
// space; the connected side is fixed where it stands when the joint is made, so a prefab's bones
// are joined in their authored pose. The two joined bodies do not collide unless asked.
//
// Lifetime: active while enabled and both bodies are in the simulation; rebuilt when a body comes
// back. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

class Fields;
class PhysicsWorld;
class Rigidbody;
namespace physics_detail {
struct Simulation;
struct JointRecord;
}

class Joint : public Component {
public:
    ~Joint() override;

    Rigidbody* ConnectedBody() const { return _connectedBody.Get(); }
    void SetConnectedBody(Rigidbody* body);
    const Vector3& Anchor() const { return _anchor; }
    void SetAnchor(const Vector3& anchor);
    const Vector3& Axis() const { return _axis; }
    void SetAxis(const Vector3& axis);
    bool EnableCollision() const { return _enableCollision; }
    void SetEnableCollision(bool enable);

    void OnEnable() override;
    void OnDisable() override;

protected:
    Joint() = default;
    static void DescribeBase(Fields& f);
    void Changed();

    Ref<Rigidbody> _connectedBody;
    Vector3 _anchor{0.0f};
    Vector3 _axis{1.0f, 0.0f, 0.0f};
    bool _enableCollision = false;

private:
    friend class PhysicsWorld;
    friend struct physics_detail::Simulation;
    PhysicsWorld* _physics = nullptr;
    physics_detail::JointRecord* _record = nullptr;
};

// Turns about one axis, optionally between two angles (degrees, 0 = the pose it was made in).
class HingeJoint final : public Joint {
public:
    bool UseLimits() const { return _useLimits; }
    float MinLimit() const { return _minLimit; }
    float MaxLimit() const { return _maxLimit; }
    void SetLimits(bool use, float minDegrees, float maxDegrees);
    static void Describe(Fields& f);

private:
    bool _useLimits = false;
    float _minLimit = -90.0f;
    float _maxLimit = 90.0f;
};

// A ball joint for shoulders, hips and necks: twists about Axis by at most twistLimit either way,
// and swings away from it by at most swing1Limit about SwingAxis and swing2Limit about the third
// axis (degrees).
class CharacterJoint final : public Joint {
public:
    const Vector3& SwingAxis() const { return _swingAxis; }
    void SetSwingAxis(const Vector3& axis);
    float TwistLimit() const { return _twistLimit; }
    float Swing1Limit() const { return _swing1Limit; }
    float Swing2Limit() const { return _swing2Limit; }
    void SetLimits(float twistDegrees, float swing1Degrees, float swing2Degrees);
    static void Describe(Fields& f);

private:
    Vector3 _swingAxis{0.0f, 1.0f, 0.0f};
    float _twistLimit = 20.0f;
    float _swing1Limit = 45.0f;
    float _swing2Limit = 45.0f;
};
