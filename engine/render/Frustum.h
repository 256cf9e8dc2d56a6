#pragma once
// The six planes of a view-projection matrix, for culling bounding spheres.

#include "engine/core/Math.h"

class Frustum {
public:
    explicit Frustum(const Matrix4& viewProj);
    // True unless the sphere lies wholly outside one of the planes.
    bool Intersects(const Vector3& centre, float radius) const;

private:
    Vector4 _planes[6];
};
