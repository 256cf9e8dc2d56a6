#pragma once
// AnimationEventReceiver: a component that clip events can call. When a playing clip passes an
// event, the Animator offers the event's function name to every receiver on its own object; a
// receiver that knows the name runs it and returns true. An event no receiver takes is logged
// once per animator and name.
//
//     bool PlayerAnimatorEvents::OnAnimationEvent(std::string_view function)
//     {
//         if (function == "OnPlayerAttackStart") return OnPlayerAttackStart(), true;
//         return false;
//     }
//
// Called on the main thread during the animation step, after the frame's pose is written and
// before the IK pass. A receiver may change parameters, enable or disable the animator, or
// destroy objects (destruction takes effect at the end of the frame as always).

#include <string_view>

class AnimationEventReceiver {
public:
    virtual ~AnimationEventReceiver() = default;
    virtual bool OnAnimationEvent(std::string_view function) = 0;
};
