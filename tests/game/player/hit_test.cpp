// A contact with an enemy body: the hit, the ragdoll, the loss of control and the level failure a
// second of game time later; contacts that must not fail the level.

#include "PlayerFixture.h"

#include "game/enemies/Enemies.h"

using namespace playertest;

namespace {

class HitTest : public PlayerFixture {
protected:
    void SetUp() override
    {
        Ground();
        SpawnPlayer();
        hits.time = failures.time = &world.GetTime();
        game->OnPlayerGetHit.Subscribe(&hits, &Counter::Hit);
        game->OnLevelFailed.Subscribe(&failures, &Counter::Hit);
    }

    // Everything of the ragdoll switch at once: bone bodies, their colliders, the capsule, the root
    // body and the animation.
    void ExpectRagdoll(bool on)
    {
        GameObject& root = player->GetGameObject();
        int bones = 0;
        for (Rigidbody* body : root.GetComponentsInChildren<Rigidbody>()) {
            if (body == player->GetRigidbody()) continue;
            ++bones;
            EXPECT_EQ(body->IsKinematic(), !on) << body->GetGameObject().Name();
            EXPECT_EQ(body->GetGameObject().GetComponent<Collider>()->Enabled(), on) << body->GetGameObject().Name();
        }
        EXPECT_EQ(bones, 11);
        EXPECT_EQ(root.GetComponent<CapsuleCollider>()->Enabled(), !on);
        EXPECT_TRUE(player->GetRigidbody()->IsKinematic());
        EXPECT_EQ(PlayerAnimator().Enabled(), !on);
    }

    Counter hits, failures;
};

}  // namespace

TEST_F(HitTest, AnEnemyTouchFellsThePlayerAndFailsTheLevelOneSecondLater)
{
    ExpectRagdoll(false);
    GameObject& enemy = EnemyBody(Vector3(0, 0, 3));
    Frame();
    enemy.GetTransform().SetPosition(Vector3(0, 0, 0.5f));
    Frame();
    ASSERT_EQ(hits.count, 1);
    EXPECT_EQ(player->State(), PlayerState::Dead);
    EXPECT_FALSE(controller->PlayerIsActive());
    ExpectRagdoll(true);

    const float hitTime = hits.gameTimes[0];
    while (GetTime().GameTime() < hitTime + 0.99f) Frame();
    EXPECT_EQ(failures.count, 0);
    Frames(3);
    ASSERT_EQ(failures.count, 1);
    EXPECT_NEAR(failures.gameTimes[0] - hitTime, 1.0f, 0.021f);
    Frames(100);
    EXPECT_EQ(failures.count, 1);

    // The loose bones fall onto the ground and stay there.
    for (Rigidbody* body : player->GetGameObject().GetComponentsInChildren<Rigidbody>())
        EXPECT_GT(body->GetGameObject().GetTransform().Position().y, -0.1f);
    EXPECT_LT(player->GetGameObject().FindChild("Model/Hips/Spine/Chest/Neck/Head")->GetTransform().Position().y, 1.0f)
        << "the body collapsed";
}

TEST_F(HitTest, TwoEnemiesAtOnceFailTheLevelOnce)
{
    GameObject& a = EnemyBody(Vector3(-3, 0, 0), "Enemy A");
    GameObject& b = EnemyBody(Vector3(3, 0, 0), "Enemy B");
    Frame();
    a.GetTransform().SetPosition(Vector3(-0.5f, 0, 0));
    b.GetTransform().SetPosition(Vector3(0.5f, 0, 0));
    Frame();
    EXPECT_EQ(hits.count, 1) << "the first contact switched the capsule off, so the second is not handed out";
    Frames(100);
    EXPECT_EQ(failures.count, 1);
}

TEST_F(HitTest, ContactsThatDoNotCount)
{
    // Not an enemy: a runner, an untagged box, an enemy already dead.
    for (const char* tag : {"Member", "Untagged", "DeadEnemy"}) {
        GameObject& other = EnemyBody(Vector3(0, 0, 3), tag);
        other.SetTag(tag);
        Frame();
        other.GetTransform().SetPosition(Vector3(0, 0, 0.5f));
        Frame();
        world.Destroy(other);
        Frame();
    }
    EXPECT_EQ(hits.count, 0);
    EXPECT_EQ(player->State(), PlayerState::Idle);

    // An enemy during the victory dance: the hit is told, but the won level is not lost.
    game->LevelEnd();
    GameObject& enemy = EnemyBody(Vector3(0, 0, 3));
    Frame();
    enemy.GetTransform().SetPosition(Vector3(0, 0, 0.5f));
    Frame();
    EXPECT_EQ(hits.count, 1);
    Frames(100);
    EXPECT_EQ(failures.count, 0);
    EXPECT_NE(player->State(), PlayerState::Dead);
    ExpectRagdoll(false);
}

TEST_F(HitTest, AnEnemyAndTheFinishBoxInOneStepFailTheLevelWithoutWinningIt)
{
    // The enemy is made before the finish box, so the hit is handed out before the finish entry of
    // the same step; the felled player must not win as well.
    Counter ends, completions;
    game->OnLevelEnd.Subscribe(&ends, &Counter::Hit);
    game->OnLevelComplete.Subscribe(&completions, &Counter::Hit);
    GameObject& enemy = EnemyBody(Vector3(0, 0, 6));
    GameObject& finish = world.CreateObject("Finish Box");
    finish.GetTransform().SetPosition(Vector3(0, 0.5f, -6));
    auto& box = finish.AddComponent<BoxCollider>();
    box.SetSize(Vector3(4, 1, 2));
    box.SetTrigger(true);
    finish.AddComponent<FinishBoxView>();
    Frame();

    enemy.GetTransform().SetPosition(Vector3(0, 0, 0.5f));
    finish.GetTransform().SetPosition(Vector3(0, 0.5f, 0));
    Frame();
    ASSERT_EQ(hits.count, 1);
    EXPECT_EQ(player->State(), PlayerState::Dead);
    Frames(150);  // the ragdoll falls through the box
    EXPECT_EQ(ends.count, 0);
    EXPECT_EQ(completions.count, 0);
    EXPECT_EQ(failures.count, 1);
}
