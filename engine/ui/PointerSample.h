#pragma once
// One pointer's state in one frame, as the UI reads it: a finger or the mouse's left button, with
// its position in screen pixels (origin bottom-left). The UISystem turns pointer input into these;
// tests feed them directly.

#include "engine/core/Math.h"

enum class PointerPhase { Began, Moved, Stationary, Ended, Canceled };

struct PointerSample {
    int id = 0;  // a finger's id, or kMouseId
    Vector2 position{0.0f};
    PointerPhase phase = PointerPhase::Began;

    static constexpr int kMouseId = -1;
};
