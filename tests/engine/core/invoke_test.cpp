// Delayed calls by method: due on game time, each call once, cancelled one method or all at a
// time, and never made on a destroyed component.

#include "tests/engine/core/CoreFixture.h"

namespace {

// The `calls` log is how the tests see what was called. Ring adds the game time to its line, so
// tests check it by count, while Knock and Repeat write fixed text that can be compared whole.
struct Delayed : Component {
    std::vector<std::string> calls;
    void Ring()
    {
        calls.push_back("Ring @" + std::to_string(GetTime().GameTime()));
    }
    void Knock() { calls.push_back("Knock"); }
    void Repeat()
    {
        calls.push_back("Repeat");
        // The size is read after the push, so the first and second calls schedule another and the
        // third does not: three entries in all.
        if (calls.size() < 3) Invoke(&Delayed::Repeat, 0.1f);
    }
};

}  // namespace

class InvokeTest : public CoreFixture {
protected:
    Delayed& MakeDelayed() { return world.CreateObject("Delayed").AddComponent<Delayed>(); }
    // Frames of 0.1 s until the component has `count` calls; how many frames that took.
    int FramesUntilCalls(const Delayed& d, size_t count, int limit = 100)
    {
        // Counting from 1 makes `i` the number of frames already run. At least one frame runs even
        // if the count is already met, and -1 means the limit ran out.
        for (int i = 1; i <= limit; ++i) {
            Frame(0.1);
            if (d.calls.size() >= count) return i;
        }
        return -1;
    }
};

TEST_F(InvokeTest, ACallComesOnceWhenItsGameTimeHasPassed)
{
    struct Case {
        float scale;
        int expectedFrames;
    };
    // A frame adds 0.1 s times the scale to game time, so a 1 s delay takes 10 frames at scale 1,
    // 20 at 0.5 (0.05 s each) and 5 at 2 (0.2 s each).
    for (const Case& c : {Case{1.0f, 10}, Case{0.5f, 20}, Case{2.0f, 5}}) {
        SCOPED_TRACE("scale " + std::to_string(c.scale));
        Delayed& d = MakeDelayed();
        world.GetTime().SetTimeScale(c.scale);
        d.Invoke(&Delayed::Ring, 1.0f);
        EXPECT_TRUE(d.IsInvoking(&Delayed::Ring));
        EXPECT_FALSE(d.IsInvoking(&Delayed::Knock));
        EXPECT_EQ(FramesUntilCalls(d, 1), c.expectedFrames);
        // Even at scale 0.5 these frames add another full second of game time, so a call that
        // repeated would show up.
        Frames(20, 0.1);
        EXPECT_EQ(d.calls.size(), 1u);
        EXPECT_FALSE(d.IsInvoking(&Delayed::Ring));
        world.GetTime().SetTimeScale(1.0f);
        world.Destroy(d.GetGameObject());
    }
}

TEST_F(InvokeTest, NothingIsCalledWhileTheTimeScaleIsZero)
{
    Delayed& d = MakeDelayed();
    d.Invoke(&Delayed::Ring, 0.5f);
    world.GetTime().SetTimeScale(0.0f);
    Frames(100, 0.1);
    EXPECT_TRUE(d.calls.empty());
    world.GetTime().SetTimeScale(1.0f);
    // The frozen frames used up none of the delay, so all 0.5 s is still to run: five frames.
    EXPECT_EQ(FramesUntilCalls(d, 1), 5);
}

TEST_F(InvokeTest, CancellingOneMethodLeavesTheOthersAndCancelAllStopsEverything)
{
    Delayed& d = MakeDelayed();
    d.Invoke(&Delayed::Ring, 0.3f);
    // Two Ring calls with different delays show that cancelling takes both. Knock shares the 0.3 s
    // delay of the first, so cancelling must go by method and not by due time.
    d.Invoke(&Delayed::Ring, 0.6f);
    d.Invoke(&Delayed::Knock, 0.3f);
    d.CancelInvoke(&Delayed::Ring);
    EXPECT_FALSE(d.IsInvoking(&Delayed::Ring)) << "every pending call of the method goes";
    Frames(10, 0.1);
    EXPECT_EQ(d.calls, (std::vector<std::string>{"Knock"}));

    d.calls.clear();
    d.Invoke(&Delayed::Ring, 0.2f);
    d.Invoke(&Delayed::Knock, 0.2f);
    d.CancelInvoke();
    Frames(10, 0.1);
    EXPECT_TRUE(d.calls.empty());
}

TEST_F(InvokeTest, ACallCanScheduleItselfAgain)
{
    Delayed& d = MakeDelayed();
    d.Invoke(&Delayed::Repeat, 0.1f);
    Frames(10, 0.1);
    EXPECT_EQ(d.calls, (std::vector<std::string>(3, "Repeat")));
}

TEST_F(InvokeTest, ADestroyedComponentIsNeverCalledAndItsSlotsReuseDoesNotInheritTheCall)
{
    Delayed& d = MakeDelayed();
    // The delay is longer than the one frame run before the check, so the call is still pending
    // when its component goes.
    d.Invoke(&Delayed::Knock, 0.2f);
    world.Destroy(d);
    Frame(0.1);  // destroyed at the end of this frame
    Delayed& next = MakeDelayed();  // may take the freed handle slot and even the address
    Frames(5, 0.1);
    EXPECT_TRUE(next.calls.empty());
}
