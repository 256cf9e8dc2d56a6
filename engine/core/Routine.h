#pragma once
// Routines: C++20 coroutines owned by a component and resumed by the World's frame loop.
//
//   Routine Blink(Light& l) { while (true) { l.Toggle(); co_await WaitSeconds{0.5f}; } }
//   StartRoutine(Blink(light));
//
// A routine runs synchronously up to its first co_await when started. It is resumed in the
// routine phase of a later frame: NextFrame on the next frame, WaitSeconds once game time has
// passed the wait (so it stands still while the time scale is 0), WaitRealSeconds once real time
// has. It stops when it returns, when stopped, or when its owner is destroyed.
//
// A routine's frame comes from a pool of frames that ended before, so starting one in play
// (a slow-motion countdown, a drop of falling objects) does not allocate once the pool is warm.

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>

class Time;

struct NextFrame {};
struct WaitSeconds {
    float seconds;
};
struct WaitRealSeconds {
    float seconds;
};

class Routine {
public:
    struct promise_type {
        enum class Wake { Frame, GameTime, RealTime };
        Wake wake = Wake::Frame;
        double due = 0.0;
        int64_t suspendedFrame = -1;
        const Time* time = nullptr;  // set by the scheduler before the first resume

        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }

        std::suspend_always await_transform(NextFrame);
        std::suspend_always await_transform(WaitSeconds w);
        std::suspend_always await_transform(WaitRealSeconds w);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : _handle(h) {}
    Routine(Routine&& o) noexcept : _handle(std::exchange(o._handle, {})) {}
    Routine& operator=(Routine&& o) noexcept
    {
        if (this != &o) {
            Reset();
            _handle = std::exchange(o._handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    // Hands the coroutine to its new owner (the scheduler).
    Handle Release() { return std::exchange(_handle, {}); }
    bool Valid() const { return static_cast<bool>(_handle); }

private:
    void Reset()
    {
        if (_handle) _handle.destroy();
        _handle = {};
    }
    Handle _handle;
};

using RoutineId = uint64_t;
