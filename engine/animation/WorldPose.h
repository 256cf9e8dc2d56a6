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

// The frame of a transform's parent, kept while the objects set one after the other share that
// parent (the shapes of one skin do): the walk up and the composing are then made once for all of
// them. Setting a child of the parent cannot move the parent, so the frame stays true along such
// a run. Valid while no object of the chain changes parent or moves otherwise.
struct ParentChain {
    static constexpr int kMaxDepth = 32;
    const Transform* parent = nullptr;
    const Transform* chain[kMaxDepth];
    int n = -1;  // -1: not read; kMaxDepth + 1: deeper than any character
    // The parent's world frame, when every scale on the way up is even: then a world pose comes
    // into the parent's frame in one step (kept inverted, as that step uses it).
    bool even = false;
    Vector3 position{0.0f};
    Quaternion inverseRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float inverseScale = 1.0f;  // 0 when the frame is flat
};

namespace detail {

inline bool EvenScale(const Vector3& s) { return s.x == s.y && s.y == s.z; }

inline void ReadParentChain(const Transform* parent, ParentChain& ancestors)
{
    constexpr int kMaxDepth = ParentChain::kMaxDepth;
    ancestors.parent = parent;
    ancestors.n = 0;
    ancestors.even = true;
    Vector3 p{0.0f};
    Quaternion r{1.0f, 0.0f, 0.0f, 0.0f};
    float s = 1.0f;
    for (const Transform* a = parent; a; a = a->Parent()) {
        if (ancestors.n == kMaxDepth) {
            ancestors.n = kMaxDepth + 1;
            ancestors.even = false;
            return;
        }
        ancestors.chain[ancestors.n++] = a;
        if (!EvenScale(a->LocalScale())) ancestors.even = false;
        // The same composition as WorldPointAndRotation, from the parent's origin up.
        p = a->LocalPosition() + a->LocalRotation() * (a->LocalScale().x * p);
        r = a->LocalRotation() * r;
        s *= a->LocalScale().x;
    }
    ancestors.position = p;
    ancestors.inverseRotation = glm::conjugate(r);  // local rotations are kept unit
    ancestors.inverseScale = std::abs(s) > 1e-12f ? 1.0f / s : 0.0f;
}

}  // namespace detail

// Sets `t`'s local pose so that its world position and rotation are the ones given.
inline void SetWorldPose(Transform& t, const Vector3& position, const Quaternion& rotation, ParentChain& ancestors)
{
    constexpr int kMaxDepth = ParentChain::kMaxDepth;
    const Transform* parent = t.Parent();
    if (ancestors.n < 0 || ancestors.parent != parent) detail::ReadParentChain(parent, ancestors);
    auto divide = [](float v, float s) { return std::abs(s) > 1e-12f ? v / s : 0.0f; };
    if (ancestors.even) {
        t.SetLocalPosition(ancestors.inverseRotation * (position - ancestors.position) * ancestors.inverseScale);
        t.SetLocalRotation(ancestors.inverseRotation * rotation);
        return;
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
    for (int i = n - 1; i >= 0; --i) {
        const Transform& a = *chain[i];
        Quaternion inverse = glm::conjugate(a.LocalRotation());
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
