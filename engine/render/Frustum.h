#pragma once
// The six planes of a view-projection matrix, for culling bounding spheres (and the space a
// sphere sweeps, for shadows).

#include "engine/core/Math.h"

class Frustum {
public:
    explicit Frustum(const Matrix4& viewProj);
    // True unless the sphere lies wholly outside one of the planes.
    bool Intersects(const Vector3& centre, float radius) const;
    // The same for a sphere moved from `from` to `to` (what it sweeps on the way): true unless
    // both ends lie wholly outside one of the planes.
    bool IntersectsSwept(const Vector3& from, const Vector3& to, float radius) const;

private:
    Vector4 _planes[6];
};
