#pragma once
// Collider: the base of the shapes an object collides with (box, sphere, capsule). A collider
// belongs to the nearest enabled Rigidbody on its object or above it and moves with that body; with
// no body above it, it is static. A trigger reports overlaps (OnTriggerEnter) and stops nothing.
// The shape follows the world scale of its object, also while it changes.
//
// Lifetime: in the simulation while it is enabled and its object is active, once the World has a
// PhysicsWorld; out of it otherwise. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class Fields;
class PhysicsWorld;
class Rigidbody;
namespace physics_detail {
struct Simulation;
struct ColliderRecord;
}

class Collider : public Component {
public:
    enum class Kind { Box, Sphere, Capsule };

    ~Collider() override;

    bool IsTrigger() const { return _isTrigger; }
    void SetTrigger(bool trigger);
    // Centre of the shape in the object's local space.
    const Vector3& Center() const { return _center; }
    void SetCenter(const Vector3& center);

    // The body this collider moves with, or nullptr when it is static.
    Rigidbody* AttachedRigidbody() const;

    virtual Kind GetKind() const = 0;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    Collider() = default;
    static void DescribeBase(Fields& f);

    bool _isTrigger = false;
    Vector3 _center{0.0f};

private:
    friend class PhysicsWorld;
    friend struct physics_detail::Simulation;
    PhysicsWorld* _physics = nullptr;
    physics_detail::ColliderRecord* _record = nullptr;
    bool _holdsSpare = false;  // out of the simulation, with a spare record kept for it
};

// An axis-aligned box in the object's local space.
class BoxCollider final : public Collider {
public:
    const Vector3& Size() const { return _size; }
    void SetSize(const Vector3& size);
    Kind GetKind() const override { return Kind::Box; }
    static void Describe(Fields& f);

private:
    Vector3 _size{1.0f};
};

class SphereCollider final : public Collider {
public:
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    Kind GetKind() const override { return Kind::Sphere; }
    static void Describe(Fields& f);

private:
    float _radius = 0.5f;
};

// A capsule along one local axis (direction 0 = X, 1 = Y, 2 = Z); height includes both caps.
class CapsuleCollider final : public Collider {
public:
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    float Height() const { return _height; }
    void SetHeight(float height);
    int Direction() const { return _direction; }
    void SetDirection(int axis);
    Kind GetKind() const override { return Kind::Capsule; }
    static void Describe(Fields& f);

private:
    float _radius = 0.5f;
    float _height = 2.0f;
    int _direction = 1;
};
