/*
 * Converts between Euler angles, axis and angle, directions and quaternions, and moves rotations
 * and points in limited steps. Degrees become radians only at the calls into GLM. The two
 * Normalized functions turn near-zero vectors into zero, which LookRotation relies on to detect a
 * missing direction.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

namespace math {

Quaternion Euler(const Vector3& d)
{
    Quaternion qx = glm::angleAxis(d.x * kDeg2Rad, Vector3(1, 0, 0));
    Quaternion qy = glm::angleAxis(d.y * kDeg2Rad, Vector3(0, 1, 0));
    Quaternion qz = glm::angleAxis(d.z * kDeg2Rad, Vector3(0, 0, 1));
    // The rightmost factor acts on a vector first, hence Z, X, Y; EulerAngles depends on exactly
    // this product.
    return glm::normalize(qy * qx * qz);
}

Quaternion Euler(float x, float y, float z) { return Euler(Vector3(x, y, z)); }

Vector3 EulerAngles(const Quaternion& q)
{
    // Inverse of Euler() for the Y * X * Z order.
    Matrix4 m = glm::mat4_cast(q);
    // GLM indexes column first, so m[2][1] is the y part of the rotated Z axis, which is -sin(x)
    // for this order.
    float sx = -m[2][1];
    // Rounding can push the sine just past 1, where asin would return NaN.
    sx = std::clamp(sx, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // With x near 90 or -90 degrees, y and z turn about the same axis and only their
        // combination is known, so z is set to 0 and y carries the whole turn.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    auto wrap = [](float deg) {
        float r = std::fmod(deg, 360.0f);
        // fmod keeps the sign, so -30 stays -30 and becomes 330 here.
        return r < 0.0f ? r + 360.0f : r;
    };
    return Vector3(wrap(x * kRad2Deg), wrap(y * kRad2Deg), wrap(z * kRad2Deg));
}

Quaternion AngleAxis(float degrees, const Vector3& axis)
{
    return glm::angleAxis(degrees * kDeg2Rad, Normalized(axis));
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up)
{
    Vector3 f = Normalized(forward);
    if (glm::length(f) < 1e-6f) return Identity();
    Vector3 u = up;
    if (std::abs(glm::dot(f, Normalized(up))) > 0.9999f) u = Vector3(0, 0, 1) * (f.y > 0 ? -1.0f : 1.0f);
    // With up (0,1,0) and forward (0,0,1) this cross product gives (1,0,0), so the basis is the
    // identity; swapping the operands would mirror it.
    Vector3 r = glm::normalize(glm::cross(u, f));
    Vector3 trueUp = glm::cross(f, r);
    glm::mat3 basis(r, trueUp, f);
    return glm::normalize(glm::quat_cast(basis));
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) { return glm::slerp(a, b, Clamp01(t)); }

float Angle(const Quaternion& a, const Quaternion& b)
{
    // q and -q are the same rotation, so the sign of the dot product is dropped; the cap keeps
    // acos in its domain. A dot of 0.7071 gives 2 * 45 = 90 degrees.
    float d = std::min(std::abs(glm::dot(a, b)), 1.0f);
    return 2.0f * std::acos(d) * kRad2Deg;
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees)
{
    float angle = Angle(from, to);
    if (angle <= 1e-4f) return to;
    // Rotations 90 degrees apart with a limit of 30 give t = 1/3; the cap at 1 prevents
    // overshooting.
    return glm::slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistance)
{
    Vector3 delta = target - current;
    float d = glm::length(delta);
    // Returning the target itself makes arrival exact and avoids dividing by a zero distance.
    if (d <= maxDistance || d < 1e-9f) return target;
    return current + delta / d * maxDistance;
}

Vector3 Normalized(const Vector3& v)
{
    float l = glm::length(v);
    return l > 1e-9f ? v / l : Vector3(0.0f);
}

Vector2 Normalized(const Vector2& v)
{
    float l = glm::length(v);
    return l > 1e-9f ? v / l : Vector2(0.0f);
}

}  // namespace math
