// The reset on every level load (start marker, animation, ragdoll, abilities, state) and the
// victory dance.

#include "PlayerFixture.h"

using namespace playertest;

namespace {

class ResetTest : public PlayerFixture {
protected:
    void SetUp() override
    {
        level = scenes.LoadSceneNow("Level0");
        ASSERT_NE(level, nullptr);
        // The player lives in the start scene, as the main controller places it.
        world.SetActiveScene(*world.FindScene("Start"));
        marker = world.FindObjectOfType<PlayerStarterPosition>();
        ASSERT_NE(marker, nullptr);
        marker->GetTransform().SetPosition(Vector3(1, 0, 4));
        SpawnPlayer();
    }
    Scene* level = nullptr;
    PlayerStarterPosition* marker = nullptr;
};

}  // namespace

TEST_F(ResetTest, AResetAfterAHitStandsThePlayerUpAtTheStart)
{
    input->TouchBeganEvent(Vector2(0, 0));
    input->TouchMovedEvent(Vector2(100, 0));
    Frames(20);
    game->PlayerGetHit();
    Frames(10);
    ASSERT_EQ(player->State(), PlayerState::Dead);
    player->SetSlowTimeAbilityAvailable(false);

    game->SceneChanged();
    game->PlayerControllerSetActive(false);
    EXPECT_EQ(player->State(), PlayerState::Idle) << "a new attempt never starts as Dead";
    EXPECT_EQ(player->Position(), Vector3(1, 0, 4));
    EXPECT_NEAR(math::Angle(player->Rotation(), math::Identity()), 0.0f, 1e-3f);
    EXPECT_TRUE(player->CanSlowTime());
    EXPECT_TRUE(PlayerAnimator().Enabled());
    EXPECT_EQ(PlayerAnimator().GetTransform().LocalPosition(), Vector3(0.0f));
    EXPECT_FLOAT_EQ(Blend(), 0.0f);
    EXPECT_TRUE(player->GetGameObject().GetComponent<CapsuleCollider>()->Enabled());
    for (Rigidbody* body : player->GetGameObject().GetComponentsInChildren<Rigidbody>())
        EXPECT_TRUE(body->IsKinematic()) << body->GetGameObject().Name();

    // Control comes back with the start button; the old drag is gone.
    game->PlayerControllerSetActive(true);
    Frames(30);
    EXPECT_NEAR(glm::length(player->Position() - Vector3(1, 0, 4)), 0.0f, 1e-3f);
    // The skeleton is back in its animated pose under the root.
    EXPECT_GT(player->GetGameObject().FindChild("Model/Hips/Spine/Chest/Neck/Head")->GetTransform().Position().y, 1.4f);
}

TEST_F(ResetTest, AfterAFallTheMenuShowsTheIdlePoseAlthoughGameTimeStandsStill)
{
    // A fall with no ground below takes control away and stops game time; the menu of the next
    // attempt keeps it stopped.
    game->PlayerControllerSetActive(false);
    PlayerAnimator().SetBool("InFalling", true);
    Frames(30);
    ASSERT_TRUE(PlayerAnimator().GetCurrentAnimatorStateInfo().IsName("Falling"));
    world.GetTime().SetTimeScale(0.0f);

    game->SceneChanged();
    Frames(5);
    EXPECT_FALSE(PlayerAnimator().GetBool("InFalling"));
    EXPECT_TRUE(PlayerAnimator().GetCurrentAnimatorStateInfo().IsName("Locomotion"));
    // The trigger the reset fires may still lead from idle to idle; never back into the fall.
    if (PlayerAnimator().IsInTransition()) {
        EXPECT_TRUE(PlayerAnimator().GetNextAnimatorStateInfo().IsName("Locomotion"));
    }
}

TEST_F(ResetTest, ALevelStillLoadingGivesItsMarkerOnceLoaded)
{
    player->SetPosition(Vector3(6, 0, 6));
    // What the level flow does: the old level goes, the next one loads at the next frame.
    scenes.UnloadSceneAsync("Level0");
    scenes.LoadScene("Level1");
    game->SceneChanged();
    EXPECT_EQ(player->Position(), Vector3(6, 0, 6)) << "the old level's marker is not the start";
    Frame();
    ASSERT_TRUE(scenes.IsLoaded("Level1"));
    GameObject* next = nullptr;
    for (auto* m : world.FindObjectsOfType<PlayerStarterPosition>())
        if (m->GetGameObject().GetScene()->Name() == "Level1") next = &m->GetGameObject();
    ASSERT_NE(next, nullptr);
    EXPECT_NEAR(glm::length(player->Position() - next->GetTransform().Position()), 0.0f, 1e-4f) << "Level1's marker";
    EXPECT_FALSE(log.Contains("no PlayerStarterPosition"));
}

TEST_F(ResetTest, WithoutAMarkerThePlayerStaysWithAWarning)
{
    scenes.UnloadSceneAsync("Level0");
    Frames(3);
    player->SetPosition(Vector3(2, 0, 3));
    game->SceneChanged();
    Frame();
    EXPECT_EQ(player->Position(), Vector3(2, 0, 3));
    EXPECT_TRUE(log.Contains("PlayerController: no PlayerStarterPosition in the loaded scenes; the player stays where it is"));
    EXPECT_TRUE(controller->PlayerIsActive()) << "the rest of the reset still happens";
}

TEST_F(ResetTest, TheDanceFacesBackAndFiresOneOfSixDances)
{
    Counter cameras;
    game->OnSettingActiveCamera.Subscribe(&cameras, &Counter::HitName);
    std::vector<int> seen(6, 0);
    for (int round = 0; round < 60; ++round) {
        // Whether or not the player was under control.
        game->PlayerControllerSetActive(round % 2 == 0);
        game->LevelEnd();
        EXPECT_NEAR(glm::length(player->GetTransform().Forward() - Vector3(0, 0, -1)), 0.0f, 1e-4f);
        EXPECT_FALSE(controller->PlayerIsActive());
        int fired = 0;
        for (int i = 0; i < 6; ++i) {
            std::string name = "Dance " + std::to_string(i);
            if (PlayerAnimator().GetBool(name)) {
                ++fired;
                ++seen[static_cast<size_t>(i)];
                PlayerAnimator().ResetTrigger(name);
            }
        }
        EXPECT_EQ(fired, 1);
    }
    for (int i = 0; i < 6; ++i) EXPECT_GT(seen[static_cast<size_t>(i)], 0) << "Dance " << i;
    ASSERT_EQ(cameras.count, 60);
    EXPECT_EQ(cameras.names.front(), "Dancing Camera");

    // And the dance plays.
    game->LevelEnd();
    Frames(30);
    bool dancing = false;
    for (int i = 0; i < 6; ++i)
        dancing = dancing || PlayerAnimator().GetCurrentAnimatorStateInfo().IsName("Dance " + std::to_string(i));
    EXPECT_TRUE(dancing);
}
