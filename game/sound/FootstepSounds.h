#pragma once
// FootstepSounds: sits beside a character's Animator and plays a step where the character is each
// time its run clip's foot lands (the clip's "OnFootstep" events). Every other step a little lower,
// so a run does not tick like a clock. Main thread only.

#include "engine/animation/AnimationEventReceiver.h"
#include "engine/core/Component.h"
#include "engine/scene/Asset.h"

class AudioClip;
class Fields;

class FootstepSounds : public Component, public AnimationEventReceiver {
public:
    static void Describe(Fields& f);
    bool OnAnimationEvent(std::string_view function) override;

private:
    Asset<AudioClip> _clip;
    float _volume = 0.5f;
    float _minDistance = 4.0f;
    float _maxDistance = 30.0f;
    int _steps = 0;
};
