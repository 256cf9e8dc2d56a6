#include "engine/animation/AnimationSystem.h"

#include "engine/animation/Animator.h"
#include "engine/animation/BoneFollower.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cassert>

AnimationSystem::AnimationSystem(World& world) : _world(world)
{
    _animators.reserve(64);
    _followers.reserve(512);
    _scratch.passes.reserve(16);
    _scratch.events.reserve(32);
}

AnimationSystem::~AnimationSystem()
{
    for (Animator* a : _animators)
        if (a) a->_system = nullptr;
    for (const animation_detail::FollowerSlot& f : _followers)
        if (f.follower) f.follower->_system = nullptr;
}

size_t AnimationSystem::AnimatorCount() const
{
    return static_cast<size_t>(std::count_if(_animators.begin(), _animators.end(), [](Animator* a) { return a; }));
}

void AnimationSystem::Add(Animator& animator)
{
    if (std::find(_animators.begin(), _animators.end(), &animator) == _animators.end()) _animators.push_back(&animator);
}

void AnimationSystem::Remove(Animator& animator)
{
    // Only blanked here: an animator can go while the list is being walked.
    for (Animator*& a : _animators)
        if (a == &animator) {
            a = nullptr;
            _hasGaps = true;
        }
}

void AnimationSystem::Add(BoneFollower& follower)
{
    // Each follower knows its slot, so coming and going costs the same however many there are.
    if (follower._slot < _followers.size() && _followers[follower._slot].follower == &follower) return;
    follower._slot = _followers.size();
    _followers.push_back(follower.Slot());
}

void AnimationSystem::Refresh(BoneFollower& follower)
{
    if (follower._slot < _followers.size() && _followers[follower._slot].follower == &follower)
        _followers[follower._slot] = follower.Slot();
}

void AnimationSystem::Remove(BoneFollower& follower)
{
    if (follower._slot < _followers.size() && _followers[follower._slot].follower == &follower) {
        _followers[follower._slot].follower = nullptr;
        _hasGaps = true;
    }
    follower._slot = SIZE_MAX;
}

void AnimationSystem::OnComponentDestroyed(Component& component)
{
    if (auto* animator = dynamic_cast<Animator*>(&component)) {
        Remove(*animator);
        animator->_system = nullptr;
    } else if (auto* follower = dynamic_cast<BoneFollower*>(&component)) {
        Remove(*follower);
        follower->_system = nullptr;
    }
}

void AnimationSystem::Reserve(size_t curveSlots, size_t motions)
{
    if (_scratch.curves.capacity() < curveSlots) _scratch.curves.reserve(curveSlots);
    // Each motion of the two states in a cross-fade can pass events in one frame.
    if (_scratch.passes.capacity() < 2 * motions) _scratch.passes.reserve(2 * motions);
}

void AnimationSystem::Animate()
{
    const float dt = _world.GetTime().DeltaTime();
    // Animators created by an event during this walk start next frame.
    const size_t count = _animators.size();
    for (size_t i = 0; i < count; ++i) {
        Animator* a = _animators[i];
        if (!a || a->IsDestroyed() || !a->IsActiveAndEnabled()) continue;
        a->Evaluate(dt, _scratch);
    }
    // Followers run no game code, so none comes or goes during this walk; those listed are on
    // (they leave the list when switched off or destroyed).
    animation_detail::FollowWalk walk;
    for (animation_detail::FollowerSlot& slot : _followers) {
        BoneFollower* f = slot.follower;
        if (!f) continue;
        assert(!f->IsDestroyed() && f->IsActiveAndEnabled());
        if (!slot.searched) {
            f->FindBone();
            slot = f->Slot();
        }
        animation_detail::Follow(slot, walk);
    }
    if (_hasGaps) {
        std::erase(_animators, nullptr);
        std::erase_if(_followers, [](const animation_detail::FollowerSlot& f) { return !f.follower; });
        for (size_t i = 0; i < _followers.size(); ++i) _followers[i].follower->_slot = i;
        _hasGaps = false;
    }
}
