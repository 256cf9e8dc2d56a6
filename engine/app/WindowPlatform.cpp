// The platform of a computer with a screen: an SDL window with a GL context, live input, vsync
// or paced frames, and the window's focus and minimise events as the app's pause.

#include "engine/app/Platform.h"
#include "engine/app/SdlGlSurface.h"
#include "engine/core/World.h"
#include "engine/input/PointerInput.h"
#include "engine/input/SdlInputEvents.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

// Seconds between frames when Present does the pacing, about 16.7 ms.
constexpr double kFrameInterval = 1.0 / 60.0;

class WindowPlatform final : public Platform {
public:
    explicit WindowPlatform(const PlatformOptions& options) : _options(options) {}

    Clock& GetClock() override { return _clock; }

    bool Open(World& world) override
    {
        // Touches reach the game once, as touches; PointerInput derives the mouse from them.
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        // Has Android deliver the back button as a key event instead of letting the system act on
        // it.
        SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
        SdlGlSurface::Options o;
        o.width = _options.width;
        o.height = _options.height;
        o.gles = _options.gles;
        o.visible = true;
        o.title = _options.title;
        _surface = SdlGlSurface::Open(o, world.GetLog());
        if (!_surface) return false;
        if (!_surface->HasVsync()) world.GetLog().Info("No vsync here; frames are paced to 60 per second");
        // Starts the pacing here, so the first Present measures from opening and not from zero.
        _lastPresent = _clock.Now();
        return true;
    }

    Display* GetDisplay() override { return _surface.get(); }

    // Drains the whole queue first and settles the pause state once at the end. Focus lost and
    // regained within one batch therefore never reaches the world.
    void PumpEvents(World& world) override
    {
        if (!_surface) return;
        PointerInput* input = world.GetSystem<PointerInput>();
        WindowMetrics metrics{_surface->WindowWidth(), _surface->WindowHeight(), _surface->DrawableWidth(),
                              _surface->DrawableHeight()};
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
            case SDL_QUIT:
            case SDL_APP_TERMINATING:
                world.Quit();
                break;
            case SDL_APP_WILLENTERBACKGROUND: _background = true; break;
            case SDL_APP_DIDENTERFOREGROUND: _background = false; break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST: _focused = false; break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: _focused = true; break;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN: _minimised = true; break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_SHOWN: _minimised = false; break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    _surface->RefreshSize();
                    // Refreshed at once, so that pointer events later in the same batch are
                    // translated with the new size.
                    metrics = {_surface->WindowWidth(), _surface->WindowHeight(), _surface->DrawableWidth(),
                               _surface->DrawableHeight()};
                    break;
                default: break;
                }
                break;
            default: {
                InputEvent event;
                // Events of no interest to the window go to the input system, if the world has
                // one.
                if (input && TranslateSdlEvent(e, metrics, event)) input->Push(event);
                break;
            }
            }
        }
        // Three separate causes, any of which pauses: a window that is restored but still without
        // focus stays paused. The world is told only when the combined result changes.
        bool paused = _minimised || !_focused || _background;
        if (paused != _paused) {
            _paused = paused;
            world.SetApplicationPaused(paused);
        }
    }

    void Present() override
    {
        if (!_surface) return;
        _surface->Swap();
        double now = _clock.Now();
        // Say the last frame was at 10.000 s, so this one is due at 10.0167. Without vsync, a swap
        // back at 10.005 sleeps about 11.7 ms. With vsync the limit is 12.5 ms: a 120 Hz screen
        // returns after 8.3 ms and is held to 60, while a 75 Hz one returns after 13.3 ms and runs
        // at its own rate.
        double due = _lastPresent + kFrameInterval;
        // With working vsync the swap itself waits; pace only when it came back early.
        bool early = now < due - 0.0005 && (!_surface->HasVsync() || now - _lastPresent < kFrameInterval * 0.75);
        if (early) {
            std::this_thread::sleep_for(std::chrono::duration<double>(due - now));
            // The planned time, not the time of waking, so that sleeping slightly too long does
            // not add up from frame to frame.
            _lastPresent = due;
        } else {
            // A late frame starts the schedule afresh, so no burst of short frames follows to
            // catch up.
            _lastPresent = now;
        }
    }

private:
    PlatformOptions _options;
    // Held by value, so GetClock works before Open; the world runs on this clock.
    SteadyClock _clock;
    std::unique_ptr<SdlGlSurface> _surface;
    double _lastPresent = 0.0;
    // Assumed focused until SDL says otherwise, so the game starts unpaused.
    bool _focused = true;
    bool _minimised = false;
    bool _background = false;
    // The state last reported to the world, kept to detect changes.
    bool _paused = false;
};

}  // namespace

std::unique_ptr<Platform> CreateWindowPlatform(const PlatformOptions& options)
{
    return std::make_unique<WindowPlatform>(options);
}
