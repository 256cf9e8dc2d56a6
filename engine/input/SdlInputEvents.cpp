/*
 * Translates one SDL event at a time and keeps no state. Small helpers convert coordinates and
 * button numbers. The output is reset only after an event has been accepted, so a false return
 * leaves it untouched.
 */
#include "engine/input/SdlInputEvents.h"

#include <SDL2/SDL.h>

#include <algorithm>

namespace {

// Clamping comes before the flip, so the result stays within the drawable: y = 0.25 on a height of
// 800 gives 600.
Vector2 FromTouch(float x, float y, const WindowMetrics& m)
{
    x = std::clamp(x, 0.0f, 1.0f);
    y = std::clamp(y, 0.0f, 1.0f);
    return {x * float(m.drawableWidth), (1.0f - y) * float(m.drawableHeight)};
}

// A window 400 points wide with 800 pixels has sx = 2, so x = 100 gives 200. The max avoids
// dividing by zero.
Vector2 FromMouse(int x, int y, const WindowMetrics& m)
{
    float sx = float(m.drawableWidth) / float(std::max(1, m.windowWidth));
    float sy = float(m.drawableHeight) / float(std::max(1, m.windowHeight));
    return {float(x) * sx, float(m.windowHeight - y) * sy};
}

// SDL numbers the middle button before the right one; here right is 1 and middle 2.
int MouseButton(uint8_t sdlButton)
{
    switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
    }
}

}  // namespace

bool TranslateSdlEvent(const SDL_Event& e, const WindowMetrics& m, InputEvent& out)
{
    switch (e.type) {
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        out = {};
        out.type = e.type == SDL_FINGERDOWN     ? InputEventType::TouchDown
                   : e.type == SDL_FINGERMOTION ? InputEventType::TouchMove
                                                : InputEventType::TouchUp;
        out.fingerId = e.tfinger.fingerId;
        out.position = FromTouch(e.tfinger.x, e.tfinger.y, m);
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) return false;
        int button = MouseButton(e.button.button);
        if (button < 0) return false;
        out = {};
        out.type = e.type == SDL_MOUSEBUTTONDOWN ? InputEventType::MouseDown : InputEventType::MouseUp;
        out.button = button;
        out.position = FromMouse(e.button.x, e.button.y, m);
        return true;
    }
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
        out = {};
        out.type = InputEventType::MouseMove;
        out.position = FromMouse(e.motion.x, e.motion.y, m);
        return true;
    case SDL_KEYDOWN:
        // A held key repeats its key-down, and only the first counts as a press.
        if (e.key.repeat) return false;
        if (e.key.keysym.sym != SDLK_ESCAPE && e.key.keysym.sym != SDLK_AC_BACK) return false;
        out = {};
        out.type = InputEventType::Back;
        return true;
    default: return false;
    }
}
