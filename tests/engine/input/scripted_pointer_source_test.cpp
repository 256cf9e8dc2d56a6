/*
 * Runs PointerInput from a script in place of a platform. A script is built by chained calls or
 * read from JSON, then handed to the input, which takes the due actions as frames run. Frames
 * count from 1 and time from 0, and an action never overtakes one listed before it. Bad JSON
 * entries are skipped one by one with a warning, while text or a file that cannot be used gives an
 * empty script.
 */
#include "InputFixture.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace {

class ScriptedInput : public InputFixture {
protected:
    // Moves the script to the heap and gives it to the input. The returned reference is a view
    // that holds only while the input keeps this source.
    ScriptedPointerSource& Use(ScriptedPointerSource script)
    {
        auto owned = std::make_unique<ScriptedPointerSource>(std::move(script));
        // Taken before the move below, which leaves owned empty.
        ScriptedPointerSource& ref = *owned;
        input.SetSource(std::move(owned));
        return ref;
    }
};

TEST_F(ScriptedInput, ActionsArriveInTheFrameTheyAreDueAt)
{
    ScriptedPointerSource script;
    script.PressAt(2, {200, 400}).MoveAt(3, {260, 400}).ReleaseAt(5, {260, 400});
    auto& s = Use(std::move(script));

    Frame();
    EXPECT_EQ(input.TouchCount(), 0);
    Frame();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(input.GetTouch(0).position, Vector2(200, 400));
    Frame();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
    // Nothing is due in frame 4, so the finger rests, and the script is not finished while the
    // release is outstanding.
    Frame();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_FALSE(s.Finished());
    Frame();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(s.Finished());
}

TEST_F(ScriptedInput, ActionsDueByRealTimeAndTheTimelineKeepsItsOrder)
{
    ScriptedPointerSource script;
    PointerAction press;
    press.kind = PointerAction::Kind::Press;
    press.device = PointerDevice::Mouse;
    press.position = {1, 2};
    // Frames are 1/60 s apart: frame 3 is at about 0.033 and frame 4 reaches 0.05.
    press.time = 0.05;  // the fourth frame at 60 per second (frame 1 has time 0)
    script.Add(press);
    script.ReleaseAt(1, {1, 2}, PointerDevice::Mouse);  // due long ago, but it comes after the press
    Use(std::move(script));

    for (int f = 1; f <= 3; ++f) {
        Frame();
        EXPECT_FALSE(input.GetMouseButton(0)) << "frame " << f;
        EXPECT_FALSE(input.GetMouseButtonUp(0)) << "frame " << f;
    }
    Frame();
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    // The release was overdue when the press was taken, but a button changes once per frame, so it
    // shows one frame later.
    Frame();
    EXPECT_TRUE(input.GetMouseButtonUp(0));
}

TEST_F(ScriptedInput, DragMovesInAStraightLineOneStepPerFrame)
{
    ScriptedPointerSource script;
    // Four steps split (100, 200) into moves of (25, 50): press in frame 1, moves in frames 2 to
    // 5, such as (150, 200) in frame 3, and release in frame 6.
    script.DragAt(1, {100, 100}, {200, 300}, 4);
    Use(std::move(script));
    Frame();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    for (int i = 1; i <= 4; ++i) {
        Frame();
        EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
        EXPECT_EQ(input.GetTouch(0).position, Vector2(100 + 25 * i, 100 + 50 * i));
        EXPECT_EQ(input.GetTouch(0).deltaPosition, Vector2(25, 50));
    }
    Frame();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(ScriptedInput, ReadsJsonAndSkipsBadEntriesWithAWarning)
{
    // Has to exist before the script is read, or the warnings would be missed.
    LogCapture log(world.GetLog());
    std::string text = R"([
        {"frame": 1, "action": "press", "x": 200, "y": 400},
        {"frame": 2, "action": "jump"},
        {"action": "move", "x": 5},
        {"frame": 2, "action": "move", "x": "far"},
        {"frame": 2, "action": 7},
        {"frame": 2, "action": "press", "device": "pen"},
        {"frame": 2, "action": "press", "finger": 12},
        42,
        {"time": 0.0, "action": "press", "device": "mouse", "x": 1, "y": 1},
        {"frame": 3, "action": "back"}
    ])";
    ScriptedPointerSource script = ScriptedPointerSource::FromJson(text, world.GetLog());
    // Entries count from 0. Numbers 1 to 7 are refused with one warning each; 0, 8 and 9 remain.
    EXPECT_EQ(script.Size(), 3u);
    EXPECT_EQ(log.Warnings(), 7);
    EXPECT_TRUE(log.Contains("Input script entry 1: unknown action \"jump\"; skipped"));
    Use(std::move(script));
    Frame();
    EXPECT_EQ(input.GetTouch(0).position, Vector2(200, 400));
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    // Two more frames reach frame 3, where the back action is due.
    Frame();
    Frame();
    EXPECT_TRUE(input.BackPressed());
}

TEST_F(ScriptedInput, UnreadableScriptsGiveAnEmptyScript)
{
    struct Case {
        const char* text;
    } cases[] = {{"not json"}, {"{\"frame\": 1}"}, {""}};
    for (const Case& c : cases) {
        // A new capture for each text, so that each count starts at zero.
        LogCapture log(world.GetLog());
        ScriptedPointerSource s = ScriptedPointerSource::FromJson(c.text, world.GetLog());
        EXPECT_EQ(s.Size(), 0u) << c.text;
        // With nothing to play, a script counts as finished from the start.
        EXPECT_TRUE(s.Finished());
        EXPECT_EQ(log.Warnings(), 1) << c.text;
    }
    LogCapture log(world.GetLog());
    EXPECT_EQ(ScriptedPointerSource::FromFile("/nonexistent/script.json", world.GetLog()).Size(), 0u);
    EXPECT_TRUE(log.Contains("Cannot read the input script /nonexistent/script.json"));
}

}  // namespace
