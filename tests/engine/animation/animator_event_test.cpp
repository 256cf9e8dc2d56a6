// Clip events: called by name on the animator's object, once each time the clip passes them.

#include "AnimationFixture.h"

#include <string>
#include <vector>

namespace {

// Checks when the animator calls a clip's events on the components of its own object. The fixture
// builds one humanoid whose controller holds three clips, with a logging receiver added beside the
// animator. Tests step time in frames of 0.1 s, or jump with Play, then compare the names the
// receiver has stored. Names are kept in call order, so the order of events can be checked as well
// as their number. The last tests cover an event that is turned down and a receiver that changes
// the controller in mid-frame.
class EventLog : public Component, public AnimationEventReceiver {
public:
    std::vector<std::string> calls;
    bool OnAnimationEvent(std::string_view function) override
    {
        // False tells the animator that this receiver did not take the event; with no other
        // receiver on the object, that leads to the "no receiver" warning.
        if (function == "Other") return false;
        calls.emplace_back(function);
        return true;
    }
    int Count(const std::string& f) const { return static_cast<int>(std::count(calls.begin(), calls.end(), f)); }
};

class AnimatorEvents : public AnimationFixture {
protected:
    GameObject* model = nullptr;
    Animator* animator = nullptr;
    EventLog* events = nullptr;

    void SetUp() override
    {
        AddClip("Loop", R"({"length": 1, "loop": true,
            "events": [{"time": 0.25, "function": "Step"}, {"time": 0.75, "function": "Land"}]})");
        AddClip("Once", R"({"length": 0.5,
            "events": [{"time": 0, "function": "Begin"}, {"time": 0.5, "function": "End"}]})");
        AddClip("Short", R"({"length": 0.2, "loop": true, "events": [{"time": 0.05, "function": "Step"}]})");
        // No default state is named, so playback begins in the first one listed, Loop, which the
        // first test relies on.
        auto controller = MakeController(R"({"layers": [{"states": [
            {"name": "Loop", "clip": "Loop"}, {"name": "Once", "clip": "Once"}, {"name": "Short", "clip": "Short"}]}]})");
        model = &MakeHumanoid();
        events = &model->AddComponent<EventLog>();
        animator = &AddAnimator(*model, controller);
    }
};

TEST_F(AnimatorEvents, ALoopingClipCallsEachEventOncePerPass)
{
    Frames(2);  // 0.2
    EXPECT_EQ(events->Count("Step"), 0);
    Frame();  // 0.3
    EXPECT_EQ(events->Count("Step"), 1);
    Frames(5);  // 0.8
    EXPECT_EQ(events->Count("Land"), 1);
    Frames(5);  // 1.3: round the loop
    // Step has been passed at 0.25 and again at 1.25; Land only at 0.75, as its next turn comes at
    // 1.75.
    EXPECT_EQ(events->Count("Step"), 2);
    EXPECT_EQ(events->Count("Land"), 1);
    ASSERT_EQ(events->calls, (std::vector<std::string>{"Step", "Land", "Step"}));
}

TEST_F(AnimatorEvents, AJumpBackCallsNothingAndTheEventComesAgainWhenPassedAgain)
{
    animator->Play("Loop", 0.9f);
    Frame();  // 0.9 .. 1.0
    animator->Play("Loop", 0.1f);
    Frame();  // 0.1 .. 0.2
    EXPECT_TRUE(events->calls.empty());
    Frame();  // .. 0.3
    EXPECT_EQ(events->calls, std::vector<std::string>{"Step"});
    // A jump forward over an event does not call it either.
    animator->Play("Loop", 0.7f);
    // No frame runs between the two jumps, so playback goes from 0.8 to 0.9 and never passes Land
    // at 0.75.
    animator->Play("Loop", 0.8f);
    Frame();
    EXPECT_EQ(events->Count("Land"), 0);
}

TEST_F(AnimatorEvents, AClipPlayedOnceCallsItsStartAndItsEndOnce)
{
    animator->Play("Once");
    // Begin sits at time 0, exactly where playback starts, so the starting point itself must count
    // as passed.
    Frame();
    EXPECT_EQ(events->calls, std::vector<std::string>{"Begin"});
    Frames(10);  // far past the end: the clip holds its last frame
    EXPECT_EQ(events->calls, (std::vector<std::string>{"Begin", "End"}));
}

TEST_F(AnimatorEvents, AStepLongerThanTheLoopCallsEachEventOnce)
{
    animator->Play("Short");
    // The step runs from 0 to 0.25 and so reaches the event's place in the loop at 0.05 and again
    // at 0.25, yet a single call is expected.
    Frame(0.25);  // more than one whole loop of 0.2 s
    EXPECT_EQ(events->Count("Step"), 1);
}

TEST_F(AnimatorEvents, AnEventNobodyTakesIsReportedOnce)
{
    AddClip("Odd", R"({"length": 0.2, "loop": true, "events": [{"time": 0.1, "function": "Other"}]})");
    animator->SetController(MakeController(R"({"layers": [{"states": [{"name": "Odd", "clip": "Odd"}]}]})"));
    // Six frames make 0.6 s, three rounds of the loop, so the event comes up repeatedly while the
    // warning must not.
    Frames(6);
    EXPECT_EQ(log.Count("event 'Other' of clip 'Odd' has no receiver"), 1);
}

// A receiver that swaps the controller in the middle of a frame's events must not pull the clip
// away from under them.
class Swapper : public Component, public AnimationEventReceiver {
public:
    std::shared_ptr<const AnimatorController> next;
    int calls = 0;
    bool OnAnimationEvent(std::string_view) override
    {
        ++calls;
        if (next) GetGameObject().GetComponent<Animator>()->SetController(std::move(next));
        return true;
    }
};

TEST_F(AnimatorEvents, AReceiverMayReplaceTheControllerWhileEventsFire)
{
    AddClip("Two", R"({"length": 1, "events": [{"time": 0.05, "function": "A"}, {"time": 0.06, "function": "B"}]})");
    GameObject& other = MakeHumanoid("Other");
    Swapper& swapper = other.AddComponent<Swapper>();
    Animator& a = other.AddComponent<Animator>();
    {
        // The block ends this handle's life, leaving the animator to hold the controller and the
        // controller to hold the clip. The swap made during event A would then free the clip
        // before B is called, unless the animator keeps it alive for the frame.
        auto first = MakeController(R"({"layers": [{"states": [{"name": "Two", "clip": "Two"}]}]})");
        a.SetController(first);
        clips.erase("Two");  // the controller is the clip's last owner
    }
    swapper.next = MakeController(R"({"layers": [{"states": [{"name": "Loop", "clip": "Loop"}]}]})");
    Frame();
    // Both events, at 0.05 and 0.06, fall in the one 0.1 s frame: A brings the swap, and B must
    // still arrive from the old clip.
    EXPECT_EQ(swapper.calls, 2);
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo().IsName("Loop"));
}

}  // namespace
