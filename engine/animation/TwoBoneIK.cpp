#include "engine/animation/TwoBoneIK.h"

#include <algorithm>
#include <cmath>

namespace {

// The shortest turn taking direction a onto direction b (both non-zero).
Quaternion Turn(const Vector3& a, const Vector3& b)
{
    Vector3 na = glm::normalize(a), nb = glm::normalize(b);
    float d = glm::dot(na, nb);
    if (d > 1.0f - 1e-7f) return math::Identity();
    if (d < -1.0f + 1e-7f) {
        // Opposite directions: any axis across them will do.
        Vector3 axis = glm::cross(na, Vector3(1, 0, 0));
        if (glm::dot(axis, axis) < 1e-6f) axis = glm::cross(na, Vector3(0, 1, 0));
        return glm::angleAxis(3.14159265f, glm::normalize(axis));
    }
    return glm::rotation(na, nb);
}

// `v` without its part along the unit vector `axis`.
Vector3 Across(const Vector3& v, const Vector3& axis) { return v - axis * glm::dot(v, axis); }

Vector3 AnyAcross(const Vector3& axis)
{
    Vector3 v = Across(Vector3(0, 0, 1), axis);
    if (glm::dot(v, v) < 1e-6f) v = Across(Vector3(0, 1, 0), axis);
    return glm::normalize(v);
}

}  // namespace

TwoBoneIKOutput SolveTwoBoneIK(const TwoBoneIKInput& in)
{
    TwoBoneIKOutput out;
    out.mid = in.mid;
    out.end = in.end;
    const float upper = glm::length(in.mid - in.root);
    const float lower = glm::length(in.end - in.mid);
    if (upper < 1e-6f || lower < 1e-6f) return out;

    Vector3 toTarget = in.target - in.root;
    float distance = glm::length(toTarget);
    Vector3 axis;
    if (distance > 1e-6f) {
        axis = toTarget / distance;
    } else {
        Vector3 toEnd = in.end - in.root;
        axis = glm::length(toEnd) > 1e-6f ? glm::normalize(toEnd) : Vector3(0, -1, 0);
    }
    const float reach = upper + lower;
    out.reached = distance <= reach + 1e-6f;
    // Out of reach: straight at the target. Too close: as folded as the bones allow.
    const float d = std::clamp(distance, std::fabs(upper - lower) + 1e-5f, reach);

    // Which side of the hip-to-target line the knee goes: the animated knee's side, pulled towards
    // `forward` as the knee straightens or turns backwards. The pull grows smoothly, so a planted
    // foot never sees the knee jump from one side to the other.
    Vector3 forward = Across(in.forward, axis);
    Vector3 knee = Across(in.mid - in.root, axis);
    Vector3 side;
    if (glm::dot(forward, forward) > 1e-8f) {
        forward = glm::normalize(forward);
        float behind = std::max(0.0f, -glm::dot(knee, forward));
        side = glm::normalize(knee + forward * (0.05f * upper + 2.0f * behind));
    } else if (glm::length(knee) > 1e-4f * upper) {
        side = glm::normalize(knee);
    } else {
        side = AnyAcross(axis);
    }

    // The knee from the law of cosines: along the line by `a`, out to the side by `h`.
    float a = (upper * upper - lower * lower + d * d) / (2.0f * d);
    float h = std::sqrt(std::max(0.0f, upper * upper - a * a));
    out.mid = in.root + axis * a + side * h;
    out.end = in.root + axis * d;

    out.rootTurn = Turn(in.mid - in.root, out.mid - in.root);
    Vector3 turnedLower = out.rootTurn * (in.end - in.mid);
    out.midTurn = Turn(turnedLower, out.end - out.mid);
    return out;
}
