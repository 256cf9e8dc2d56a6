// The 1D blend, cross-fades and clip curves written into parameters.

#include "AnimationFixture.h"

namespace {

// The clips here hold a single key each, so their poses do not change with time. Whatever moves
// the hips in these tests comes from blend weights, not from playback.
class AnimatorBlending : public AnimationFixture {
protected:
    void SetUp() override
    {
        // The hips' offset along z tells which clip shows and how much of it.
        AddClip("Zero", R"({"length": 1, "loop": true, "hips": [[0, 0, 0, 0]]})");
        // The first number of a key is its time, the rest are x, y and z. This clip also turns the
        // left upper leg by -60 degrees about x, which gives the tests a rotation to blend.
        AddClip("One", R"({"length": 1, "loop": true, "hips": [[0, 0, 0, 1]],
                           "bones": {"LeftUpperLeg": [[0, -60, 0, 0]]}})");
        AddClip("Three", R"({"length": 1, "loop": true, "hips": [[0, 0, 0, 3]]})");
        AddClip("Minus", R"({"length": 1, "loop": true, "hips": [[0, 0, 0, -1]]})");
    }

    // The hips rest at z = 0, so their local z is the blended clip offset alone.
    float HipsZ(GameObject& model) { return BoneOf(model, HumanBodyBones::Hips).LocalPosition().z; }
};

// A value for the Speed parameter and the hips offset it must produce.
struct BlendCase {
    float speed;
    float hipsZ;
};

class BlendTable : public AnimatorBlending, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(BlendTable, WeighsTheTwoNeighbouringClipsByTheParameter)
{
    // The motions are listed out of threshold order, so the expected values hold only if
    // neighbours are chosen by threshold (0, 0.5, 1) and not by position in the list.
    auto controller = MakeController(R"({
        "parameters": [{"name": "Speed", "type": "float"}],
        "layers": [{"states": [{"name": "Move", "blend": {"parameter": "Speed", "motions": [
            {"clip": "Three", "threshold": 1}, {"clip": "Zero", "threshold": 0}, {"clip": "One", "threshold": 0.5}]}}]}]})");
    GameObject& model = MakeHumanoid();
    Animator& a = AddAnimator(model, controller);
    a.SetFloat("Speed", GetParam().speed);
    Frame();
    EXPECT_NEAR(HipsZ(model), GetParam().hipsZ, 1e-5f);
    EXPECT_NEAR(BoneOf(model, HumanBodyBones::Hips).LocalPosition().y, 0.92f, 1e-6f);  // rest + offset
}

// At 0.25 the weights are half Zero and half One, giving 0.5; at 0.75 they are half One and half
// Three, giving (1 + 3) / 2 = 2. Speeds of -1 and 1.5 lie outside the thresholds and take the
// nearest end clip unmixed.
INSTANTIATE_TEST_SUITE_P(Speeds, BlendTable,
                         ::testing::Values(BlendCase{0.0f, 0.0f}, BlendCase{0.25f, 0.5f}, BlendCase{0.5f, 1.0f},
                                           BlendCase{0.75f, 2.0f}, BlendCase{1.0f, 3.0f}, BlendCase{1.5f, 3.0f},
                                           BlendCase{-1.0f, 0.0f}));

TEST_F(AnimatorBlending, HalfwayBetweenTwoRotationsIsHalfTheTurn)
{
    // The parameter's default of 0.5 sets the blend, so no SetFloat is needed. Zero has no key for
    // the leg, which then counts as unrotated: halfway to -60 degrees is -30.
    auto controller = MakeController(R"({
        "parameters": [{"name": "Speed", "type": "float", "default": 0.5}],
        "layers": [{"states": [{"name": "Move", "blend": {"parameter": "Speed", "motions": [
            {"clip": "Zero", "threshold": 0}, {"clip": "One", "threshold": 1}]}}]}]})");
    GameObject& model = MakeHumanoid();
    AddAnimator(model, controller);
    Frame();
    Quaternion leg = BoneOf(model, HumanBodyBones::LeftUpperLeg).LocalRotation();
    EXPECT_NEAR(AngleBetween(leg, math::Euler(-30, 0, 0)), 0.0f, 0.01f);
}

TEST_F(AnimatorBlending, ACrossFadeMovesFromTheSourceToTheDestinationOverItsDuration)
{
    auto controller = MakeController(R"({
        "parameters": [{"name": "Go", "type": "trigger"}, {"name": "Stop", "type": "trigger"}],
        "layers": [{"states": [{"name": "A", "clip": "Zero"}, {"name": "B", "clip": "One"}, {"name": "C", "clip": "Minus"}],
          "transitions": [{"from": "A", "to": "B", "duration": 0.5, "conditions": [{"parameter": "Go", "mode": "if"}]}],
          "anyState": [{"to": "C", "duration": 0.5, "conditions": [{"parameter": "Stop", "mode": "if"}]}]}]})");
    GameObject& model = MakeHumanoid();
    Animator& a = AddAnimator(model, controller);
    Frame();
    a.SetTrigger("Go");
    // The frame that takes the trigger already counts towards the fade: 0.1 s of 0.5 s is 0.2. The
    // hips go from 0 to 1, so their z equals the progress.
    const float expected[] = {0.2f, 0.4f, 0.6f, 0.8f};
    for (float progress : expected) {
        Frame();
        ASSERT_TRUE(a.IsInTransition());
        EXPECT_NEAR(a.GetAnimatorTransitionInfo().normalizedTime, progress, 1e-4f);
        EXPECT_NEAR(HipsZ(model), progress, 1e-4f);
        EXPECT_TRUE(a.GetCurrentAnimatorStateInfo().IsName("A"));
        EXPECT_TRUE(a.GetNextAnimatorStateInfo().IsName("B"));
    }
    // The fifth frame completes the 0.5 s, and B changes from next state to current state.
    Frame();
    EXPECT_FALSE(a.IsInTransition());
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo().IsName("B"));
    EXPECT_NEAR(HipsZ(model), 1.0f, 1e-5f);
    // The destination played from the start of the fade: 0.5 s into its clip.
    EXPECT_NEAR(a.GetCurrentAnimatorStateInfo().normalizedTime, 0.5f, 1e-4f);

    // An any-state transition interrupts a fade from where the pose stands, without a jump.
    a.Play("A");
    a.SetTrigger("Go");
    Frames(2);  // A→B at 0.4
    a.SetTrigger("Stop");
    Frame();
    EXPECT_TRUE(a.GetNextAnimatorStateInfo().IsName("C"));
    // The interrupted pose is held at 0.4 as the new fade's source: 0.32 - 0.2 = 0.12. Had the
    // first fade run on to 0.6, the result would be 0.28.
    EXPECT_NEAR(HipsZ(model), 0.4f * 0.8f + -1.0f * 0.2f, 1e-4f);
    // With the frame above, these four make up the 0.5 s of the fade into C.
    Frames(4);
    EXPECT_FALSE(a.IsInTransition());
    EXPECT_NEAR(HipsZ(model), -1.0f, 1e-5f);
}

TEST_F(AnimatorBlending, ClipCurvesDriveTheirParametersEveryFrame)
{
    // The curve rises from 0 to 1 over one second, so the parameter reads as the clip's time in
    // seconds.
    AddClip("Plant", R"({"length": 1, "curves": {"IKLeftFootWeight": [[0, 0], [1, 1]]}})");
    AddClip("Swing", R"({"length": 1, "loop": true})");
    auto controller = MakeController(R"({
        "parameters": [{"name": "IKLeftFootWeight", "type": "float", "default": 0}, {"name": "Go", "type": "trigger"}],
        "layers": [{"states": [{"name": "Plant", "clip": "Plant"}, {"name": "Swing", "clip": "Swing"}],
          "transitions": [{"from": "Plant", "to": "Swing", "duration": 0.4, "conditions": [{"parameter": "Go", "mode": "if"}]}]}]})");
    Animator& a = AddAnimator(MakeHumanoid(), controller);
    Frames(3);
    EXPECT_NEAR(a.GetFloat("IKLeftFootWeight"), 0.3f, 1e-5f);
    a.SetFloat("IKLeftFootWeight", 0.9f);  // a curve-driven parameter is rewritten next frame
    Frame();
    EXPECT_NEAR(a.GetFloat("IKLeftFootWeight"), 0.4f, 1e-5f);

    // Fading into a clip without the curve blends towards the parameter's default.
    a.SetTrigger("Go");
    Frame();  // 25 % into the fade, Plant at 0.5
    // The source clip keeps playing during the fade, so its curve has moved on to 0.5. The default
    // of 0 adds nothing to the other quarter, which leaves 0.375.
    EXPECT_NEAR(a.GetFloat("IKLeftFootWeight"), 0.75f * 0.5f, 1e-5f);
    Frames(2);  // 75 %, Plant at 0.7
    EXPECT_NEAR(a.GetFloat("IKLeftFootWeight"), 0.25f * 0.7f, 1e-5f);
    // The first of these frames ends the fade and the second runs Swing alone. The parameter
    // settles on its default instead of keeping the last curve value.
    Frames(2);
    EXPECT_NEAR(a.GetFloat("IKLeftFootWeight"), 0.0f, 1e-6f);
}

TEST_F(AnimatorBlending, ADisabledAnimatorLeavesTheBonesToWhateverMovesThem)
{
    auto controller = MakeController(R"({"layers": [{"states": [{"name": "Move", "clip": "One"}]}]})");
    GameObject& model = MakeHumanoid();
    Animator& a = AddAnimator(model, controller);
    Frame();
    Transform& leg = BoneOf(model, HumanBodyBones::LeftLowerLeg);
    Transform& hips = BoneOf(model, HumanBodyBones::Hips);
    // Taken before disabling, to show below that playback stands still as well as the bones.
    float timeBefore = a.GetCurrentAnimatorStateInfo().normalizedTime;

    a.SetEnabled(false);
    // What a ragdoll would do.
    hips.SetLocalPosition({0.3f, 0.2f, -0.4f});
    leg.SetLocalRotation(math::Euler(40, 10, 0));
    leg.SetLocalPosition({0.0f, -0.5f, 0.1f});
    Frames(3);
    ExpectNear(hips.LocalPosition(), {0.3f, 0.2f, -0.4f}, 1e-6f, "hips");
    EXPECT_NEAR(AngleBetween(leg.LocalRotation(), math::Euler(40, 10, 0)), 0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo().normalizedTime, timeBefore);

    // Enabled again, it takes the bones back, rest offsets included.
    a.SetEnabled(true);
    Frame();
    ExpectNear(hips.LocalPosition(), {0.0f, 0.92f, 1.0f}, 1e-5f, "hips");
    // The clip has no key for the lower leg, yet its moved position and rotation return to rest:
    // the animator also writes bones its clip does not mention.
    ExpectNear(leg.LocalPosition(), {0.0f, -0.41f, 0.0f}, 1e-6f, "lower leg");
    EXPECT_NEAR(AngleBetween(leg.LocalRotation(), math::Identity()), 0.0f, 1e-3f);
    // Only the frame after enabling counts; the three disabled frames are not caught up.
    EXPECT_NEAR(a.GetCurrentAnimatorStateInfo().normalizedTime, timeBefore + 0.1f, 1e-4f);

    // An inactive object is left alone the same way.
    model.SetActive(false);
    hips.SetLocalPosition({1, 1, 1});
    Frame();
    ExpectNear(hips.LocalPosition(), {1, 1, 1}, 1e-6f, "inactive");
}

TEST_F(AnimatorBlending, SpeedScalesPlaybackAndGameTimeStandsStillAtTimeScaleZero)
{
    // The state's speed and the animator's multiply: 2 * 0.5 = 1, so three frames of 0.1 s reach
    // 0.3.
    auto controller = MakeController(R"({"layers": [{"states": [{"name": "Move", "clip": "One", "speed": 2}]}]})");
    Animator& a = AddAnimator(MakeHumanoid(), controller);
    a.SetSpeed(0.5f);
    Frames(3);
    EXPECT_NEAR(a.GetCurrentAnimatorStateInfo().normalizedTime, 0.3f, 1e-4f);
    // The clock still advances in the next frames, but at scale zero no game time passes and the
    // clip holds its place.
    world.GetTime().SetTimeScale(0.0f);
    Frames(3);
    EXPECT_NEAR(a.GetCurrentAnimatorStateInfo().normalizedTime, 0.3f, 1e-4f);
    // A negative speed is rejected with a log line, and the earlier 0.5 stays in force.
    a.SetSpeed(-1.0f);
    EXPECT_FLOAT_EQ(a.Speed(), 0.5f);
    EXPECT_TRUE(log.Contains("speed -1 refused"));
}

}  // namespace
