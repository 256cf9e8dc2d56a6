#include "engine/animation/BoneFollower.h"

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/animation/WorldPose.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/Fields.h"

void BoneFollower::Describe(Fields& f)
{
    f.Add("_bone", &BoneFollower::_bone,
          {"Hips", "Spine", "Chest", "Neck", "Head", "LeftUpperArm", "LeftLowerArm", "LeftHand", "RightUpperArm",
           "RightLowerArm", "RightHand", "LeftUpperLeg", "LeftLowerLeg", "LeftFoot", "RightUpperLeg", "RightLowerLeg",
           "RightFoot"});
    f.Add("_position", &BoneFollower::_position);
    f.Add("_rotation", &BoneFollower::_rotation);
}

BoneFollower::~BoneFollower()
{
    if (_system) _system->Remove(*this);
}

void BoneFollower::Awake() { _system = GetWorld().GetSystem<AnimationSystem>(); }

void BoneFollower::OnEnable()
{
    if (_system) _system->Add(*this);
}

void BoneFollower::OnDisable()
{
    if (_system) _system->Remove(*this);
}

void BoneFollower::OnDestroy()
{
    if (_system) _system->Remove(*this);
    _system = nullptr;
}

void BoneFollower::SetBone(HumanBodyBones bone)
{
    _bone = bone;
    _searched = false;
}

void BoneFollower::SetOffset(const Vector3& position, const Quaternion& rotation)
{
    _position = position;
    _rotation = glm::normalize(rotation);
}

void BoneFollower::FindBone()
{
    _searched = true;
    _target.Reset();
    _animator.Reset();
    const GameObject* parent = GetGameObject().Parent();
    Animator* animator = parent ? parent->GetComponentInParent<Animator>() : nullptr;
    Transform* bone = animator ? animator->GetBoneTransform(_bone) : nullptr;
    if (!bone) {
        GetLog().Warning("BoneFollower on '{}': no Animator above it with a bone '{}'; it stays where it is",
                         GetGameObject().Name(), BoneName(_bone));
        return;
    }
    _target = &bone->GetGameObject();
    _animator = animator;
}

void BoneFollower::Follow()
{
    animation_detail::ParentChain ancestors;
    Follow(ancestors);
}

void BoneFollower::Follow(animation_detail::ParentChain& ancestors)
{
    if (!_searched) FindBone();
    GameObject* bone = _target.Get();
    if (!bone) return;
    Vector3 position;
    Quaternion rotation;
    Animator* animator = _animator.Get();
    if (!animator || !animator->BoneWorldPose(_bone, _position, position, rotation))
        animation_detail::WorldPointAndRotation(bone->GetTransform(), _position, position, rotation);
    animation_detail::SetWorldPose(GetTransform(), position, rotation * _rotation, ancestors);
}
