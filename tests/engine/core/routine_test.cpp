// Routines: they run to their first wait when started, resume on the frame their wait ends (game
// time, real time or the next frame), run side by side in start order, and stop for good when
// stopped or when their owner is destroyed, their frames freed.

#include "tests/engine/core/CoreFixture.h"

namespace {

// Sets a flag when the routine's frame is destroyed with it.
struct FrameGuard {
    bool* destroyed;
    ~FrameGuard() { *destroyed = true; }
};

struct Runner : Component {
    // Set by MakeRunner. A Runner added directly has none, so it may only run routines that do not
    // write to the journal, such as Forever.
    Journal* journal = nullptr;

    // `name` is taken by value so that the coroutine frame holds its own copy. A reference to the
    // caller's temporary would dangle after the first wait.
    Routine Ticker(std::string name, int ticks)
    {
        for (int i = 0; i < ticks; ++i) {
            journal->Add(name + " " + std::to_string(i) + " @" + std::to_string(GetTime().FrameCount()));
            co_await NextFrame{};
        }
        // Reached one frame after the last tick, because each tick is followed by a wait: with 2
        // ticks started on frame f, the lines fall on f and f+1 and "done" on f+2.
        journal->Add(name + " done");
    }
    Routine GameWait(float seconds, bool* resumed)
    {
        co_await WaitSeconds{seconds};
        *resumed = true;
    }
    Routine RealWait(float seconds, bool* resumed)
    {
        co_await WaitRealSeconds{seconds};
        *resumed = true;
    }
    Routine Forever(bool* frameDestroyed, int* resumes)
    {
        // A local of the coroutine lives in its frame. The loop below never ends, so the guard's
        // destructor can run only when the suspended frame itself is destroyed.
        FrameGuard guard{frameDestroyed};
        while (true) {
            // Counted before the wait, so the run made by StartRoutine is the first of the count.
            ++*resumes;
            co_await NextFrame{};
        }
    }
    Routine DestroyOwnerThenWait(int* afterDestroy)
    {
        // Waiting first puts the destruction inside a resume made by a frame, rather than inside
        // the StartRoutine call.
        co_await NextFrame{};
        GetWorld().Destroy(GetGameObject());
        ++*afterDestroy;  // the rest of this resume still runs
        co_await NextFrame{};
        ++*afterDestroy;  // never reached
    }
    Routine Spawner()
    {
        journal->Add("outer starts inner");
        // The inner routine runs to its first wait before this call returns, so its "inner 0" line
        // lands between the two outer lines.
        StartRoutine(Ticker("inner", 2));
        journal->Add("outer after start");
        co_await NextFrame{};
        journal->Add("outer resumed");
    }
};

}  // namespace

class RoutineTest : public CoreFixture {
protected:
    Runner& MakeRunner()
    {
        auto& r = world.CreateObject("Runner").AddComponent<Runner>();
        r.journal = &journal;
        return r;
    }
    // Frames of `seconds` until `flag` is set; how many it took (or -1 after `limit`).
    int FramesUntil(const bool& flag, double seconds, int limit = 1000)
    {
        for (int i = 1; i <= limit; ++i) {
            Frame(seconds);
            if (flag) return i;
        }
        return -1;
    }
};

TEST_F(RoutineTest, SeveralRoutinesRunSideBySideInStartOrderOncePerFrame)
{
    Runner& r = MakeRunner();
    // Expected lines are built relative to the current frame number, so the test does not depend
    // on where the count begins.
    int64_t f = world.GetTime().FrameCount();
    auto at = [f](int64_t plus) { return " @" + std::to_string(f + plus); };
    r.StartRoutine(r.Ticker("a", 2));
    r.StartRoutine(r.Ticker("b", 3));
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"a 0" + at(0), "b 0" + at(0)}))
        << "a routine runs to its first wait when started";
    Frames(4);
    // On frame f+2 "a done" comes before "b 2" because a was started first. b ends on f+3, and the
    // fourth frame adds nothing.
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"a 1" + at(1), "b 1" + at(1), "a done", "b 2" + at(2),
                                                        "b done"}));
}

TEST_F(RoutineTest, ARoutineStartedByARoutineRunsAtOnceAndJoinsTheNextFrames)
{
    Runner& r = MakeRunner();
    r.StartRoutine(r.Spawner());
    Frames(3);
    std::vector<std::string> lines = journal.Take();
    // Three frames have run since the start, so taking 3 away gives the frame on which both
    // routines began.
    int64_t f = world.GetTime().FrameCount() - 3;
    // From the next frame on the outer routine goes first, having been started first, although
    // "inner 0" was written before the outer one reached its own wait.
    EXPECT_EQ(lines, (std::vector<std::string>{"outer starts inner", "inner 0 @" + std::to_string(f),
                                               "outer after start", "outer resumed",
                                               "inner 1 @" + std::to_string(f + 1), "inner done"}));
}

TEST_F(RoutineTest, GameTimeWaitsFollowTheTimeScaleAndRealTimeWaitsIgnoreIt)
{
    struct Case {
        const char* name;
        bool realTime;
        float scale;
        int expectedFrames;  // frames of 0.1 s until the 1 s wait ends; -1: never
    };
    // At scale 0.5 each frame adds 0.05 s of game time, so 1 s takes 20 frames. The real-time rows
    // stay at 10 whatever the scale.
    const Case cases[] = {
        {"game time, scale 1", false, 1.0f, 10},
        {"game time, scale 0.5", false, 0.5f, 20},
        {"game time, scale 0", false, 0.0f, -1},
        {"real time, scale 1", true, 1.0f, 10},
        {"real time, scale 0", true, 0.0f, 10},
        {"real time, slow motion", true, 0.15f, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Runner& r = MakeRunner();
        world.GetTime().SetTimeScale(c.scale);
        bool resumed = false;
        r.StartRoutine(c.realTime ? r.RealWait(1.0f, &resumed) : r.GameWait(1.0f, &resumed));
        EXPECT_FALSE(resumed);
        EXPECT_EQ(FramesUntil(resumed, 0.1, 100), c.expectedFrames);
        world.GetTime().SetTimeScale(1.0f);
        // The wait at scale 0 is still pending and holds a pointer to `resumed`, so its owner is
        // destroyed, and a frame run to carry that out, before the variable goes out of scope.
        world.Destroy(r.GetGameObject());
        Frame();
    }
}

TEST_F(RoutineTest, AFrozenGameTimeWaitResumesOnceTheScaleComesBack)
{
    Runner& r = MakeRunner();
    bool resumed = false;
    r.StartRoutine(r.GameWait(0.5f, &resumed));
    Frames(3, 0.1);
    world.GetTime().SetTimeScale(0.0f);
    Frames(50, 0.1);
    EXPECT_FALSE(resumed);
    world.GetTime().SetTimeScale(1.0f);
    // Three frames used 0.3 s of the 0.5 s before the freeze, and the 50 frozen ones used none,
    // which leaves 0.2 s, or two frames.
    EXPECT_EQ(FramesUntil(resumed, 0.1), 2);
}

TEST_F(RoutineTest, StoppedRoutinesNeverResumeAndTheirFramesAreFreed)
{
    struct Case {
        const char* name;
        std::function<void(World&, Runner&, RoutineId)> stop;
    };
    const Case cases[] = {
        {"StopRoutine", [](World&, Runner& r, RoutineId id) { r.StopRoutine(id); }},
        {"StopAllRoutines", [](World&, Runner& r, RoutineId) { r.StopAllRoutines(); }},
        {"owner component destroyed", [](World& w, Runner& r, RoutineId) { w.Destroy(r); }},
        {"owner object destroyed", [](World& w, Runner& r, RoutineId) { w.Destroy(r.GetGameObject()); }},
        {"parent object destroyed",
         [](World& w, Runner& r, RoutineId) { w.Destroy(*r.GetGameObject().Parent()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& parent = world.CreateObject("Parent");
        // One case destroys the parent itself. The Ref turns empty then, which lets the cleanup
        // below tell whether there is still something to destroy.
        Ref<GameObject> parentRef(&parent);
        Runner& r = world.CreateObject("Runner", &parent).AddComponent<Runner>();
        bool frameDestroyed = false;
        int resumes = 0;
        RoutineId id = r.StartRoutine(r.Forever(&frameDestroyed, &resumes));
        Frames(2);
        // One run at the start and one in each of the two frames.
        EXPECT_EQ(resumes, 3);
        c.stop(world, r, id);
        Frames(3);
        EXPECT_LE(resumes, 4) << "at most the resume of the frame in which it was stopped";
        // Only the guard's destructor sets this, so it shows that the coroutine frame was freed
        // and not merely left out of later resumes.
        EXPECT_TRUE(frameDestroyed);
        if (parentRef) world.Destroy(*parentRef);
        Frame();
    }
}

TEST_F(RoutineTest, ARoutineThatDestroysItsOwnerFinishesThatResumeAndStops)
{
    Runner& r = MakeRunner();
    // The Ref can be asked whether the component still exists; the plain reference `r` must not be
    // used once the frames below have run.
    Ref<Runner> ref(&r);
    int afterDestroy = 0;
    r.StartRoutine(r.DestroyOwnerThenWait(&afterDestroy));
    Frames(4);
    // The first frame's resume destroys the owner and counts 1. Any further resume in the three
    // frames after it would make this 2.
    EXPECT_EQ(afterDestroy, 1);
    EXPECT_FALSE(ref);
}

TEST_F(RoutineTest, ARoutineThatEndsIsGoneAndItsIdStopsNothingElse)
{
    Runner& r = MakeRunner();
    RoutineId first = r.StartRoutine(r.Ticker("short", 1));
    // The first of these frames already ends the routine, so `first` names something finished
    // before the second routine starts.
    Frames(2);
    bool frameDestroyed = false;
    int resumes = 0;
    RoutineId second = r.StartRoutine(r.Forever(&frameDestroyed, &resumes));
    EXPECT_NE(first, second);
    r.StopRoutine(first);  // long finished
    Frames(2);
    // The start and two frames make 3, so stopping the old id did not touch the newer routine.
    EXPECT_EQ(resumes, 3);
    EXPECT_FALSE(frameDestroyed);
    EXPECT_EQ(r.StartRoutine(Routine{}), 0u) << "an empty routine is refused";
}
