// The grounding step every state runs: snapping onto ground below and above the feet, falling
// where there is none, and the fall that fails the level.

#include "PlayerFixture.h"

using namespace playertest;

namespace {

class GroundingTest : public PlayerFixture {
protected:
    // Only failures raised after this call are counted, so it has to run before the fall begins.
    void ListenForFailure()
    {
        failures.time = &world.GetTime();
        game->OnLevelFailed.Subscribe(&failures, &Counter::Hit);
    }
    Counter failures;
};

}  // namespace

TEST_F(GroundingTest, ThePlayerStandsOnGroundBelowOrAboveItsFeetInOneFrame)
{
    // The feet start 0.4 above the ground, then 0.6 below its top, then 0.95 above and 0.95 below
    // it. Each gap must close within a single frame, whichever way the snap goes.
    struct Case {
        float groundTop;
        float startY;
    } cases[] = {{0.0f, 0.4f}, {0.6f, 0.0f}, {-0.95f, 0.0f}, {0.95f, 0.0f}};
    for (const Case& c : cases) {
        GameObject& ground = Ground(c.groundTop);
        // The first case spawns the player once its ground exists; later cases move the same
        // player.
        if (!player) SpawnPlayer(Vector3(0, c.startY, 0));
        player->SetPosition(Vector3(0, c.startY, 0));
        Frame();
        EXPECT_NEAR(player->Position().y, c.groundTop, 1e-4f) << "ground at " << c.groundTop;
        EXPECT_TRUE(player->GetRigidbody()->IsKinematic());
        EXPECT_FALSE(PlayerAnimator().GetBool("InFalling"));
        world.Destroy(ground);
        // A frame of zero length separates the cases, so no time passes in which the player could
        // fall.
        Frame(0.0);
    }
}

TEST_F(GroundingTest, WithoutGroundThePlayerFallsAndTheFastFallFailsTheLevelOnce)
{
    ListenForFailure();
    SpawnPlayer(Vector3(0, 50, 0));
    Frame();
    Rigidbody& body = *player->GetRigidbody();
    EXPECT_FALSE(body.IsKinematic()) << "gravity takes over";
    EXPECT_TRUE(PlayerAnimator().GetBool("InFalling"));
    Frames(10);
    EXPECT_LT(player->Position().y, 50.0f);
    EXPECT_LT(body.Velocity().y, 0.0f);

    // The limit itself, read by the controller's own step.
    body.SetVelocity(Vector3(0, -9.9f, 0));
    controller->Execute();
    EXPECT_EQ(failures.count, 0);
    EXPECT_TRUE(controller->PlayerIsActive());
    EXPECT_FLOAT_EQ(GetTime().TimeScale(), 1.0f);

    body.SetVelocity(Vector3(0, -10.0f, 0));
    controller->Execute();
    EXPECT_EQ(failures.count, 1);
    EXPECT_FLOAT_EQ(GetTime().TimeScale(), 0.0f);
    EXPECT_FALSE(controller->PlayerIsActive());
    // The level has already failed and control is off, so neither another step nor more frames may
    // raise the event again.
    controller->Execute();
    Frames(20);
    EXPECT_EQ(failures.count, 1) << "one fall fails the level once";
}

TEST_F(GroundingTest, RunningOffAnEdgeFallsAndFailsOnce)
{
    ListenForFailure();
    // A slab 4 units long centred on the origin puts the edge at z = 2.
    Ground(0.0f, Vector3(0, 0, 0), Vector3(4, 1, 4));
    SpawnPlayer();
    input->TouchBeganEvent(Vector2(100, 100));
    input->TouchMovedEvent(Vector2(100, 300));
    Frames(150);  // three seconds: two units to the edge, then the fall
    EXPECT_EQ(failures.count, 1);
    EXPECT_FLOAT_EQ(GetTime().TimeScale(), 0.0f);
    EXPECT_GT(player->Position().z, 2.0f);
    EXPECT_LT(player->Position().y, -4.0f) << "about five units of free fall before -10 units per second";
    // Failing sets the time scale to zero, which holds the player near the height where the limit
    // was reached; without that, the remaining frames would carry it much lower.
    EXPECT_GT(player->Position().y, -6.0f);
}
