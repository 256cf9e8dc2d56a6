// The player's trigger volumes: the kick, the attack zone, the warp zone, and the attack clip's
// events.

#include "PlayerFixture.h"

#include "game/enemies/EnemyView.h"

using namespace playertest;

namespace {

class VolumesTest : public PlayerFixture {
protected:
    void SetUp() override
    {
        Ground();
        SpawnPlayer();
        game->OnEnemyGetDamage.Subscribe(this, &VolumesTest::Damaged);
        game->OnPlayerCollideEnemy.Subscribe(this, &VolumesTest::Collided);
    }
    // The lists hold plain pointers and are not cleared between enemies, so entries must be
    // compared before the enemy they belong to is destroyed.
    void Damaged(EnemyView& enemy) { damaged.push_back(&enemy); }
    void Collided(Collider& collider) { collided.push_back(&collider); }

    std::vector<EnemyView*> damaged;
    std::vector<Collider*> collided;
};

class WarpCounter {
public:
    // Keeps every reported depth in order, so the size of the list is also the number of raises.
    void Warp(float depth) { depths.push_back(depth); }
    std::vector<float> depths;
};

}  // namespace

TEST_F(VolumesTest, TheLeftShinKicksEnemiesButNotTheDead)
{
    // The dead enemy goes first: the lists are still empty then, and an entry left by the live one
    // would spoil its checks.
    for (const char* tag : {"DeadEnemy", "Enemy"}) {
        GameObject& enemy = EnemyBody(Vector3(0, 0, 4), tag);
        // The last argument of EnemyBody does not settle the tag here, so it is set explicitly.
        enemy.SetTag(tag);
        EnemyView& view = enemy.AddComponent<EnemyView>();
        // One frame out of reach at z = 4 comes first, so the move that follows is a fresh entry
        // into the volumes.
        Frame();
        // In front of the left shin, short of the player's capsule.
        enemy.GetTransform().SetPosition(Vector3(-0.11f, 0, 0.75f));
        Frames(2);
        if (std::string(tag) == "Enemy") {
            // Two frames of overlap must still give one damage event, while the attack zone may
            // report more than once.
            ASSERT_EQ(damaged.size(), 1u);
            EXPECT_EQ(damaged[0], &view);
            ASSERT_FALSE(collided.empty()) << "the attack zone reports it too";
            EXPECT_EQ(&collided[0]->GetGameObject(), &enemy);
        } else {
            EXPECT_TRUE(damaged.empty());
            EXPECT_TRUE(collided.empty());
        }
        // A body contact with a live enemy would have made the state Dead.
        EXPECT_EQ(player->State(), PlayerState::Idle) << "the bodies did not touch";
        world.Destroy(enemy);
        Frame();
    }
}

TEST_F(VolumesTest, AWarpZoneReportsItsDepthForLayerThreeOnly)
{
    WarpCounter warps;
    input->OnTriggerWarpWall.Subscribe(&warps, &WarpCounter::Warp);
    GameObject& zone = world.CreateObject("Warp Zone");
    zone.GetTransform().SetPosition(Vector3(10, 1, 0));
    // Only the z scale differs from 1, so a reported depth of 4 can come from no other axis. The
    // zone stands at x = 10, away from the player.
    zone.GetTransform().SetLocalScale(Vector3(1, 1, 4));
    zone.AddComponent<BoxCollider>().SetTrigger(true);
    auto& view = zone.AddComponent<WarpZoneColliderView>();

    // The expected raises are a running total over the cases, since the list is never cleared;
    // layer 3 therefore comes last.
    struct Case {
        int layer;
        size_t raises;
    } cases[] = {{0, 0}, {2, 0}, {3, 1}};
    for (const Case& c : cases) {
        GameObject& wall = world.CreateObject("Wall");
        wall.SetLayer(c.layer);
        wall.GetTransform().SetPosition(Vector3(10, 1, 10));
        wall.AddComponent<BoxCollider>();
        // Kinematic, so the wall stays where the test puts it instead of falling.
        wall.AddComponent<Rigidbody>().SetKinematic(true);
        Frame();
        wall.GetTransform().SetPosition(Vector3(10, 1, 0.5f));
        Frames(2);
        EXPECT_EQ(warps.depths.size(), c.raises) << "layer " << c.layer;
        world.Destroy(wall);
        Frame();
    }
    ASSERT_EQ(warps.depths.size(), 1u);
    EXPECT_FLOAT_EQ(warps.depths[0], 4.0f);
    EXPECT_FLOAT_EQ(view.WarpOstacleDelta(), 4.0f);
}

TEST_F(VolumesTest, TheKickClipTellsItsStartAndEnd)
{
    Counter starts, ends;
    game->OnPlayerAttackStart.Subscribe(&starts, &Counter::Hit);
    game->OnPlayerAttackEnd.Subscribe(&ends, &Counter::Hit);
    PlayerAnimator().SetTrigger("Kick");
    // The 25 frames are half a second of game time: the start event falls within the first half
    // second, the end event within the second.
    Frames(25);
    EXPECT_EQ(starts.count, 1);
    EXPECT_EQ(ends.count, 0);
    Frames(25);
    EXPECT_EQ(ends.count, 1);
    auto* events = PlayerAnimator().GetGameObject().GetComponent<PlayerAnimatorEvents>();
    ASSERT_NE(events, nullptr);
    // A name the component does not handle returns false.
    EXPECT_FALSE(events->OnAnimationEvent("OnFootstep"));
    EXPECT_FALSE(log.Contains("OnPlayerAttack")) << "no event went unheard";
}
