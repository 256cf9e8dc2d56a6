#pragma once
// InputEvents: the hub of touch events. Its object is kept across scene loads; `current` points at
// the newest instance. Positions are screen pixels, origin at the bottom-left corner.
// Same rules as GameEvents: synchronous, in subscription order, no allocation, main thread only.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"

class Fields;

class InputEvents : public Component {
public:
    static InputEvents* current;
    static void Describe(Fields&) {}

    ~InputEvents() override;
    void Awake() override;
    void OnDestroy() override;

    Event<Vector2> OnTouchBeganEvent;
    Event<Vector2> OnTouchMovedEvent;
    Event<> OnTouchEndedEvent;
    Event<> OnTouchStationaryEvent;
    Event<> OnTouchCancelledEvent;
    Event<> OnDoubleTouchEvent;
    Event<Vector2> OnSlideEvent;
    Event<float> OnTriggerWarpWall;
    Event<> OnTeleportEvent;

    void TouchBeganEvent(Vector2 position) { OnTouchBeganEvent.Raise(position); }
    void TouchMovedEvent(Vector2 delta) { OnTouchMovedEvent.Raise(delta); }
    void TouchEndedEvent() { OnTouchEndedEvent.Raise(); }
    void TouchStationaryEvent() { OnTouchStationaryEvent.Raise(); }
    void TouchCancelledEvent() { OnTouchCancelledEvent.Raise(); }
    void DoubleTouchEvent() { OnDoubleTouchEvent.Raise(); }
    void SlideEvent(Vector2 delta) { OnSlideEvent.Raise(delta); }
    void TriggerWarpWall(float obstacle) { OnTriggerWarpWall.Raise(obstacle); }
    void TeleportEvent() { OnTeleportEvent.Raise(); }
};
