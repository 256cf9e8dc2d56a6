#pragma once
// World-space reads and writes of a Transform in one walk of its parent chain each. Transform's
// own Position(), Rotation() and SetPosition() each walk the chain again (recursively); the
// animation step asks for a pose and sets one for every bone and every shape of every character,
// so it uses these instead. Results equal Transform's up to rounding.

#include "engine/core/Transform.h"

#include <cmath>

namespace animation_detail {

// The world position of a point given in `t`'s frame, and `t`'s world rotation.
inline void WorldPointAndRotation(const Transform& t, const Vector3& localPoint, Vector3& point, Quaternion& rotation)
{
    Vector3 p = t.LocalPosition() + t.LocalRotation() * (t.LocalScale() * localPoint);
    Quaternion r = t.LocalRotation();
    for (const Transform* a = t.Parent(); a; a = a->Parent()) {
        p = a->LocalPosition() + a->LocalRotation() * (a->LocalScale() * p);
        r = a->LocalRotation() * r;
    }
    point = p;
    rotation = r;
}

// Sets `t`'s local pose so that its world position and rotation are the ones given.
inline void SetWorldPose(Transform& t, const Vector3& position, const Quaternion& rotation)
{
    constexpr int kMaxDepth = 32;
    const Transform* chain[kMaxDepth];
    int n = 0;
    for (const Transform* a = t.Parent(); a; a = a->Parent()) {
        if (n == kMaxDepth) {  // deeper than any character: the general path
            t.SetPosition(position);
            t.SetRotation(rotation);
            return;
        }
        chain[n++] = a;
    }
    Vector3 p = position;
    Quaternion r = rotation;
    auto divide = [](float v, float s) { return std::abs(s) > 1e-12f ? v / s : 0.0f; };
    for (int i = n - 1; i >= 0; --i) {
        const Transform& a = *chain[i];
        Quaternion inverse = glm::conjugate(a.LocalRotation());  // local rotations are kept unit
        p = inverse * (p - a.LocalPosition());
        p = Vector3(divide(p.x, a.LocalScale().x), divide(p.y, a.LocalScale().y), divide(p.z, a.LocalScale().z));
        r = inverse * r;
    }
    t.SetLocalPosition(p);
    t.SetLocalRotation(r);
}

}  // namespace animation_detail
