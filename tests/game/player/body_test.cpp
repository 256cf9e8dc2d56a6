// The player prefab as content: its parts, its layers, the shared ragdoll that holds together when
// it falls, and a kick that reaches an enemy before the bodies touch.

#include "PlayerFixture.h"

#include "game/enemies/EnemyView.h"

using namespace playertest;

namespace {

class BodyTest : public PlayerFixture {};

}  // namespace

TEST_F(BodyTest, ThePlayerPrefabHasItsPartsAndKeepsItsCollidersOffTheRays)
{
    Ground();
    SpawnPlayer();
    GameObject& root = player->GetGameObject();
    EXPECT_EQ(root.Tag(), "Player");
    EXPECT_EQ(player->GetRigidbody(), root.GetComponent<Rigidbody>());
    ASSERT_NE(player->GetAnimator(), nullptr);
    EXPECT_NE(player->GetAnimator()->GetGameObject().GetComponent<AnimatorIKView>(), nullptr);
    EXPECT_NE(player->GetAnimator()->GetGameObject().GetComponent<PlayerAnimatorEvents>(), nullptr);
    EXPECT_EQ(root.GetComponentsInChildren<LeftLegAttackCollider>().size(), 1u);
    EXPECT_EQ(root.GetComponentsInChildren<PlayerAttackColliderView>().size(), 1u);
    ASSERT_NE(player->BombShield(), nullptr);
    EXPECT_NE(player->BombShield()->GetComponent<BombShieldView>(), nullptr);

    int colliders = 0;
    for (Collider* c : root.GetComponentsInChildren<Collider>(true)) {
        ++colliders;
        EXPECT_EQ(c->GetGameObject().Layer(), physics::kIgnoreRaycastLayer) << c->GetGameObject().Name();
    }
    EXPECT_GT(colliders, 15);

    // Rays from above the head find the ground under the player, with the ragdoll off and on.
    for (bool ragdoll : {false, true}) {
        player->SetRagdoll(ragdoll);
        Frame();
        RaycastHit hit;
        ASSERT_TRUE(physics.Raycast(Vector3(0, 3, 0), Vector3(0, -1, 0), hit, 5.0f));
        EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f) << "ragdoll " << ragdoll;
    }
}

TEST_F(BodyTest, TheLooseRagdollFallsAndHoldsTogether)
{
    Ground();
    auto prefab = scenes.GetResources().LoadPrefab("Characters/RagdollHumanoid");
    ASSERT_TRUE(prefab);
    log.Clear();
    GameObject& doll = Instantiate(world, *prefab, Vector3(0, 0.5f, 0), math::Euler(0, 30, 0));
    Frame();
    EXPECT_EQ(log.Warnings(), 0);
    doll.GetComponent<Animator>()->SetEnabled(false);
    std::vector<Rigidbody*> bodies = doll.GetComponentsInChildren<Rigidbody>();
    ASSERT_EQ(bodies.size(), 11u);
    for (Rigidbody* body : bodies) {
        EXPECT_TRUE(body->IsKinematic()) << "kinematic until it goes limp";
        body->SetKinematic(false);
    }
    for (Collider* c : doll.GetComponentsInChildren<Collider>()) {
        EXPECT_FALSE(c->Enabled());
        c->SetEnabled(true);
    }
    // A push, so it does not simply fold in place.
    doll.FindChild("Hips/Spine")->GetComponent<Rigidbody>()->AddForce(Vector3(0, 0, -40), ForceMode::Impulse);
    Frames(200);

    // Each jointed bone's origin stays where its parent's frame puts it.
    struct Joint {
        const char* bone;
        Vector3 offset;  // in the parent's frame
    } joints[] = {
        {"Hips/Spine", {0, 0.1f, 0}},
        {"Hips/LeftUpperLeg", {-0.11f, -0.05f, 0}},
        {"Hips/LeftUpperLeg/LeftLowerLeg", {0, -0.41f, 0}},
        {"Hips/RightUpperLeg/RightLowerLeg", {0, -0.41f, 0}},
        {"Hips/Spine/Chest/LeftUpperArm/LeftLowerArm", {0, -0.27f, 0}},
    };
    for (const Joint& j : joints) {
        GameObject& bone = *doll.FindChild(j.bone);
        Transform& parent = *bone.GetTransform().Parent();
        float gap = glm::length(bone.GetTransform().Position() - parent.TransformPoint(j.offset));
        EXPECT_LT(gap, 0.06f) << j.bone;
    }
    for (Rigidbody* body : bodies) {
        const Vector3 p = body->GetGameObject().GetTransform().Position();
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        EXPECT_GT(p.y, -0.05f) << body->GetGameObject().Name() << " sank into the ground";
        EXPECT_LT(p.y, 0.7f) << body->GetGameObject().Name() << " is still up";
        EXPECT_LT(glm::length(body->Velocity()), 0.5f) << body->GetGameObject().Name() << " is at rest";
    }
    // The knees bend only forward: a shin never folds up in front of its thigh.
    for (const char* side : {"Left", "Right"}) {
        GameObject& thigh = *doll.FindChild(std::string("Hips/") + side + "UpperLeg");
        GameObject& shin = *thigh.FindChild(std::string(side) + "LowerLeg");
        const Quaternion relative = glm::inverse(thigh.GetTransform().Rotation()) * shin.GetTransform().Rotation();
        const Vector3 shinDown = relative * Vector3(0, -1, 0);
        EXPECT_LT(shinDown.z, 0.1f) << side << " knee bent the wrong way";
    }
}

TEST_F(BodyTest, RunningAtAnEnemyKicksItBeforeTheBodiesTouch)
{
    Ground(0.0f, Vector3(0, 0, 10), Vector3(10, 1, 40));
    SpawnPlayer();
    struct Seen {
        float damage = -1, hit = -1;
        const Time* time;
        void Damage(EnemyView&) { if (damage < 0) damage = time->GameTime(); }
        void Hit() { if (hit < 0) hit = time->GameTime(); }
    };
    int kicks = 0, runs = 0;
    // Different distances meet the enemy at different points of the run cycle.
    for (float distance : {2.0f, 2.13f, 2.27f, 2.4f, 2.55f, 2.71f, 2.86f, 3.0f}) {
        game->SceneChanged();  // a fresh attempt, from the origin (no level, so no start marker)
        player->SetPosition(Vector3(0.0f));
        Frames(10);
        GameObject& enemy = EnemyBody(Vector3(0, 0, distance));
        enemy.AddComponent<EnemyView>();
        Seen seen{-1, -1, &world.GetTime()};
        game->OnEnemyGetDamage.Subscribe(&seen, &Seen::Damage);
        game->OnPlayerGetHit.Subscribe(&seen, &Seen::Hit);
        input->TouchBeganEvent(Vector2(100, 100));
        input->TouchMovedEvent(Vector2(100, 300));
        for (int i = 0; i < 100 && seen.hit < 0; ++i) Frame();
        ++runs;
        if (seen.damage >= 0 && (seen.hit < 0 || seen.damage < seen.hit)) ++kicks;
        game->OnEnemyGetDamage.Unsubscribe(&seen, &Seen::Damage);
        game->OnPlayerGetHit.Unsubscribe(&seen, &Seen::Hit);
        input->TouchEndedEvent();
        world.Destroy(enemy);
        Frame();
    }
    // Without an enemy controller a kicked enemy stays up and the touch follows; what counts is
    // which came first.
    EXPECT_GE(kicks, runs - 1) << kicks << " of " << runs << " kicks came first";
}
