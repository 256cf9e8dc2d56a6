#pragma once
// PointerSource: something that produces input events on its own schedule (a script for tests,
// headless runs and the autoplayer), polled by PointerInput once per frame, at the start of it.
// The live events of the window do not need one: the platform pushes them into PointerInput.

#include "engine/input/InputEvent.h"

#include <vector>

class Time;

class PointerSource {
public:
    virtual ~PointerSource() = default;
    // Appends the events due by this frame (time.FrameCount(), time.RealTime()) to `out`.
    virtual void Poll(const Time& time, std::vector<InputEvent>& out) = 0;
};
