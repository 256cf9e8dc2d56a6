/*
 * Checks what a ray hits and what it reports: distance, point, normal, collider and object. Tests
 * place colliders at known coordinates, so each expected distance follows from simple arithmetic
 * on positions and sizes. Adding a collider or switching it on or off shows in the next ray
 * without a Step, while the tests that move or rescale objects call Step before casting again. The
 * last test reaches the same query through a component instead of the physics object.
 */
#include "PhysicsFixture.h"

#include <cmath>

namespace {

class RaycastTest : public PhysicsFixture {
protected:
    // A unit box whose near face is 4 units in front of the origin along +z.
    GameObject& Target(int layer = 0, const std::string& name = "Target")
    {
        GameObject& o = Make(name, Vector3(0, 0, 4.5f));
        o.SetLayer(layer);
        o.AddComponent<BoxCollider>();
        return o;
    }
};

TEST_F(RaycastTest, LengthMaskAndDistance)
{
    Target(0);
    // This box spans z 9.5 to 10.5, behind the target, so a forward ray must choose the nearer of
    // two hits. From z 20 looking back it comes first, at 20 - 10.5 = 9.5.
    Make("Other", Vector3(0, 0, 10)).AddComponent<BoxCollider>();
    // Standing at x 3 keeps this box off the line of the rays cast along x 0.
    GameObject& ignored = Make("Ignored", Vector3(3, 0, 4.5f));
    ignored.SetLayer(physics::kIgnoreRaycastLayer);
    ignored.AddComponent<BoxCollider>();

    // For a miss, distance and object are fillers that the loop does not read.
    struct Case {
        const char* what;
        Vector3 origin, direction;
        float maxDistance;
        int mask;
        bool hits;
        float distance;
        const char* object;
    };
    // The target's near face is at 4.0, so lengths 4.01 and 3.9 bracket it. A direction of length
    // 7 must still give 4.0, because distance is in world units and not in multiples of the
    // direction. The mask ~1 clears only bit 0, the target's layer.
    const Case cases[] = {
        {"straight on", {0, 0, 0}, {0, 0, 1}, 100, physics::kDefaultRaycastLayers, true, 4.0f, "Target"},
        {"unnormalised direction", {0, 0, 0}, {0, 0, 7}, 100, physics::kDefaultRaycastLayers, true, 4.0f, "Target"},
        {"just long enough", {0, 0, 0}, {0, 0, 1}, 4.01f, physics::kDefaultRaycastLayers, true, 4.0f, "Target"},
        {"too short", {0, 0, 0}, {0, 0, 1}, 3.9f, physics::kDefaultRaycastLayers, false, 0, ""},
        {"unbounded", {0, 0, 0}, {0, 0, 1}, physics::kInfinity, physics::kDefaultRaycastLayers, true, 4.0f, "Target"},
        {"mask without layer 0", {0, 0, 0}, {0, 0, 1}, 100, ~1, false, 0, ""},
        {"from behind the target", {0, 0, 20}, {0, 0, -1}, 100, physics::kDefaultRaycastLayers, true, 9.5f, "Other"},
        {"ignore-ray-cast layer by default", {3, 0, 0}, {0, 0, 1}, 100, physics::kDefaultRaycastLayers, false, 0, ""},
        {"ignore-ray-cast layer asked for", {3, 0, 0}, {0, 0, 1}, 100, physics::kAllLayers, true, 4.0f, "Ignored"},
        {"zero direction", {0, 0, 0}, {0, 0, 0}, 100, physics::kAllLayers, false, 0, ""},
        {"negative length", {0, 0, 0}, {0, 0, 1}, -1, physics::kAllLayers, false, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RaycastHit hit;
        ASSERT_EQ(physics.Raycast(c.origin, c.direction, hit, c.maxDistance, c.mask), c.hits);
        // The overload without a hit result must agree with the one above.
        EXPECT_EQ(physics.Raycast(c.origin, c.direction, c.maxDistance, c.mask), c.hits);
        // Leaving here on a miss also keeps the zero direction away from glm::normalize, which
        // would divide by zero.
        if (!c.hits) continue;
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        EXPECT_NEAR(glm::length(hit.point - (c.origin + glm::normalize(c.direction) * c.distance)), 0.0f, 1e-3f);
        // The normal must point back against the ray, which makes this dot product 1.
        EXPECT_NEAR(glm::dot(hit.normal, -glm::normalize(c.direction)), 1.0f, 1e-3f);
        // A fatal check, because the next line dereferences the object that was hit.
        ASSERT_TRUE(hit.GetCollider());
        EXPECT_EQ(hit.GetGameObject()->Name(), c.object);
    }
}

TEST_F(RaycastTest, TriggersDisabledAndInactiveCollidersAreNotHit)
{
    GameObject& behind = Make("Behind", Vector3(0, 0, 10.5f));
    behind.AddComponent<BoxCollider>();
    GameObject& trigger = Make("Trigger", Vector3(0, 0, 2.5f));
    trigger.AddComponent<SphereCollider>().SetTrigger(true);
    GameObject& target = Target();
    RaycastHit hit;

    ASSERT_TRUE(physics.Raycast(Vector3(0), Vector3(0, 0, 1), hit));
    EXPECT_EQ(hit.GetGameObject(), &target) << "the trigger in front lets the ray through";

    // No Step follows, so the very next ray must already see the change. The same goes for
    // SetActive below.
    target.GetComponent<BoxCollider>()->SetEnabled(false);
    ASSERT_TRUE(physics.Raycast(Vector3(0), Vector3(0, 0, 1), hit));
    EXPECT_EQ(hit.GetGameObject(), &behind);

    // The collider goes back on before its object is switched off, so only the inactive object can
    // hide it from the next ray.
    target.GetComponent<BoxCollider>()->SetEnabled(true);
    target.SetActive(false);
    ASSERT_TRUE(physics.Raycast(Vector3(0), Vector3(0, 0, 1), hit));
    EXPECT_EQ(hit.GetGameObject(), &behind);

    target.SetActive(true);
    ASSERT_TRUE(physics.Raycast(Vector3(0), Vector3(0, 0, 1), hit));
    EXPECT_EQ(hit.GetGameObject(), &target) << "back in once active again";
}

TEST_F(RaycastTest, RayStartingInsideAColliderPassesThroughIt)
{
    // The player's ground ray starts inside its own capsule and must find the ground below.
    Ground();
    Rigidbody& player = Box("Player", Vector3(0, 0, 0), true);
    // The box would reach up to y 0.5 and stop the downward ray before the ground, so only the
    // capsule is left on.
    player.GetGameObject().GetComponent<BoxCollider>()->SetEnabled(false);
    auto& capsule = player.GetGameObject().AddComponent<CapsuleCollider>();
    // Centred at y 1 with its default height of 2, the capsule spans y 0 to 2, and the first ray
    // starts at its very middle.
    capsule.SetCenter(Vector3(0, 1, 0));
    Step();

    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast(Vector3(0, 1, 0), Vector3(0, -1, 0), hit, 2.0f));
    EXPECT_EQ(hit.GetGameObject()->Name(), "Ground");
    EXPECT_NEAR(hit.distance, 1.0f, 1e-3f);
    // From outside, the same capsule is hit.
    ASSERT_TRUE(physics.Raycast(Vector3(0, 5, 0), Vector3(0, -1, 0), hit));
    EXPECT_EQ(hit.GetGameObject()->Name(), "Player");
    // From y 5 down to the capsule's top at y 2 is 3.
    EXPECT_NEAR(hit.distance, 3.0f, 1e-3f);
    EXPECT_EQ(hit.GetRigidbody(), &player);
}

TEST_F(RaycastTest, HitsAChildColliderOfABodyAndFollowsTheBody)
{
    Rigidbody& body = Box("Body", Vector3(0, 0, 4.5f), true);
    // At x 2 the arm is clear of the body's own box, which ends at x 0.5, so a ray along x 2 can
    // meet only the sphere.
    GameObject& arm = Make("Arm", Vector3(2, 0, 4.5f), &body.GetGameObject());
    arm.AddComponent<SphereCollider>();
    Step();

    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast(Vector3(2, 0, 0), Vector3(0, 0, 1), hit));
    // The collider names the exact shape that was hit, while GetGameObject on the hit gives the
    // owner of the body it belongs to.
    EXPECT_EQ(hit.GetCollider()->GetGameObject().Name(), "Arm");
    EXPECT_EQ(hit.GetGameObject()->Name(), "Body") << "the hit reports the body's object";

    body.GetTransform().SetPosition(Vector3(0, 10, 4.5f));
    // The step carries the new position into the physics world. The two rays after it check both
    // that the old place is empty and that the arm came along as a child.
    Step();
    EXPECT_FALSE(physics.Raycast(Vector3(2, 0, 0), Vector3(0, 0, 1)));
    EXPECT_TRUE(physics.Raycast(Vector3(2, 10, 0), Vector3(0, 0, 1)));
}

TEST_F(RaycastTest, ShapesFollowTheWorldScaleOfTheirObject)
{
    GameObject& parent = Make("Parent", Vector3(0, 0, 10));
    // The z scale differs from x and y, so a shape using the wrong axis would give a wrong
    // distance.
    parent.GetTransform().SetLocalScale(Vector3(2, 2, 4));
    GameObject& box = Make("Box", Vector3(0, 0, 10), &parent);
    box.AddComponent<BoxCollider>().SetCenter(Vector3(0, 0, -0.25f));
    GameObject& ball = Make("Ball", Vector3(5, 0, 10), &parent);
    ball.AddComponent<SphereCollider>();  // radius 0.5 scaled by the largest axis: 2
    GameObject& pill = Make("Pill", Vector3(-5, 0, 10), &parent);
    pill.AddComponent<CapsuleCollider>().SetDirection(2);  // height 2 x 4 along z, radius 0.5 x 2
    struct Case {
        Vector3 origin;
        float distance;
    };
    // Box: centre at z 10 - 0.25 x 4 = 9, half depth 2; ball: radius 2; capsule: half length 4.
    const Case cases[] = {{{0, 0, 0}, 7.0f}, {{5, 0, 0}, 8.0f}, {{-5, 0, 0}, 6.0f}};
    // The rays start at z 0, so the distances are 9 - 2 = 7 for the box, 10 - 2 = 8 for the ball
    // and 10 - 4 = 6 for the capsule.
    for (const Case& c : cases) {
        RaycastHit hit;
        ASSERT_TRUE(physics.Raycast(c.origin, Vector3(0, 0, 1), hit)) << c.origin.x;
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.origin.x;
    }
    // Growing the parent later grows the shapes, and spreads them, at the next step: the ball
    // now sits at x 10 with a radius of 4.
    parent.GetTransform().SetLocalScale(Vector3(4, 4, 8));
    Step();
    RaycastHit hit;
    // The ball's local x offset is 5 / 2 = 2.5, which the new scale of 4 takes to 10. Its radius
    // is 0.5 x 8 = 4, so the near side is at z 10 - 4 = 6.
    ASSERT_TRUE(physics.Raycast(Vector3(10, 0, 0), Vector3(0, 0, 1), hit));
    EXPECT_NEAR(hit.distance, 6.0f, 1e-3f);
}

TEST_F(RaycastTest, NonFiniteInputHitsNothingAndSaysSo)
{
    // With a target straight ahead, the refused rays fail because of their input and not for want
    // of something to hit.
    Target();
    LogCapture log(world.GetLog());
    float nan = std::nanf("");
    EXPECT_FALSE(physics.Raycast(Vector3(nan, 0, 0), Vector3(0, 0, 1)));
    EXPECT_FALSE(physics.Raycast(Vector3(0), Vector3(0, physics::kInfinity, 1)));
    EXPECT_FALSE(physics.Raycast(Vector3(0), Vector3(0, 0, 1), nan));
    EXPECT_EQ(log.Warnings(), 1) << "one warning, not one per ray";
    // A valid ray still works after the refused ones.
    EXPECT_TRUE(physics.Raycast(Vector3(0), Vector3(0, 0, 1)));
}

TEST_F(RaycastTest, HelperFindsTheWorldOfAComponent)
{
    GameObject& target = Target();
    RaycastHit hit;
    // Before :: the compiler looks only for namespaces and types, so this names the free function
    // and not the object called physics used elsewhere.
    EXPECT_TRUE(physics::Raycast(*target.GetComponent<BoxCollider>(), Vector3(0), Vector3(0, 0, 1), hit));
    EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);

    ManualClock otherClock;
    // No PhysicsWorld is added to this world. The ray below would run straight into the box at the
    // origin, so a miss can only come from the absent physics.
    World bare(otherClock);
    GameObject& lonely = bare.CreateObject("Lonely");
    auto& collider = lonely.AddComponent<BoxCollider>();
    EXPECT_FALSE(physics::Raycast(collider, Vector3(0, 0, -5), Vector3(0, 0, 1))) << "no physics in that world";
}

}  // namespace
