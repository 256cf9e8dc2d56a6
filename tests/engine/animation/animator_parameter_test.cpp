// Parameters and the conditions of transitions.

#include "AnimationFixture.h"

namespace {

// Drives state changes through the animator's parameters and looks at the state reached after
// stepping frames of 0.1 s. Each test builds a controller from JSON, sets parameters before a
// frame so that the frame's transitions see them, then checks the current state, whether a trigger
// is still set, and what was logged. Most states share one looping clip, so the conditions decide
// the outcome and not the animation. The table-driven part runs one small controller through many
// pairs of condition and value.
class AnimatorParameters : public AnimationFixture {
protected:
    void SetUp() override { AddClip("Still", R"({"length": 1, "loop": true})"); }

    bool InState(Animator& a, const char* name) { return a.GetCurrentAnimatorStateInfo().IsName(name); }
};

TEST_F(AnimatorParameters, ATriggerIsConsumedByTheOneTransitionThatTakesItAndWaitsOtherwise)
{
    // A and C both leave on Jump, while B looks only at Grounded. That makes B a place where a set
    // trigger can wait without being used.
    auto controller = MakeController(R"({
        "parameters": [{"name": "Jump", "type": "trigger"}, {"name": "Grounded", "type": "bool", "default": true}],
        "layers": [{"defaultState": "A", "states": [
            {"name": "A", "clip": "Still"}, {"name": "B", "clip": "Still"}, {"name": "C", "clip": "Still"}],
          "transitions": [
            {"from": "A", "to": "B", "conditions": [{"parameter": "Jump", "mode": "if"}]},
            {"from": "B", "to": "C", "conditions": [{"parameter": "Grounded", "mode": "ifNot"}]},
            {"from": "C", "to": "A", "conditions": [{"parameter": "Jump", "mode": "if"}]}]}]})");
    Animator& a = AddAnimator(MakeHumanoid(), controller);
    EXPECT_TRUE(a.GetBool("Grounded"));  // the default

    a.SetTrigger("Jump");
    // The transition gives no duration, and its target is already the current state after this
    // single frame.
    Frame();
    EXPECT_TRUE(InState(a, "B"));
    EXPECT_FALSE(a.GetBool("Jump"));

    // Nothing in B tests the trigger, so it stays set, frame after frame...
    a.SetTrigger("Jump");
    Frames(3);
    EXPECT_TRUE(InState(a, "B"));
    EXPECT_TRUE(a.GetBool("Jump"));

    // ...until C takes it; then A, which also wants it, finds it gone.
    a.SetBool("Grounded", false);
    // One frame makes one change: B goes to C because Grounded is false, and Jump, though set, is
    // not used until the next frame takes C to A.
    Frame();
    EXPECT_TRUE(InState(a, "C"));
    Frame();
    EXPECT_TRUE(InState(a, "A"));
    EXPECT_FALSE(a.GetBool("Jump"));
    // Had the trigger outlived the step from C to A, these frames would carry the animator on to
    // B.
    Frames(3);
    EXPECT_TRUE(InState(a, "A"));

    a.SetTrigger("Jump");
    // Withdrawn before a frame has run, the trigger leaves no trace and A is not left.
    a.ResetTrigger("Jump");
    Frame();
    EXPECT_TRUE(InState(a, "A"));
    EXPECT_EQ(log.Warnings(), 0);
}

// One row of the table below: the parameter to declare, how to set it, and whether the transition
// should follow. The threshold goes into the JSON for bools and triggers too, and the test expects
// no warning about it there.
struct ConditionCase {
    const char* type;
    const char* mode;
    float threshold;
    float floatValue;  // floats
    bool flag;         // bools and triggers
    bool taken;
};

class ConditionTable : public AnimatorParameters, public ::testing::WithParamInterface<ConditionCase> {};

TEST_P(ConditionTable, TakesTheTransitionExactlyWhenTheConditionHolds)
{
    const ConditionCase& c = GetParam();
    // Doubled braces are how fmt writes a literal brace; the three single pairs take type, mode
    // and threshold in that order. A JSON brace added here without doubling would be read as a
    // placeholder.
    auto controller = MakeController(fmt::format(R"({{
        "parameters": [{{"name": "P", "type": "{}"}}],
        "layers": [{{"states": [{{"name": "Start", "clip": "Still"}}, {{"name": "End", "clip": "Still"}}],
          "transitions": [{{"from": "Start", "to": "End", "conditions": [
              {{"parameter": "P", "mode": "{}", "threshold": {}}}]}}]}}]}})",
                                                 c.type, c.mode, c.threshold));
    Animator& a = AddAnimator(MakeHumanoid(), controller);
    std::string type = c.type;
    if (type == "float") a.SetFloat("P", c.floatValue);
    if (type == "bool") a.SetBool("P", c.flag);
    // SetTrigger takes no value, so a row with a false flag is tested by not calling it at all.
    if (type == "trigger" && c.flag) a.SetTrigger("P");
    Frame();
    EXPECT_EQ(a.GetCurrentAnimatorStateInfo().IsName("End"), c.taken);
    EXPECT_EQ(log.Warnings(), 0);
}

// Both comparisons are strict: a value of 0.5 is not greater than 0.5 but 0.51 is, and 0.1 is not
// less than 0.1 but 0.09 is. The row with threshold 0 and value -2 covers negative values. The
// bool rows pair both modes with both values; a trigger is tested with "if" alone.
INSTANTIATE_TEST_SUITE_P(Conditions, ConditionTable,
                         ::testing::Values(ConditionCase{"float", "greater", 0.5f, 0.5f, false, false},
                                           ConditionCase{"float", "greater", 0.5f, 0.51f, false, true},
                                           ConditionCase{"float", "less", 0.1f, 0.1f, false, false},
                                           ConditionCase{"float", "less", 0.1f, 0.09f, false, true},
                                           ConditionCase{"float", "less", 0.0f, -2.0f, false, true},
                                           ConditionCase{"bool", "if", 0, 0, true, true},
                                           ConditionCase{"bool", "if", 0, 0, false, false},
                                           ConditionCase{"bool", "ifNot", 0, 0, false, true},
                                           ConditionCase{"bool", "ifNot", 0, 0, true, false},
                                           ConditionCase{"trigger", "if", 0, 0, true, true},
                                           ConditionCase{"trigger", "if", 0, 0, false, false}));

TEST_F(AnimatorParameters, AllConditionsOfATransitionMustHold)
{
    auto controller = MakeController(R"({
        "parameters": [{"name": "Go", "type": "trigger"}, {"name": "Fast", "type": "float"}],
        "layers": [{"states": [{"name": "Start", "clip": "Still"}, {"name": "End", "clip": "Still"}],
          "transitions": [{"from": "Start", "to": "End", "conditions": [
              {"parameter": "Go", "mode": "if"}, {"parameter": "Fast", "mode": "greater", "threshold": 0.5}]}]}]})");
    Animator& a = AddAnimator(MakeHumanoid(), controller);
    a.SetTrigger("Go");
    // Go is set, but Fast has no default in the file and does not exceed 0.5. Two frames pass, so
    // a trigger wrongly used up in either of them would show below.
    Frames(2);
    EXPECT_TRUE(InState(a, "Start"));
    EXPECT_TRUE(a.GetBool("Go"));  // not consumed by a transition that was not taken
    a.SetFloat("Fast", 1.0f);
    Frame();
    EXPECT_TRUE(InState(a, "End"));
    EXPECT_FALSE(a.GetBool("Go"));
}

TEST_F(AnimatorParameters, BadCallsAreLoggedOnceAndChangeNothing)
{
    auto controller = MakeController(R"({
        "parameters": [{"name": "Speed", "type": "float", "default": 0.25}, {"name": "Reset", "type": "trigger"}],
        "layers": [{"states": [{"name": "Start", "clip": "Still"}]}]})");
    Animator& a = AddAnimator(MakeHumanoid(), controller);
    // The same bad calls are made three times over, which gives the counts of one below their
    // meaning.
    for (int i = 0; i < 3; ++i) {
        a.SetFloat("Missing", 1.0f);
        a.SetBool("Speed", true);       // a float
        a.SetFloat("Reset", 2.0f);      // a trigger
        // A stored NaN would make each later "greater" or "less" test on Speed false; the value
        // must stay at its default of 0.25.
        a.SetFloat("Speed", std::nanf(""));
        a.Play("NoSuchState");
    }
    EXPECT_FLOAT_EQ(a.GetFloat("Speed"), 0.25f);
    EXPECT_FALSE(a.GetBool("Reset"));
    // Reading an unknown parameter gives zero and does not fail.
    EXPECT_FLOAT_EQ(a.GetFloat("Missing"), 0.0f);
    EXPECT_EQ(log.Count("'Missing' ignored: the controller has no such parameter"), 1);
    EXPECT_EQ(log.Count("SetBool of 'Speed' ignored: it is a float"), 1);
    EXPECT_EQ(log.Count("SetFloat of 'Reset' ignored: it is a trigger"), 1);
    EXPECT_EQ(log.Count("Play of an unknown state ignored"), 1);

    // Ids work like names; a trigger reads through GetBool.
    int reset = Animator::StringToHash("Reset");
    EXPECT_TRUE(a.HasParameter(reset));
    a.SetTrigger(reset);
    EXPECT_TRUE(a.GetBool(reset));
}

TEST_F(AnimatorParameters, AnAnimatorWithoutAControllerOnlyWarns)
{
    Animator& a = MakeHumanoid().AddComponent<Animator>();
    a.SetFloat("VectorSpeedMagnitude", 1.0f);
    a.SetTrigger("Reset");
    Frames(2);
    EXPECT_FALSE(a.GetBool("Reset"));
    // A name hash of 0 is how the state info says that no state is playing.
    EXPECT_EQ(a.GetCurrentAnimatorStateInfo().nameHash, 0);
    // The count covers the whole test: two setters, two frames and the reads together leave
    // exactly two warnings.
    EXPECT_EQ(log.Warnings(), 2);
}

TEST_F(AnimatorParameters, ExitTimeWaitsForTheSourceStateToGetThere)
{
    AddClip("Second", R"({"length": 1})");
    // Both clips last 1 s, so the exit times can be read as seconds. Kick leaves at 0.75 without
    // any condition; Loop leaves at 0.5 of a cycle, and only if Go holds at that moment.
    auto controller = MakeController(R"({
        "parameters": [{"name": "Go", "type": "bool"}],
        "layers": [{"states": [{"name": "Kick", "clip": "Second"}, {"name": "Loop", "clip": "Still"},
                               {"name": "End", "clip": "Still"}],
          "transitions": [{"from": "Kick", "to": "Loop", "exitTime": 0.75},
                          {"from": "Loop", "to": "End", "exitTime": 0.5, "conditions": [{"parameter": "Go", "mode": "if"}]}]}]})");
    Animator& a = AddAnimator(MakeHumanoid(), controller);
    Frames(7);  // 0.7 s of a 1 s clip
    EXPECT_TRUE(InState(a, "Kick"));
    Frame();  // reaches 0.8
    EXPECT_TRUE(InState(a, "Loop"));

    // In a loop the exit time comes round once per cycle; the conditions must hold as it passes.
    Frames(5);  // Loop passes 0.5 with Go unset
    a.SetBool("Go", true);
    // Go was set too late for the pass at 0.5, and a missed exit is not made up for. By the times
    // noted here, Loop stands at 0.6 when Go is set, at 1.4 after these eight frames, and reaches
    // the next exit at 1.5 with the frame after.
    Frames(8);  // 0.6 .. 1.4
    EXPECT_TRUE(InState(a, "Loop"));
    Frame();  // passes 1.5
    EXPECT_TRUE(InState(a, "End"));
}

}  // namespace
