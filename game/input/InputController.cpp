/*
 * Turns the pointer's state into touch events on the InputEvents hub. Execute is the frame's
 * entry: it gives up when the controller is inactive or the pointer or hub is missing, then reads
 * either the mouse or the touches. Initialize only warns about a missing pointer; the lookup
 * itself is repeated by Pointer().
 */
#include "game/input/InputController.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/PointerInput.h"
#include "game/core/InputEvents.h"
#include "game/core/MainController.h"

namespace {
constexpr int kPrimaryButton = 0;
// Squared displacement below which a held button counts as resting (0.00001 pixels).
constexpr float kStationarySqr = 9.9999994e-11f;
}  // namespace

InputController::InputController(MainController& main) : BaseController(main) {}

void InputController::Initialize()
{
    if (!Pointer()) Main().GetLog().Warning("InputController: no pointer input; touches and the mouse are not read");
}

PointerInput* InputController::Pointer()
{
    // Looked up on each call until found, then cached, so a pointer system added after Initialize
    // is still picked up.
    if (!_pointer) _pointer = Main().GetWorld().GetSystem<PointerInput>();
    return _pointer;
}

void InputController::Execute()
{
    if (!IsActive()) return;
    const PointerInput* pointer = Pointer();
    // ReadTouch relies on this check: it raises at most one event, so the hub cannot change
    // between the test and its use.
    if (!pointer || !InputEvents::current) return;
    if (Main().UseMouse())
        ReadMouse(*pointer);
    else
        ReadTouch(*pointer);
}

void InputController::ReadTouch(const PointerInput& pointer)
{
    if (pointer.TouchCount() == 0) return;
    const Touch& touch = pointer.GetTouch(0);
    InputEvents& events = *InputEvents::current;
    switch (touch.phase) {
    case TouchPhase::Began: events.TouchBeganEvent(touch.position); break;
    case TouchPhase::Moved: events.TouchMovedEvent(touch.position); break;
    case TouchPhase::Stationary: events.TouchStationaryEvent(); break;
    case TouchPhase::Ended: events.TouchEndedEvent(); break;
    case TouchPhase::Canceled: events.TouchCancelledEvent(); break;
    }
}

// Each test reads the hub again: a handler may have replaced it.
void InputController::ReadMouse(const PointerInput& pointer)
{
    if (pointer.GetMouseButtonDown(kPrimaryButton)) {
        Vector2 p = pointer.MousePosition();
        _mouseStartPosition = p;
        _mouseOldPosition = p;
        _mousePosition = p;
        if (InputEvents::current) InputEvents::current->TouchBeganEvent(p);
    }
    if (pointer.GetMouseButton(kPrimaryButton)) {
        Vector2 q = pointer.MousePosition();
        _mousePosition = q;
        Vector2 d = q - _mouseOldPosition;
        if (InputEvents::current) {
            // Measured from the press point, since _mouseOldPosition is not updated while
            // dragging. After a press at (100, 100), a cursor at (103, 104) gives 9 + 16 = 25 and
            // raises moved, on later frames too if it rests there.
            if (d.x * d.x + d.y * d.y < kStationarySqr)
                InputEvents::current->TouchStationaryEvent();
            else
                InputEvents::current->TouchMovedEvent(q);
        }
    }
    if (pointer.GetMouseButtonUp(kPrimaryButton) && InputEvents::current) InputEvents::current->TouchEndedEvent();
}
