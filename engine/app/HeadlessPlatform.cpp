// The headless shell: no window and no display needed. Time moves by a fixed step per frame on a
// manual clock, so a run is exactly repeatable. When pictures are wanted it opens a hidden GL
// context on SDL's off-screen driver (Mesa's software GL).

#include "engine/app/Platform.h"
#include "engine/app/SdlGlSurface.h"
#include "engine/core/World.h"

#include <SDL2/SDL.h>

namespace {

class HeadlessPlatform final : public Platform {
public:
    explicit HeadlessPlatform(const PlatformOptions& options) : _options(options) {}

    Clock& GetClock() override { return _clock; }

    bool Open(World& world) override
    {
        if (!_options.graphics) return true;
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        SdlGlSurface::Options o;
        o.width = _options.width;
        o.height = _options.height;
        o.gles = _options.gles;
        o.visible = false;
        o.title = _options.title;
        _surface = SdlGlSurface::Open(o, world.GetLog());
        if (!_surface) world.GetLog().Warning("No off-screen GL context; the run goes on without pictures");
        return true;
    }

    Display* GetDisplay() override { return _surface.get(); }

    void PumpEvents(World&) override
    {
        // Nothing comes from outside: input is scripted. Drop what SDL queued for the hidden window.
        if (_surface) SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }

    void Present() override { _clock.Advance(_options.frameStep); }

private:
    PlatformOptions _options;
    ManualClock _clock;
    std::unique_ptr<SdlGlSurface> _surface;
};

}  // namespace

std::unique_ptr<Platform> CreateHeadlessPlatform(const PlatformOptions& options)
{
    return std::make_unique<HeadlessPlatform>(options);
}
