// Frame time against the time scale: fixed steps of 0.02 s of game time (none while the scale is
// 0, at most five after a long frame), the steps seen inside and outside FixedUpdate, and game
// time standing still at scale 0 while real time goes on.

#include "tests/engine/core/CoreFixture.h"

#include <cmath>

namespace {

// Counts fixed steps and remembers the steps it saw.
struct StepCounter : Component {
    int fixedSteps = 0;
    std::vector<float> fixedDeltas;
    std::vector<bool> fixedFlags;
    float updateDelta = -1.0f;
    bool updateInFixed = true;
    void FixedUpdate() override
    {
        ++fixedSteps;
        fixedDeltas.push_back(GetTime().DeltaTime());
        fixedFlags.push_back(GetTime().InFixedStep());
    }
    void Update() override
    {
        updateDelta = GetTime().DeltaTime();
        updateInFixed = GetTime().InFixedStep();
    }
};

}  // namespace

class TimeTest : public CoreFixture {
protected:
    StepCounter& MakeCounter()
    {
        auto& c = world.CreateObject("Counter").AddComponent<StepCounter>();
        Frame(0.0);  // Start it, so every later frame's fixed steps reach it
        c.fixedSteps = 0;
        return c;
    }
};

TEST_F(TimeTest, FixedStepsFollowGameTimeNotFrames)
{
    struct Case {
        float scale;
        double frame;
        int frames;
        int expectedSteps;
    };
    const Case cases[] = {
        {1.0f, 1.0 / 60.0, 60, 50},  // one second of game time
        {1.0f, 1.0 / 30.0, 30, 50},
        {1.0f, 0.02, 10, 10},
        {0.5f, 1.0 / 60.0, 60, 25},
        {2.0f, 0.01, 10, 10},
        {0.15f, 0.1, 20, 15},  // slow motion: 0.3 s of game time
        {0.0f, 1.0 / 60.0, 120, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("scale " + std::to_string(c.scale) + ", frame " + std::to_string(c.frame));
        StepCounter& counter = MakeCounter();
        world.GetTime().SetTimeScale(c.scale);
        Frames(c.frames, c.frame);
        EXPECT_EQ(counter.fixedSteps, c.expectedSteps);
        world.GetTime().SetTimeScale(1.0f);
        world.Destroy(counter.GetGameObject());
    }
}

TEST_F(TimeTest, ALongFrameRunsAtMostFiveStepsAndLeavesNoBacklog)
{
    StepCounter& counter = MakeCounter();
    Frame(0.2);  // ten steps' worth
    EXPECT_EQ(counter.fixedSteps, World::kMaxFixedSteps);
    counter.fixedSteps = 0;
    Frame(3.0);  // a stall: the frame counts as at most kMaxDeltaTime
    EXPECT_EQ(counter.fixedSteps, World::kMaxFixedSteps);
    counter.fixedSteps = 0;
    Frames(5, 0.02);
    EXPECT_LE(counter.fixedSteps, 6) << "the dropped steps must not come back as a burst";
    EXPECT_GE(counter.fixedSteps, 5);
}

TEST_F(TimeTest, NoFixedStepRunsAtScaleZeroEvenRightAfterALongFrame)
{
    StepCounter& counter = MakeCounter();
    Frame(0.25);
    counter.fixedSteps = 0;
    world.GetTime().SetTimeScale(0.0f);
    Frames(30, 0.02);
    EXPECT_EQ(counter.fixedSteps, 0);
    world.GetTime().SetTimeScale(1.0f);
    Frames(10, 0.02);
    EXPECT_GE(counter.fixedSteps, 10);
    EXPECT_LE(counter.fixedSteps, 11) << "at most the one step carried over from the long frame";
}

TEST_F(TimeTest, DeltaTimeIsTheFixedStepInsideFixedUpdateAndTheScaledFrameElsewhere)
{
    StepCounter& counter = MakeCounter();
    world.GetTime().SetTimeScale(0.5f);
    Frame(0.1);
    ASSERT_EQ(counter.fixedSteps, 2);
    for (size_t i = 0; i < counter.fixedDeltas.size(); ++i) {
        EXPECT_FLOAT_EQ(counter.fixedDeltas[i], Time::kFixedDeltaTime);
        EXPECT_TRUE(counter.fixedFlags[i]);
    }
    EXPECT_FLOAT_EQ(counter.updateDelta, 0.05f);
    EXPECT_FALSE(counter.updateInFixed);
    const Time& t = world.GetTime();
    EXPECT_FLOAT_EQ(t.UnscaledDeltaTime(), 0.1f);
    EXPECT_FLOAT_EQ(t.FixedDeltaTime(), 0.02f);
}

TEST_F(TimeTest, GameTimeStandsStillAtScaleZeroWhileRealTimeGoesOn)
{
    const Time& t = world.GetTime();
    Frames(10, 0.1);
    EXPECT_NEAR(t.GameTimeExact(), 1.0, 1e-5);
    EXPECT_NEAR(t.RealTimeExact(), 1.0, 1e-5);

    world.GetTime().SetTimeScale(0.0f);
    int64_t frame = t.FrameCount();
    Frames(10, 0.1);
    EXPECT_NEAR(t.GameTimeExact(), 1.0, 1e-5);
    EXPECT_NEAR(t.RealTimeExact(), 2.0, 1e-5);
    EXPECT_EQ(t.DeltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(t.UnscaledDeltaTime(), 0.1f);
    EXPECT_EQ(t.FrameCount(), frame + 10);

    world.GetTime().SetTimeScale(2.0f);
    Frames(5, 0.1);
    EXPECT_NEAR(t.GameTimeExact(), 2.0, 1e-5);
    EXPECT_NEAR(t.RealTimeExact(), 2.5, 1e-5);

    world.GetTime().SetTimeScale(-1.0f);
    EXPECT_EQ(t.TimeScale(), 0.0f) << "a negative scale means stopped, not backwards";
}
