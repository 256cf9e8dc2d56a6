// The shared humanoid as the game gets it: the prefab, its controller and its clips, loaded from
// the real content folder.

#include "AnimationFixture.h"
#include "engine/render/RegisterRenderComponents.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneManager.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Plays the shared humanoid through its own controller on a hand-advanced clock and checks the
// resulting bones, state names, curve values and events. The tests spawn a model, set animator
// parameters, step the world in sixtieths of a second and then read the pose back through the
// Animator. The two receiver components sit on the model and record events as the frames run, so a
// test reads their lists afterwards. Asset types must be registered before the first spawn, which
// the fixture's constructor does.
class AttackEvents : public Component, public AnimationEventReceiver {
public:
    std::vector<std::string> calls;
    bool OnAnimationEvent(std::string_view f) override
    {
        // Names outside this pair are refused by returning false. The kick test's model also
        // carries Footsteps, so the two receivers have to take different events.
        if (f != "OnPlayerAttackStart" && f != "OnPlayerAttackEnd") return false;
        // The view is copied into an owned string, because the text it points to need not outlive
        // the call.
        calls.emplace_back(f);
        return true;
    }
};

// The run clip's footstep events (the game plays a step sound on each), with how high the lower
// sole was when each came.
class Footsteps : public Component, public AnimationEventReceiver {
public:
    std::vector<float> soleHeights;
    bool OnAnimationEvent(std::string_view f) override
    {
        if (f != "OnFootstep") return false;
        // The Animator is looked up on this component's own object, so the two must sit together.
        // Spawn adds Footsteps to the prefab's root, where AnimatorOf looks as well.
        Animator* a = GetGameObject().GetComponent<Animator>();
        float low = 1e9f;
        for (HumanBodyBones foot : {HumanBodyBones::LeftFoot, HumanBodyBones::RightFoot}) {
            const Transform& t = *a->GetBoneTransform(foot);
            // Heel, ball and toe in the foot's own space, 8 cm below the ankle. With a level,
            // unscaled foot whose ankle is at 0.08 all three come out at 0; once the foot pitches,
            // the heel or the toe becomes the lowest.
            for (Vector3 p : {Vector3(0, -0.08f, -0.07f), Vector3(0, -0.08f, 0.06f), Vector3(0, -0.08f, 0.18f)})
                low = std::min(low, t.TransformPoint(p).y);
        }
        // One entry per event, so the size of the list is also the number of steps heard.
        soleHeights.push_back(low);
        return true;
    }
};

class HumanoidContent : public ::testing::Test {
protected:
    // Frame counts in the tests are times at this step: 15 frames are a quarter of a second, 120
    // are two seconds.
    static constexpr double kStep = 1.0 / 60.0;
    // Declared before the world, which is built on it. Members are constructed in this order and
    // destroyed in reverse, so the clock outlives the world.
    ManualClock clock;
    World world{clock};
    SceneManager& scenes = world.AddSystem<SceneManager>(world, LEGWORK_CONTENT_DIR);
    AnimationSystem& animation = world.AddSystem<AnimationSystem>(world);
    // Set up before the constructor's body runs, so warnings from registration and loading count
    // too.
    LogCapture log{world.GetLog()};

    HumanoidContent()
    {
        world.GetLog().SetConsole(false);
        RegisterRenderComponents(scenes.Registry());
        RegisterAnimationComponents(scenes.Registry());
        RegisterAnimationAssetTypes(scenes.GetResources());
        // One frame with the clock not yet advanced, so a test's first step is not the world's
        // first frame.
        world.RunFrame();
    }

    GameObject& Spawn(Vector3 position = {0, 0, 0})
    {
        auto prefab = scenes.GetResources().LoadAsset<Prefab>("Characters/Humanoid");
        GameObject* model = Instantiate(world, prefab, position, math::Identity());
        // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function that
        // returns void.
        EXPECT_NE(model, nullptr);
        model->AddComponent<Footsteps>();
        return *model;
    }
    void Frames(int n)
    {
        // Time passes in many small steps, not one jump: Frames(30) runs thirty frames of 1/60 s,
        // so transitions and events are met in the order they come.
        for (int i = 0; i < n; ++i) {
            clock.Advance(kStep);
            world.RunFrame();
        }
    }
    static Animator& AnimatorOf(GameObject& model) { return *model.GetComponent<Animator>(); }

    // The lowest point of a foot's sole (heel, ball or toe), in world height.
    static float SoleHeight(Animator& a, HumanBodyBones foot)
    {
        const Transform& t = *a.GetBoneTransform(foot);
        float low = 1e9f;
        for (Vector3 p : {Vector3(0, -0.08f, -0.07f), Vector3(0, -0.08f, 0.06f), Vector3(0, -0.08f, 0.18f)})
            low = std::min(low, t.TransformPoint(p).y);
        return low;
    }

    static std::vector<Quaternion> LocalPose(Animator& a)
    {
        // Rotations relative to the parent bone, so models standing in different places can be
        // compared. The order is that of HumanBodyBones: the same index means the same bone in two
        // poses.
        std::vector<Quaternion> pose;
        for (size_t i = 0; i < kHumanBoneCount; ++i)
            pose.push_back(a.GetBoneTransform(static_cast<HumanBodyBones>(i))->LocalRotation());
        return pose;
    }
};

TEST_F(HumanoidContent, LoadsCleanlyWithEveryBoneAndTheParametersTheGameUses)
{
    GameObject& model = Spawn();
    Frames(1);
    // The message quotes the first captured line; the empty check keeps the index valid when there
    // is none.
    EXPECT_EQ(log.Warnings(), 0) << (log.Lines().empty() ? "" : log.Lines()[0].text);
    Animator& a = AnimatorOf(model);
    ASSERT_NE(a.Controller(), nullptr);
    for (size_t i = 0; i < kHumanBoneCount; ++i) {
        auto bone = static_cast<HumanBodyBones>(i);
        // Fatal, because the next line dereferences the bone.
        ASSERT_NE(a.GetBoneTransform(bone), nullptr) << BoneName(bone);
        EXPECT_EQ(a.GetBoneTransform(bone)->GetGameObject().Name(), BoneName(bone));
    }
    struct Expected {
        const char* name;
        AnimatorParameterType type;
    };
    std::vector<Expected> expected = {{"VectorSpeedMagnitude", AnimatorParameterType::Float},
                                      {"InFalling", AnimatorParameterType::Bool},
                                      {"Reset", AnimatorParameterType::Trigger},
                                      {"IKLeftFootWeight", AnimatorParameterType::Float},
                                      {"IKRightFootWeight", AnimatorParameterType::Float}};
    // The names are picked from literals because Expected holds a bare pointer. Text formatted
    // here would be gone before the loop below reads it.
    for (int i = 0; i < 6; ++i) expected.push_back({i == 0 ? "Dance 0" : i == 1 ? "Dance 1" : i == 2 ? "Dance 2" : i == 3 ? "Dance 3" : i == 4 ? "Dance 4" : "Dance 5", AnimatorParameterType::Trigger});
    for (const Expected& e : expected) {
        // A negative index means the controller has no such parameter; the ASSERT stops before it
        // is cast to an unsigned index.
        int index = a.Controller()->FindParameter(Animator::StringToHash(e.name));
        ASSERT_GE(index, 0) << e.name;
        EXPECT_EQ(a.Controller()->parameters[static_cast<size_t>(index)].type, e.type) << e.name;
    }
    EXPECT_TRUE(a.Controller()->ikPass);
    // Both IK weights come from clip curves.
    EXPECT_EQ(a.Controller()->curveSlots.size(), 2u);
}

TEST_F(HumanoidContent, StandsAboutOnePointEightTallWithTheSolesOnTheGround)
{
    // Away from the origin, so the side check at the end has to compare with the model's x of 2,
    // not with 0.
    GameObject& model = Spawn({2, 0, 5});
    Animator& a = AnimatorOf(model);
    for (int i = 0; i < 180; ++i) {  // three seconds of idle
        Frames(1);
        float low = std::min(SoleHeight(a, HumanBodyBones::LeftFoot), SoleHeight(a, HumanBodyBones::RightFoot));
        // Bounded both ways: in each idle frame the lower sole may neither sink nor float by more
        // than 1 cm.
        ASSERT_NEAR(low, 0.0f, 0.01f) << "frame " << i;
        EXPECT_GT(a.GetFloat("IKLeftFootWeight"), 0.9f);
        EXPECT_GT(a.GetFloat("IKRightFootWeight"), 0.9f);
    }
    // The crown is taken as 0.225 above the head bone's origin, so an upright head bone belongs at
    // about 1.575 to give 1.8.
    float top = a.GetBoneTransform(HumanBodyBones::Head)->TransformPoint({0, 0.225f, 0}).y;
    EXPECT_NEAR(top, 1.8f, 0.05f);
    // Facing +Z: the toes are in front of the heels.
    const Transform& foot = *a.GetBoneTransform(HumanBodyBones::LeftFoot);
    EXPECT_GT(foot.TransformPoint({0, 0, 0.18f}).z, foot.TransformPoint({0, 0, -0.07f}).z);
    EXPECT_LT(foot.Position().x, 2.0f);  // the left foot is on the -X side
}

TEST_F(HumanoidContent, WalksAndRunsWithTheFeetWeightedExactlyWhilePlanted)
{
    // The walk and the run on their own; a blend of the two is left to the foot IK, and only has
    // to stay close to the ground.
    struct Pace {
        float speed;
        bool pure;
    };
    // 0.25 is the walk and 1.0 the run, while 0.45 lies between them and gets the looser checks.
    // The models stay in the world, so the speed also spaces them out, at x 2.5, 4.5 and 10.
    for (auto [speed, pure] : {Pace{0.25f, true}, Pace{0.45f, false}, Pace{1.0f, true}}) {
        GameObject& model = Spawn({speed * 10, 0, 0});
        Animator& a = AnimatorOf(model);
        a.SetFloat("VectorSpeedMagnitude", speed);
        // Half a second to get into the gait before anything is measured.
        Frames(30);
        int planted[2] = {0, 0}, free[2] = {0, 0};
        for (int i = 0; i < 150; ++i) {  // more than a stride at every pace
            Frames(1);
            for (int side = 0; side < 2; ++side) {
                HumanBodyBones foot = side == 0 ? HumanBodyBones::LeftFoot : HumanBodyBones::RightFoot;
                float w = a.GetFloat(side == 0 ? "IKLeftFootWeight" : "IKRightFootWeight");
                float h = SoleHeight(a, foot);
                // A blend skips the per-foot checks but still goes through the ground checks after
                // this loop.
                if (!pure) continue;
                // Weights between 0.01 and 0.99 are a foot on its way up or down and are not
                // judged. At full weight the sole must be below 3 cm, at zero weight above 4 cm.
                if (w > 0.99f) {
                    ++planted[side];
                    EXPECT_LT(h, 0.03f) << "speed " << speed << " side " << side << " frame " << i;
                }
                if (w < 0.01f) {
                    ++free[side];
                    EXPECT_GT(h, 0.04f) << "speed " << speed << " side " << side << " frame " << i;
                }
            }
            // Something always carries the body: a foot on the ground, or a short flight.
            float low = std::min(SoleHeight(a, HumanBodyBones::LeftFoot), SoleHeight(a, HumanBodyBones::RightFoot));
            // A pure gait may dip 1 cm into the ground, a blend 5 cm.
            EXPECT_GT(low, pure ? -0.01f : -0.05f) << "speed " << speed << " frame " << i;
            EXPECT_LT(low, 0.1f) << "speed " << speed << " frame " << i;  // at most a short flight
        }
        if (!pure) continue;
        for (int side = 0; side < 2; ++side) {
            // Keeps the loop above from passing with nothing checked. A weight stuck at 0.5 would
            // meet neither condition there, but fails here with a count of 0.
            EXPECT_GT(planted[side], 20) << "speed " << speed;
            EXPECT_GT(free[side], 10) << "speed " << speed;
        }
    }
    EXPECT_EQ(log.Warnings(), 0);
}

TEST_F(HumanoidContent, EachRunningStepSoundsAsAFootLands)
{
    GameObject& model = Spawn();
    Animator& a = AnimatorOf(model);
    a.SetFloat("VectorSpeedMagnitude", 0.7f);
    Frames(30);
    auto& steps = model.GetComponent<Footsteps>()->soleHeights;
    // Drops the steps heard while getting up to speed. The reference stays on the component's own
    // list, so the next frames fill it again.
    steps.clear();
    Frames(120);  // two seconds: about three strides of two steps
    // The run clip lasts 0.66 s, so two seconds hold 2 / 0.66 * 2, about 6 steps. One more or less
    // is allowed for where in the stride the count begins.
    EXPECT_GE(steps.size(), 5u);
    EXPECT_LE(steps.size(), 7u);
    for (float h : steps) EXPECT_LT(h, 0.03f) << "a foot is on the ground when its step is heard";
    EXPECT_EQ(log.Warnings(), 0);
}

TEST_F(HumanoidContent, RunsWithTheLeftFootSwingingWellForward)
{
    GameObject& model = Spawn();
    Animator& a = AnimatorOf(model);
    a.SetFloat("VectorSpeedMagnitude", 0.7f);  // as fast as enemies run: the full run already
    Frames(30);
    float reach[2] = {-1, -1};
    // 80 frames are 1.33 s, just over two strides of 0.66 s, so both feet pass their furthest
    // point.
    for (int i = 0; i < 80; ++i) {
        Frames(1);
        // The model is spawned unturned and faces +Z, so z is forward. Measuring from the hips
        // leaves out travel of the body.
        float hips = a.GetBoneTransform(HumanBodyBones::Hips)->Position().z;
        reach[0] = std::max(reach[0], a.GetBoneTransform(HumanBodyBones::LeftFoot)->Position().z - hips);
        reach[1] = std::max(reach[1], a.GetBoneTransform(HumanBodyBones::RightFoot)->Position().z - hips);
    }
    EXPECT_GT(reach[0], 0.45f);
    // The run is meant to be uneven: the left foot must reach at least 8 cm further forward than
    // the right.
    EXPECT_GT(reach[0], reach[1] + 0.08f);
    EXPECT_NEAR(a.GetCurrentAnimatorStateInfo().length, 0.66f, 1e-3f);
}

TEST_F(HumanoidContent, SixDancesThatLookDifferentAndAResetThatEndsThem)
{
    // Indexed by dance, then sample, then bone.
    std::vector<std::vector<std::vector<Quaternion>>> dances;
    for (int d = 0; d < 6; ++d) {
        GameObject& model = Spawn({static_cast<float>(d) * 2, 0, 0});
        Animator& a = AnimatorOf(model);
        Frames(2);
        // A reset in the standing state is consumed there and does not cut the dance short later.
        a.SetTrigger("Reset");
        Frames(2);
        // A trigger reads false again once a transition has consumed it.
        EXPECT_FALSE(a.GetBool("Reset"));
        a.SetTrigger(fmt::format("Dance {}", d));
        std::vector<std::vector<Quaternion>> samples;
        for (int s = 0; s < 8; ++s) {
            // Eight samples a quarter of a second apart cover two seconds, and the check after the
            // loop needs the dance to be still playing then.
            Frames(15);
            samples.push_back(LocalPose(a));
        }
        EXPECT_TRUE(a.GetCurrentAnimatorStateInfo().IsName(fmt::format("Dance {}", d)));
        dances.push_back(samples);
        a.SetTrigger("Reset");
        Frames(20);
        EXPECT_TRUE(a.GetCurrentAnimatorStateInfo().IsName("Locomotion"));
    }
    for (int i = 0; i < 6; ++i)
        for (int j = i + 1; j < 6; ++j) {
            // Compares each of the 15 pairs sample by sample and bone by bone. The mean runs over
            // all bones, so a few moving differently is not enough: if a quarter of them differ,
            // those must average over 32 to pass 8.
            float total = 0;
            for (size_t s = 0; s < dances[i].size(); ++s)
                for (size_t b = 0; b < kHumanBoneCount; ++b) total += AngleBetween(dances[i][s][b], dances[j][s][b]);
            float mean = total / static_cast<float>(dances[i].size() * kHumanBoneCount);
            EXPECT_GT(mean, 8.0f) << "dances " << i << " and " << j << " look alike";
        }
    EXPECT_EQ(log.Warnings(), 0);
}

TEST_F(HumanoidContent, FallsWhileInFallingIsSetAndKicksWithTheAttackEvents)
{
    GameObject& model = Spawn();
    AttackEvents& events = model.AddComponent<AttackEvents>();
    Animator& a = AnimatorOf(model);
    Frames(2);
    a.SetBool("InFalling", true);
    Frames(30);
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo().IsName("Falling"));
    // In the air neither sole has ground to hold, so the curve must have let the foot go.
    EXPECT_LT(a.GetFloat("IKLeftFootWeight"), 0.01f);
    a.SetBool("InFalling", false);
    Frames(30);
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo().IsName("Locomotion"));

    a.SetTrigger("Kick");
    Frames(10);
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo().IsName("Kick"));
    // With the 10 frames before, 70 frames or about 1.17 s after the trigger. By then the kick has
    // ended by itself, with no Reset set.
    Frames(60);
    // Comparing the whole list checks order and number: one start, then one end.
    EXPECT_EQ(events.calls, (std::vector<std::string>{"OnPlayerAttackStart", "OnPlayerAttackEnd"}));
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo().IsName("Locomotion"));
    EXPECT_EQ(log.Warnings(), 0);
}

}  // namespace
