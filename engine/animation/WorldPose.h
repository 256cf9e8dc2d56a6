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

// The ancestors of a transform, nearest first, kept while the objects set one after the other
// share a parent (the shapes of one skin do): the walk up is then made once for all of them.
// Valid while no object of the chain changes parent.
struct ParentChain {
    static constexpr int kMaxDepth = 32;
    const Transform* parent = nullptr;
    const Transform* chain[kMaxDepth];
    int n = -1;  // -1: not read; kMaxDepth + 1: deeper than any character
};

// Sets `t`'s local pose so that its world position and rotation are the ones given.
inline void SetWorldPose(Transform& t, const Vector3& position, const Quaternion& rotation, ParentChain& ancestors)
{
    constexpr int kMaxDepth = ParentChain::kMaxDepth;
    const Transform* parent = t.Parent();
    if (ancestors.n < 0 || ancestors.parent != parent) {
        ancestors.parent = parent;
        ancestors.n = 0;
        for (const Transform* a = parent; a; a = a->Parent()) {
            if (ancestors.n == kMaxDepth) {
                ancestors.n = kMaxDepth + 1;
                break;
            }
            ancestors.chain[ancestors.n++] = a;
        }
    }
    if (ancestors.n > kMaxDepth) {  // deeper than any character: the general path
        t.SetPosition(position);
        t.SetRotation(rotation);
        return;
    }
    const Transform* const* chain = ancestors.chain;
    const int n = ancestors.n;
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

inline void SetWorldPose(Transform& t, const Vector3& position, const Quaternion& rotation)
{
    ParentChain ancestors;
    SetWorldPose(t, position, rotation, ancestors);
}

}  // namespace animation_detail
