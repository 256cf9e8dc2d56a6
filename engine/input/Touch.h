#pragma once
// Touch: one finger on the screen as seen in one frame. Every touch has exactly one phase per
// frame: Began in the frame it went down, then Moved or Stationary, and Ended or Canceled in the
// frame it left (it is gone the frame after). Positions in pixels, origin bottom-left.

#include "engine/core/Math.h"

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    // Small and stable while the finger is down: the lowest number not used by another finger.
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Canceled;
    Vector2 position{0.0f};
    // Movement since the previous frame.
    Vector2 deltaPosition{0.0f};
};
