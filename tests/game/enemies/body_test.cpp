// The enemy body: its ragdoll switch, damage through its trigger contacts, and what a kill does to
// it (ragdoll, tag, event, the throw), including a kick that must not land twice.

#include "EnemyFixture.h"

#include "game/core/TagManager.h"

namespace enemies_test {
namespace {

// A volume swept into bodies the way a saw's blade or the player's kicking leg is: a trigger on a
// kinematic body. As a leg, it raises damage for the body whose "Enemy" collider it meets.
class LegStandIn final : public Component {
public:
    int kicks = 0;
    void OnTriggerEnter(Collider& other) override
    {
        if (!other.GetGameObject().CompareTag(TagManager::Enemy)) return;
        if (auto* enemy = other.GetGameObject().GetComponent<EnemyView>()) {
            ++kicks;
            GameEvents::Current->EnemyGetDamage(*enemy);
        }
    }
};

class EnemyBodyTest : public EnemyFixture {
protected:
    GameObject& Volume(const std::string& tag, const Vector3& at, bool asLeg = false)
    {
        GameObject& v = world.CreateObject("Volume " + tag);
        v.SetTag(tag);
        v.GetTransform().SetPosition(at);
        v.AddComponent<SphereCollider>().SetTrigger(true);
        v.GetComponent<SphereCollider>()->SetRadius(0.25f);
        v.AddComponent<Rigidbody>().SetKinematic(true);
        if (asLeg) v.AddComponent<LegStandIn>();
        return v;
    }

    static void ExpectAlive(const EnemyView& enemy)
    {
        EXPECT_NE(enemy.State(), EnemyStates::Dead);
        for (Rigidbody* body : Bodies(enemy)) EXPECT_TRUE(body->IsKinematic()) << body->GetGameObject().Name();
        EXPECT_EQ(EnabledColliders(enemy), std::vector<std::string>{"Body"});
        EXPECT_TRUE(enemy.GetAnimator()->Enabled());
    }

    static void ExpectRagdoll(const EnemyView& enemy)
    {
        EXPECT_EQ(enemy.State(), EnemyStates::Dead);
        EXPECT_EQ(enemy.GetGameObject().Tag(), "DeadEnemy");
        for (Rigidbody* body : Bodies(enemy)) EXPECT_FALSE(body->IsKinematic()) << body->GetGameObject().Name();
        EXPECT_EQ(EnabledColliders(enemy), (std::vector<std::string>{"Hips", "Spine"}));
        EXPECT_FALSE(enemy.GetAnimator()->Enabled());
        EXPECT_TRUE(enemy.GetRigidbody()->UseGravity());
    }
};

TEST_F(EnemyBodyTest, AFreshBodyIsKinematicWithOnlyItsCapsuleOnWhateverTheSceneSaid)
{
    // The prefab leaves every bone physics-driven with its collider on.
    EnemyView& enemy = Enemy();
    EXPECT_EQ(enemy.GetRigidbody(), enemy.GetGameObject().GetComponent<Rigidbody>());
    ExpectAlive(enemy);
    enemy.RagdollState(true);
    EXPECT_EQ(EnabledColliders(enemy), (std::vector<std::string>{"Hips", "Spine"}));
    enemy.RagdollState(false);
    ExpectAlive(enemy);
}

TEST_F(EnemyBodyTest, OnlyAnEnemyTaggedVolumeEnteringTheBodyKillsIt)
{
    struct Case {
        const char* volumeTag;
        const char* bodyTag;
        bool dies;
    };
    const Case cases[] = {
        {"Enemy", "Enemy", true},
        {"Enemy", "Member", true},
        {"DeadEnemy", "Enemy", false},
        {"Player", "Enemy", false},
        {"Untagged", "Member", false},
    };
    std::vector<EnemyView*> bodies;
    for (size_t i = 0; i < std::size(cases); ++i)
        bodies.push_back(&Enemy({.position = {static_cast<float>(i) * 5, 0, 0}, .tag = cases[i].bodyTag}));
    Begin();
    for (size_t i = 0; i < std::size(cases); ++i) Volume(cases[i].volumeTag, {static_cast<float>(i) * 5, 3, 0});
    Frame();
    // Sweep each volume down into its body's chest.
    for (const auto& o : world.Objects())
        if (o->Name().starts_with("Volume ")) o->GetTransform().Translate(Vector3(0, -1.8f, 0));
    Frame(2);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(std::string(cases[i].volumeTag) + " into " + cases[i].bodyTag);
        if (cases[i].dies)
            ExpectRagdoll(*bodies[i]);
        else
            ExpectAlive(*bodies[i]);
    }
    EXPECT_EQ(journal.killed, (std::vector<EnemyView*>{bodies[0], bodies[1]}));
}

TEST_F(EnemyBodyTest, AKickedBodyIsRetaggedAndTheLegCannotHitItAgain)
{
    EnemyView& enemy = Enemy({.position = {0, 0, 2}});
    Begin();
    GameObject& leg = Volume("Player", {-1.5f, 0.6f, 2}, true);
    Frame();
    for (int pass = 0; pass < 3; ++pass) {  // through the body, out, and through again
        for (int i = 0; i < 6; ++i) {
            leg.GetTransform().Translate(Vector3(pass % 2 == 0 ? 0.5f : -0.5f, 0, 0));
            Frame();
        }
    }
    EXPECT_EQ(leg.GetComponent<LegStandIn>()->kicks, 1);
    EXPECT_EQ(journal.killed.size(), 1u);
    ExpectRagdoll(enemy);
}

TEST_F(EnemyBodyTest, AKilledBodyFliesAwayAndUpThenLiesOnTheGroundInOnePiece)
{
    EnemyView& enemy = Enemy({.position = {0, 0, 0}});
    Begin();
    Frame();
    // No player in this world: the body is thrown backwards from where it faces (+z).
    controller->KillEnemy(enemy);
    Rigidbody& hips = *enemy.GetGameObject().FindChild("Hips")->GetComponent<Rigidbody>();
    Frame();
    EXPECT_LT(hips.Velocity().z, -3.0f);
    EXPECT_GT(hips.Velocity().y, 2.0f);
    Frame(150);
    Vector3 lying = hips.GetGameObject().GetTransform().Position();
    EXPECT_LT(lying.z, -1.5f);
    EXPECT_LT(lying.y, 0.5f);
    EXPECT_GT(lying.y, 0.0f);
    Vector3 spine = enemy.GetGameObject().FindChild("Hips/Spine")->GetTransform().Position();
    EXPECT_LT(glm::distance(spine, lying), 0.5f);  // the joint held
    // The body itself stays where it died instead of falling forever without its capsule.
    EXPECT_NEAR(glm::length(enemy.Position()), 0.0f, 1e-3f);
}

TEST_F(EnemyBodyTest, KillingRepeatsForADeadBodyAndIgnoresBodiesNotManaged)
{
    EnemyView& enemy = Enemy();
    EnemyView& stranger = Enemy({.position = {5, 0, 0}});
    Begin();
    controller->RemoveEnemyFromList(stranger);
    game->EnemyGetDamage(stranger);
    ExpectAlive(stranger);
    EXPECT_EQ(stranger.GetGameObject().Tag(), "Enemy");

    game->EnemyGetDamage(enemy);
    game->EnemyGetDamage(enemy);
    ExpectRagdoll(enemy);
    EXPECT_EQ(journal.killed, (std::vector<EnemyView*>{&enemy, &enemy}));
}

TEST_F(EnemyBodyTest, WithoutAnEnemyControllerABodyStaysUnregisteredAndIsReported)
{
    Begin();
    world.Destroy(main->GetGameObject());
    Frame();
    EXPECT_EQ(EnemyView::SharedController(), nullptr);
    EnemyView& lonely = Enemy({.position = {0, 0.5f, 0}});
    Frame(2);
    EXPECT_TRUE(log.Contains("EnemyView: no enemy controller is running; Body stays unregistered"));
    EXPECT_FLOAT_EQ(lonely.Position().y, 0.5f);
    world.Destroy(lonely.GetGameObject().Root());
    Frame();
}

}  // namespace
}  // namespace enemies_test
