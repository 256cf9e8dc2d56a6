// The IK pass of an Animator: goals start where the animation put the feet, OnAnimatorIK on the
// object's components may move them, then the two-bone solver places each weighted foot. A pass
// in which no component has an OnAnimatorIK and no goal has weight (a crowd of characters that
// only run) moves nothing, and the world poses of the step stand.

#include "engine/animation/Animator.h"
#include "engine/animation/TwoBoneIK.h"
#include "engine/animation/WorldPose.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace {

struct Leg {
    HumanBodyBones upper, lower, foot;
};

Leg LegOf(AvatarIKGoal goal)
{
    if (goal == AvatarIKGoal::LeftFoot)
        return {HumanBodyBones::LeftUpperLeg, HumanBodyBones::LeftLowerLeg, HumanBodyBones::LeftFoot};
    return {HumanBodyBones::RightUpperLeg, HumanBodyBones::RightLowerLeg, HumanBodyBones::RightFoot};
}

size_t GoalIndex(AvatarIKGoal goal) { return goal == AvatarIKGoal::LeftFoot ? 0 : 1; }

float Weight(float w) { return std::isfinite(w) ? std::clamp(w, 0.0f, 1.0f) : 0.0f; }

}  // namespace

void Animator::SetIKPosition(AvatarIKGoal goal, const Vector3& position)
{
    if (std::isfinite(position.x) && std::isfinite(position.y) && std::isfinite(position.z))
        _goals[GoalIndex(goal)].position = position;
}

void Animator::SetIKRotation(AvatarIKGoal goal, const Quaternion& rotation)
{
    float len = glm::length(rotation);
    if (std::isfinite(len) && len > 1e-6f) _goals[GoalIndex(goal)].rotation = rotation / len;
}

void Animator::SetIKPositionWeight(AvatarIKGoal goal, float weight) { _goals[GoalIndex(goal)].positionWeight = Weight(weight); }
void Animator::SetIKRotationWeight(AvatarIKGoal goal, float weight) { _goals[GoalIndex(goal)].rotationWeight = Weight(weight); }
Vector3 Animator::GetIKPosition(AvatarIKGoal goal) const { return _goals[GoalIndex(goal)].position; }
Quaternion Animator::GetIKRotation(AvatarIKGoal goal) const { return _goals[GoalIndex(goal)].rotation; }
float Animator::GetIKPositionWeight(AvatarIKGoal goal) const { return _goals[GoalIndex(goal)].positionWeight; }
float Animator::GetIKRotationWeight(AvatarIKGoal goal) const { return _goals[GoalIndex(goal)].rotationWeight; }

void Animator::ResetIKGoals()
{
    for (AvatarIKGoal goal : {AvatarIKGoal::LeftFoot, AvatarIKGoal::RightFoot}) {
        IKGoal& g = _goals[GoalIndex(goal)];
        g.positionWeight = g.rotationWeight = 0.0f;
        const size_t footBone = BoneIndex(LegOf(goal).foot);
        GameObject* foot = _bones[footBone].object.Get();
        if (!foot) continue;
        Vector3 ankle;
        Quaternion rotation;
        // The pose of the step just made is known unless the character is scaled unevenly.
        const WorldBone& known = _world[footBone];
        if (known.valid && _worldFrame == GetTime().FrameCount()) {
            ankle = known.position;
            rotation = known.rotation;
        } else {
            animation_detail::WorldPointAndRotation(foot->GetTransform(), Vector3(0.0f), ankle, rotation);
        }
        g.position = ankle + rotation * g.soleOffset;
        g.rotation = rotation * glm::inverse(g.restRelative);
    }
}

bool Animator::RunIKPass()
{
    ResetIKGoals();
    GameObject& object = GetGameObject();
    bool hooked = false;
    // By index: a component may add others while it runs.
    for (size_t i = 0; i < object.Components().size(); ++i) {
        Component* component = object.Components()[i].get();
        if (!component->IsDestroyed() && component->IsActiveAndEnabled()) hooked = component->CallAnimatorIK(0) || hooked;
    }
    const bool left = SolveFoot(AvatarIKGoal::LeftFoot);
    const bool right = SolveFoot(AvatarIKGoal::RightFoot);
    return hooked || left || right;
}

bool Animator::SolveFoot(AvatarIKGoal goal)
{
    const IKGoal& g = _goals[GoalIndex(goal)];
    if (g.positionWeight <= 0.0f && g.rotationWeight <= 0.0f) return false;
    Leg leg = LegOf(goal);
    GameObject* upper = _bones[BoneIndex(leg.upper)].object.Get();
    GameObject* lower = _bones[BoneIndex(leg.lower)].object.Get();
    GameObject* foot = _bones[BoneIndex(leg.foot)].object.Get();
    if (!upper || !lower || !foot) return false;
    Transform& upperT = upper->GetTransform();
    Transform& lowerT = lower->GetTransform();
    Transform& footT = foot->GetTransform();

    Vector3 ankle;
    Quaternion animatedFoot;
    animation_detail::WorldPointAndRotation(footT, Vector3(0.0f), ankle, animatedFoot);
    const Vector3 animatedGoal = ankle + animatedFoot * g.soleOffset;
    const Quaternion footRotation = glm::slerp(animatedFoot, g.rotation * g.restRelative, g.rotationWeight);
    const Vector3 goalPosition = glm::mix(animatedGoal, g.position, g.positionWeight);

    TwoBoneIKInput in;
    Quaternion upperRotation, lowerRotation;
    animation_detail::WorldPointAndRotation(upperT, Vector3(0.0f), in.root, upperRotation);
    animation_detail::WorldPointAndRotation(lowerT, Vector3(0.0f), in.mid, lowerRotation);
    in.end = ankle;
    in.target = goalPosition - footRotation * g.soleOffset;
    in.forward = GetTransform().Forward();
    TwoBoneIKOutput out = SolveTwoBoneIK(in);

    const Quaternion upperNew = out.rootTurn * upperRotation;
    const Quaternion lowerNew = out.midTurn * out.rootTurn * lowerRotation;
    if (lower->Parent() == upper && foot->Parent() == lower) {
        // A plain leg: the new world rotations compose straight down it from the hips, which
        // do not move.
        const Quaternion above = upperRotation * glm::conjugate(upperT.LocalRotation());
        upperT.SetLocalRotation(glm::conjugate(above) * upperNew);
        lowerT.SetLocalRotation(glm::conjugate(upperNew) * lowerNew);
        footT.SetLocalRotation(glm::conjugate(lowerNew) * footRotation);
    } else {
        upperT.SetRotation(upperNew);
        lowerT.SetRotation(lowerNew);
        footT.SetRotation(footRotation);
    }
    return true;
}
