// The platform of a web page: a WebGL 2 context on the page's canvas, touches and the mouse from
// the browser's events, and the page being hidden (a tab switch, a locked phone) as the app's
// pause. The browser's animation frames drive the frame loop; the browser shows each frame when
// the frame function returns, so nothing is paced here.
//
// The canvas fills the viewport in CSS pixels (the page's style); its drawing buffer is sized here
// to the CSS size times the device pixel ratio, capped so a phone's fill rate keeps up. The page's
// safe-area insets (CSS env(safe-area-inset-*) of notched phones) become the display's safe area.

#include "engine/app/Platform.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/PointerInput.h"
#include "engine/render/Display.h"
#include "engine/render/GpuContext.h"

#include <GLES3/gl3.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// What the frames cost on the main thread, for the page's benchmark (bench/web.js).
struct FrameCost {
    double busyMilliseconds = 0;
    int count = 0;
} gFrames;

const char* const kCanvas = "#canvas";
// Drawing-buffer limits: at most two pixels per CSS pixel, and at most this many pixels across
// the short side (a 1080x1920 buffer is what mid-range phones fill at 60 frames per second).
constexpr double kMaxPixelRatio = 2.0;
constexpr double kMaxShortSide = 1080.0;

// Reads the insets the page publishes (CSS pixels): top, right, bottom, left. The page pads an
// invisible element by env(safe-area-inset-*), which is how a script gets at those values.
EM_JS(void, legwork_read_safe_insets, (double* out), {
    var probe = document.getElementById("safe-area");
    var style = probe ? getComputedStyle(probe) : null;
    var names = [ "paddingTop", "paddingRight", "paddingBottom", "paddingLeft" ];
    for (var i = 0; i < 4; ++i) {
        var v = style ? parseFloat(style[names[i]]) : 0;
        HEAPF64[(out >> 3) + i] = isFinite(v) && v > 0 ? v : 0;
    }
});

// Tells the page the game has drawn its first frame (it takes the loading bar away).
EM_JS(void, legwork_first_frame, (), {
    if (Module["onFirstFrame"]) Module["onFirstFrame"]();
});

// Real time that stands still while the page is hidden: the browser sends no animation frames
// then, and the game must not see the hidden minutes as one long frame.
class PageClock final : public Clock {
public:
    double Now() const override { return (_hiddenSince >= 0 ? _hiddenSince : Raw()) - _hiddenTotal; }
    void SetHidden(bool hidden)
    {
        if (hidden && _hiddenSince < 0) _hiddenSince = Raw();
        if (!hidden && _hiddenSince >= 0) {
            _hiddenTotal += Raw() - _hiddenSince;
            _hiddenSince = -1;
        }
    }

private:
    static double Raw() { return emscripten_get_now() / 1000.0; }
    double _hiddenSince = -1;
    double _hiddenTotal = Raw();
};

class CanvasDisplay final : public Display {
public:
    int DrawableWidth() const override { return width; }
    int DrawableHeight() const override { return height; }
    PixelRect SafeArea() const override { return safe; }

    int width = 1, height = 1;
    double scale = 1.0;  // drawing-buffer pixels per CSS pixel
    double cssHeight = 1.0;
    PixelRect safe{0, 0, 1, 1};
};

class WebPlatform final : public Platform {
public:
    explicit WebPlatform(const PlatformOptions&) { _events.reserve(64); }
    ~WebPlatform() override
    {
        _scope.reset();
        if (_context > 0) emscripten_webgl_destroy_context(_context);
    }

    Clock& GetClock() override { return _clock; }

    bool Open(World& world) override
    {
        _world = &world;
        Log& log = world.GetLog();
        EmscriptenWebGLContextAttributes attributes;
        emscripten_webgl_init_context_attributes(&attributes);
        attributes.majorVersion = 2;
        attributes.minorVersion = 0;
        attributes.alpha = false;
        attributes.depth = true;
        attributes.stencil = false;
        attributes.antialias = false;
        attributes.premultipliedAlpha = false;
        attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
        _context = emscripten_webgl_create_context(kCanvas, &attributes);
        if (_context <= 0) {
            log.Warning("This browser gives no WebGL 2 context; the game cannot draw here");
            return false;
        }
        emscripten_webgl_make_context_current(_context);
        _scope = std::make_unique<gpu::ContextScope>();
        Resize();
        log.Info("Graphics: {} on {} ({}x{} pixels)", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
                 reinterpret_cast<const char*>(glGetString(GL_RENDERER)), _display.width, _display.height);

        // Returning true keeps the browser from scrolling, zooming or making mouse events of touches.
        emscripten_set_touchstart_callback(kCanvas, this, true, &WebPlatform::OnTouch);
        emscripten_set_touchmove_callback(kCanvas, this, true, &WebPlatform::OnTouch);
        emscripten_set_touchend_callback(kCanvas, this, true, &WebPlatform::OnTouch);
        emscripten_set_touchcancel_callback(kCanvas, this, true, &WebPlatform::OnTouch);
        emscripten_set_mousedown_callback(kCanvas, this, true, &WebPlatform::OnMouse);
        // Moves and releases on the whole page, so a drag that leaves the canvas still ends.
        emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, false, &WebPlatform::OnMouse);
        emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, false, &WebPlatform::OnMouse);
        emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, false, &WebPlatform::OnKey);
        emscripten_set_visibilitychange_callback(this, false, &WebPlatform::OnVisibility);
        return true;
    }

    Display* GetDisplay() override { return _context > 0 ? &_display : nullptr; }

    void PumpEvents(World& world) override
    {
        if (_context <= 0) return;
        Resize();
        PointerInput* input = world.GetSystem<PointerInput>();
        if (input)
            for (const InputEvent& e : _events) input->Push(e);
        _events.clear();
    }

    void Present() override
    {
        if (!_firstFrameShown && _context > 0) {
            _firstFrameShown = true;
            legwork_first_frame();
        }
    }

    void Run(const std::function<bool()>& frame) override
    {
        _frame = &frame;
        // 0: at the browser's animation-frame rate; true: main() ends here and the page runs on.
        emscripten_set_main_loop_arg(&WebPlatform::OnAnimationFrame, this, 0, true);
    }

private:
    static void OnAnimationFrame(void* self)
    {
        auto* p = static_cast<WebPlatform*>(self);
        double start = emscripten_get_now();
        bool goOn = (*p->_frame)();
        gFrames.busyMilliseconds += emscripten_get_now() - start;
        ++gFrames.count;
        if (!goOn) emscripten_cancel_main_loop();
    }

    void Resize()
    {
        double cssWidth = 1, cssHeight = 1;
        emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
        cssWidth = std::max(cssWidth, 1.0);
        cssHeight = std::max(cssHeight, 1.0);
        double scale = std::min(emscripten_get_device_pixel_ratio(), kMaxPixelRatio);
        scale = std::min(scale, kMaxShortSide / std::min(cssWidth, cssHeight));
        scale = std::max(scale, 0.25);
        int width = std::max(1, static_cast<int>(std::lround(cssWidth * scale)));
        int height = std::max(1, static_cast<int>(std::lround(cssHeight * scale)));
        bool changed = width != _display.width || height != _display.height;
        if (changed) emscripten_set_canvas_element_size(kCanvas, width, height);
        // The insets change with the size (a turned phone); they are also looked at twice a second,
        // since reading a style costs the page a style pass.
        if (!changed && ++_framesSinceInsets < 30) return;
        _framesSinceInsets = 0;
        _display.width = width;
        _display.height = height;
        _display.scale = scale;
        _display.cssHeight = cssHeight;

        double insets[4] = {0, 0, 0, 0};
        legwork_read_safe_insets(insets);
        int top = static_cast<int>(std::lround(insets[0] * scale));
        int right = static_cast<int>(std::lround(insets[1] * scale));
        int bottom = static_cast<int>(std::lround(insets[2] * scale));
        int left = static_cast<int>(std::lround(insets[3] * scale));
        _display.safe = {left, bottom, std::max(1, width - left - right), std::max(1, height - top - bottom)};
    }

    // CSS pixels from the canvas' top-left corner to drawing-buffer pixels from its bottom-left.
    Vector2 ToPixels(double x, double y) const
    {
        return {static_cast<float>(x * _display.scale),
                static_cast<float>((_display.cssHeight - y) * _display.scale)};
    }

    static EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* self)
    {
        auto* p = static_cast<WebPlatform*>(self);
        InputEventType kind = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? InputEventType::TouchDown
                              : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? InputEventType::TouchMove
                              : type == EMSCRIPTEN_EVENT_TOUCHEND  ? InputEventType::TouchUp
                                                                   : InputEventType::TouchCancel;
        for (int i = 0; i < e->numTouches; ++i) {
            const EmscriptenTouchPoint& t = e->touches[i];
            if (!t.isChanged) continue;
            InputEvent event;
            event.type = kind;
            event.fingerId = t.identifier;
            event.position = p->ToPixels(t.targetX, t.targetY);
            p->_events.push_back(event);
        }
        return true;
    }

    static EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* self)
    {
        auto* p = static_cast<WebPlatform*>(self);
        InputEvent event;
        event.position = p->ToPixels(e->targetX, e->targetY);
        if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
            event.type = InputEventType::MouseMove;
        } else {
            // The browser numbers the buttons left, middle, right; the game primary, secondary, middle.
            static constexpr int kButtons[] = {0, 2, 1};
            if (e->button > 2) return false;
            event.type = type == EMSCRIPTEN_EVENT_MOUSEDOWN ? InputEventType::MouseDown : InputEventType::MouseUp;
            event.button = kButtons[e->button];
        }
        p->_events.push_back(event);
        return type == EMSCRIPTEN_EVENT_MOUSEDOWN;
    }

    static EM_BOOL OnKey(int, const EmscriptenKeyboardEvent* e, void* self)
    {
        if (e->repeat || std::string_view(e->key) != "Escape") return false;
        InputEvent event;
        event.type = InputEventType::Back;
        static_cast<WebPlatform*>(self)->_events.push_back(event);
        return true;
    }

    static EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* self)
    {
        auto* p = static_cast<WebPlatform*>(self);
        bool hidden = e->hidden != 0;
        if (hidden == p->_hidden || !p->_world) return false;
        p->_hidden = hidden;
        p->_world->GetLog().Info(hidden ? "The page is hidden; the game pauses" : "The page is shown; the game resumes");
        // Between animation frames, so the game sees its pause (and saves) before the page goes.
        if (hidden) {
            p->_world->SetApplicationPaused(true);
            p->_clock.SetHidden(true);
        } else {
            p->_clock.SetHidden(false);
            p->_world->SetApplicationPaused(false);
        }
        return false;
    }

    PageClock _clock;
    World* _world = nullptr;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE _context = 0;
    std::unique_ptr<gpu::ContextScope> _scope;
    CanvasDisplay _display;
    std::vector<InputEvent> _events;
    const std::function<bool()>* _frame = nullptr;
    int _framesSinceInsets = 0;
    bool _hidden = false;
    bool _firstFrameShown = false;
};

}  // namespace

// Read by the page's benchmark as Module._legwork_frame_count() and _legwork_frame_busy_ms().
extern "C" EMSCRIPTEN_KEEPALIVE int legwork_frame_count() { return gFrames.count; }
extern "C" EMSCRIPTEN_KEEPALIVE double legwork_frame_busy_ms() { return gFrames.busyMilliseconds; }

std::unique_ptr<Platform> CreateWindowPlatform(const PlatformOptions& options)
{
    return std::make_unique<WebPlatform>(options);
}

// A page has no headless mode: it always draws on its canvas.
std::unique_ptr<Platform> CreateHeadlessPlatform(const PlatformOptions& options)
{
    return std::make_unique<WebPlatform>(options);
}
