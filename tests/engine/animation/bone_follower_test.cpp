// BoneFollower: shapes of a look staying on their bones, whoever moves the bones.

#include "AnimationFixture.h"

namespace {

// Checks that an object with a BoneFollower sits on its bone, offset included, however the
// skeleton is moved. The fixture builds a humanoid, a look below it with one scaled shin shape,
// and an animator playing a swinging clip. Each test changes something, steps at least one frame
// so that the followers can catch up, and then compares world positions with those worked out from
// the bone's own transform. Later tests add a second look and a second character, to show that
// followers do not mix up their bones.
class BoneFollowers : public AnimationFixture {
protected:
    void SetUp() override
    {
        AddClip("Swing", R"({"length": 1, "loop": true, "hips": [[0, 0, 0, 0], [0.5, 0, 0.05, 0.1]],
            "bones": {"LeftUpperLeg": [[0, -30, 0, 0], [0.5, 30, 0, 0]], "LeftLowerLeg": [[0, 20, 5, 0], [0.5, 60, 0, 0]]}})");
        model = &MakeHumanoid();
        GameObject& skin = world.CreateObject("Skin", model);
        skin.GetTransform().SetLocalPosition({0.2f, 0.1f, -0.3f});  // the look need not sit at the model's origin
        shin = &world.CreateObject("Shin", &skin);
        shin->GetTransform().SetLocalScale({0.1f, 0.2f, 0.1f});
        follower = &shin->AddComponent<BoneFollower>();
        follower->SetBone(HumanBodyBones::LeftLowerLeg);
        // The offset is given in the bone's own space, and neither its shift nor its turn is zero,
        // so a follower that ignored either would miss the expected place.
        follower->SetOffset({0, -0.2f, 0.01f}, math::Euler(0, 0, 90));
        // The animator comes after the follower, so there is none above the shape when its bone is
        // set; the follower has to find it later.
        animator = &AddAnimator(*model, MakeController(R"({"layers": [{"states": [{"name": "S", "clip": "Swing"}]}]})"));
    }

    void ExpectOnTheBone(const char* what)
    {
        const Transform& bone = BoneOf(*model, HumanBodyBones::LeftLowerLeg);
        // TransformPoint carries the offset through the bone's scale, rotation and position, so
        // the expected point stays right when the model is scaled.
        ExpectNear(shin->GetTransform().Position(), bone.TransformPoint({0, -0.2f, 0.01f}), 1e-4f, what);
        // The order of the product matters: the offset's turn is applied within the bone's
        // rotation, not around the world's axes.
        EXPECT_NEAR(AngleBetween(shin->GetTransform().Rotation(), bone.Rotation() * math::Euler(0, 0, 90)), 0.0f, 0.05f) << what;
        // The tolerance is zero because a follower moves and turns its shape but must leave the
        // scale as it was set.
        ExpectNear(shin->GetTransform().LocalScale(), {0.1f, 0.2f, 0.1f}, 0.0f, what);
    }

    GameObject* model = nullptr;
    GameObject* shin = nullptr;
    BoneFollower* follower = nullptr;
    Animator* animator = nullptr;
};

TEST_F(BoneFollowers, StayOnTheirBoneWhileAnimatedRagdolledOrScaled)
{
    // Away from the origin and turned, the model no longer has matching local and world values, so
    // confusing the two would show up as an error.
    model->GetTransform().SetPosition({1, 2, 3});
    model->GetTransform().SetRotation(math::Euler(0, 70, 0));
    for (int i = 0; i < 4; ++i) {
        Frame();
        ExpectOnTheBone("animated");
    }

    // A ragdoll: the animator is off and something else moves the bones.
    animator->SetEnabled(false);
    BoneOf(*model, HumanBodyBones::LeftUpperLeg).SetLocalRotation(math::Euler(50, 20, 10));
    BoneOf(*model, HumanBodyBones::Hips).SetLocalPosition({0.3f, 0.4f, 0.5f});
    Frame();
    ExpectOnTheBone("ragdoll");

    // Scaled unevenly, and back under the animation.
    animator->SetEnabled(true);
    model->GetTransform().SetLocalScale({1.0f, 1.3f, 0.8f});
    Frame();
    ExpectOnTheBone("uneven scale");
    model->GetTransform().SetLocalScale(Vector3(1.5f));
    Frame();
    ExpectOnTheBone("even scale");
    EXPECT_EQ(log.Warnings(), 0);
}

TEST_F(BoneFollowers, WithoutAnAnimatorAboveItStaysPutAndSaysSo)
{
    GameObject& loose = world.CreateObject("Loose");
    loose.GetTransform().SetPosition({5, 5, 5});
    loose.AddComponent<BoneFollower>().SetBone(HumanBodyBones::Head);
    // Three frames without a bone to follow must give one warning, not three, and leave the
    // position exactly as it was.
    Frames(3);
    ExpectNear(loose.GetTransform().Position(), {5, 5, 5}, 0.0f);
    EXPECT_EQ(log.Count("BoneFollower on 'Loose': no Animator above it with a bone 'Head'"), 1);
}

}  // namespace

// This test and the next stand after the end of the unnamed namespace; its names stay visible to
// the rest of the file, so the fixture can still be used here.
TEST_F(BoneFollowers, ASkinSwitchedOnLaterFollowsAndAFollowerSwitchedOffStaysPut)
{
    // A second look, off at first, with shapes on two bones; shapes of both looks take turns.
    GameObject& other = world.CreateObject("Other skin", model);
    // The look is switched off before its followers are added, so they begin their life under an
    // inactive object.
    other.SetActive(false);
    GameObject& otherShin = world.CreateObject("Other shin", &other);
    auto& f1 = otherShin.AddComponent<BoneFollower>();
    f1.SetBone(HumanBodyBones::LeftLowerLeg);
    GameObject& otherThigh = world.CreateObject("Other thigh", &other);
    auto& f2 = otherThigh.AddComponent<BoneFollower>();
    f2.SetBone(HumanBodyBones::LeftUpperLeg);
    model->GetTransform().SetPosition({1, 0, 2});

    Frame();
    ExpectOnTheBone("the first look");
    EXPECT_EQ(otherShin.GetTransform().LocalPosition(), Vector3(0.0f)) << "a look that is off is left alone";

    // The very next frame has to place both shapes; no extra frame is allowed for a look that has
    // just been switched on.
    other.SetActive(true);
    for (int i = 0; i < 3; ++i) {
        Frame();
        ExpectOnTheBone("beside the second look");
        // These followers have no offset set, so the bone's own position is the expected one.
        ExpectNear(otherShin.GetTransform().Position(), BoneOf(*model, HumanBodyBones::LeftLowerLeg).Position(), 1e-4f,
                   "the second look's shin");
        ExpectNear(otherThigh.GetTransform().Position(), BoneOf(*model, HumanBodyBones::LeftUpperLeg).Position(), 1e-4f,
                   "the second look's thigh");
    }

    follower->SetEnabled(false);
    // The comparison is exact: the leg goes on swinging for five frames, so even a small remaining
    // pull towards the bone would change this value.
    const Vector3 kept = shin->GetTransform().Position();
    Frames(5);
    EXPECT_EQ(shin->GetTransform().Position(), kept) << "switched off, it stays where it was";
    follower->SetEnabled(true);
    Frame();
    ExpectOnTheBone("switched on again");
}

TEST_F(BoneFollowers, ShapesOfSeveralCharactersTakenInTurnsEachStayOnTheirOwn)
{
    // Shapes listed in turns across two characters, one of them a ragdoll: each shape goes by its
    // own character's bones, animated or not.
    GameObject& second = MakeHumanoid("Second");
    Animator& secondAnimator =
        AddAnimator(second, MakeController(R"({"layers": [{"states": [{"name": "S", "clip": "Swing"}]}]})"));
    second.GetTransform().SetPosition({-4, 1, 6});
    model->GetTransform().SetPosition({2, 0, -1});
    struct Shape {
        GameObject* model;
        HumanBodyBones bone;
        GameObject* object = nullptr;
    };
    // Neighbours in this list belong to different characters, so anything carried over from one
    // follower to the next would put a shape on the wrong skeleton.
    Shape shapes[] = {{&second, HumanBodyBones::Head}, {model, HumanBodyBones::Head}, {&second, HumanBodyBones::LeftHand},
                      {model, HumanBodyBones::RightFoot}, {&second, HumanBodyBones::Hips}};
    for (Shape& s : shapes) {
        // Made as a child of the model, each shape has its own character's animator above it, and
        // that decides whose bones it follows.
        s.object = &world.CreateObject(std::string(BoneName(s.bone)), s.model);
        s.object->AddComponent<BoneFollower>().SetBone(s.bone);
    }
    auto expectEachOnItsOwn = [&](const char* what) {
        for (const Shape& s : shapes)
            ExpectNear(s.object->GetTransform().Position(), BoneOf(*s.model, s.bone).Position(), 1e-4f, what);
    };
    Frames(2);
    expectEachOnItsOwn("both animated");
    // Only the second character is taken off its animator; the first plays on, so both kinds have
    // to work within one frame.
    secondAnimator.SetEnabled(false);
    BoneOf(second, HumanBodyBones::Hips).SetLocalPosition({0.5f, 0.3f, 0.2f});
    Frame();
    expectEachOnItsOwn("the second a ragdoll");
    EXPECT_EQ(log.Warnings(), 0);
}
