#pragma once
// AnimationSystem: the WorldSystem that advances every enabled Animator in its Animate step (after
// Update, delayed calls and routines; before LateUpdate), in the order the animators were created,
// then puts every active BoneFollower on its bone.
// It owns the scratch buffers evaluation runs over, so a frame of animation allocates nothing.
// Main thread only.

#include "engine/animation/BoneFollower.h"
#include "engine/animation/Pose.h"
#include "engine/core/WorldSystem.h"

#include <vector>

class Animator;
class BoneFollower;
class World;
class AnimationClip;

// Buffers one animator's evaluation uses; owned by the system, reused by every animator.
struct AnimationScratch {
    PoseBlender blender;
    Pose sample;
    Pose result;
    std::vector<float> curves;  // one per curve slot of the controller being evaluated
    // Clips that played this frame, with the stretch of normalised time they covered.
    struct ClipPass {
        const AnimationClip* clip;
        double from;
        double to;
        bool includeStart;
    };
    std::vector<ClipPass> passes;
    struct PendingEvent {
        const AnimationClip* clip;
        size_t event;
    };
    std::vector<PendingEvent> events;
};

class AnimationSystem final : public WorldSystem {
public:
    explicit AnimationSystem(World& world);
    ~AnimationSystem() override;

    void Animate() override;
    void OnComponentDestroyed(Component& component) override;

    size_t AnimatorCount() const;

    // Used by Animator and BoneFollower.
    void Add(Animator& animator);
    void Remove(Animator& animator);
    void Add(BoneFollower& follower);
    void Remove(BoneFollower& follower);
    // Copies a follower's bone and offset again, while it follows.
    void Refresh(BoneFollower& follower);
    // Grows the scratch buffers for a controller ahead of time, so no frame has to.
    void Reserve(size_t curveSlots, size_t motions);

private:
    World& _world;
    std::vector<Animator*> _animators;
    // Every follower that is on, as what its walk reads (BoneFollower.h).
    std::vector<animation_detail::FollowerSlot> _followers;
    bool _hasGaps = false;
    AnimationScratch _scratch;
};
