/*
 * Turns a collider and its world scale into three numbers, and builds, resizes, measures and tests
 * Bullet shapes from them. ShapeDimensions comes first, and the other functions read its result by
 * kind: a box keeps its full edge lengths, a sphere its radius in x, a capsule its radius, its
 * total height with the caps, and its axis index as a float. Kind and dimensions must therefore
 * belong together. The minimum sizes and the capsule's height of at least two radii are set there,
 * and the later functions rely on them without checking again.
 */
#include "engine/physics/detail/Shapes.h"

#include <algorithm>
#include <cmath>

namespace physics_detail {
namespace {

// Smallest size a shape is built with: a shield that starts at scale 0 must not give Bullet a
// degenerate box.
constexpr float kMinExtent = 1e-4f;
constexpr float kBoxMargin = 0.02f;

// Bullet keeps a box's margin inside its extents; the margin is shrunk for small boxes so the
// inner box never turns inside out.
class BoxShape final : public btBoxShape {
public:
    explicit BoxShape(const btVector3& halfExtents) : btBoxShape(halfExtents) { SetHalfExtents(halfExtents); }
    void SetHalfExtents(const btVector3& he)
    {
        btScalar smallest = std::min({he.x(), he.y(), he.z()});
        // Half extents of 0.5 get the full 0.02 and an inner box of 0.48; a smallest half extent
        // of 0.04 gets 0.01, and the inner box keeps 0.03 there.
        btScalar margin = std::min(kBoxMargin, smallest * 0.25f);
        // The base class version just stores the margin; btBoxShape's own would also adjust the
        // inner dimensions, which are set outright on the next line.
        btConvexInternalShape::setMargin(margin);
        m_implicitShapeDimensions = he - btVector3(margin, margin, margin);
    }
};

// A capsule along any local axis whose size can change in place.
class CapsuleShape final : public btCapsuleShape {
public:
    // The axis is set first because SetSize uses it to place the half height. Height here is the
    // distance between the cap centres, without the caps.
    CapsuleShape(int axis, btScalar radius, btScalar height)
    {
        m_upAxis = axis;
        SetSize(radius, height);
    }
    int Axis() const { return m_upAxis; }
    void SetSize(btScalar radius, btScalar height)
    {
        btVector3 dims(radius, radius, radius);
        dims[m_upAxis] = 0.5f * height;
        m_implicitShapeDimensions = dims;
        // A capsule is a segment thickened by its radius, so the margin has to follow each change
        // of radius.
        m_collisionMargin = radius;
    }
};

Vector3 AbsScale(const Vector3& s) { return Vector3(std::abs(s.x), std::abs(s.y), std::abs(s.z)); }

float Finite(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

}  // namespace

Vector3 ShapeDimensions(const Collider& collider, const Vector3& worldScale)
{
    Vector3 s = AbsScale(worldScale);
    switch (collider.GetKind()) {
    case Collider::Kind::Box: {
        Vector3 size = AbsScale(static_cast<const BoxCollider&>(collider).Size()) * s;
        // Finite comes before the clamp because std::max with a NaN as its first argument returns
        // the NaN.
        return Vector3(std::max(Finite(size.x, 1), kMinExtent), std::max(Finite(size.y, 1), kMinExtent),
                       std::max(Finite(size.z, 1), kMinExtent));
    }
    case Collider::Kind::Sphere: {
        // A sphere cannot stretch, so the largest scale decides: radius 0.5 at scale (1, 3, 2)
        // becomes 1.5.
        float r = std::abs(static_cast<const SphereCollider&>(collider).Radius()) * std::max({s.x, s.y, s.z});
        return Vector3(std::max(Finite(r, 0.5f), kMinExtent), 0, 0);
    }
    case Collider::Kind::Capsule: {
        const auto& c = static_cast<const CapsuleCollider&>(collider);
        int axis = std::clamp(c.Direction(), 0, 2);
        float radial = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
        float r = std::max(Finite(std::abs(c.Radius()) * radial, 0.5f), kMinExtent);
        // The height never falls below the two caps. Radius 0.5 and height 2 along y at scale (3,
        // 1, 1) give r = 1.5 and a height of 2, raised to 3, which is a plain sphere.
        float h = std::max(Finite(std::abs(c.Height()) * s[axis], 2.0f), 2.0f * r);
        return Vector3(r, h, static_cast<float>(axis));
    }
    }
    return Vector3(1.0f);
}

std::unique_ptr<btConvexInternalShape> MakeShape(Collider::Kind kind, const Vector3& dims)
{
    switch (kind) {
    case Collider::Kind::Box:
        return std::make_unique<BoxShape>(ToBt(dims * 0.5f));
    case Collider::Kind::Sphere:
        return std::make_unique<btSphereShape>(dims.x);
    case Collider::Kind::Capsule:
        // Takes both caps off the total height, as CapsuleShape expects the part between their
        // centres.
        return std::make_unique<CapsuleShape>(static_cast<int>(dims.z), dims.x, dims.y - 2.0f * dims.x);
    }
    return std::make_unique<btSphereShape>(0.5f);
}

// Changes a shape in place; it must come from MakeShape with the same kind, since the casts are
// unchecked. False means nothing was changed and a new shape is needed.
bool ResizeShape(Collider::Kind kind, btConvexInternalShape& shape, const Vector3& dims)
{
    switch (kind) {
    case Collider::Kind::Box:
        static_cast<BoxShape&>(shape).SetHalfExtents(ToBt(dims * 0.5f));
        return true;
    case Collider::Kind::Sphere:
        static_cast<btSphereShape&>(shape).setUnscaledRadius(dims.x);
        return true;
    case Collider::Kind::Capsule: {
        auto& capsule = static_cast<CapsuleShape&>(shape);
        if (capsule.Axis() != static_cast<int>(dims.z)) return false;
        capsule.SetSize(dims.x, dims.y - 2.0f * dims.x);
        return true;
    }
    }
    return false;
}

float ShapeVolume(Collider::Kind kind, const Vector3& dims)
{
    constexpr float pi = 3.14159265f;
    switch (kind) {
    case Collider::Kind::Box:
        return dims.x * dims.y * dims.z;
    case Collider::Kind::Sphere:
        return 4.0f / 3.0f * pi * dims.x * dims.x * dims.x;
    case Collider::Kind::Capsule:
        // A cylinder between the cap centres plus one whole sphere for the two caps: radius 0.5
        // and height 2 give about 0.785 + 0.524 = 1.309.
        return pi * dims.x * dims.x * (dims.y - 2.0f * dims.x) + 4.0f / 3.0f * pi * dims.x * dims.x * dims.x;
    }
    return 0.0f;
}

// Expects p in the shape's own frame; a point on the surface counts as inside.
bool ShapeContains(Collider::Kind kind, const Vector3& dims, const btVector3& p)
{
    switch (kind) {
    case Collider::Kind::Box:
        return std::abs(p.x()) <= dims.x * 0.5f && std::abs(p.y()) <= dims.y * 0.5f && std::abs(p.z()) <= dims.z * 0.5f;
    case Collider::Kind::Sphere:
        return p.length2() <= dims.x * dims.x;
    case Collider::Kind::Capsule: {
        int axis = static_cast<int>(dims.z);
        btScalar half = 0.5f * dims.y - dims.x;
        btVector3 q = p;
        // q becomes the nearest point on the segment between the cap centres. With radius 0.5 and
        // height 2, half is 0.5, so a point 0.9 along the axis is 0.4 from q and inside. A height
        // below two radii would turn the clamp's bounds round.
        q[axis] = std::clamp(q[axis], -half, half);
        return (p - q).length2() <= dims.x * dims.x;
    }
    }
    return false;
}

}  // namespace physics_detail
