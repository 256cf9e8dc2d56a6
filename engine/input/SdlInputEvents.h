#pragma once
// Turns SDL's pointer and key events into InputEvents in drawable pixels with the origin at the
// bottom-left corner. Touches arrive normalised (0..1 from the top-left); the mouse arrives in
// window points, which differ from pixels on high-DPI screens. Mouse events SDL synthesises from
// touches (SDL_TOUCH_MOUSEID) are dropped, so a finger is never counted twice; the platform also
// turns that synthesis off (SDL_HINT_TOUCH_MOUSE_EVENTS "0") and PointerInput makes its own.

#include "engine/input/InputEvent.h"

union SDL_Event;

struct WindowMetrics {
    int windowWidth = 1;     // points
    int windowHeight = 1;
    int drawableWidth = 1;   // pixels
    int drawableHeight = 1;
};

// True when `event` is a pointer or back-key event, with `out` filled in.
bool TranslateSdlEvent(const SDL_Event& event, const WindowMetrics& metrics, InputEvent& out);
