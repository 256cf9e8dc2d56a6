#pragma once
// The start of every test that runs on the headless platform: a World on the platform's clock
// (which Present steps by `frameStep`), opened on it, with the console log off. With `graphics`
// the platform has a hidden off-screen GL context (Mesa's software GL) for tests that draw.
// Systems the test needs before the renderer are added next, then AddRenderer. The World must go
// before the platform (its GPU objects need the context): CloseHeadlessGL.

#include "engine/app/Platform.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"

#include <memory>

inline bool OpenHeadless(std::unique_ptr<Platform>& platform, std::unique_ptr<World>& world,
                         const PlatformOptions& options)
{
    platform = CreateHeadlessPlatform(options);
    world = std::make_unique<World>(platform->GetClock());
    world->GetLog().SetConsole(false);
    return platform->Open(*world);
}

inline void OpenHeadlessGL(std::unique_ptr<Platform>& platform, std::unique_ptr<World>& world, int width, int height,
                           bool gles = false)
{
    PlatformOptions options;
    options.width = width;
    options.height = height;
    options.graphics = true;
    options.gles = gles;
    OpenHeadless(platform, world, options);
}

// The renderer, drawing onto the platform's display (check CanDraw: a machine may have no GL).
inline Renderer& AddRenderer(Platform& platform, World& world)
{
    Renderer& renderer = world.AddSystem<Renderer>(world);
    renderer.SetDisplay(platform.GetDisplay());
    return renderer;
}

// One frame the way the binary runs it: the platform's events, the frame, then Present (which
// steps the headless clock).
inline void RunPlatformFrame(Platform& platform, World& world)
{
    platform.PumpEvents(world);
    world.RunFrame();
    platform.Present();
}

inline void CloseHeadlessGL(std::unique_ptr<Platform>& platform, std::unique_ptr<World>& world)
{
    world.reset();
    platform.reset();
}
