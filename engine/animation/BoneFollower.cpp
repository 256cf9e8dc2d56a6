/*
 * Places an object on a skeleton bone at a fixed offset. The fields are the source of truth, and
 * Slot packs them into the value copy that the placing step reads, so a setter that alters one
 * must end in Changed or the system keeps working from the old values. The bone is searched for
 * once and the result kept until SetBone asks for another.
 */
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
    // With the pointer cleared, the destructor does not call Remove again and a later Changed does
    // nothing.
    _system = nullptr;
}

void BoneFollower::SetBone(HumanBodyBones bone)
{
    _bone = bone;
    // Forces a new search, since the kept target still belongs to the previous bone.
    _searched = false;
    Changed();
}

void BoneFollower::SetOffset(const Vector3& position, const Quaternion& rotation)
{
    _position = position;
    _rotation = glm::normalize(rotation);
    Changed();
}

animation_detail::FollowerSlot BoneFollower::Slot() const
{
    animation_detail::FollowerSlot slot;
    slot.follower = const_cast<BoneFollower*>(this);
    slot.transform = &GetTransform();
    slot.animator = _animator;
    slot.target = _target;
    slot.position = _position;
    slot.rotation = _rotation;
    slot.bone = _bone;
    slot.searched = _searched;
    return slot;
}

void BoneFollower::Changed()
{
    if (_system) _system->Refresh(*this);
}

void BoneFollower::FindBone()
{
    // Set before the outcome is known, so a failed search counts too: the warning is not repeated
    // on every Follow.
    _searched = true;
    _target.Reset();
    _animator.Reset();
    // The search starts at the parent, so an Animator on the follower's own object is not
    // considered.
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
    if (!_searched) {
        FindBone();
        // The system's copy still holds the refs from before the search.
        Changed();
    }
    // A new walk for each call, so no parent frame kept from an earlier one can be stale.
    animation_detail::FollowWalk walk;
    animation_detail::Follow(Slot(), walk);
}

void animation_detail::Follow(const FollowerSlot& slot, FollowWalk& walk)
{
    GameObject* bone = slot.target.Get();
    if (!bone) return;
    if (!walk.started || !(slot.animator == walk.animatorRef)) {
        walk.started = true;
        walk.animatorRef = slot.animator;
        walk.animator = slot.animator.Get();
        walk.fresh = walk.animator && walk.animator->HasPosesOfThisFrame();
    }
    Vector3 position;
    Quaternion rotation;
    if (!walk.fresh || !walk.animator->KeptBoneWorldPose(slot.bone, slot.position, position, rotation)) {
        // Not animated this frame (a ragdoll), or scaled unevenly: the bone as it stands.
        if (!walk.animator || !walk.animator->BoneWorldPose(slot.bone, slot.position, position, rotation))
            WorldPointAndRotation(bone->GetTransform(), slot.position, position, rotation);
    }
    // The offset's turn stands on the right, so it is applied in the bone's frame and swings with
    // the bone.
    SetWorldPose(*slot.transform, position, rotation * slot.rotation, walk.ancestors);
}
