/*
 * Turns a queue of raw pointer events into state that stays fixed for a frame. BeginFrame polls
 * the source, retires finished touches, applies the queue and then lets SimulateMouse derive
 * button 0 from one finger; the getters read the result until the next BeginFrame. An event that
 * would hide a change already made this frame is deferred to the next, so a press and release
 * arriving together are still seen as two frames.
 */
#include "engine/input/PointerInput.h"

#include "engine/core/World.h"

#include <algorithm>

namespace {
bool IsTouch(InputEventType t)
{
    return t == InputEventType::TouchDown || t == InputEventType::TouchMove || t == InputEventType::TouchUp ||
           t == InputEventType::TouchCancel;
}
bool IsMouse(InputEventType t)
{
    return t == InputEventType::MouseDown || t == InputEventType::MouseMove || t == InputEventType::MouseUp;
}
}  // namespace

PointerInput::PointerInput(World& world) : _world(world)
{
    _pending.reserve(64);
    _deferred.reserve(64);
    _deferredFingers.reserve(16);
    _touches.reserve(16);
}

void PointerInput::Push(const InputEvent& event) { _pending.push_back(event); }

// An index out of range yields an empty touch instead of failing. The reference holds until the
// next BeginFrame, which may shift the slots.
const Touch& PointerInput::GetTouch(int index) const
{
    static const Touch kNone{};
    if (index < 0 || index >= TouchCount()) return kNone;
    return _touches[size_t(index)].touch;
}

// The finger stands in for button 0 only while no real mouse button is in use, so the two never
// mix.
bool PointerInput::GetMouseButtonDown(int button) const
{
    if (button < 0 || button >= kMouseButtons) return false;
    return _buttons[button].down || (button == 0 && !_realMouseActive && _simDown);
}

bool PointerInput::GetMouseButton(int button) const
{
    if (button < 0 || button >= kMouseButtons) return false;
    return _buttons[button].held || (button == 0 && !_realMouseActive && _simHeld);
}

bool PointerInput::GetMouseButtonUp(int button) const
{
    if (button < 0 || button >= kMouseButtons) return false;
    return _buttons[button].up || (button == 0 && !_realMouseActive && _simUp);
}

PointerInput::Slot* PointerInput::FindSlot(int64_t sourceId)
{
    for (Slot& s : _touches)
        if (s.sourceId == sourceId) return &s;
    return nullptr;
}

// Gives the lowest free number: with 0 and 2 in use, the result is 1. A touch that ended this
// frame keeps its number until its slot is erased.
int PointerInput::FreeFingerId() const
{
    for (int id = 0;; ++id) {
        bool used = false;
        for (const Slot& s : _touches) used = used || s.touch.fingerId == id;
        if (!used) return id;
    }
}

// Returns false when the event must wait for the next frame, and true when it was applied or can
// be dropped.
bool PointerInput::ApplyTouch(const InputEvent& e)
{
    Slot* slot = FindSlot(e.fingerId);
    switch (e.type) {
    case InputEventType::TouchDown:
        if (slot) {
            if (slot->changed) return false;  // the same finger ended this frame and is back: next frame
            return true;                       // a second down for a finger already down
        }
        _touches.push_back({e.fingerId, Touch{FreeFingerId(), TouchPhase::Began, e.position, Vector2(0.0f)}, true});
        return true;
    case InputEventType::TouchMove:
        if (!slot) return true;  // a move of a finger we never saw go down
        if (slot->changed) {
            if (slot->touch.phase != TouchPhase::Moved) return false;
            // Moves within a frame add up: from x 10 to 15 and then 22 gives a delta of 5 + 7 =
            // 12.
            slot->touch.deltaPosition += e.position - slot->touch.position;
            slot->touch.position = e.position;
            return true;
        }
        slot->touch.deltaPosition = e.position - slot->touch.position;
        slot->touch.position = e.position;
        slot->touch.phase = TouchPhase::Moved;
        slot->changed = true;
        return true;
    case InputEventType::TouchUp:
    case InputEventType::TouchCancel:
        if (!slot) return true;
        // The slot already shows Began, Moved or an ending this frame, and a second phase would
        // overwrite it.
        if (slot->changed) return false;
        slot->touch.deltaPosition = e.position - slot->touch.position;
        slot->touch.position = e.position;
        slot->touch.phase = e.type == InputEventType::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled;
        slot->changed = true;
        return true;
    default: return true;
    }
}

void PointerInput::Apply(const InputEvent& e, bool& mouseBlocked)
{
    if (IsTouch(e.type)) {
        // Once one event of a finger waits, its later ones wait too, or an up could overtake its
        // down. Other fingers carry on.
        bool blocked = std::find(_deferredFingers.begin(), _deferredFingers.end(), e.fingerId) != _deferredFingers.end();
        if (blocked || !ApplyTouch(e)) {
            _deferred.push_back(e);
            if (!blocked) _deferredFingers.push_back(e.fingerId);
        }
        return;
    }
    if (IsMouse(e.type)) {
        // Out-of-range buttons count as the nearest valid one.
        int b = std::clamp(e.button, 0, kMouseButtons - 1);
        Button& button = _buttons[b];
        // Down, up, down in one batch takes three frames: the up waits because the button went
        // down, then the last down waits because it went up.
        bool wait = mouseBlocked || (e.type == InputEventType::MouseDown && (button.down || button.up)) ||
                    (e.type == InputEventType::MouseUp && button.down);
        if (wait) {
            // Later mouse events wait too, so they keep their order.
            _deferred.push_back(e);
            mouseBlocked = true;
            return;
        }
        _mousePosition = e.position;
        // A repeated down, or an up without a down, changes only the position.
        if (e.type == InputEventType::MouseDown && !button.held) {
            button.held = button.down = true;
            _realMouseActive = true;
        } else if (e.type == InputEventType::MouseUp && button.held) {
            button.held = false;
            button.up = true;
            _realMouseActive = true;
        }
        return;
    }
    if (e.type == InputEventType::Back) _back = true;
}

void PointerInput::BeginFrame()
{
    if (_source) _source->Poll(_world.GetTime(), _pending);

    // Touches that left last frame are gone now; the rest start the frame unchanged.
    std::erase_if(_touches, [](const Slot& s) {
        return s.touch.phase == TouchPhase::Ended || s.touch.phase == TouchPhase::Canceled;
    });
    for (Slot& s : _touches) s.changed = false;
    _realMouseActive = false;
    for (Button& b : _buttons) {
        b.down = b.up = false;
        // A button held from earlier frames keeps the real mouse in charge; moves alone do not.
        _realMouseActive = _realMouseActive || b.held;
    }
    _back = false;

    _deferred.clear();
    _deferredFingers.clear();
    bool mouseBlocked = false;
    for (const InputEvent& e : _pending) Apply(e, mouseBlocked);
    // Deferred events become the head of the next queue, so events pushed later come after them.
    _pending.swap(_deferred);
    _deferred.clear();

    for (Slot& s : _touches) {
        if (s.changed) continue;
        s.touch.phase = TouchPhase::Stationary;
        s.touch.deltaPosition = Vector2(0.0f);
    }
    SimulateMouse();
}

// Follows one finger from its Began to its end.
void PointerInput::SimulateMouse()
{
    _simDown = _simUp = false;
    if (!_simulateMouse) {
        _simHeld = false;
        _mouseFinger = -1;
        return;
    }
    const Touch* finger = nullptr;
    for (const Slot& s : _touches)
        if (s.touch.fingerId == _mouseFinger) finger = &s.touch;
    if (!finger) {
        _mouseFinger = -1;
        _simHeld = false;
        // Only a finger that begins this frame is picked, so one already resting does not take
        // over when the followed finger lifts.
        for (const Slot& s : _touches)
            if (s.touch.phase == TouchPhase::Began) {
                finger = &s.touch;
                _mouseFinger = s.touch.fingerId;
                break;
            }
    }
    if (!finger) return;
    // Left alone while the real mouse is active, as Apply has set the position from its events.
    if (!_realMouseActive) _mousePosition = finger->position;
    switch (finger->phase) {
    case TouchPhase::Began: _simDown = _simHeld = true; break;
    case TouchPhase::Moved:
    case TouchPhase::Stationary: _simHeld = true; break;
    case TouchPhase::Ended:
    case TouchPhase::Canceled:
        _simHeld = false;
        _simUp = true;
        // Let go at once, since the number may pass to another finger next frame.
        _mouseFinger = -1;
        break;
    }
}
