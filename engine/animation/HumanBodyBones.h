#pragma once
// The bones of the shared humanoid skeleton. A character's bones are scene objects found by these
// names below the object that carries the Animator; prefab files attach bodies, colliders, joints
// and trigger volumes to them, so the names are part of the content contract and never change.
//
//   Hips ─ Spine ─ Chest ─ Neck ─ Head
//                    ├─ LeftUpperArm ─ LeftLowerArm ─ LeftHand
//                    └─ RightUpperArm ─ RightLowerArm ─ RightHand
//   Hips ─ LeftUpperLeg ─ LeftLowerLeg ─ LeftFoot
//   Hips ─ RightUpperLeg ─ RightLowerLeg ─ RightFoot
//
// The character faces +Z with +Y up; its left side is -X.

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

enum class HumanBodyBones {
    Hips,
    Spine,
    Chest,
    Neck,
    Head,
    LeftUpperArm,
    LeftLowerArm,
    LeftHand,
    RightUpperArm,
    RightLowerArm,
    RightHand,
    LeftUpperLeg,
    LeftLowerLeg,
    LeftFoot,
    RightUpperLeg,
    RightLowerLeg,
    RightFoot,
    LastBone,
};

inline constexpr size_t kHumanBoneCount = static_cast<size_t>(HumanBodyBones::LastBone);

inline constexpr size_t BoneIndex(HumanBodyBones bone) { return static_cast<size_t>(bone); }

// The object name of a bone ("LeftUpperLeg"); empty for LastBone.
std::string_view BoneName(HumanBodyBones bone);
// The bone of an object name, exact and case-sensitive.
std::optional<HumanBodyBones> BoneFromName(std::string_view name);
// The bone's parent in the skeleton; Hips has none (LastBone).
HumanBodyBones BoneParent(HumanBodyBones bone);
