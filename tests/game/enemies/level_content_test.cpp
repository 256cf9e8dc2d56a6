// The shipped characters and Level0: the Enemy and Member prefabs come up as living bodies with the
// animator parameters the controller writes, and in Level0 the enemies stand, run, die as
// ragdolls that stay on the ground, and the members line up at the finish box.

#include "ShippedLevelFixture.h"

namespace enemies_test {
namespace {

TEST_F(ShippedLevel, EnemyAndMemberPrefabsComeUpAliveWithTheirTagsAndParameters)
{
    Build(false);
    struct Case {
        const char* prefab;
        const char* tag;
    };
    for (const Case& c : {Case{"Characters/Enemy", "Enemy"}, Case{"Characters/Member", "Member"}}) {
        SCOPED_TRACE(c.prefab);
        auto prefab = scenes->GetResources().LoadAsset<Prefab>(c.prefab);
        GameObject* body = Instantiate(*world, prefab, Vector3(0.0f), math::Identity());
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->Tag(), c.tag);
        auto* view = body->GetComponent<EnemyView>();
        ASSERT_NE(view, nullptr);
        ASSERT_NE(view->GetAnimator(), nullptr);
        ASSERT_EQ(view->GetRigidbody(), body->GetComponent<Rigidbody>());
        EXPECT_FLOAT_EQ(view->MovementSpeed(), 5.0f);

        int bodies = 0;
        for (Rigidbody* rb : body->GetComponentsInChildren<Rigidbody>()) {
            EXPECT_TRUE(rb->IsKinematic()) << rb->GetGameObject().Name();
            ++bodies;
        }
        EXPECT_GE(bodies, 10);  // the root and the ragdoll's bones
        std::vector<Collider*> on;
        for (Collider* col : body->GetComponentsInChildren<Collider>())
            if (col->Enabled()) on.push_back(col);
        ASSERT_EQ(on.size(), 1u);
        EXPECT_EQ(on[0], body->GetComponent<CapsuleCollider>());
        EXPECT_FALSE(on[0]->IsTrigger());

        Animator& animator = *view->GetAnimator();
        EXPECT_TRUE(animator.HasParameter(Animator::StringToHash("VectorSpeedMagnitude")));
        for (int i = 0; i <= 5; ++i)
            EXPECT_TRUE(animator.HasParameter(Animator::StringToHash(fmt::format("Dance {}", i)))) << i;
    }
    // Loading and building both characters is clean (no frame runs: outside a level they have no
    // finish point to report).
    EXPECT_EQ(log->Warnings(), 0);
}

TEST_F(ShippedLevel, Level0EnemiesStandRunAndFallAsRagdollsAndMembersLineUp)
{
    Build(false);
    LoadLevel0();
    Frame(5);
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->EnemyCount(), 6u);
    EXPECT_EQ(log->Warnings(), 0);
    EnemyView& enemy1 = Body("Enemy 1");
    EnemyView& enemy2 = Body("Enemy 2");
    std::vector<EnemyView*> members = {&Body("Member 1"), &Body("Member 2"), &Body("Member 3")};
    for (EnemyView* e : {&enemy1, &enemy2, &Body("Enemy 3"), members[0], members[1], members[2]}) {
        EXPECT_EQ(e->State(), EnemyStates::Idle);
        EXPECT_NEAR(e->Position().y, 0.0f, 2e-3f) << e->GetGameObject().Name();
    }

    game->LevelStart();
    Vector3 start1 = enemy1.Position();
    Frame(100);
    EXPECT_EQ(enemy1.State(), EnemyStates::Moving);
    EXPECT_LT(enemy1.Position().z, start1.z - 3.0f);  // running at the start line
    EXPECT_GT(enemy1.GetAnimator()->GetFloat("VectorSpeedMagnitude"), 0.69f);

    // Kicked: thrown, then lying on the ground in one piece.
    game->EnemyGetDamage(enemy1);
    game->EnemyGetDamage(enemy2);
    Frame(200);
    for (EnemyView* e : {&enemy1, &enemy2}) {
        SCOPED_TRACE(e->GetGameObject().Name());
        EXPECT_EQ(e->State(), EnemyStates::Dead);
        EXPECT_EQ(e->GetGameObject().Tag(), "DeadEnemy");
        Vector3 hips = BonePosition(*e, "Hips");
        Vector3 head = BonePosition(*e, "Hips/Spine/Chest/Neck/Head");
        EXPECT_LT(hips.y, 0.6f);
        EXPECT_GT(hips.y, 0.0f);
        EXPECT_GT(head.y, -0.05f);
        EXPECT_LT(glm::distance(hips, head), 1.0f);  // the joints held
        EXPECT_LT(glm::length(e->GetRigidbody()->Velocity()), 1e-3f);
    }

    // The members reach the finish box and line up there, once each.
    for (int i = 0; i < 3000 && controller->PositionIndex() < 3; ++i) Frame();
    EXPECT_EQ(controller->PositionIndex(), 3);
    for (EnemyView* m : members) {
        SCOPED_TRACE(m->GetGameObject().Name());
        EXPECT_EQ(m->State(), EnemyStates::Finishing);
        EXPECT_GT(m->Position().z, 112.0f);
        EXPECT_LT(m->Position().z, 115.0f);
        EXPECT_NEAR(glm::distance(m->GetTransform().Forward(), Vector3(0, 0, -1)), 0.0f, 1e-4f);
    }
    Frame(50);
    int finishes = static_cast<int>(std::count(journal.raised.begin(), journal.raised.end(), "MemberFinish"));
    EXPECT_EQ(finishes, 3);
    EXPECT_EQ(std::count(journal.raised.begin(), journal.raised.end(), "LevelEnd"), 0);
    EXPECT_EQ(log->Warnings(), 0);
}

}  // namespace
}  // namespace enemies_test
