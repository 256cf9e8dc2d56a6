#pragma once
// The start of every test that draws: a headless platform with a hidden off-screen GL context
// (Mesa's software GL) and a World on the platform's clock, opened on it, with the console log
// off. Systems the test needs before the renderer are added next, then AddRenderer. The World
// must go before the platform (its GPU objects need the context): CloseHeadlessGL.

#include "engine/app/Platform.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"

#include <memory>

inline void OpenHeadlessGL(std::unique_ptr<Platform>& platform, std::unique_ptr<World>& world, int width, int height,
                           bool gles = false)
{
    PlatformOptions options;
    options.width = width;
    options.height = height;
    options.graphics = true;
    options.gles = gles;
    platform = CreateHeadlessPlatform(options);
    world = std::make_unique<World>(platform->GetClock());
    world->GetLog().SetConsole(false);
    platform->Open(*world);
}

// The renderer, drawing onto the platform's display (check CanDraw: a machine may have no GL).
inline Renderer& AddRenderer(Platform& platform, World& world)
{
    Renderer& renderer = world.AddSystem<Renderer>(world);
    renderer.SetDisplay(platform.GetDisplay());
    return renderer;
}

inline void CloseHeadlessGL(std::unique_ptr<Platform>& platform, std::unique_ptr<World>& world)
{
    world.reset();
    platform.reset();
}
