#pragma once
// A World on a manual clock with a PointerInput system, and helpers to feed it one frame of
// events at a time.

#include "engine/core/Core.h"
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

// Events as a platform or a script would push them.
namespace ev {
inline InputEvent Down(int64_t finger, float x, float y) { return {InputEventType::TouchDown, finger, 0, {x, y}}; }
inline InputEvent Move(int64_t finger, float x, float y) { return {InputEventType::TouchMove, finger, 0, {x, y}}; }
inline InputEvent Up(int64_t finger, float x, float y) { return {InputEventType::TouchUp, finger, 0, {x, y}}; }
inline InputEvent Cancel(int64_t finger, float x, float y)
{
    return {InputEventType::TouchCancel, finger, 0, {x, y}};
}
inline InputEvent MouseDown(float x, float y, int button = 0)
{
    return {InputEventType::MouseDown, 0, button, {x, y}};
}
inline InputEvent MouseMove(float x, float y) { return {InputEventType::MouseMove, 0, 0, {x, y}}; }
inline InputEvent MouseUp(float x, float y, int button = 0) { return {InputEventType::MouseUp, 0, button, {x, y}}; }
}  // namespace ev

class InputFixture : public ::testing::Test {
protected:
    ManualClock clock;
    World world{clock};
    PointerInput& input = world.AddSystem<PointerInput>(world);

    // Pushes the events and runs one frame.
    void Frame(std::initializer_list<InputEvent> events = {})
    {
        for (const InputEvent& e : events) input.Push(e);
        clock.Advance(1.0 / 60.0);
        world.RunFrame();
    }
};

inline const char* PhaseName(TouchPhase p)
{
    switch (p) {
    case TouchPhase::Began: return "Began";
    case TouchPhase::Moved: return "Moved";
    case TouchPhase::Stationary: return "Stationary";
    case TouchPhase::Ended: return "Ended";
    case TouchPhase::Canceled: return "Canceled";
    }
    return "?";
}
