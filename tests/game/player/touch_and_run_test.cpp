// The player controller's touch handling: the double touch and its timing, slow time once per
// attempt, and the virtual-joystick run.

#include "PlayerFixture.h"

using namespace playertest;

namespace {

class TouchTest : public PlayerFixture {
protected:
    void SetUp() override
    {
        Ground();
        SpawnPlayer();
        doubles.time = &world.GetTime();
        input->OnDoubleTouchEvent.Subscribe(&doubles, &Counter::Hit);
    }
    // Waits `seconds` of game time in frames of 0.05 s.
    void Wait(float seconds) { Frames(static_cast<int>(seconds / 0.05f + 0.5f), 0.05); }
    Counter doubles;
};

}  // namespace

TEST_F(TouchTest, TwoTouchesMakeADoubleTouchOnlyBetweenATenthAndThreeTenths)
{
    input->TouchBeganEvent(Vector2(10, 10));
    EXPECT_EQ(doubles.count, 0) << "the first touch of a run never pairs";

    struct Case {
        float gap;
        int doubles;
    } cases[] = {{0.05f, 0}, {0.2f, 1}, {0.5f, 0}, {0.15f, 1}, {0.25f, 1}};
    for (const Case& c : cases) {
        Wait(1.0f);
        input->TouchBeganEvent(Vector2(10, 10));
        doubles.count = 0;
        Wait(c.gap);
        input->TouchBeganEvent(Vector2(20, 10));
        EXPECT_EQ(doubles.count, c.doubles) << "gap " << c.gap;
    }

    // A third touch within the window of the second pairs again.
    doubles.count = 0;
    Wait(0.2f);
    input->TouchBeganEvent(Vector2(30, 10));
    EXPECT_EQ(doubles.count, 1);
}

TEST_F(TouchTest, TouchesWithoutControlAreIgnoredEntirely)
{
    input->TouchBeganEvent(Vector2(5, 5));
    game->PlayerControllerSetActive(false);
    Wait(0.2f);
    input->TouchBeganEvent(Vector2(100, 200));
    EXPECT_EQ(doubles.count, 0);
    EXPECT_EQ(controller->PositionBegan(), Vector2(5, 5)) << "the position was not recorded";
    // Nor did it restart the timer: 0.2 s after it, with control back, nothing pairs (0.4 s since
    // the last accepted touch).
    game->PlayerControllerSetActive(true);
    Wait(0.2f);
    input->TouchBeganEvent(Vector2(5, 5));
    EXPECT_EQ(doubles.count, 0);
    input->TouchMovedEvent(Vector2(50, 5));
    EXPECT_EQ(player->State(), PlayerState::Moving);
    game->PlayerControllerSetActive(false);
    input->TouchEndedEvent();
    EXPECT_EQ(player->State(), PlayerState::Moving) << "no state change without control";
}

TEST_F(TouchTest, SlowTimeComesOncePerAttempt)
{
    Counter starts;
    game->OnStartSlowMode.Subscribe(&starts, &Counter::Hit);
    EXPECT_FALSE(player->CanSlowTime()) << "held back for the first three seconds";
    Wait(3.05f);
    ASSERT_TRUE(player->CanSlowTime());

    auto doubleTouch = [&] {
        input->TouchBeganEvent(Vector2(10, 10));
        Wait(0.2f);
        input->TouchBeganEvent(Vector2(10, 10));
        Wait(1.0f);
    };
    doubleTouch();
    EXPECT_EQ(doubles.count, 1);
    EXPECT_EQ(starts.count, 1);
    EXPECT_FALSE(player->CanSlowTime());
    doubleTouch();
    EXPECT_EQ(doubles.count, 2);
    EXPECT_EQ(starts.count, 1) << "the second double touch of the attempt does nothing";

    // The next attempt gives it back.
    game->SceneChanged();
    EXPECT_TRUE(player->CanSlowTime());
    doubleTouch();
    EXPECT_EQ(starts.count, 2);

    // The scene's own control starts a period every time it is used.
    player->ActivateSlowMode();
    player->ActivateSlowMode();
    EXPECT_EQ(starts.count, 4);
}

TEST_F(TouchTest, TheDragSetsSpeedDirectionAndBlend)
{
    struct Case {
        Vector2 began, now;
        float speedShare;
        Vector3 direction;
    } cases[] = {
        {{100, 100}, {100, 150}, 0.5f, {0, 0, 1}},    // 50 px up: half speed towards +z
        {{100, 100}, {350, 100}, 1.0f, {1, 0, 0}},    // 250 px right: full speed towards +x
        {{300, 300}, {300, 200}, 1.0f, {0, 0, -1}},   // 100 px down: full speed towards -z
        {{100, 100}, {70, 140}, 0.5f, {-0.6f, 0, 0.8f}},
    };
    for (const Case& c : cases) {
        player->SetPosition(Vector3(0.0f));
        input->TouchBeganEvent(c.began);
        input->TouchMovedEvent(c.now);
        Frame();  // turns and takes the first step
        const Vector3 from = player->Position();
        Frames(50);  // one second of game time, the finger resting
        const Vector3 moved = player->Position() - from;
        const float expected = c.speedShare * player->MovementSpeed();
        EXPECT_NEAR(glm::length(moved), expected, 1e-3f) << c.now.x << "," << c.now.y;
        EXPECT_NEAR(glm::length(glm::normalize(moved) - c.direction), 0.0f, 1e-3f);
        EXPECT_NEAR(glm::length(player->GetTransform().Forward() - c.direction), 0.0f, 1e-3f);
        EXPECT_FLOAT_EQ(Blend(), c.speedShare);
        EXPECT_NEAR(player->Position().y, 0.0f, 1e-4f) << "stays on the ground";
        input->TouchEndedEvent();
        Frame();
        EXPECT_EQ(player->State(), PlayerState::Idle);
        EXPECT_FLOAT_EQ(Blend(), 0.0f);
    }
}

// A touch the system takes away (a call comes in, a gesture of the phone) stops the player as a
// lifted finger does.
TEST_F(TouchTest, ACancelledTouchSetsThePlayerIdle)
{
    input->TouchBeganEvent(Vector2(100, 100));
    input->TouchMovedEvent(Vector2(100, 200));
    Frames(10);
    ASSERT_EQ(player->State(), PlayerState::Moving);
    input->TouchCancelledEvent();
    Frame();
    EXPECT_EQ(player->State(), PlayerState::Idle);
    EXPECT_FLOAT_EQ(Blend(), 0.0f);
    const Vector3 stopped = player->Position();
    Frames(20);
    EXPECT_NEAR(glm::length(player->Position() - stopped), 0.0f, 1e-4f) << "it stays where it stopped";
}

TEST_F(TouchTest, AZeroDragMovesNothing)
{
    input->TouchBeganEvent(Vector2(200, 200));
    input->TouchMovedEvent(Vector2(200, 200));
    Frames(10);
    EXPECT_EQ(player->State(), PlayerState::Moving);
    EXPECT_NEAR(glm::length(player->Position()), 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(Blend(), 0.0f);
    EXPECT_NEAR(glm::length(player->GetTransform().Forward() - Vector3(0, 0, 1)), 0.0f, 1e-5f);
}

TEST_F(TouchTest, WarpingKeepsThePreviousFramesModel)
{
    input->TouchBeganEvent(Vector2(100, 100));
    input->TouchMovedEvent(Vector2(100, 200));
    Frame();
    IPlayerState* running = controller->CurrentModel();
    ASSERT_NE(running, nullptr);
    controller->SetPlayerState(PlayerState::Warping);
    const float z = player->Position().z;
    Frames(10);
    EXPECT_EQ(controller->CurrentModel(), running);
    EXPECT_GT(player->Position().z, z + 0.9f) << "still running along the drag";
    controller->SetPlayerState(PlayerState::Idle);
    Frame();
    EXPECT_NE(controller->CurrentModel(), running);
}
