/*
 * Stores only the three local values and a reference to the owning GameObject, through which the
 * parent is looked up. Getters of world values combine the local ones with those of the ancestors,
 * while world setters convert back to local, so moving a parent carries its children along without
 * touching them. Euler angles are converted on the way in and out and never stored.
 */
#pragma once
// Position, rotation and scale of a GameObject, local to its parent. World values are computed
// through the parent chain on demand.

#include "engine/core/Math.h"

class GameObject;

// Bound for life to one owner by reference, which is why it cannot be copied; the owner must
// outlive it.
class Transform {
public:
    explicit Transform(GameObject& owner) : _owner(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& GetGameObject() const { return _owner; }
    Transform* Parent() const;

    const Vector3& LocalPosition() const { return _localPosition; }
    const Quaternion& LocalRotation() const { return _localRotation; }
    const Vector3& LocalScale() const { return _localScale; }
    void SetLocalPosition(const Vector3& p) { _localPosition = p; }
    // Normalized on entry because TransformPoint would otherwise stretch points by a quaternion
    // that is not of unit length.
    void SetLocalRotation(const Quaternion& r) { _localRotation = glm::normalize(r); }
    void SetLocalScale(const Vector3& s) { _localScale = s; }
    // Derived from the quaternion, so the angles may differ from those set while meaning the same
    // rotation: x = -30 reads back as 330.
    Vector3 LocalEulerAngles() const { return math::EulerAngles(_localRotation); }
    void SetLocalEulerAngles(const Vector3& degrees) { _localRotation = math::Euler(degrees); }

    Vector3 Position() const;
    Quaternion Rotation() const;
    // The product of the local scales up the chain.
    Vector3 LossyScale() const;
    void SetPosition(const Vector3& worldPosition);
    void SetRotation(const Quaternion& worldRotation);
    // The order of the two calls does not matter: each reads only the parent and writes its own
    // local value.
    void SetPositionAndRotation(const Vector3& p, const Quaternion& r)
    {
        SetPosition(p);
        SetRotation(r);
    }
    Vector3 EulerAngles() const { return math::EulerAngles(Rotation()); }
    void SetEulerAngles(const Vector3& degrees) { SetRotation(math::Euler(degrees)); }

    // The axes come from rotation alone, so they keep unit length whatever the scale.
    Vector3 Forward() const { return Rotation() * Vector3(0, 0, 1); }
    Vector3 Right() const { return Rotation() * Vector3(1, 0, 0); }
    Vector3 Up() const { return Rotation() * Vector3(0, 1, 0); }

    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    // Directions ignore position and scale, so length is preserved, unlike with TransformPoint.
    Vector3 TransformDirection(const Vector3& local) const { return Rotation() * local; }
    Vector3 InverseTransformDirection(const Vector3& world) const { return glm::inverse(Rotation()) * world; }

    Matrix4 LocalToWorldMatrix() const;
    Matrix4 LocalMatrix() const;

    // The step is in world units along world axes; the parent's rotation and scale are undone when
    // it is stored.
    void Translate(const Vector3& worldDelta) { SetPosition(Position() + worldDelta); }
    // Rotates by Euler angles (degrees) about the object's own axes.
    void Rotate(const Vector3& degrees) { SetLocalRotation(_localRotation * math::Euler(degrees)); }
    void LookAt(const Vector3& worldTarget, const Vector3& up = Vector3(0, 1, 0));

private:
    GameObject& _owner;
    Vector3 _localPosition{0.0f};
    // GLM's constructor takes w first, so this is the identity rotation.
    Quaternion _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 _localScale{1.0f};
};
