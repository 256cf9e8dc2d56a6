/*
 * Opens an SDL window together with a GL context and keeps both until destruction. Open tries two
 * context versions in turn, with a fresh window for each, and makes the one that works current
 * before any GL call. It then asks for vsync and reads the sizes, which stay cached until
 * RefreshSize is called again.
 */
#include "engine/app/SdlGlSurface.h"

#include "engine/core/Log.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <utility>

namespace {

// SDL keeps these attributes globally and reads them when a window or context is created, so they
// must be set before both, and again for each attempt.
void AskFor(int major, int minor, int profile)
{
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, minor);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, profile);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
}

}  // namespace

std::unique_ptr<SdlGlSurface> SdlGlSurface::Open(const Options& options, Log& log)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        log.Warning("Cannot start SDL's video: {}", SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<SdlGlSurface> s(new SdlGlSurface());
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.visible ? (SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE) : SDL_WINDOW_HIDDEN;

    struct Attempt {
        int major, minor, profile;
        const char* name;
    };
    Attempt attempts[] = {{3, 3, SDL_GL_CONTEXT_PROFILE_CORE, "OpenGL 3.3 core"},
                          {3, 0, SDL_GL_CONTEXT_PROFILE_ES, "OpenGL ES 3.0"}};
    // The other version stays in the list as the fallback.
    if (options.gles) std::swap(attempts[0], attempts[1]);
    for (const Attempt& a : attempts) {
        AskFor(a.major, a.minor, a.profile);
        s->_window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      options.width, options.height, flags);
        if (!s->_window) continue;
        s->_context = SDL_GL_CreateContext(s->_window);
        if (s->_context) break;
        log.Info("No {} context: {}", a.name, SDL_GetError());
        // The window was made for this attempt's attributes, so the next attempt needs a new one.
        // Clearing the pointer also lets the check after the loop see the failure.
        SDL_DestroyWindow(s->_window);
        s->_window = nullptr;
    }
    if (!s->_window || !s->_context) {
        log.Warning("Cannot open a window with a GL context: {}", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    // The context must be current before the scope is made and before glGetString is asked for
    // names below.
    SDL_GL_MakeCurrent(s->_window, s->_context);
    s->_scope = std::make_unique<gpu::ContextScope>();
    // Vsync where the driver has it; the platform paces frames itself when it does not.
    s->_vsync = SDL_GL_SetSwapInterval(1) == 0;
    s->RefreshSize();
    log.Info("Graphics: {} on {} ({}x{} pixels)", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
             reinterpret_cast<const char*>(glGetString(GL_RENDERER)), s->_drawableWidth, s->_drawableHeight);
    return s;
}

SdlGlSurface::~SdlGlSurface()
{
    // The scope goes first, while its context still exists; then the context, then the window it
    // was made for.
    _scope.reset();
    if (_context) SDL_GL_DeleteContext(_context);
    if (_window) SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// Window size is in the units of SDL's mouse positions, drawable size in pixels: at a display
// scale of 2, a 540x960 window has a 1080x1920 drawable. The drawable is kept at 1 or more, so
// code that divides by it never meets zero.
void SdlGlSurface::RefreshSize()
{
    SDL_GetWindowSize(_window, &_windowWidth, &_windowHeight);
    SDL_GL_GetDrawableSize(_window, &_drawableWidth, &_drawableHeight);
    if (_drawableWidth < 1) _drawableWidth = 1;
    if (_drawableHeight < 1) _drawableHeight = 1;
}

void SdlGlSurface::Swap() { SDL_GL_SwapWindow(_window); }
