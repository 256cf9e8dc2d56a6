#include "PhysicsFixture.h"

#include <cmath>

namespace {

class MaterialTest : public PhysicsFixture {
protected:
    // How far a box shoved along the ground at 4 m/s slides in a second and a half.
    float Slide(Rigidbody& box)
    {
        Step(10);  // settle on the ground
        float start = box.GetTransform().Position().x;
        box.SetVelocity(Vector3(4, 0, 0));
        Step(75);
        return box.GetTransform().Position().x - start;
    }
};

TEST_F(MaterialTest, FrictionSetOnTheWorldReachesBodiesThatAlreadyExist)
{
    Ground();
    Rigidbody& box = Box("Box", Vector3(0, 0.5f, 0));
    Step();
    physics.SetFriction(0.0f);
    EXPECT_NEAR(Slide(box), 6.0f, 0.3f);  // nothing slows it
    EXPECT_EQ(physics.Friction(), 0.0f);

    physics.SetFriction(1.0f);
    Rigidbody& other = Box("Other", Vector3(0, 0.5f, 5));
    float rough = Slide(other);
    // 4 m/s against 9.81 m/s^2 of deceleration: about 0.8 m.
    EXPECT_GT(rough, 0.5f);
    EXPECT_LT(rough, 1.1f);
}

TEST_F(MaterialTest, SleepingThresholdsDecideWhetherARestingBodySleeps)
{
    Ground();
    Rigidbody& box = Box("Box", Vector3(0, 0.5f, 0));
    physics.SetSleepThresholds(0.0f, 0.0f);  // nothing is ever slow enough
    Step(250);
    EXPECT_FALSE(box.IsSleeping());
    physics.SetSleepThresholds(0.2f, 0.2f);
    Step(250);
    EXPECT_TRUE(box.IsSleeping());
}

TEST_F(MaterialTest, BadSettingsAreRefusedWithAWarning)
{
    LogCapture log(world.GetLog());
    Ground();
    physics.SetFriction(0.8f);
    physics.SetFriction(-1.0f);
    physics.SetFriction(std::nanf(""));
    physics.SetSleepThresholds(-0.1f, 0.2f);
    physics.SetSleepThresholds(0.2f, INFINITY);
    EXPECT_EQ(physics.Friction(), 0.8f);
    EXPECT_EQ(log.Warnings(), 4);
    EXPECT_TRUE(log.Contains("friction -1"));
}

}  // namespace
