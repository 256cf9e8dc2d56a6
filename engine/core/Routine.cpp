#include "engine/core/Routine.h"

#include "engine/core/Time.h"

#include <new>

namespace {

// Frames ended are kept in lists by size (in steps of 64 bytes) and handed out again; a frame
// links to the next free one through its own first bytes. Per thread, as routines are.
constexpr std::size_t kFrameStep = 64;
constexpr std::size_t kPooledSizes = 32;  // frames up to 2 KiB; larger ones are rare

struct FreeFrame {
    FreeFrame* next;
};

struct FramePool {
    FreeFrame* lists[kPooledSizes] = {};
    ~FramePool()
    {
        for (FreeFrame*& list : lists)
            while (list) ::operator delete(std::exchange(list, list->next));
    }
};

thread_local FramePool pool;

std::size_t SizeClass(std::size_t size) { return (size + kFrameStep - 1) / kFrameStep; }

}  // namespace

void* Routine::promise_type::operator new(std::size_t size)
{
    std::size_t k = SizeClass(size);
    if (k >= kPooledSizes) return ::operator new(size);
    if (FreeFrame* frame = pool.lists[k]) {
        pool.lists[k] = frame->next;
        return frame;
    }
    return ::operator new(k * kFrameStep);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept
{
    std::size_t k = SizeClass(size);
    if (k >= kPooledSizes) {
        ::operator delete(frame);
        return;
    }
    auto* free = static_cast<FreeFrame*>(frame);
    free->next = pool.lists[k];
    pool.lists[k] = free;
}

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
