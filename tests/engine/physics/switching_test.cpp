// Colliders and bodies switched off and on again, in any order: the records they leave behind are
// handed to whichever comes back next, and none may carry another's shape, size, place or settings.

#include "PhysicsFixture.h"

#include <algorithm>

namespace {

class SwitchingTest : public PhysicsFixture {
protected:
    // The height a ray straight down from high above (x, z) hits, or -100 when it hits nothing.
    float TopAt(float x, float z = 0.0f)
    {
        RaycastHit hit;
        if (!physics.Raycast(Vector3(x, 50, z), Vector3(0, -1, 0), hit, 100.0f)) return -100.0f;
        return hit.point.y;
    }
};

TEST_F(SwitchingTest, CollidersSwitchedOnInAnotherOrderKeepTheirOwnShapeSizeAndPlace)
{
    struct Case {
        const char* name;
        float x;
        float top;  // where a ray from above meets it
    };
    const Case cases[] = {
        {"sphere", 0.0f, 1.5f},     // radius 0.5 at y 1
        {"box", 5.0f, 2.0f},        // 2 m high at y 1
        {"capsule", 10.0f, 2.5f},   // 3 m high at y 1
        {"body box", 15.0f, 1.25f}, // 0.5 m on a kinematic body at y 1
        {"scaled", 20.0f, 4.0f},    // a 1 m box scaled 6 high at y 1
    };
    std::vector<Collider*> colliders;
    for (const Case& c : cases) {
        GameObject& o = Make(c.name, Vector3(c.x, 1, 0));
        std::string name = c.name;
        if (name == "sphere") {
            colliders.push_back(&o.AddComponent<SphereCollider>());
        } else if (name == "box") {
            auto& box = o.AddComponent<BoxCollider>();
            box.SetSize(Vector3(1, 2, 1));
            colliders.push_back(&box);
        } else if (name == "capsule") {
            auto& capsule = o.AddComponent<CapsuleCollider>();
            capsule.SetRadius(0.4f);
            capsule.SetHeight(3.0f);
            colliders.push_back(&capsule);
        } else if (name == "body box") {
            auto& box = o.AddComponent<BoxCollider>();
            box.SetSize(Vector3(0.5f));
            o.AddComponent<Rigidbody>().SetKinematic(true);
            colliders.push_back(&box);
        } else {
            o.GetTransform().SetLocalScale(Vector3(1, 6, 1));
            colliders.push_back(&o.AddComponent<BoxCollider>());
        }
    }
    Step();
    for (const Case& c : cases) EXPECT_NEAR(TopAt(c.x), c.top, 0.03f) << c.name;

    // Off in one order, on in others: each time every record changes hands.
    std::vector<size_t> order = {0, 1, 2, 3, 4};
    for (int round = 0; round < 4; ++round) {
        for (Collider* c : colliders) c->SetEnabled(false);
        Step();
        for (const Case& c : cases) EXPECT_EQ(TopAt(c.x), -100.0f) << c.name << " is off";
        std::rotate(order.begin(), order.begin() + 2, order.end());
        if (round % 2) std::reverse(order.begin(), order.end());
        for (size_t i : order) colliders[i]->SetEnabled(true);
        Step();
        for (const Case& c : cases) EXPECT_NEAR(TopAt(c.x), c.top, 0.03f) << c.name << ", round " << round;
    }

    // A record that once served a solid may come back as a trigger, which a ray passes through but
    // a visitor still enters.
    colliders[1]->SetEnabled(false);
    colliders[1]->SetTrigger(true);
    colliders[0]->SetEnabled(false);
    colliders[1]->SetEnabled(true);
    colliders[0]->SetEnabled(true);
    Step();
    EXPECT_EQ(TopAt(5.0f), -100.0f) << "a trigger stops no ray";
    auto& log = colliders[1]->GetGameObject().AddComponent<ContactRecorder>();
    Box("Visitor", Vector3(5, 1, 0), true, 0.5f);
    Step(2);
    EXPECT_EQ(log.Triggers(), 1);
    EXPECT_NEAR(TopAt(0.0f), 1.5f, 0.03f);
}

TEST_F(SwitchingTest, BodiesSwitchedOnAgainKeepTheirOwnSettings)
{
    Ground();
    // A heavy dynamic box, a kinematic one and one held in x, all switched off and on in the
    // opposite order so each takes the record another left.
    Rigidbody& falling = Box("Falling", Vector3(0, 3, 0));
    falling.SetMass(50.0f);
    Rigidbody& held = Box("Held", Vector3(5, 3, 0), true);
    Rigidbody& sliding = Box("Sliding", Vector3(10, 0.5f, 0));
    sliding.SetConstraints(RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotation);
    Step();
    for (Rigidbody* b : {&falling, &held, &sliding}) b->SetEnabled(false);
    Step();
    for (Rigidbody* b : {&sliding, &held, &falling}) b->SetEnabled(true);
    sliding.SetVelocity(Vector3(3, 0, 2));
    Step(50);

    EXPECT_NEAR(falling.GetTransform().Position().y, 0.5f, 0.05f) << "fell and landed";
    EXPECT_NEAR(falling.Mass(), 50.0f, 1e-6f);
    EXPECT_TRUE(held.IsKinematic());
    EXPECT_NEAR(held.GetTransform().Position().y, 3.0f, 1e-4f) << "a kinematic body stays put";
    EXPECT_NEAR(sliding.GetTransform().Position().x, 10.0f, 1e-3f) << "still held in x";
    EXPECT_GT(sliding.GetTransform().Position().z, 0.2f) << "free in z";

    // The heavy box still pushes the light one aside rather than the other way round.
    Rigidbody& light = Box("Light", Vector3(0, 0.5f, 1.2f));
    light.SetMass(0.5f);
    falling.SetVelocity(Vector3(0, 0, 4));
    Step(20);
    EXPECT_GT(light.GetTransform().Position().z, 1.5f);
}

TEST_F(SwitchingTest, AKinematicBodyWithoutAColliderComesInWhereItsObjectIsNowAndAtRest)
{
    // A ragdoll bone: kinematic and without a solid collider while its character is animated, its
    // object moved along by the animation; then its collider goes on and it goes limp.
    struct Case {
        const char* name;
        bool colliderFirst;
    };
    const Case cases[] = {{"collider on, then limp", true}, {"limp, then collider on", false}};
    Ground();
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        x += 6.0f;
        GameObject& bone = Make(c.name, Vector3(x, 3, 0));
        auto& box = bone.AddComponent<BoxCollider>();
        box.SetSize(Vector3(1));
        box.SetEnabled(false);
        Rigidbody& body = bone.AddComponent<Rigidbody>();
        body.SetKinematic(true);
        for (int i = 0; i < 10; ++i) {
            bone.GetTransform().SetPosition(Vector3(x, 3, 0.5f * float(i)));
            Step();
        }
        EXPECT_EQ(TopAt(x, 4.5f), 0.0f) << "no collider, nothing there but the ground";
        EXPECT_EQ(glm::length(body.Velocity()), 0.0f);

        if (c.colliderFirst) {
            box.SetEnabled(true);
            EXPECT_NEAR(TopAt(x, 4.5f), 3.5f, 0.03f) << "it is where the animation left it";
        }
        body.SetKinematic(false);
        box.SetEnabled(true);
        Step(60);
        const Vector3 at = bone.GetTransform().Position();
        EXPECT_NEAR(at.y, 0.5f, 0.05f) << "fell and landed";
        EXPECT_NEAR(at.z, 4.5f, 0.05f) << "straight down, with none of the run's speed";
        EXPECT_NEAR(at.x, x, 0.05f);
    }
}

TEST_F(SwitchingTest, ABodyHangingFromAKinematicOneWithoutAColliderFollowsIt)
{
    GameObject& anchor = Make("Anchor", Vector3(0, 5, 0));
    Rigidbody& fixed = anchor.AddComponent<Rigidbody>();
    fixed.SetKinematic(true);
    Rigidbody& weight = Box("Weight", Vector3(0, 4, 0), false, 0.3f);
    auto& joint = weight.GetGameObject().AddComponent<CharacterJoint>();
    joint.SetAnchor(Vector3(0, 1, 0));
    joint.SetConnectedBody(&fixed);
    for (int i = 1; i <= 50; ++i) {
        anchor.GetTransform().SetPosition(Vector3(0.02f * float(i), 5, 0));
        Step();
    }
    Step(20);
    const Vector3 at = weight.GetTransform().Position();
    EXPECT_NEAR(glm::length(at - anchor.GetTransform().Position()), 1.0f, 0.05f) << "held a metre from the anchor";
    EXPECT_LT(at.y, 4.5f) << "below it";
    EXPECT_GT(at.x, 0.5f) << "dragged along";
}

}  // namespace
