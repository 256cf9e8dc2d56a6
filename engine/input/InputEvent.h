#pragma once
// InputEvent: one raw pointer or key event as a source hands it to PointerInput. Positions are in
// pixels of the drawable, origin at the bottom-left corner, x right, y up.

#include "engine/core/Math.h"

#include <cstdint>

enum class InputEventType { TouchDown, TouchMove, TouchUp, TouchCancel, MouseDown, MouseMove, MouseUp, Back };

struct InputEvent {
    InputEventType type = InputEventType::MouseMove;
    int64_t fingerId = 0;  // touches: the source's id of the finger (any value, unique while down)
    int button = 0;        // mouse: 0 primary, 1 secondary, 2 middle
    Vector2 position{0.0f};
};
