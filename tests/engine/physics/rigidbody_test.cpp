/*
 * Runs bodies through a simulated world in fixed steps and compares their pose, velocity and
 * counts with figures worked out from simple mechanics. Settings, forces and transforms are
 * written between steps, Step carries them into the simulation, and results are read from the body
 * or its object's transform. The expected numbers rest on a step of 0.02 s, so 50 steps make one
 * second. The force, torque and spin tables use a fresh body per case, 5 m further along x, so no
 * case inherits motion from the one before.
 */
#include "PhysicsFixture.h"

#include <cmath>

namespace {

using RigidbodyTest = PhysicsFixture;

TEST_F(RigidbodyTest, DynamicBodyFallsAndLandsOnTheGround)
{
    Ground();
    Rigidbody& box = Box("Box", Vector3(0, 3, 0));
    Step();
    EXPECT_LT(box.GetTransform().Position().y, 3.0f) << "the pose is written back to the object";
    // Falling 2.5 m takes about 0.7 s, so 150 steps (3 s) leave plenty of time to settle. The box
    // rests with its centre half its height above the ground, at 0.5.
    Step(150);
    EXPECT_NEAR(box.GetTransform().Position().y, 0.5f, 0.05f);
    EXPECT_NEAR(glm::length(box.Velocity()), 0.0f, 0.05f);
}

TEST_F(RigidbodyTest, GravitySwitchedOffAndOn)
{
    Rigidbody& box = Box("Box", Vector3(0, 10, 0));
    box.SetUseGravity(false);
    Step(10);
    EXPECT_FLOAT_EQ(box.GetTransform().Position().y, 10.0f);
    EXPECT_FLOAT_EQ(box.Velocity().y, 0.0f);

    box.SetUseGravity(true);
    Step(10);
    // Ten steps of 0.02 s are 0.2 s of gravity, so the speed should be about -1.962 m/s. Had
    // gravity piled up while it was off, the figure would be larger.
    EXPECT_NEAR(box.Velocity().y, -9.81f * 0.2f, 1e-3f);
    EXPECT_LT(box.GetTransform().Position().y, 10.0f);

    box.SetUseGravity(false);
    float v = box.Velocity().y;
    Step(10);
    EXPECT_NEAR(box.Velocity().y, v, 1e-4f) << "off again: it keeps its speed and gains none";
}

TEST_F(RigidbodyTest, EachForceModeChangesVelocityAsExpected)
{
    // With mass 2 and a 0.02 s step, Force 10 gives 10 / 2 * 0.02 = 0.1 m/s and Acceleration 10
    // gives 0.2, as mass drops out. Impulse 4 gives 4 / 2 = 2, and VelocityChange gives its own
    // value, 3. Only the first two depend on the step length.
    struct Case {
        ForceMode mode;
        Vector3 push;
        Vector3 expected;  // velocity after one step for mass 2
    };
    const float dt = Time::kFixedDeltaTime;
    const Case cases[] = {
        {ForceMode::Force, {10, 0, 0}, {10 / 2.0f * dt, 0, 0}},
        {ForceMode::Acceleration, {10, 0, 0}, {10 * dt, 0, 0}},
        {ForceMode::Impulse, {0, 0, 4}, {0, 0, 2}},
        {ForceMode::VelocityChange, {0, 3, 0}, {0, 3, 0}},
    };
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Rigidbody& body = Box("Box", Vector3(x += 5, 50, 0));
        // Gravity would add about -0.196 m/s in y per step and swamp the 1e-4 tolerance.
        body.SetUseGravity(false);
        body.SetMass(2);
        body.AddForce(c.push, c.mode);
        Step();
        EXPECT_NEAR(glm::length(body.Velocity() - c.expected), 0.0f, 1e-4f);
        Step();
        EXPECT_NEAR(glm::length(body.Velocity() - c.expected), 0.0f, 1e-4f) << "a force lasts one step only";
        world.Destroy(body.GetGameObject());
    }
}

TEST_F(RigidbodyTest, TorqueModesSpinTheBody)
{
    const float dt = Time::kFixedDeltaTime;
    // A unit cube of mass 1 has an inertia of 1/6 about each axis.
    struct Case {
        ForceMode mode;
        float push;
        float expected;
    };
    // Torque 1 over inertia 1/6 turns the body at 6 rad/s², so one step gives 6 * 0.02 = 0.12
    // rad/s. The impulse gives 0.5 * 6 = 3, while the other two modes leave inertia out: 0.02 and
    // 2.
    const Case cases[] = {
        {ForceMode::Force, 1, 6 * dt},
        {ForceMode::Acceleration, 1, dt},
        {ForceMode::Impulse, 0.5f, 3},
        {ForceMode::VelocityChange, 2, 2},
    };
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Rigidbody& body = Box("Box", Vector3(x += 5, 50, 0));
        body.SetUseGravity(false);
        body.SetAngularDrag(0);
        body.AddTorque(Vector3(c.push, 0, 0), c.mode);
        Step();
        // The tolerance is 2% of the expected value, since the cases range from 0.02 to 3 and one
        // absolute margin would be too loose for the smallest.
        EXPECT_NEAR(body.AngularVelocity().x, c.expected, 0.02f * c.expected);
        world.Destroy(body.GetGameObject());
    }
}

// A body spun faster than its cap turns at the cap, whether the cap was there from the start or
// set while the body is in play.
TEST_F(RigidbodyTest, SpinStopsAtTheBodysMaxAngularVelocity)
{
    struct Case {
        const char* name;
        float cap;  // < 0: left at the default
        bool setInPlay;
        float expected;
    };
    // Each body is asked to spin at 50 rad/s, so the result is the smaller of 50 and the cap. The
    // cap of 1000 therefore expects 50, which shows that raising the cap really lifts the default
    // of 7.
    const Case cases[] = {
        {"default", -1, false, 7}, {"set before play", 20, false, 20}, {"set in play", 3, true, 3},
        {"no cap worth the name", 1000, true, 50},
    };
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rigidbody& body = Box("Wheel", Vector3(x += 5, 50, 0));
        body.SetUseGravity(false);
        body.SetAngularDrag(0);
        if (c.cap >= 0 && !c.setInPlay) body.SetMaxAngularVelocity(c.cap);
        // This step separates the two ways of setting the cap: before it, the value is there when
        // the body is first simulated; after it, the cap has to reach a body already in play.
        Step();
        if (c.cap >= 0 && c.setInPlay) body.SetMaxAngularVelocity(c.cap);
        body.SetAngularVelocity(Vector3(0, 50, 0));
        Step();
        EXPECT_NEAR(body.AngularVelocity().y, c.expected, 1e-3f * c.expected);
        world.Destroy(body.GetGameObject());
    }
}

TEST_F(RigidbodyTest, VelocitySetIsReadBackAndMovesTheBody)
{
    Rigidbody& body = Box("Box", Vector3(0, 0, 0));
    body.SetUseGravity(false);
    body.SetVelocity(Vector3(1, 2, 3));
    body.SetAngularVelocity(Vector3(0, 1, 0));
    // Read before any step, so the setters must show in the getters straight away.
    EXPECT_EQ(body.Velocity(), Vector3(1, 2, 3));
    EXPECT_EQ(body.AngularVelocity(), Vector3(0, 1, 0));
    // Fifty steps are one second, so the distance covered equals the velocity, number for number.
    Step(50);
    EXPECT_NEAR(glm::length(body.GetTransform().Position() - Vector3(1, 2, 3)), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::length(body.Velocity() - Vector3(1, 2, 3)), 0.0f, 1e-4f);

    // A body not yet in the simulation keeps the velocity and enters with it.
    GameObject& later = Make("Later", Vector3(0, 0, 0));
    // Switched off before the body is added, so the velocity is set while the body is outside the
    // simulation.
    later.SetActive(false);
    Rigidbody& rb = later.AddComponent<Rigidbody>();
    rb.SetUseGravity(false);
    rb.SetVelocity(Vector3(0, 0, 5));
    EXPECT_EQ(rb.Velocity(), Vector3(0, 0, 5));
    later.SetActive(true);
    Step(50);
    EXPECT_NEAR(later.GetTransform().Position().z, 5.0f, 1e-3f);
}

TEST_F(RigidbodyTest, KinematicSwitchKeepsTheBodyWhereItIs)
{
    Rigidbody& body = Box("Box", Vector3(0, 10, 0));
    // Lets the body pick up speed first, so the switch to kinematic has a velocity to clear.
    Step(20);
    Vector3 before = body.GetTransform().Position();
    body.SetKinematic(true);
    Step(20);
    EXPECT_EQ(body.GetTransform().Position(), before) << "kinematic: gravity no longer moves it";
    EXPECT_NEAR(glm::length(body.Velocity()), 0.0f, 1e-5f);

    body.GetTransform().SetPosition(Vector3(0, 20, 0));
    Step();
    body.SetKinematic(false);
    EXPECT_EQ(body.GetTransform().Position(), Vector3(0, 20, 0));
    Step();
    // One step of free fall from rest covers only 9.81 * 0.02 * 0.02, about 0.004 m, so the height
    // must still be close to 20. Falling on from the old pose near 10 would fail.
    EXPECT_NEAR(body.GetTransform().Position().y, 20.0f, 0.01f) << "dynamic again from where game code put it";
    EXPECT_LT(body.Velocity().y, 0.0f);

    // Setting the same flag every frame, as the player's grounding does, changes nothing.
    float v = body.Velocity().y;
    body.SetKinematic(false);
    EXPECT_EQ(body.Velocity().y, v);
}

TEST_F(RigidbodyTest, KinematicBodyFollowsItsTransformWithoutJumpVelocity)
{
    Rigidbody& body = Box("Mover", Vector3(0, 0, 0), true);
    Step();
    struct Case {
        const char* what;
        Vector3 move;
        float speed;  // the velocity Bullet is left with
    };
    // Speed is the move divided by the step: 0.1 / 0.02 = 5 and 0.06 / 0.02 = 3. The 30 m move
    // would come to 1500 m/s, so it must count as a teleport and leave no velocity. The last run
    // shows that normal tracking resumes after it.
    const Case cases[] = {
        {"a run", {0.1f, 0, 0}, 5.0f},
        {"standing", {0, 0, 0}, 0.0f},
        {"a teleport to the start point", {30, 0, 0}, 0.0f},
        {"another run", {0, 0, 0.06f}, 3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Vector3 target = body.GetTransform().Position() + c.move;
        body.GetTransform().SetPosition(target);
        Step();
        EXPECT_EQ(body.GetTransform().Position(), target) << "the simulation never moves it";
        EXPECT_NEAR(glm::length(body.Velocity()), c.speed, 1e-3f);
    }
}

TEST_F(RigidbodyTest, TeleportedKinematicPlatformDoesNotLaunchWhatRestsOnIt)
{
    Rigidbody& platform = Box("Platform", Vector3(0, 0, 0), true);
    platform.GetGameObject().GetComponent<BoxCollider>()->SetSize(Vector3(4, 1, 4));
    Rigidbody& crate = Box("Crate", Vector3(0, 1, 0));
    Step(60);
    // Platform and crate both rise by 1 m, so the crate still just rests on the top. Taken as
    // motion, the platform's jump would be 1 / 0.02 = 50 m/s and would throw the crate upwards.
    platform.GetTransform().SetPosition(Vector3(0, 1, 0));  // a jump faster than any run
    crate.GetTransform().SetPosition(Vector3(0, 2, 0));
    Step(30);
    EXPECT_LT(crate.GetTransform().Position().y, 2.1f);
    EXPECT_LT(std::abs(crate.Velocity().y), 1.0f);
}

TEST_F(RigidbodyTest, MovePositionSweepsAKinematicBody)
{
    Rigidbody& body = Box("Mover", Vector3(0, 0, 0), true);
    Step();
    body.MovePosition(Vector3(0.2f, 0, 0));
    body.MoveRotation(math::Euler(0, 90, 0));
    EXPECT_EQ(body.GetTransform().Position(), Vector3(0)) << "applied by the step";
    Step();
    EXPECT_NEAR(body.GetTransform().Position().x, 0.2f, 1e-5f);
    EXPECT_NEAR(math::Angle(body.GetTransform().Rotation(), math::Euler(0, 90, 0)), 0.0f, 0.1f);
    // Unlike a teleport, the move counts as motion: 0.2 m in 0.02 s is 10 m/s.
    EXPECT_NEAR(body.Velocity().x, 10.0f, 1e-2f);
}

TEST_F(RigidbodyTest, GameCodeCanMoveADynamicBody)
{
    Rigidbody& body = Box("Box", Vector3(0, 10, 0));
    Step(10);
    float v = body.Velocity().y;
    body.GetTransform().SetPosition(Vector3(5, 10, 0));
    Step();
    EXPECT_NEAR(body.GetTransform().Position().x, 5.0f, 1e-4f);
    // Gravity changes the velocity first and the new velocity then moves the body. With v near
    // -1.96 that gives about -2.16 m/s, or 0.043 m below the 10 that was set.
    EXPECT_NEAR(body.GetTransform().Position().y, 10.0f + (v - 9.81f * 0.02f) * 0.02f, 1e-3f) << "velocity kept";
}

TEST_F(RigidbodyTest, FreezeRotationKeepsACapsuleUpright)
{
    Ground();
    GameObject& o = Make("Character", Vector3(0, 1.5f, 0));
    // Starts 10 degrees off upright, so a capsule free to turn would topple on landing. The angle
    // must stay at 10, not return to zero.
    o.GetTransform().SetRotation(math::Euler(0, 0, 10));
    o.AddComponent<CapsuleCollider>();
    Rigidbody& rb = o.AddComponent<Rigidbody>();
    rb.SetFreezeRotation(true);
    Step(100);
    EXPECT_NEAR(math::Angle(o.GetTransform().Rotation(), math::Euler(0, 0, 10)), 0.0f, 0.01f);
}

TEST_F(RigidbodyTest, SleepAndWakeUp)
{
    Rigidbody& body = Box("Box", Vector3(0, 10, 0));
    // Put to sleep before the first step, so entering the simulation must not wake it.
    body.Sleep();
    EXPECT_TRUE(body.IsSleeping());
    Step(10);
    EXPECT_FLOAT_EQ(body.GetTransform().Position().y, 10.0f);
    body.WakeUp();
    EXPECT_FALSE(body.IsSleeping());
    Step(10);
    EXPECT_LT(body.GetTransform().Position().y, 10.0f);
}

TEST_F(RigidbodyTest, BadMassIsRefusedWithAWarning)
{
    LogCapture log(world.GetLog());
    Rigidbody& body = Box("Box", Vector3(0, 0, 0));
    body.SetMass(3);
    body.SetMass(-1);
    // NaN compares false with every number, so a plain "mass <= 0" test would let it through. It
    // needs its own case.
    body.SetMass(std::nanf(""));
    EXPECT_EQ(body.Mass(), 3.0f);
    EXPECT_EQ(log.Warnings(), 2);
    EXPECT_TRUE(log.Contains("mass -1"));
}

TEST_F(RigidbodyTest, DestroyedOrDisabledBodyLeavesTheSimulation)
{
    Rigidbody& a = Box("A", Vector3(0, 0, 0));
    Rigidbody& b = Box("B", Vector3(5, 0, 0));
    Step();
    EXPECT_EQ(physics.BodyCount(), 2);
    a.SetEnabled(false);
    // Disabling takes effect at once, without a step in between. The count after Destroy is read
    // only once a step has run.
    EXPECT_EQ(physics.BodyCount(), 1);
    world.Destroy(b.GetGameObject());
    Step();
    EXPECT_EQ(physics.BodyCount(), 0);
    EXPECT_EQ(physics.ColliderCount(), 1) << "A's collider stays, now static";
    RaycastHit hit;
    // The ray comes straight down on A's place. A hit shows the collider is still there, and the
    // null body shows it no longer refers to the disabled one.
    ASSERT_TRUE(physics.Raycast(Vector3(0, 5, 0), Vector3(0, -1, 0), hit));
    EXPECT_EQ(hit.GetRigidbody(), nullptr);
}

}  // namespace
