#pragma once
// Platform: what the run loop needs from the machine: a clock, the platform's events, a surface
// to draw on and a way to show each frame. One implementation per platform, each in its own file:
// the SDL window (WindowPlatform.cpp), the headless shell (HeadlessPlatform.cpp) and the browser's
// canvas (web/WebPlatform.cpp, which stands in for the window in the web build).
//
// The loop, in app/main.cpp:  Open → Run(every frame { PumpEvents; World::RunFrame; Present }).
// Lifetime: create the Platform before the World (the World runs on its clock) and destroy it
// after. Main thread only.

#include "engine/core/Clock.h"

#include <functional>
#include <memory>
#include <string>

class Display;
class World;

struct PlatformOptions {
    int width = 540;          // the window (points) or the off-screen picture (pixels)
    int height = 960;
    double frameStep = 1.0 / 60.0;  // headless: the fixed step of the clock per frame
    bool graphics = true;     // headless: whether to open an off-screen GL context
    bool gles = false;        // ask for OpenGL ES 3.0 first, as phones have it (tests check the shaders so)
    std::string title = "Legwork";
};

class Platform {
public:
    virtual ~Platform() = default;

    virtual Clock& GetClock() = 0;
    // Opens the window or the off-screen context, logging to the world's log. False when a
    // window was needed and could not be had.
    virtual bool Open(World& world) = 0;
    // Where the frame is drawn, or nullptr when nothing is drawn.
    virtual Display* GetDisplay() = 0;
    // Before each frame: the platform's events. Pointer and back-key events go to the world's
    // PointerInput; losing focus or being minimised calls World::SetApplicationPaused(true), coming
    // back (false); closing the window calls World::Quit().
    virtual void PumpEvents(World& world) = 0;
    // After each frame: shows it and waits until the next one is due (vsync, or paced here when
    // vsync is missing); the headless shell advances its clock by one step.
    virtual void Present() = 0;
    // Calls `frame` once per frame until it returns false. A computer loops here; the browser
    // calls it from its animation frames, and there Run never returns (the page runs the game
    // until it is closed), so everything `frame` uses must outlive the call.
    virtual void Run(const std::function<bool()>& frame)
    {
        while (frame()) {
        }
    }
};

std::unique_ptr<Platform> CreateWindowPlatform(const PlatformOptions& options);
std::unique_ptr<Platform> CreateHeadlessPlatform(const PlatformOptions& options);
