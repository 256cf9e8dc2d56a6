#pragma once
// An SDL window with a GL context, as the Display the Renderer draws on. Used by both platforms:
// shown and resizable for play, hidden on SDL's off-screen driver for headless pictures.
// Asks for GL 3.3 core and falls back to GLES 3.0 (or the other way round when asked). Internal to engine/app. Main thread only.

#include "engine/render/Display.h"
#include "engine/render/GpuContext.h"

#include <memory>
#include <string>

struct SDL_Window;
class Log;

class SdlGlSurface final : public Display {
public:
    struct Options {
        int width = 540;
        int height = 960;
        bool visible = true;
        bool gles = false;  // try OpenGL ES 3.0 before desktop GL
        std::string title;
    };

    // nullptr when SDL cannot give a window with a GL context (the reason is in the log).
    static std::unique_ptr<SdlGlSurface> Open(const Options& options, Log& log);
    ~SdlGlSurface() override;
    SdlGlSurface(const SdlGlSurface&) = delete;
    SdlGlSurface& operator=(const SdlGlSurface&) = delete;

    SDL_Window* Window() const { return _window; }
    // Reads the window and drawable sizes again (after a resize).
    void RefreshSize();
    int WindowWidth() const { return _windowWidth; }
    int WindowHeight() const { return _windowHeight; }
    bool HasVsync() const { return _vsync; }
    void Swap();

    int DrawableWidth() const override { return _drawableWidth; }
    int DrawableHeight() const override { return _drawableHeight; }

private:
    SdlGlSurface() = default;

    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    std::unique_ptr<gpu::ContextScope> _scope;
    int _windowWidth = 0, _windowHeight = 0;
    int _drawableWidth = 0, _drawableHeight = 0;
    bool _vsync = false;
};
