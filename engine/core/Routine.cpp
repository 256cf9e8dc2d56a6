#include "engine/core/Routine.h"

#include "engine/core/Time.h"

std::suspend_always Routine::promise_type::await_transform(NextFrame)
{
    wake = Wake::Frame;
    suspendedFrame = time ? time->FrameCount() : 0;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitSeconds w)
{
    wake = Wake::GameTime;
    due = (time ? time->GameTimeExact() : 0.0) + static_cast<double>(w.seconds);
    suspendedFrame = time ? time->FrameCount() : 0;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitRealSeconds w)
{
    wake = Wake::RealTime;
    due = (time ? time->RealTimeExact() : 0.0) + static_cast<double>(w.seconds);
    suspendedFrame = time ? time->FrameCount() : 0;
    return {};
}
