/*
 * Checks that hinge and character joints keep rigid bodies together, respect their limits and come
 * and go with the bodies they connect. Bone builds a capsule body, a test adds a joint component
 * to the child and names the other body, and the joint is counted after the next Step. The joint
 * pivots at the child's origin, so bones are placed with that origin where the joint should sit.
 * Results are read from transforms and from the physics world's joint count.
 */
#include "PhysicsFixture.h"

namespace {

class JointsTest : public PhysicsFixture {
protected:
    // A capsule bone hanging down from its object's origin, as ragdoll limbs are authored.
    Rigidbody& Bone(const std::string& name, const Vector3& position, GameObject* parent)
    {
        GameObject& o = Make(name, position, parent);
        auto& capsule = o.AddComponent<CapsuleCollider>();
        capsule.SetRadius(0.1f);
        capsule.SetHeight(0.5f);
        // With height 0.5 and centre at -0.25 the capsule spans y 0 to -0.5, so a bone placed 0.5
        // lower starts exactly at this one's bottom end.
        capsule.SetCenter(Vector3(0, -0.25f, 0));
        return o.AddComponent<Rigidbody>();
    }
};

TEST_F(JointsTest, RagdollFallsAndStaysJoined)
{
    Ground();
    // Hips with a spine, a head and two legs of two bones each, one hinge per knee.
    GameObject& root = Make("Ragdoll", Vector3(0, 3, 0));
    Rigidbody& hips = Bone("Hips", Vector3(0, 3, 0), &root);
    Rigidbody& spine = Bone("Spine", Vector3(0, 3.5f, 0), &hips.GetGameObject());
    Rigidbody& head = Bone("Head", Vector3(0, 4.0f, 0), &spine.GetGameObject());
    // Kept in a list because the links are walked twice: once to make the joints and again to
    // measure how far they have drifted.
    struct Link {
        Rigidbody* child;
        Rigidbody* parent;
        bool hinge;
    };
    std::vector<Link> links{{&spine, &hips, false}, {&head, &spine, false}};
    for (float side : {-0.2f, 0.2f}) {
        Rigidbody& thigh = Bone("Thigh", Vector3(side, 2.75f, 0), &hips.GetGameObject());
        Rigidbody& shin = Bone("Shin", Vector3(side, 2.25f, 0), &thigh.GetGameObject());
        links.push_back({&thigh, &hips, false});
        links.push_back({&shin, &thigh, true});
    }
    for (const Link& l : links) {
        if (l.hinge) {
            auto& j = l.child->GetGameObject().AddComponent<HingeJoint>();
            j.SetLimits(true, -120, 0);
            j.SetConnectedBody(l.parent);
        } else {
            auto& j = l.child->GetGameObject().AddComponent<CharacterJoint>();
            j.SetAxis(Vector3(0, 1, 0));
            j.SetSwingAxis(Vector3(1, 0, 0));
            j.SetConnectedBody(l.parent);
        }
    }
    // Give it a shove so it lands crooked and the joints work.
    spine.SetAngularVelocity(Vector3(2, 0, 1));
    Step();
    // Seven bones make six links: spine, head, two thighs and two shins. The root object carries
    // no body and no joint.
    EXPECT_EQ(physics.JointCount(), 6);

    // Returns the largest gap over all links, each taken to the nearest of three points on the
    // parent's y axis. The spine sits at the hips' +0.5 and a shin at its thigh's -0.5, so both
    // start near 0. A thigh starts 0.2 sideways and 0.25 down from the hips' origin, about 0.32
    // away, which is why the later check compares with the starting gap and not with zero.
    auto worstGap = [&] {
        float worst = 0;
        for (const Link& l : links) {
            // Each joint's anchor is the child's origin; the parent's bottom end started there.
            Vector3 anchor = l.child->GetTransform().Position();
            float gap = 1e9f;
            GameObject& p = l.parent->GetGameObject();
            for (float along : {-0.5f, 0.0f, 0.5f})
                gap = std::min(gap, glm::length(p.GetTransform().TransformPoint(Vector3(0, along, 0)) - anchor));
            worst = std::max(worst, gap);
        }
        return worst;
    };
    float startGap = worstGap();
    Step(150);
    EXPECT_LT(hips.GetTransform().Position().y, 1.0f) << "it fell";
    EXPECT_GT(hips.GetTransform().Position().y, 0.0f) << "onto the ground, not through it";
    for (const Link& l : links) EXPECT_GT(l.child->GetTransform().Position().y, -0.05f);
    EXPECT_LT(worstGap(), startGap + 0.05f) << "every bone is still where its joint holds it";
}

TEST_F(JointsTest, HingeLimitsHoldTheAngle)
{
    // The limited case must pass 25 degrees to show that the door reaches its 30 degree stop, and
    // stay under 36, which leaves the solver a little overshoot. The free case must swing clearly
    // beyond that stop.
    struct Case {
        bool limited;
        float least, most;  // the widest swing, degrees
    };
    const Case cases[] = {{false, 45, 180}, {true, 25, 36}};
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limited);
        // Bodies of the earlier case stay in the world, so each case gets its own place 5 units
        // along.
        x += 5;
        Rigidbody& anchor = Bone("Anchor", Vector3(x, 5, 0), nullptr);
        anchor.SetKinematic(true);
        Rigidbody& door = Bone("Door", Vector3(x, 4.5f, 0), nullptr);
        auto& hinge = door.GetGameObject().AddComponent<HingeJoint>();
        hinge.SetAxis(Vector3(0, 0, 1));
        hinge.SetLimits(c.limited, -30, 30);
        hinge.SetConnectedBody(&anchor);
        // The push lands on the door's lower end, 0.5 below the hinge at y 4.5, so it turns the
        // door about z.
        door.AddForceAtPosition(Vector3(1, 0, 0), Vector3(x, 4.0f, 0), ForceMode::Impulse);
        float widest = 0;
        for (int i = 0; i < 100; ++i) {
            Step();
            // The peak is tracked at each step because gravity swings the door back, and its last
            // angle could be small.
            widest = std::max(widest, math::Angle(door.GetTransform().Rotation(), math::Identity()));
        }
        EXPECT_GT(widest, c.least);
        EXPECT_LT(widest, c.most);
        // The hinge is at the door's origin, so that point must stay put however far the door
        // turns.
        EXPECT_NEAR(glm::length(door.GetTransform().Position() - Vector3(x, 4.5f, 0)), 0.0f, 0.03f) << "pinned";
    }
}

TEST_F(JointsTest, JointWaitsForItsBodiesAndLetsGoWhenOneLeaves)
{
    LogCapture log(world.GetLog());
    Rigidbody& top = Bone("Top", Vector3(0, 5, 0), nullptr);
    top.SetKinematic(true);
    GameObject& lonely = Make("NoBody", Vector3(3, 5, 0));
    // This object has no Rigidbody of its own, so its joint is never made and the count below is
    // 1, not 2.
    lonely.AddComponent<HingeJoint>().SetConnectedBody(&top);
    Rigidbody& hanging = Bone("Hanging", Vector3(0, 4.5f, 0), nullptr);
    auto& joint = hanging.GetGameObject().AddComponent<CharacterJoint>();
    joint.SetConnectedBody(&top);
    Step();
    EXPECT_EQ(physics.JointCount(), 1);
    EXPECT_TRUE(log.Contains("NoBody")) << "a joint without a body says so";

    Step(50);
    EXPECT_NEAR(hanging.GetTransform().Position().y, 4.5f, 0.05f) << "held up";
    // The joint component stays on the hanging body; only its partner leaves. With no ground in
    // this test, the body then falls freely.
    top.GetGameObject().SetActive(false);
    Step(50);
    EXPECT_EQ(physics.JointCount(), 0);
    EXPECT_LT(hanging.GetTransform().Position().y, 3.0f) << "falls once the other body is gone";

    // SetConnectedBody is not called again: the component remembers its partner across the
    // inactive spell.
    top.GetGameObject().SetActive(true);
    Step();
    EXPECT_EQ(physics.JointCount(), 1) << "made again when both are back";
    world.Destroy(top.GetGameObject());
    Step(2);
    EXPECT_EQ(physics.JointCount(), 0);
}

}  // namespace
