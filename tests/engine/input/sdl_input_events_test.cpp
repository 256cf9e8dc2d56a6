/*
 * Checks the way from SDL events into the engine. The first test calls the translator alone, with
 * hand-made events and a fixed window size. The others open a real window, push events into SDL's
 * own queue, let the platform pump them and then look at the input or at component callbacks; they
 * are skipped where no window can be opened. Pumping must come before the world's frame, since it
 * is what brings SDL's events to the input that the frame then reads.
 */
#include "InputFixture.h"

#include "engine/app/Platform.h"
#include "engine/render/Display.h"

#include <SDL2/SDL.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// A window of 270x480 points drawn at 540x960 pixels (a 2x high-DPI screen).
const WindowMetrics kHighDpi{270, 480, 540, 960};

// SDL gives finger positions as fractions of the window, 0 to 1 from the top-left. An SDL_Event is
// a union, so a helper fills only the member that belongs to its type and leaves the rest zero.
SDL_Event Finger(Uint32 type, float x, float y, SDL_FingerID id = 5)
{
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// Positions are in window points, unlike those of fingers. The which value names the mouse;
// SDL_TOUCH_MOUSEID marks an event that SDL made from a touch.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0)
{
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event MouseMotion(int x, int y, Uint32 which = 0)
{
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// A repeat other than zero marks a key press generated by holding the key down.
SDL_Event Key(SDL_Keycode key, Uint8 repeat = 0)
{
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.repeat = repeat;
    return e;
}

struct Expect {
    InputEventType type;
    Vector2 position;
    int button;
};

// An empty expected means that the translator has to refuse the event.
struct TranslateCase {
    const char* name;
    SDL_Event event;
    std::optional<Expect> expected;
};

TEST(SdlInputEvents, MapsToDrawablePixelsFromTheBottomLeft)
{
    // Fingers scale by the pixel size and flip in y: (0.25, 0.25) gives 0.25 * 540 = 135 and 0.75
    // * 960 = 720. Mouse points are doubled first: (100, 200) becomes (200, 400), then y is 960 -
    // 400 = 560. Off the edge, (1.5, -0.5) is held to (1, 0), which gives (540, 960). SDL's right
    // button becomes button 1, with left as 0.
    const TranslateCase cases[] = {
        {"finger down", Finger(SDL_FINGERDOWN, 0.25f, 0.25f), Expect{InputEventType::TouchDown, {135, 720}, 0}},
        {"finger at the top-left", Finger(SDL_FINGERMOTION, 0.0f, 0.0f), Expect{InputEventType::TouchMove, {0, 960}, 0}},
        {"finger up at the bottom-right", Finger(SDL_FINGERUP, 1.0f, 1.0f), Expect{InputEventType::TouchUp, {540, 0}, 0}},
        {"finger off the edge is clamped", Finger(SDL_FINGERMOTION, 1.5f, -0.5f),
         Expect{InputEventType::TouchMove, {540, 960}, 0}},
        {"mouse in points", MouseButton(SDL_MOUSEBUTTONDOWN, 100, 200),
         Expect{InputEventType::MouseDown, {200, 560}, 0}},
        {"right button", MouseButton(SDL_MOUSEBUTTONUP, 0, 480, SDL_BUTTON_RIGHT),
         Expect{InputEventType::MouseUp, {0, 0}, 1}},
        {"mouse motion", MouseMotion(270, 0), Expect{InputEventType::MouseMove, {540, 960}, 0}},
        {"escape is the back key", Key(SDLK_ESCAPE), Expect{InputEventType::Back, {0, 0}, 0}},
        {"android back key", Key(SDLK_AC_BACK), Expect{InputEventType::Back, {0, 0}, 0}},
        // SDL's copies of touches as mouse events would count every finger twice.
        {"mouse made from a touch", MouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
         std::nullopt},
        {"mouse motion made from a touch", MouseMotion(1, 1, SDL_TOUCH_MOUSEID), std::nullopt},
        {"key repeat", Key(SDLK_ESCAPE, 1), std::nullopt},
        {"other keys", Key(SDLK_SPACE), std::nullopt},
        {"extra mouse buttons", MouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_X1), std::nullopt},
    };
    for (const TranslateCase& c : cases) {
        InputEvent out;
        bool got = TranslateSdlEvent(c.event, kHighDpi, out);
        // Stops at a mismatch, because the lines below read expected, which may be empty; out is
        // looked at only after a successful translation.
        ASSERT_EQ(got, c.expected.has_value()) << c.name;
        if (!got) continue;
        EXPECT_EQ(out.type, c.expected->type) << c.name;
        EXPECT_EQ(out.position, c.expected->position) << c.name;
        EXPECT_EQ(out.button, c.expected->button) << c.name;
    }
}

// The whole way in a window: events SDL delivers reach the game as one touch, not as a touch and
// a mouse.
TEST(SdlInputEvents, PushedTouchesReachTheGameOnceThroughTheWindow)
{
    ManualClock clock;
    World world(clock);
    auto& input = world.AddSystem<PointerInput>(world);
    PlatformOptions options;
    options.width = 200;
    options.height = 400;
    auto platform = CreateWindowPlatform(options);
    if (!platform->Open(world)) GTEST_SKIP() << "no window can be opened here";
    Display* display = platform->GetDisplay();
    ASSERT_NE(display, nullptr);

    SDL_Event down = Finger(SDL_FINGERDOWN, 0.5f, 0.25f, 42);
    down.tfinger.touchId = 1;
    // SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a negative
    // number on failure.
    ASSERT_EQ(SDL_PushEvent(&down), 1);
    platform->PumpEvents(world);
    world.RunFrame();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    // Uses the real drawable size, which on a high-DPI screen is larger than the 200x400 asked
    // for. The 0.75 is 1 - 0.25, as y counts from the bottom.
    EXPECT_FLOAT_EQ(input.GetTouch(0).position.x, 0.5f * float(display->DrawableWidth()));
    EXPECT_FLOAT_EQ(input.GetTouch(0).position.y, 0.75f * float(display->DrawableHeight()));
    EXPECT_TRUE(input.GetMouseButtonDown(0));  // derived once, from the touch

    SDL_Event up = Finger(SDL_FINGERUP, 0.5f, 0.25f, 42);
    ASSERT_EQ(SDL_PushEvent(&up), 1);
    platform->PumpEvents(world);
    world.RunFrame();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(input.GetMouseButtonUp(0));
}

// The window's focus, minimise and close reach the components as the app's pause and quit.
TEST(WindowPlatform, FocusAndMinimiseArePauseAndClosingIsQuit)
{
    // Keeps the callbacks in the order they came, so a doubled or missing one changes the list.
    struct Watcher : Component {
        std::vector<std::string> seen;
        void OnApplicationPause(bool paused) override { seen.push_back(paused ? "pause" : "resume"); }
        void OnApplicationQuit() override { seen.push_back("quit"); }
    };
    ManualClock clock;
    World world(clock);
    world.GetLog().SetConsole(false);
    auto platform = CreateWindowPlatform(PlatformOptions{});
    if (!platform->Open(world)) GTEST_SKIP() << "no window can be opened here";
    // Added after the window is open, so callbacks from the opening itself are not recorded.
    auto& watcher = world.CreateObject("watcher").AddComponent<Watcher>();

    auto push = [](Uint8 windowEvent) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = windowEvent;
        SDL_PushEvent(&e);
    };
    push(SDL_WINDOWEVENT_FOCUS_LOST);
    platform->PumpEvents(world);
    push(SDL_WINDOWEVENT_MINIMIZED);  // still paused: no second pause
    platform->PumpEvents(world);
    push(SDL_WINDOWEVENT_RESTORED);
    platform->PumpEvents(world);  // restored but not focused: still paused
    push(SDL_WINDOWEVENT_FOCUS_GAINED);
    platform->PumpEvents(world);
    // Four window events make two changes: focus lost pauses, and only focus gained resumes. No
    // frame was run, so the callbacks came from PumpEvents itself.
    EXPECT_EQ(watcher.seen, (std::vector<std::string>{"pause", "resume"}));

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // One pump both marks the world as quitting and tells the components.
    platform->PumpEvents(world);
    EXPECT_TRUE(world.QuitRequested());
    EXPECT_EQ(watcher.seen.back(), "quit");
}

TEST(WindowPlatform, EscapeIsTheBackKey)
{
    ManualClock clock;
    World world(clock);
    world.GetLog().SetConsole(false);
    auto& input = world.AddSystem<PointerInput>(world);
    auto platform = CreateWindowPlatform(PlatformOptions{});
    if (!platform->Open(world)) GTEST_SKIP() << "no window can be opened here";
    SDL_Event key = Key(SDLK_ESCAPE);
    SDL_PushEvent(&key);
    // Follows the key the whole way: SDL's queue, the platform, the input's queue, and then the
    // frame that makes BackPressed true.
    platform->PumpEvents(world);
    world.RunFrame();
    EXPECT_TRUE(input.BackPressed());
}

}  // namespace
