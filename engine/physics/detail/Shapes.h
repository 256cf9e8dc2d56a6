#pragma once
// The collision shape of one collider, sized in world units from the collider's settings and its
// object's world scale, and resized in place when either changes.

#include "engine/physics/Collider.h"
#include "engine/physics/detail/Bullet.h"

#include <memory>

namespace physics_detail {

// World-space size of a collider: box full extents; sphere (r, 0, 0); capsule (r, height, axis).
Vector3 ShapeDimensions(const Collider& collider, const Vector3& worldScale);
std::unique_ptr<btConvexInternalShape> MakeShape(Collider::Kind kind, const Vector3& dims);
// Resizes a shape made by MakeShape for the same kind; false when it must be made anew (capsule axis).
bool ResizeShape(Collider::Kind kind, btConvexInternalShape& shape, const Vector3& dims);
float ShapeVolume(Collider::Kind kind, const Vector3& dims);
// Whether a point in the shape's own frame lies inside it.
bool ShapeContains(Collider::Kind kind, const Vector3& dims, const btVector3& localPoint);

}  // namespace physics_detail
