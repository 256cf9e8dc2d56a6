/*
 * Two tables indexed by the enum's value give each bone's name and parent, so their entries must
 * stay in enum order.
 */
#include "engine/animation/HumanBodyBones.h"

namespace {

// An entry left out would still compile and leave an empty name at the end.
constexpr std::array<std::string_view, kHumanBoneCount> kNames = {
    "Hips",          "Spine",         "Chest",         "Neck",         "Head",         "LeftUpperArm",
    "LeftLowerArm",  "LeftHand",      "RightUpperArm", "RightLowerArm", "RightHand",    "LeftUpperLeg",
    "LeftLowerLeg",  "LeftFoot",      "RightUpperLeg", "RightLowerLeg", "RightFoot",
};

using B = HumanBodyBones;
constexpr std::array<B, kHumanBoneCount> kParents = {
    B::LastBone, B::Hips,         B::Spine,        B::Chest,     B::Neck,         B::Chest,
    B::LeftUpperArm, B::LeftLowerArm, B::Chest,    B::RightUpperArm, B::RightLowerArm, B::Hips,
    B::LeftUpperLeg, B::LeftLowerLeg, B::Hips,     B::RightUpperLeg, B::RightLowerLeg,
};

}  // namespace

std::string_view BoneName(HumanBodyBones bone)
{
    // A negative value becomes a huge size_t, so the one upper check covers both ends.
    size_t i = BoneIndex(bone);
    return i < kHumanBoneCount ? kNames[i] : std::string_view();
}

std::optional<HumanBodyBones> BoneFromName(std::string_view name)
{
    for (size_t i = 0; i < kHumanBoneCount; ++i)
        if (kNames[i] == name) return static_cast<HumanBodyBones>(i);
    return std::nullopt;
}

HumanBodyBones BoneParent(HumanBodyBones bone)
{
    // Climbing from LeftFoot gives LeftLowerLeg, LeftUpperLeg, Hips, then LastBone, which returns
    // itself, so a loop must stop there.
    size_t i = BoneIndex(bone);
    return i < kHumanBoneCount ? kParents[i] : HumanBodyBones::LastBone;
}
