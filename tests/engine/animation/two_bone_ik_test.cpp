// The two-bone solver on its own, and the foot goals of an Animator's IK pass.

#include "AnimationFixture.h"

#include <functional>

namespace {

// Where the chain's joints end up once the solver's turns are applied to its bones.
struct Applied {
    // In the same space as the solver's input positions.
    Vector3 mid, end;
};
// The root's turn swings the whole leg about the hip, then the mid turn swings the lower bone
// about the knee's new place. Two identity turns give back the input joints.
Applied Apply(const TwoBoneIKInput& in, const TwoBoneIKOutput& out)
{
    Vector3 mid = in.root + out.rootTurn * (in.mid - in.root);
    // The order matters: midTurn is applied after rootTurn and about the same axes as the input,
    // not as a rotation local to the lower bone.
    Vector3 end = mid + out.midTurn * (out.rootTurn * (in.end - in.mid));
    return {mid, end};
}

// How far the knee sits to the front of the hip-to-ankle line.
float KneeForward(const Vector3& root, const Vector3& mid, const Vector3& end, const Vector3& forward)
{
    // The hip and ankle must not coincide, or there is no direction to normalise.
    Vector3 axis = glm::normalize(end - root);
    // Takes away the part along the hip-to-ankle line and leaves the sideways bend. For a hip at
    // (0, 1, 0), ankle at (0, 0, 0) and knee at (0, 0.5, 0.05) this leaves (0, 0, 0.05), so
    // forward +Z gives 0.05; a knee bent backwards gives a negative number.
    Vector3 knee = (mid - root) - axis * glm::dot(mid - root, axis);
    return glm::dot(knee, forward);
}

// A standing left leg with its hip at 0.9 and ankle at 0.08. The knee offset also sets the bone
// lengths: with the default 0.05 they are about 0.423 and 0.403, a reach of 0.826.
TwoBoneIKInput Leg(Vector3 target, Vector3 kneeOffset = {0, 0, 0.05f})
{
    TwoBoneIKInput in;
    in.root = {-0.1f, 0.9f, 0};
    in.mid = Vector3(-0.1f, 0.48f, 0) + kneeOffset;
    in.end = {-0.1f, 0.08f, 0};
    in.target = target;
    in.forward = {0, 0, 1};
    return in;
}

TEST(TwoBoneIK, ReachesAReachableTargetAndKeepsTheBonesAndTheKneeForward)
{
    const Vector3 targets[] = {{-0.1f, 0.3f, 0.1f}, {-0.1f, 0.2f, -0.3f}, {0.2f, 0.4f, 0.2f},
                               {-0.1f, 0.8f, 0.5f}, {-0.35f, 0.15f, 0.0f}, {-0.1f, 0.12f, 0.05f}};
    // These targets lie between about 0.51 and 0.79 from the hip, inside the reach of 0.826, so
    // each must be met exactly.
    for (const Vector3& target : targets) {
        TwoBoneIKInput in = Leg(target);
        TwoBoneIKOutput out = SolveTwoBoneIK(in);
        Applied a = Apply(in, out);
        EXPECT_TRUE(out.reached);
        ExpectNear(a.end, target, 1e-3f, "end on target");
        // The solver reports the knee as well as the turns, and the two answers have to agree.
        ExpectNear(a.mid, out.mid, 1e-4f, "knee where reported");
        // Bone lengths survive the turns only if these are unit quaternions, so this also catches
        // one that is not normalised.
        EXPECT_NEAR(glm::length(a.mid - in.root), glm::length(in.mid - in.root), 1e-4f);
        EXPECT_NEAR(glm::length(a.end - a.mid), glm::length(in.end - in.mid), 1e-4f);
        EXPECT_GT(KneeForward(in.root, a.mid, a.end, in.forward), 0.0f) << target.x << " " << target.y << " " << target.z;
    }
}

TEST(TwoBoneIK, StretchesStraightTowardsAnUnreachableTargetWithoutFlippingTheKnee)
{
    // Sweep a target down and away until it is out of reach, and back.
    const Vector3 root(-0.1f, 0.9f, 0);
    const Vector3 direction = glm::normalize(Vector3(0, -1, 0.4f));
    for (int i = -20; i <= 20; ++i) {
        // At i = -10 this gives 0.6 + 0.5 * 0.5 = 0.85, beyond the reach of 0.826; at -11 it is
        // 0.825, just inside. The sweep thus crosses the limit closely in both directions, where a
        // knee is most likely to flip.
        float d = 0.6f + 0.5f * (1.0f - std::abs(static_cast<float>(i)) / 20.0f);  // 0.6 .. 1.1 .. 0.6
        TwoBoneIKInput in = Leg(root + direction * d);
        const float reach = glm::length(in.mid - in.root) + glm::length(in.end - in.mid);
        TwoBoneIKOutput out = SolveTwoBoneIK(in);
        Applied a = Apply(in, out);
        float knee = KneeForward(root, a.mid, a.end, in.forward);
        EXPECT_GE(knee, -1e-4f) << "distance " << d;
        if (d > reach) {
            EXPECT_FALSE(out.reached);
            // Out of reach the leg must point at the target at its full length, with the knee on
            // the line.
            ExpectNear(glm::normalize(a.end - root), direction, 1e-3f, "straight at the target");
            EXPECT_NEAR(glm::length(a.end - root), reach, 1e-3f);
            EXPECT_LT(std::abs(knee), 1e-3f);
        } else {
            EXPECT_TRUE(out.reached);
            ExpectNear(a.end, in.target, 1e-3f, "reachable part of the sweep");
        }
    }
}

TEST(TwoBoneIK, AKneeTheAnimationBentBackwardsIsBentForward)
{
    // The knee starts 10 cm behind the leg, so the solver cannot simply keep the bend it is given
    // and has to follow forward.
    TwoBoneIKInput in = Leg({-0.1f, 0.3f, 0.0f}, {0, 0, -0.1f});
    Applied a = Apply(in, SolveTwoBoneIK(in));
    ExpectNear(a.end, in.target, 1e-3f);
    EXPECT_GT(KneeForward(in.root, a.mid, a.end, in.forward), 0.1f);

    // Degenerate input (a zero-length bone) gives no turn rather than garbage.
    in.mid = in.root;
    TwoBoneIKOutput out = SolveTwoBoneIK(in);
    // For a unit quaternion, w = 1 means no rotation.
    EXPECT_FLOAT_EQ(out.rootTurn.w, 1.0f);
    EXPECT_FLOAT_EQ(out.midTurn.w, 1.0f);
}

// A component that sets the foot goals in the IK pass through a test-supplied function.
class GoalSetter : public Component {
public:
    // May be left empty; the pass is then counted but sets no goal.
    std::function<void(Animator&)> onIK;
    int passes = 0;
    void OnAnimatorIK(int layer) override
    {
        EXPECT_EQ(layer, 0);
        ++passes;
        // Looked up at the time of the call, so the setter can be added before the Animator, as
        // the tests below do.
        if (onIK) onIK(*GetGameObject().GetComponent<Animator>());
    }
};

// The bent leg's pitches, -20, 45 and -25, add up to 0, so the lifted foot stays level. The clip
// has a single key per bone, so its pose is the same at whatever time it is sampled.
class FootGoals : public AnimationFixture {
protected:
    void SetUp() override
    {
        // The left knee bent: the foot lifted 10 cm behind.
        AddClip("Bent", R"({"length": 1, "loop": true, "bones": {
            "LeftUpperLeg": [[0, -20, 0, 0]], "LeftLowerLeg": [[0, 45, 0, 0]], "LeftFoot": [[0, -25, 0, 0]]}})");
        // The controller refers to the clip by name, so the clip is added first.
        controller = MakeController(R"({"layers": [{"ikPass": true, "states": [{"name": "Bent", "clip": "Bent"}]}]})");
    }
    std::shared_ptr<const AnimatorController> controller;
};

TEST_F(FootGoals, GoalsStartWhereTheAnimationPutTheSolesAndWeightsZeroLeaveThePose)
{
    // A twin with the same controller and place but no goal setter, which gives the untouched pose
    // to compare with.
    GameObject& plain = MakeHumanoid("Plain");
    AddAnimator(plain, controller);
    GameObject& model = MakeHumanoid("WithIK");
    model.GetTransform().SetPosition({3, 0, 0});
    plain.GetTransform().SetPosition({3, 0, 0});
    GoalSetter& setter = model.AddComponent<GoalSetter>();
    Vector3 seenLeft(0), seenRight(0);
    setter.onIK = [&](Animator& a) {
        seenLeft = a.GetIKPosition(AvatarIKGoal::LeftFoot);
        seenRight = a.GetIKPosition(AvatarIKGoal::RightFoot);
        EXPECT_EQ(a.GetIKPositionWeight(AvatarIKGoal::LeftFoot), 0.0f);
        // Goals moved far away, but with no weight.
        a.SetIKPosition(AvatarIKGoal::LeftFoot, {9, 9, 9});
        // The right foot gets a rotation goal without weight and the left a position goal, so both
        // kinds are covered.
        a.SetIKRotation(AvatarIKGoal::RightFoot, math::Euler(0, 90, 0));
    };
    AddAnimator(model, controller);
    Frames(2);
    // One pass per frame. The second matters: what it sees is compared below, so the far goal set
    // in the first must not carry over.
    EXPECT_EQ(setter.passes, 2);

    Transform& ankle = BoneOf(model, HumanBodyBones::LeftFoot);
    // The sole point: straight below the ankle in the rest pose, turned with the foot since.
    Vector3 sole = ankle.Position() + ankle.Rotation() * Vector3(0, -0.08f, 0);
    ExpectNear(seenLeft, sole, 1e-4f, "left goal");
    // The clip does not move the right leg, so its sole stays on the ground, 0.11 to the side of
    // the model at x = 3.
    ExpectNear(seenRight, {3.11f, 0.0f, 0.0f}, 1e-4f, "right goal (standing)");
    for (size_t i = 0; i < kHumanBoneCount; ++i) {
        auto bone = static_cast<HumanBodyBones>(i);
        EXPECT_NEAR(AngleBetween(BoneOf(model, bone).LocalRotation(), BoneOf(plain, bone).LocalRotation()), 0.0f, 1e-4f)
            << BoneName(bone);
    }
}

TEST_F(FootGoals, AWeightedGoalPlantsTheSoleWithTheKneeForward)
{
    GameObject& model = MakeHumanoid();
    // Turned away from +Z, so that a solver using the world's forward instead of the character's
    // would bend the knee the wrong way.
    model.GetTransform().SetRotation(math::Euler(0, 90, 0));  // facing +X
    GoalSetter& setter = model.AddComponent<GoalSetter>();
    const Vector3 ground(0.05f, 0.02f, 0.1f);
    // Applied right to left: the foot is first turned to the model's heading, then tilted 15
    // degrees about the world's X axis.
    const Quaternion slope = math::AngleAxis(15, {1, 0, 0}) * math::Euler(0, 90, 0);
    // The function below captures this by reference, so changing it later takes effect in the next
    // frame's pass.
    float weight = 1.0f;
    setter.onIK = [&](Animator& a) {
        a.SetIKPosition(AvatarIKGoal::LeftFoot, ground);
        a.SetIKRotation(AvatarIKGoal::LeftFoot, slope);
        a.SetIKPositionWeight(AvatarIKGoal::LeftFoot, weight);
        a.SetIKRotationWeight(AvatarIKGoal::LeftFoot, weight);
    };
    Animator& a = AddAnimator(model, controller);
    Frame();
    Transform& foot = BoneOf(model, HumanBodyBones::LeftFoot);
    // The goal is for the sole, not the ankle, so the point 8 cm below the ankle in the foot's own
    // axes is what must land on it.
    Vector3 sole = foot.Position() + foot.Rotation() * Vector3(0, -0.08f, 0);
    ExpectNear(sole, ground, 1e-3f, "sole on the goal");
    EXPECT_NEAR(AngleBetween(foot.Rotation(), slope), 0.0f, 0.05f);
    Vector3 hip = BoneOf(model, HumanBodyBones::LeftUpperLeg).Position();
    Vector3 knee = BoneOf(model, HumanBodyBones::LeftLowerLeg).Position();
    EXPECT_GT(KneeForward(hip, knee, foot.Position(), model.GetTransform().Forward()), 0.05f);
    EXPECT_NEAR(a.GetIKPositionWeight(AvatarIKGoal::LeftFoot), 1.0f, 0.0f);

    // Half the weight: half way from the animated sole to the goal.
    weight = 0.5f;
    // Shows where the foot would be without goals. It starts a frame later than the first model,
    // which makes no difference with a clip that holds one pose.
    GameObject& plain = MakeHumanoid("Plain");
    plain.GetTransform().SetRotation(math::Euler(0, 90, 0));
    AddAnimator(plain, controller);
    Frame();
    Transform& plainFoot = BoneOf(plain, HumanBodyBones::LeftFoot);
    Vector3 animated = plainFoot.Position() + plainFoot.Rotation() * Vector3(0, -0.08f, 0);
    // Half the rotation weight means half way along the arc from the animated rotation to the
    // goal's.
    Quaternion between = glm::slerp(plainFoot.Rotation(), slope, 0.5f);
    sole = foot.Position() + foot.Rotation() * Vector3(0, -0.08f, 0);
    ExpectNear(sole, glm::mix(animated, ground, 0.5f), 1e-3f, "half way");
    EXPECT_NEAR(AngleBetween(foot.Rotation(), between), 0.0f, 0.05f);

    // Weights outside 0..1 are clamped.
    a.SetIKPositionWeight(AvatarIKGoal::RightFoot, 7.0f);
    EXPECT_FLOAT_EQ(a.GetIKPositionWeight(AvatarIKGoal::RightFoot), 1.0f);
    // Not a number compares false with both limits and could slip through a plain clamp, so it is
    // tested apart and must give 0.
    a.SetIKPositionWeight(AvatarIKGoal::RightFoot, std::nanf(""));
    EXPECT_FLOAT_EQ(a.GetIKPositionWeight(AvatarIKGoal::RightFoot), 0.0f);
}

TEST_F(FootGoals, ShapesStandWhereTheIKPassLeftTheBones)
{
    // Whatever the pass moves, a goal's leg or the whole character, the shapes that follow the
    // bones are put where the bones ended up, not where the animation had them.
    struct Case {
        const char* name;
        std::function<void(Animator&)> onIK;
    };
    const Case cases[] = {
        {"a weighted foot goal",
         [](Animator& a) {
             // The goal is set relative to where the pass starts it, at the animated sole, so the
             // foot really moves in this case.
             a.SetIKPosition(AvatarIKGoal::LeftFoot, a.GetIKPosition(AvatarIKGoal::LeftFoot) + Vector3(0.1f, 0.15f, 0.2f));
             a.SetIKPositionWeight(AvatarIKGoal::LeftFoot, 1.0f);
         }},
        {"the character moved", [](Animator& a) { a.GetTransform().SetPosition({-2.0f, 0.5f, 4.0f}); }},
        {"nothing", nullptr},
    };
    for (const Case& c : cases) {
        GameObject& model = MakeHumanoid(c.name);
        model.GetTransform().SetPosition({1.0f, 0.0f, 0.0f});
        GameObject& skin = world.CreateObject("Skin", &model);
        // The follower sits two levels below the model, so it has to find the bones from further
        // up the hierarchy.
        GameObject& shoe = world.CreateObject("Shoe", &skin);
        auto& follower = shoe.AddComponent<BoneFollower>();
        follower.SetBone(HumanBodyBones::LeftFoot);
        // An offset in the foot bone's own space; the check below puts the same point through the
        // bone's transform.
        follower.SetOffset({0.0f, -0.05f, 0.04f}, math::Identity());
        model.AddComponent<GoalSetter>().onIK = c.onIK;
        AddAnimator(model, controller);
        Frame();
        const Transform& foot = BoneOf(model, HumanBodyBones::LeftFoot);
        // In the moved case a shoe placed before the pass would be off by (-3, 0.5, 4), the way
        // from the model's first position to its new one.
        ExpectNear(shoe.GetTransform().Position(), foot.TransformPoint({0.0f, -0.05f, 0.04f}), 1e-4f, c.name);
        EXPECT_NEAR(AngleBetween(shoe.GetTransform().Rotation(), foot.Rotation()), 0.0f, 0.05f) << c.name;
        world.Destroy(model);
        // Gives the removal a frame to go through before the next case builds its model.
        Frame();
    }
}

TEST_F(FootGoals, WithoutTheIKPassNoComponentIsAskedAndNoGoalIsApplied)
{
    GameObject& model = MakeHumanoid();
    GoalSetter& setter = model.AddComponent<GoalSetter>();
    // The same pose, but the layer does not ask for the pass, so the setter's count must stay 0.
    AddAnimator(model, MakeController(R"({"layers": [{"states": [{"name": "Bent", "clip": "Bent"}]}]})"));
    Frame();
    EXPECT_EQ(setter.passes, 0);
}

}  // namespace
