#pragma once
// Pose: one humanoid pose as the clips describe it, the buffer that evaluation jobs read and write.
// Rotations are relative to each bone's rest rotation (the one the character's prefab gives it),
// so the identity pose is the rest pose; the hips offset moves the hips from their rest position.
// PoseBlender: a weighted sum of poses, resolved into a normalised pose. Both are plain values of
// fixed size: evaluating and blending never allocates.

#include "engine/animation/HumanBodyBones.h"
#include "engine/core/Math.h"

#include <array>

struct Pose {
    std::array<Quaternion, kHumanBoneCount> rotations;
    Vector3 hipsOffset{0.0f};

    Pose() { SetRest(); }
    void SetRest()
    {
        rotations.fill(math::Identity());
        hipsOffset = Vector3(0.0f);
    }
};

class PoseBlender {
public:
    void Begin();
    // Adds a pose with a weight; weights <= 0 are ignored.
    void Add(const Pose& pose, float weight);
    float TotalWeight() const { return _weight; }
    // The weighted average; with nothing added, the rest pose.
    void Resolve(Pose& out) const;

private:
    std::array<Vector4, kHumanBoneCount> _rotations{};
    Vector3 _hips{0.0f};
    float _weight = 0.0f;
};
