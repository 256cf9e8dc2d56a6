// Foot placement in the IK pass: flat ground, ground out of reach, a slope, one ray missing.

#include "PlayerFixture.h"

using namespace playertest;

namespace {

// Writes down the foot goals as it finds them in the IK pass.
class GoalRecorder final : public Component {
public:
    void OnAnimatorIK(int) override
    {
        Animator* animator = GetGameObject().GetComponent<Animator>();
        for (AvatarIKGoal goal : {AvatarIKGoal::LeftFoot, AvatarIKGoal::RightFoot}) {
            size_t i = goal == AvatarIKGoal::LeftFoot ? 0 : 1;
            position[i] = animator->GetIKPosition(goal);
            rotation[i] = animator->GetIKRotation(goal);
            weight[i] = animator->GetIKPositionWeight(goal);
            rotationWeight[i] = animator->GetIKRotationWeight(goal);
        }
    }
    Vector3 position[2];
    Quaternion rotation[2];
    float weight[2] = {-1, -1};
    float rotationWeight[2] = {-1, -1};
};

class FootIKTest : public PlayerFixture {
protected:
    // A still humanoid (the idle pose at its first frame) turned by `yaw`, with the foot placement
    // between two recorders.
    void Model(float yaw, float distanceToGround)
    {
        auto prefab = scenes.GetResources().LoadPrefab("Characters/Humanoid");
        ASSERT_TRUE(prefab);
        model = &Instantiate(world, *prefab, Vector3(0.0f), math::Euler(0, yaw, 0));
        model->GetComponent<Animator>()->SetSpeed(0.0f);
        before = &model->AddComponent<GoalRecorder>();
        ik = &model->AddComponent<AnimatorIKView>();
        ik->SetDistanceToGround(distanceToGround);
        after = &model->AddComponent<GoalRecorder>();
        Frames(2);
    }
    // A slab under one foot, its top `below` under the animated foot, tilted by `tilt` degrees
    // about world X.
    void GroundUnder(int foot, float below, float tilt = 0.0f)
    {
        Vector3 at = before->position[foot];
        Quaternion rotation = math::Euler(tilt, 0, 0);
        GameObject& g = world.CreateObject("Slab");
        // The slab's top face passes through the point `below` under the foot.
        Vector3 top = Vector3(at.x, at.y - below, at.z);
        g.GetTransform().SetPositionAndRotation(top - rotation * Vector3(0, 0.5f, 0), rotation);
        g.AddComponent<BoxCollider>().SetSize(Vector3(0.3f, 1.0f, 0.6f));
    }
    void ExpectUnchanged(int foot)
    {
        EXPECT_NEAR(glm::length(after->position[foot] - before->position[foot]), 0.0f, 1e-5f) << "foot " << foot;
        EXPECT_NEAR(math::Angle(after->rotation[foot], before->rotation[foot]), 0.0f, 1e-3f) << "foot " << foot;
    }

    GameObject* model = nullptr;
    GoalRecorder* before = nullptr;
    GoalRecorder* after = nullptr;
    AnimatorIKView* ik = nullptr;
};

}  // namespace

TEST_F(FootIKTest, FlatGroundPutsTheFootOnItsSurfaceRaisedByTheGap)
{
    Model(0.0f, 0.1f);
    GroundUnder(0, 0.3f);
    GroundUnder(1, 0.3f);
    Frame();
    for (int foot : {0, 1}) {
        Vector3 expected = before->position[foot] - Vector3(0, 0.2f, 0);
        EXPECT_NEAR(glm::length(after->position[foot] - expected), 0.0f, 1e-4f) << "foot " << foot;
        EXPECT_NEAR(math::Angle(after->rotation[foot], model->GetTransform().Rotation()), 0.0f, 1e-2f);
        // The weights are the clip's curves, whatever their value.
        const char* parameter = foot == 0 ? "IKLeftFootWeight" : "IKRightFootWeight";
        const float w = model->GetComponent<Animator>()->GetFloat(parameter);
        EXPECT_FLOAT_EQ(after->weight[foot], w);
        EXPECT_FLOAT_EQ(after->rotationWeight[foot], w);
        EXPECT_FLOAT_EQ(before->weight[foot], 0.0f) << "the pass starts at 0";
    }
    EXPECT_NEAR(glm::length(ik->LastRay().origin - (before->position[1] + Vector3(0, 1, 0))), 0.0f, 1e-4f);
}

TEST_F(FootIKTest, GroundOutOfReachLeavesTheFootToTheAnimation)
{
    Model(0.0f, 0.05f);
    GroundUnder(0, 0.6f);   // the ray reaches 0.55 under the foot
    GroundUnder(1, 0.54f);  // within reach
    Frame();
    ExpectUnchanged(0);
    EXPECT_NEAR(after->position[1].y, before->position[1].y - 0.54f + 0.05f, 1e-4f);
}

TEST_F(FootIKTest, ASlopeTiltsTheFootByItsAngle)
{
    // Rays against a tilted box come back up to about a degree and a few millimetres off.
    for (float yaw : {0.0f, 90.0f}) {
        Model(yaw, 0.0f);
        GroundUnder(0, 0.2f, 20.0f);
        Frame();
        const Quaternion modelRotation = model->GetTransform().Rotation();
        const Vector3 normal = math::Euler(20, 0, 0) * Vector3(0, 1, 0);
        EXPECT_NEAR(math::Angle(after->rotation[0], modelRotation), 20.0f, 0.5f) << "yaw " << yaw;
        EXPECT_NEAR(glm::length(after->rotation[0] * Vector3(0, 1, 0) - normal), 0.0f, 0.02f) << "yaw " << yaw;
        // The tilt is about the slope's horizontal axis, after the model's own turn.
        const Quaternion expected = math::AngleAxis(20.0f, Vector3(1, 0, 0)) * modelRotation;
        EXPECT_NEAR(math::Angle(after->rotation[0], expected), 0.0f, 1.0f) << "yaw " << yaw;
        // Straight below the foot: on the slab's surface.
        EXPECT_NEAR(after->position[0].x, before->position[0].x, 1e-4f);
        EXPECT_NEAR(after->position[0].z, before->position[0].z, 1e-4f);
        EXPECT_NEAR(after->position[0].y, before->position[0].y - 0.2f, 5e-3f);
        world.Destroy(*model);
        for (auto* o : world.FindObjectsOfType<BoxCollider>()) world.Destroy(o->GetGameObject());
        Frame();
    }
}

TEST_F(FootIKTest, OneRayMissingDoesNotStopTheOtherFoot)
{
    Model(0.0f, 0.0f);
    GroundUnder(1, 0.25f);
    Frame();
    ExpectUnchanged(0);
    EXPECT_NEAR(after->position[1].y, before->position[1].y - 0.25f, 1e-4f);
    EXPECT_FALSE(log.Contains("AnimatorIKView"));
}
