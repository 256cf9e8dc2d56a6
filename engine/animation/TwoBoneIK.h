#pragma once
// The two-bone solver (hip, knee, ankle), as a job over plain values: it takes the joints' world
// positions and a target and returns the world-space turns of the upper and the lower bone that
// put the end on the target, or as close as the bones reach (the leg then points straight at
// it). The knee bends towards `forward`: it keeps the side the animation gave it when that side
// agrees with `forward` and is drawn to the forward side otherwise, so it never flips backwards.

#include "engine/core/Math.h"

struct TwoBoneIKInput {
    Vector3 root{0.0f};  // hip joint
    Vector3 mid{0.0f};   // knee
    Vector3 end{0.0f};   // ankle
    Vector3 target{0.0f};
    Vector3 forward{0.0f, 0.0f, 1.0f};  // the side the knee must bend to
};

struct TwoBoneIKOutput {
    Quaternion rootTurn{1.0f, 0.0f, 0.0f, 0.0f};  // new upper world rotation = rootTurn * old
    Quaternion midTurn{1.0f, 0.0f, 0.0f, 0.0f};   // new lower world rotation = midTurn * (rootTurn * old)
    Vector3 mid{0.0f};                            // where the knee ends up
    Vector3 end{0.0f};                            // where the ankle ends up
    bool reached = false;                         // the target is within the bones' reach
};

TwoBoneIKOutput SolveTwoBoneIK(const TwoBoneIKInput& in);
