// Clip files: sampling between keys, loops, and what broken files turn into.

#include "AnimationFixture.h"

namespace {

// Checks what clip files turn into and which pose they give at a given time. A helper samples a
// whole pose and hands back one bone's rotation, which tests compare with Euler angles. Sound
// clips cover smooth and linear keys, wrapping, holding, and tracks that do or do not share key
// times. Broken ones are parsed directly, matched with an expected warning, and then sampled to
// show that the remains still work. Sampling takes a time within the clip; ClipLocalTime is the
// separate step that turns playback time into one.
class ClipFiles : public AnimationFixture {
protected:
    Quaternion Bone(const AnimationClip& clip, HumanBodyBones bone, float t)
    {
        Pose pose;
        SampleClip(clip, t, pose);
        return pose.rotations[BoneIndex(bone)];
    }
};

TEST_F(ClipFiles, SmoothKeysArePassedThroughAndLoopsCloseWithoutASeam)
{
    // A key of four numbers is a time followed by Euler angles in degrees. The first and last keys
    // of a loop have to agree, or loading would log a warning and the check below would fail.
    auto clip = AddClip("Swing", R"({"length": 1, "loop": true, "bones": {"LeftUpperLeg": [
        [0, 0, 0, 0], [0.25, -30, 0, 0], [0.5, 0, 0, 0], [0.75, 30, 0, 0], [1, 0, 0, 0]]},
        "hips": [[0, 0, 0, 0], [0.5, 0, 0.1, 0]]})");
    EXPECT_EQ(log.Warnings(), 0);
    const float keys[][2] = {{0, 0}, {0.25f, -30}, {0.5f, 0}, {0.75f, 30}};
    for (auto [t, x] : keys) EXPECT_NEAR(AngleBetween(Bone(*clip, HumanBodyBones::LeftUpperLeg, t), math::Euler(x, 0, 0)), 0, 0.01f) << t;
    // The loop's end is crossed like any other key: the keys around 0 mirror those around 0.5, so
    // the motion across the seam must mirror the motion through the middle.
    auto step = [&](float a, float b) {
        return AngleBetween(Bone(*clip, HumanBodyBones::LeftUpperLeg, a), Bone(*clip, HumanBodyBones::LeftUpperLeg, b));
    };
    // The keys run from -30 to 30 degrees in half a second, on average 120 degrees a second, or
    // about 1.2 in this hundredth. Asking for more than 1 makes sure there is real motion to
    // compare; a curve that eased to a stop at both places would otherwise pass the next check.
    EXPECT_GT(step(0.495f, 0.505f), 1.0f);
    // The second time is smaller than the first because this step crosses the loop's end: 0.005
    // before it to 0.005 after.
    EXPECT_NEAR(step(0.995f, 0.005f), step(0.495f, 0.505f), 1e-3f);
    // The approach to the seam is compared too, so its speed must match before the crossing and
    // not just on it.
    EXPECT_NEAR(step(0.97f, 0.99f), step(0.47f, 0.49f), 1e-3f);
    // Unanimated bones rest; the hips follow their own keys.
    EXPECT_NEAR(AngleBetween(Bone(*clip, HumanBodyBones::Head, 0.3f), math::Identity()), 0, 1e-4f);
    Pose pose;
    SampleClip(*clip, 0.5f, pose);
    EXPECT_NEAR(pose.hipsOffset.y, 0.1f, 1e-6f);
    // Playback time beyond the clip wraps into it.
    EXPECT_NEAR(ClipLocalTime(*clip, 2.25), 0.25f, 1e-6f);
    EXPECT_NEAR(ClipLocalTime(*clip, -0.25), 0.75f, 1e-6f);
}

TEST_F(ClipFiles, AClipPlayedOnceHoldsItsEndsAndLinearKeysMoveEvenly)
{
    // The key with five numbers holds a time and a quaternion, with w last, so [1.5, 0, 0, 0, 1]
    // means no rotation. Both forms may stand in one track.
    auto clip = AddClip("Kick", R"({"length": 2, "interpolation": "linear",
        "bones": {"RightLowerLeg": [[0.5, 0, 0, 0], [1.5, 0, 0, 0, 1], [1.7, 90, 0, 0]]},
        "curves": {"W": [[0, 0], [1, 1]]}})");
    EXPECT_EQ(log.Warnings(), 0);
    // 1.6 is halfway between the keys at 1.5 and 1.7, so linear keys give half of 90 degrees.
    EXPECT_NEAR(AngleBetween(Bone(*clip, HumanBodyBones::RightLowerLeg, 1.6f), math::Euler(45, 0, 0)), 0, 0.01f);
    // Past the last key at 1.7 the bone holds its angle, although the clip itself runs on to 2.
    EXPECT_NEAR(AngleBetween(Bone(*clip, HumanBodyBones::RightLowerLeg, 1.9f), math::Euler(90, 0, 0)), 0, 0.01f);
    // Without a loop the time stops at the clip's length and does not wrap to 1.
    EXPECT_NEAR(ClipLocalTime(*clip, 3.0), 2.0f, 1e-6f);
    const FloatCurve& w = clip->curves[static_cast<size_t>(clip->FindCurve("W"))];
    EXPECT_NEAR(SampleCurve(*clip, w, 0.25f), 0.25f, 1e-6f);
    // The curve's last key is at 1, so at 1.5 it keeps that key's value and does not go on rising.
    EXPECT_NEAR(SampleCurve(*clip, w, 1.5f), 1.0f, 1e-6f);
    EXPECT_EQ(clip->FindCurve("Missing"), -1);
}

TEST_F(ClipFiles, EachTrackIsSampledAtItsOwnKeysWhetherOrNotTheTracksShareThem)
{
    // A pose of several tracks must be the poses of each track alone, when the tracks share their
    // key times (one search serves them all) and when they do not.
    struct Case {
        const char* name;
        const char* legKeys;
        const char* armKeys;
        const char* hipsKeys;
        bool shared;
    };
    // In the last row the arm has a single key at 0.3, a time the other tracks lack, and the clip
    // still counts as shared: one key leaves nothing to search between.
    const Case cases[] = {
        {"shared", "[0, 0, 0, 0], [0.4, 40, 0, 0], [1, 10, 0, 0]", "[0, 0, 0, 0], [0.4, 0, 0, 30], [1, 0, 0, 60]",
         "[0, 0, 0, 0], [0.4, 0, 0.1, 0], [1, 0, 0.3, 0]", true},
        {"arm keyed apart", "[0, 0, 0, 0], [0.4, 40, 0, 0], [1, 10, 0, 0]", "[0, 0, 0, 0], [0.7, 0, 0, 30], [1, 0, 0, 60]",
         "[0, 0, 0, 0], [0.4, 0, 0.1, 0], [1, 0, 0.3, 0]", false},
        {"hips keyed apart", "[0, 0, 0, 0], [0.4, 40, 0, 0], [1, 10, 0, 0]", "[0, 0, 0, 0], [0.4, 0, 0, 30], [1, 0, 0, 60]",
         "[0, 0, 0, 0], [0.2, 0, 0.1, 0], [0.5, 0, 0.2, 0], [1, 0, 0.3, 0]", false},
        {"one arm key", "[0, 0, 0, 0], [0.4, 40, 0, 0], [1, 10, 0, 0]", "[0.3, 0, 0, 30]",
         "[0, 0, 0, 0], [0.4, 0, 0.1, 0], [1, 0, 0.3, 0]", true},
    };
    for (const Case& c : cases) {
        for (const char* mode : {"linear", "smooth"}) {
            // The text is left open after a comma so that each clip can add its own tracks. Case,
            // mode and track all go into the clip names, which keeps the clips made in these loops
            // apart.
            const std::string head = std::string(R"({"length": 1, "loop": false, "interpolation": ")") + mode + "\", ";
            auto whole = AddClip(std::string(c.name) + mode, head + R"("bones": {"LeftUpperLeg": [)" + c.legKeys +
                                                                 R"(], "RightUpperArm": [)" + c.armKeys + R"(]}, "hips": [)" +
                                                                 c.hipsKeys + "]}");
            auto leg = AddClip(std::string(c.name) + mode + " leg", head + R"("bones": {"LeftUpperLeg": [)" + c.legKeys + "]}}");
            auto arm = AddClip(std::string(c.name) + mode + " arm", head + R"("bones": {"RightUpperArm": [)" + c.armKeys + "]}}");
            auto hips = AddClip(std::string(c.name) + mode + " hips", head + R"("hips": [)" + c.hipsKeys + "]}");
            EXPECT_EQ(whole->sharedKeyTimes, c.shared) << c.name;
            // At 0.55 in the "arm keyed apart" case the leg is between its second and third keys
            // (0.4 and 1) but the arm still between its first and second (0 and 0.7). One search
            // result used for both would give the arm a wrong rotation.
            for (float t : {0.0f, 0.1f, 0.3f, 0.55f, 0.8f, 1.0f}) {
                Pose all, alone;
                SampleClip(*whole, t, all);
                SampleClip(*leg, t, alone);
                const size_t legBone = BoneIndex(HumanBodyBones::LeftUpperLeg), armBone = BoneIndex(HumanBodyBones::RightUpperArm);
                // The same rotation: a dot product of one (an angle near zero is lost to rounding).
                EXPECT_NEAR(std::abs(glm::dot(all.rotations[legBone], alone.rotations[legBone])), 1.0f, 1e-6f)
                    << c.name << " " << mode << " " << t;
                SampleClip(*arm, t, alone);
                EXPECT_NEAR(std::abs(glm::dot(all.rotations[armBone], alone.rotations[armBone])), 1.0f, 1e-6f)
                    << c.name << " " << mode << " " << t;
                SampleClip(*hips, t, alone);
                ExpectNear(all.hipsOffset, alone.hipsOffset, 1e-6f, c.name);
            }
        }
    }
    EXPECT_EQ(log.Warnings(), 0);
}

// The warning is only a part of the expected message; the test looks for it anywhere in the log.
struct BrokenClip {
    const char* json;
    const char* warning;
};

class BrokenClips : public ClipFiles, public ::testing::WithParamInterface<BrokenClip> {};

TEST_P(BrokenClips, AreReadAsFarAsTheyMakeSenseWithAWarning)
{
    // The text has to be valid JSON, since parse throws on bad syntax before the clip reader gets
    // to see it. The path is passed along only to be named in the warnings.
    auto clip = AnimationClip::FromJson(nlohmann::json::parse(GetParam().json), "animations/Bad.clip.json", world.GetLog());
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(log.Contains(GetParam().warning)) << (log.Lines().empty() ? "no warning" : log.Lines()[0].text);
    EXPECT_TRUE(log.Contains("Animation clip 'animations/Bad.clip.json'"));
    // A missing or negative length must not get through, as local times are worked out from it.
    EXPECT_GT(clip->length, 0.0f);
    // Whatever is left samples without trouble.
    Pose pose;
    SampleClip(*clip, 0.3f, pose);
    // Every bone is checked, so one whose keys were thrown out must be left with a proper rest
    // rotation and not with zeros.
    for (const Quaternion& q : pose.rotations) EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
}

// Each row needs a fault that is still valid JSON. The misspelt "lenght" is the unknown key its
// row asks for, so correcting it would leave nothing to warn about. In the row with length -1 the
// clip ends up 0.5 long, which is also the time of its only key.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenClips,
    ::testing::Values(
        BrokenClip{R"([1, 2])", "does not hold a JSON object"},
        BrokenClip{R"({"length": -1, "bones": {"Hips": [[0.5, 1, 2, 3]]}})", "\"length\" must be a positive number; using 0.5"},
        BrokenClip{R"({"lenght": 1})", "unknown key \"lenght\""},
        BrokenClip{R"({"bones": {"Tail": [[0, 1, 2, 3]]}})", "bone 'Tail' is not a humanoid bone"},
        BrokenClip{R"({"bones": {"Head": [[0, 1, 2]]}})", "a key must be an array of 4 or 5 numbers"},
        BrokenClip{R"({"bones": {"Head": [[0, 1, "x", 3]]}})", "not a finite number"},
        BrokenClip{R"({"bones": {"Head": [[0, 0, 0, 0, 0]]}})", "a quaternion key has no length"},
        BrokenClip{R"({"length": 1, "bones": {"Head": [[0.5, 1, 2, 3], [0.2, 1, 2, 3]]}})", "does not come after the previous key"},
        BrokenClip{R"({"length": 1, "bones": {"Head": [[1.5, 1, 2, 3]]}})", "lies outside the clip"},
        BrokenClip{R"({"length": 1, "loop": true, "bones": {"Head": [[0, 0, 0, 0], [1, 40, 0, 0]]}})", "differs from the first key"},
        BrokenClip{R"({"length": 1, "curves": {"W": 3}})", "curve 'W': the keys must be an array"},
        BrokenClip{R"({"length": 1, "events": [{"time": 0.5}]})", "an event needs a finite \"time\" and a non-empty \"function\""},
        BrokenClip{R"({"length": 1, "events": [{"time": 4, "function": "F"}]})", "moved to its edge"},
        BrokenClip{R"({"length": 1, "loop": "yes"})", "\"loop\" must be true or false"}));

TEST_F(ClipFiles, EventsAreSortedAndKeptInsideTheClip)
{
    // The file lists B, A, C. Sorting by time puts A (0.2) before B (0.8), and C, asked for at 3,
    // comes last with its time cut to the clip's length of 1.
    auto clip = AddClip("E", R"({"length": 1, "events": [
        {"time": 0.8, "function": "B"}, {"time": 0.2, "function": "A"}, {"time": 3, "function": "C"}]})");
    ASSERT_EQ(clip->events.size(), 3u);
    EXPECT_EQ(clip->events[0].function, "A");
    EXPECT_EQ(clip->events[1].function, "B");
    EXPECT_FLOAT_EQ(clip->events[2].time, 1.0f);
}

}  // namespace
