/*
 * Works out world values by recursing through the parents until an object without one is reached,
 * where local and world are the same. Nothing is cached, so a change to an ancestor shows in the
 * next call, and each call costs one step per level. The world setters convert their argument into
 * the parent's space and store only the local result.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"

Transform* Transform::Parent() const
{
    GameObject* p = _owner.Parent();
    return p ? &p->GetTransform() : nullptr;
}

Vector3 Transform::Position() const
{
    const Transform* p = Parent();
    if (!p) return _localPosition;
    return p->TransformPoint(_localPosition);
}

Quaternion Transform::Rotation() const
{
    const Transform* p = Parent();
    if (!p) return _localRotation;
    return p->Rotation() * _localRotation;
}

Vector3 Transform::LossyScale() const
{
    const Transform* p = Parent();
    if (!p) return _localScale;
    // Multiplied axis by axis without regard to rotation, so below a rotated parent with uneven
    // scale it only approximates the true shape.
    return p->LossyScale() * _localScale;
}

void Transform::SetPosition(const Vector3& worldPosition)
{
    const Transform* p = Parent();
    _localPosition = p ? p->InverseTransformPoint(worldPosition) : worldPosition;
}

void Transform::SetRotation(const Quaternion& worldRotation)
{
    const Transform* p = Parent();
    // World is parent * local, so local is inverse(parent) * world; normalizing stops rounding
    // errors from building up.
    _localRotation = glm::normalize(p ? glm::inverse(p->Rotation()) * worldRotation : worldRotation);
}

Vector3 Transform::TransformPoint(const Vector3& local) const
{
    // Scale, then rotation, then offset: with scale 2, no rotation and position (5,0,0), the point
    // (1,0,0) becomes (7,0,0).
    Vector3 inParent = _localPosition + _localRotation * (_localScale * local);
    const Transform* p = Parent();
    return p ? p->TransformPoint(inParent) : inParent;
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const
{
    const Transform* p = Parent();
    // Undoes the outermost ancestor first, then this object's offset, rotation and scale, the
    // reverse of TransformPoint: 7 - 5 = 2, then 2 / 2 = 1.
    Vector3 inParent = p ? p->InverseTransformPoint(world) : world;
    Vector3 unrotated = glm::inverse(_localRotation) * (inParent - _localPosition);
    // An axis scaled to zero has no inverse; it yields 0 instead of infinity or NaN.
    auto safeDiv = [](float v, float s) { return std::abs(s) > 1e-12f ? v / s : 0.0f; };
    return Vector3(safeDiv(unrotated.x, _localScale.x), safeDiv(unrotated.y, _localScale.y),
                   safeDiv(unrotated.z, _localScale.z));
}

Matrix4 Transform::LocalMatrix() const
{
    Matrix4 m = glm::translate(Matrix4(1.0f), _localPosition) * glm::mat4_cast(_localRotation);
    return glm::scale(m, _localScale);
}

Matrix4 Transform::LocalToWorldMatrix() const
{
    const Transform* p = Parent();
    return p ? p->LocalToWorldMatrix() * LocalMatrix() : LocalMatrix();
}

void Transform::LookAt(const Vector3& worldTarget, const Vector3& up)
{
    Vector3 dir = worldTarget - Position();
    // A target at the object's own position gives no direction, so the rotation is left as it is.
    if (glm::length(dir) < 1e-6f) return;
    SetRotation(math::LookRotation(dir, up));
}
