#include "engine/animation/Pose.h"

#include <cmath>

void PoseBlender::Begin()
{
    _rotations.fill(Vector4(0.0f));
    _hips = Vector3(0.0f);
    _weight = 0.0f;
}

void PoseBlender::Add(const Pose& pose, float weight)
{
    if (!(weight > 0.0f)) return;
    for (size_t i = 0; i < kHumanBoneCount; ++i) {
        const Quaternion& q = pose.rotations[i];
        Vector4 v(q.x, q.y, q.z, q.w);
        // q and -q are the same rotation; add each on the side of what is summed so far, or the
        // average of two nearly equal rotations could cancel out.
        if (glm::dot(_rotations[i], v) < 0.0f) v = -v;
        _rotations[i] += v * weight;
    }
    _hips += pose.hipsOffset * weight;
    _weight += weight;
}

void PoseBlender::Resolve(Pose& out) const
{
    if (!(_weight > 0.0f)) {
        out.SetRest();
        return;
    }
    for (size_t i = 0; i < kHumanBoneCount; ++i) {
        const Vector4& v = _rotations[i];
        float len = std::sqrt(glm::dot(v, v));
        out.rotations[i] = len > 1e-12f ? Quaternion(v.w / len, v.x / len, v.y / len, v.z / len) : math::Identity();
    }
    out.hipsOffset = _hips / _weight;
}
