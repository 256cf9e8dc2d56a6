#pragma once
// BoneFollower: keeps its object on a bone of the Animator above it, at an offset in the bone's
// frame. It is how a character's look is made: a skin is one object whose children are shapes
// that follow the bones, so switching skins is switching one object on, and the look follows the
// bones whether the animation or a ragdoll moves them. The object's own scale (the shape's size)
// is left alone.
//
// Updated by the AnimationSystem at the end of its step, after every animator and IK pass, while
// it is enabled and its object active; an object moved later in the frame (in LateUpdate) is
// followed from the next frame on.
// Main thread only.

#include "engine/animation/HumanBodyBones.h"
#include "engine/animation/WorldPose.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <cstddef>
#include <cstdint>

class Animator;
class AnimationSystem;
class BoneFollower;
class Fields;
class GameObject;

namespace animation_detail {

// What putting one follower on its bone reads, kept apart from the component in one array of the
// system, so that the walk over every shape of every character streams through memory instead of
// visiting each component.
struct FollowerSlot {
    BoneFollower* follower = nullptr;  // null: a gap left by one that stopped following
    Transform* transform = nullptr;    // the follower's own
    Ref<Animator> animator;
    Ref<GameObject> target;            // the bone's object
    Vector3 position{0.0f};            // the offset in the bone's frame
    Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
    HumanBodyBones bone = HumanBodyBones::Hips;
    bool searched = false;             // the animator and the bone were looked for
};

// What a walk over many followers keeps from one to the next: the parent frame of the last one
// and whether the last one's animator made its poses this frame (the shapes of one character come
// one after the other). Valid while no game code runs.
struct FollowWalk {
    ParentChain ancestors;
    Ref<Animator> animatorRef;
    Animator* animator = nullptr;
    bool fresh = false;
    bool started = false;
};

// Puts the slot's object on its bone.
void Follow(const FollowerSlot& slot, FollowWalk& walk);

}  // namespace animation_detail

class BoneFollower : public Component {
public:
    static void Describe(Fields& f);

    BoneFollower() = default;
    ~BoneFollower() override;

    HumanBodyBones Bone() const { return _bone; }
    void SetBone(HumanBodyBones bone);
    void SetOffset(const Vector3& position, const Quaternion& rotation);

    // Puts the object on its bone now.
    void Follow();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AnimationSystem;
    void FindBone();
    // What the system's walk needs of this follower, as it stands.
    animation_detail::FollowerSlot Slot() const;
    // Brings the system's copy up to date, while it follows.
    void Changed();

    HumanBodyBones _bone = HumanBodyBones::Hips;
    Vector3 _position{0.0f};
    Quaternion _rotation{1.0f, 0.0f, 0.0f, 0.0f};

    AnimationSystem* _system = nullptr;
    Ref<Animator> _animator;
    Ref<GameObject> _target;
    bool _searched = false;
    size_t _slot = SIZE_MAX;  // in the system's list, while it follows
};
