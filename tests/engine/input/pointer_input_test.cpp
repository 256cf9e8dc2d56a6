/*
 * Checks how PointerInput turns a queue of raw events into state that game code reads once per
 * frame. Events are pushed first and take effect when the world runs its next frame, so each test
 * is a series of frames with checks after each. One rule runs through the tests: a touch or button
 * makes one change per frame, and what follows it waits in order. The touch cases are a table of
 * frames and expected texts; mouse, finger ids, the back key and pushes made during a frame have
 * tests of their own.
 */
#include "InputFixture.h"

#include <string>
#include <vector>

namespace {

using PointerInputTest = InputFixture;

// What one touch looked like in one frame: "Began@200,400" or "Moved@260,400+60,0", "-" for none.
std::string Describe(const PointerInput& input, int index)
{
    // The check is needed because GetTouch answers a bad index with a touch in phase Canceled,
    // which would look like a real cancel.
    if (index >= input.TouchCount()) return "-";
    const Touch& t = input.GetTouch(index);
    // The casts cut off fractions, so the cases use whole coordinates.
    std::string s = std::string(PhaseName(t.phase)) + "@" + std::to_string(int(t.position.x)) + "," +
                    std::to_string(int(t.position.y));
    // The delta is left out only when it is zero, so a text such as "Ended@260,400" also asserts
    // that the touch did not move in that frame.
    if (t.deltaPosition != Vector2(0.0f))
        s += "+" + std::to_string(int(t.deltaPosition.x)) + "," + std::to_string(int(t.deltaPosition.y));
    return s;
}

// One scripted run. Both lists need the same length, one entry per frame; an empty inner list is a
// frame without events.
struct TouchCase {
    const char* name;
    std::vector<std::vector<InputEvent>> frames;  // events pushed before each frame
    std::vector<std::string> expected;            // the first touch in each frame
};

// Joins the world and input of the fixture with the table entry, so that each case runs in a fresh
// world.
class TouchSequence : public InputFixture, public ::testing::WithParamInterface<TouchCase> {};

namespace F = ev;

const TouchCase kTouchCases[] = {
    {"drag",
     {{F::Down(7, 200, 400)}, {F::Move(7, 260, 400)}, {}, {F::Up(7, 260, 400)}, {}},
     {"Began@200,400", "Moved@260,400+60,0", "Stationary@260,400", "Ended@260,400", "-"}},
    // Each touch changes once per frame: what comes after the first change waits a frame.
    {"press and release in one frame",
     {{F::Down(1, 10, 20), F::Up(1, 10, 20)}, {}, {}},
     {"Began@10,20", "Ended@10,20", "-"}},
    {"press and move in one frame",
     {{F::Down(1, 10, 20), F::Move(1, 30, 20)}, {}, {}},
     {"Began@10,20", "Moved@30,20+20,0", "Stationary@30,20"}},
    {"moves in one frame merge",
     {{F::Down(1, 0, 0)}, {F::Move(1, 5, 0), F::Move(1, 9, 3), F::Move(1, 12, 4)}, {}},
     {"Began@0,0", "Moved@12,4+12,4", "Stationary@12,4"}},
    {"move then release in one frame",
     {{F::Down(1, 0, 0)}, {F::Move(1, 5, 0), F::Up(1, 5, 0)}, {}},
     {"Began@0,0", "Moved@5,0+5,0", "Ended@5,0"}},
    {"cancel", {{F::Down(1, 0, 0)}, {F::Cancel(1, 0, 0)}, {}}, {"Began@0,0", "Canceled@0,0", "-"}},
    {"lift and touch again in one frame",
     {{F::Down(1, 0, 0)}, {F::Up(1, 0, 0), F::Down(1, 50, 50)}, {}, {}},
     {"Began@0,0", "Ended@0,0", "Began@50,50", "Stationary@50,50"}},
    {"events of unknown fingers are ignored", {{F::Move(3, 1, 1), F::Up(3, 1, 1)}, {}}, {"-", "-"}},
};

TEST_P(TouchSequence, OneChangePerTouchPerFrame)
{
    const TouchCase& c = GetParam();
    // Must stop the test on a mismatch, since expected is indexed by the frame number below.
    ASSERT_EQ(c.frames.size(), c.expected.size());
    for (size_t f = 0; f < c.frames.size(); ++f) {
        // Frame takes an initializer_list, which a vector cannot become, so the events are pushed
        // here and Frame runs with none of its own.
        for (const InputEvent& e : c.frames[f]) input.Push(e);
        Frame();
        EXPECT_EQ(Describe(input, 0), c.expected[f]) << "frame " << f + 1;
        // A finger that lifts and lands again must not show as two touches, the old and the new.
        EXPECT_LE(input.TouchCount(), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Touches, TouchSequence, ::testing::ValuesIn(kTouchCases),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             // Test names may hold only letters, digits and underscores: "press
                             // and release in one frame" becomes press_and_release_in_one_frame.
                             // The cast matters because isalnum is undefined for negative chars.
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

TEST_F(PointerInputTest, FingersKeepTheirOrderAndGetSmallIdsThatAreReused)
{
    // The platform's ids, 1000 and 2000, are replaced by the small ids 0 and 1 in order of
    // arrival.
    Frame({ev::Down(1000, 1, 1), ev::Down(2000, 2, 2)});
    ASSERT_EQ(input.TouchCount(), 2);
    EXPECT_EQ(input.GetTouch(0).fingerId, 0);
    EXPECT_EQ(input.GetTouch(1).fingerId, 1);
    EXPECT_EQ(input.GetTouch(1).position, Vector2(2, 2));

    // A finger that lifts is still listed, as Ended, for this frame and keeps its place; it goes
    // away in the next.
    Frame({ev::Up(1000, 1, 1), ev::Move(2000, 3, 3)});
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Moved);

    Frame({ev::Down(3000, 9, 9)});  // the first finger is gone; its id is free again
    ASSERT_EQ(input.TouchCount(), 2);
    // Index and fingerId part ways here: the older finger moves up to index 0 but keeps id 1,
    // while the newcomer at index 1 takes the freed id 0.
    EXPECT_EQ(input.GetTouch(0).fingerId, 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(input.GetTouch(1).fingerId, 0);
    EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Began);

    EXPECT_EQ(input.GetTouch(5).phase, TouchPhase::Canceled);  // out of range: a harmless blank
    EXPECT_EQ(input.GetTouch(-1).phase, TouchPhase::Canceled);
}

TEST_F(PointerInputTest, MouseButtonGoesDownIsHeldAndGoesUp)
{
    // The position follows the mouse even with no button held.
    Frame({ev::MouseMove(5, 6)});
    EXPECT_FALSE(input.GetMouseButton(0));
    EXPECT_EQ(input.MousePosition(), Vector2(5, 6));

    Frame({ev::MouseDown(200, 400)});
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    EXPECT_TRUE(input.GetMouseButton(0));
    EXPECT_FALSE(input.GetMouseButtonUp(0));

    Frame({ev::MouseMove(260, 400)});
    EXPECT_FALSE(input.GetMouseButtonDown(0));
    EXPECT_TRUE(input.GetMouseButton(0));
    EXPECT_EQ(input.MousePosition(), Vector2(260, 400));

    // Held ends in the same frame in which the release is reported, and the release itself lasts
    // for that one frame.
    Frame({ev::MouseUp(260, 400)});
    EXPECT_FALSE(input.GetMouseButton(0));
    EXPECT_TRUE(input.GetMouseButtonUp(0));

    Frame();
    EXPECT_FALSE(input.GetMouseButtonUp(0));
    EXPECT_FALSE(input.GetMouseButton(1));
    EXPECT_FALSE(input.GetMouseButton(7));  // no such button
}

TEST_F(PointerInputTest, AClickWithinOneFrameIsHeldForThatFrameAndUpTheNext)
{
    Frame({ev::MouseDown(10, 10), ev::MouseUp(12, 10), ev::MouseMove(14, 10)});
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    EXPECT_TRUE(input.GetMouseButton(0));
    EXPECT_FALSE(input.GetMouseButtonUp(0));
    EXPECT_EQ(input.MousePosition(), Vector2(10, 10));  // the move waits behind the release, in order

    // Nothing new is pushed. This frame takes the waiting release at (12, 10) and then the move,
    // so the position ends at (14, 10).
    Frame();
    EXPECT_FALSE(input.GetMouseButtonDown(0));
    EXPECT_FALSE(input.GetMouseButton(0));
    EXPECT_TRUE(input.GetMouseButtonUp(0));
    EXPECT_EQ(input.MousePosition(), Vector2(14, 10));
}

TEST_F(PointerInputTest, TheFirstFingerActsAsTheMouseUnlessARealMouseIsUsed)
{
    Frame({ev::Down(1, 100, 200)});
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    EXPECT_EQ(input.MousePosition(), Vector2(100, 200));

    Frame({ev::Down(2, 300, 300), ev::Move(1, 110, 200)});  // a second finger does not take over
    EXPECT_FALSE(input.GetMouseButtonDown(0));
    EXPECT_TRUE(input.GetMouseButton(0));
    EXPECT_EQ(input.MousePosition(), Vector2(110, 200));

    // Lifting the finger that began as the mouse releases the button, though another finger is
    // still on the screen.
    Frame({ev::Up(1, 110, 200)});
    EXPECT_TRUE(input.GetMouseButtonUp(0));
    EXPECT_FALSE(input.GetMouseButton(0));

    Frame();  // the second finger is still down, but it did not begin as the mouse
    EXPECT_FALSE(input.GetMouseButton(0));

    input.SetSimulateMouseWithTouches(false);
    Frame({ev::Down(3, 5, 5)});
    EXPECT_FALSE(input.GetMouseButtonDown(0));
}

TEST_F(PointerInputTest, BackKeyCountsForOneFrame)
{
    Frame({{InputEventType::Back, 0, 0, {0, 0}}});
    EXPECT_TRUE(input.BackPressed());
    Frame();
    EXPECT_FALSE(input.BackPressed());
}

TEST_F(PointerInputTest, EventsPushedDuringAFrameCountFromTheNext)
{
    struct Pusher : Component {
        PointerInput* input = nullptr;
        bool pushed = false;
        bool sawTouch = false;
        void Update() override
        {
            // Looks before it pushes, so only a touch already present when Update starts can set
            // sawTouch. Once set, it stays set.
            sawTouch = sawTouch || input->TouchCount() > 0;
            if (!pushed) input->Push({InputEventType::TouchDown, 1, 0, {1, 1}});
            pushed = true;
        }
    };
    auto& p = world.CreateObject("pusher").AddComponent<Pusher>();
    // Must be set before the first frame, because Update follows the pointer without a check.
    p.input = &input;
    Frame();
    EXPECT_FALSE(p.sawTouch);
    Frame();
    EXPECT_TRUE(p.sawTouch);
    // Still Began in the second frame, so the push counted from here and not from the frame that
    // made it.
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
}

}  // namespace
