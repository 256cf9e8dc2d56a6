#pragma once
// InputController: reads the pointer once per frame and raises the touch events of InputEvents.
//
// Two sources, chosen by the main controller's UseMouse flag:
// - touches: the first finger only, exactly one event per frame while it is down (began and moved
//   carry its position, stationary, ended and cancelled carry nothing);
// - the mouse's primary button, in three tests run in this order every frame: went down (began
//   with the press point), held (moved with the current position, or stationary while it is back
//   on the press point), went up (ended). The pressing frame therefore raises began and then
//   stationary.
// Both sources report positions the same way, in screen pixels from the bottom-left corner, so a
// mouse drag steers exactly like a finger. It keeps no gesture state beyond the mouse press point.
// Runs every frame, paused or not; nothing is allocated.

#include "engine/core/Math.h"
#include "game/core/BaseController.h"

class PointerInput;

class InputController final : public BaseController, public IExecute {
public:
    explicit InputController(MainController& main);

    void Initialize() override;
    void Execute() override;

private:
    void ReadTouch(const PointerInput& pointer);
    void ReadMouse(const PointerInput& pointer);
    PointerInput* Pointer();

    Vector2 _mouseStartPosition{0.0f};
    // Reference point of the stationary test: the press point, until the next press.
    Vector2 _mouseOldPosition{0.0f};
    Vector2 _mousePosition{0.0f};
    PointerInput* _pointer = nullptr;
};
