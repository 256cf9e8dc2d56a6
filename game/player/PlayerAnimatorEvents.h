#pragma once
// PlayerAnimatorEvents: sits on the player's animated model and forwards the attack clip's events
// ("OnPlayerAttackStart", "OnPlayerAttackEnd") to the game hub. Main thread only.

#include "engine/animation/AnimationEventReceiver.h"
#include "engine/core/Component.h"

class Fields;

class PlayerAnimatorEvents : public Component, public AnimationEventReceiver {
public:
    static void Describe(Fields&) {}

    void OnPlayerAttackStart();
    void OnPlayerAttackEnd();
    bool OnAnimationEvent(std::string_view function) override;
};
