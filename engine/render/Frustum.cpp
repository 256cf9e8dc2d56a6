/*
 * Takes six planes from a view-projection matrix, normals pointing inwards, and tests spheres by
 * signed distance to each.
 */
#include "engine/render/Frustum.h"

Frustum::Frustum(const Matrix4& m)
{
    // glm indexes by column first, so a row has to be gathered across the four columns.
    auto row = [&](int i) { return Vector4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    Vector4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    _planes[0] = r3 + r0;
    _planes[1] = r3 - r0;
    _planes[2] = r3 + r1;
    _planes[3] = r3 - r1;
    _planes[4] = r3 + r2;
    _planes[5] = r3 - r2;
    for (Vector4& p : _planes) {
        // Unit normals make the plane values true distances, comparable with a radius.
        float len = glm::length(Vector3(p));
        if (len > 0.0f) p /= len;
    }
}

bool Frustum::Intersects(const Vector3& c, float radius) const
{
    for (const Vector4& p : _planes)
        if (p.x * c.x + p.y * c.y + p.z * c.z + p.w < -radius) return false;
    return true;
}

bool Frustum::IntersectsSwept(const Vector3& from, const Vector3& to, float radius) const
{
    for (const Vector4& p : _planes) {
        float a = p.x * from.x + p.y * from.y + p.z * from.z + p.w;
        float b = p.x * to.x + p.y * to.y + p.z * to.z + p.w;
        // Both ends must be outside the same plane; ends outside different planes may still sweep
        // across the view.
        if (a < -radius && b < -radius) return false;
    }
    return true;
}
