#include "PhysicsFixture.h"

namespace {

using ContactsTest = PhysicsFixture;

// A kinematic capsule standing at x, like the player or an enemy moved by position.
Rigidbody& Character(GameObject& o)
{
    auto& capsule = o.AddComponent<CapsuleCollider>();
    capsule.SetCenter(Vector3(0, 1, 0));
    auto& rb = o.AddComponent<Rigidbody>();
    rb.SetKinematic(true);
    return rb;
}

TEST_F(ContactsTest, TriggerEnterIsReportedOnceToBothSides)
{
    GameObject& coin = Make("Coin", Vector3(0, 1, 0));
    coin.AddComponent<SphereCollider>().SetTrigger(true);
    auto& coinLog = coin.AddComponent<ContactRecorder>();
    GameObject& player = Make("Player", Vector3(-5, 0, 0));
    Character(player);
    auto& playerLog = player.AddComponent<ContactRecorder>();

    for (int i = 0; i < 100; ++i) {
        player.GetTransform().Translate(Vector3(0.1f, 0, 0));  // walks through the coin and past it
        Step();
    }
    ASSERT_EQ(coinLog.Triggers(), 1);
    EXPECT_EQ(coinLog.entries[0].other, "Player");
    ASSERT_EQ(playerLog.Triggers(), 1);
    EXPECT_EQ(playerLog.entries[0].other, "Coin");
    EXPECT_EQ(coinLog.Collisions() + playerLog.Collisions(), 0);

    // Walking back in enters again.
    for (int i = 0; i < 100; ++i) {
        player.GetTransform().Translate(Vector3(-0.1f, 0, 0));
        Step();
    }
    EXPECT_EQ(coinLog.Triggers(), 2);
}

TEST_F(ContactsTest, OverlapWithoutAnyBodyReportsNothing)
{
    GameObject& zone = Make("Zone", Vector3(0, 0, 0));
    zone.AddComponent<BoxCollider>().SetTrigger(true);
    auto& log = zone.AddComponent<ContactRecorder>();
    Make("Wall", Vector3(0.2f, 0, 0)).AddComponent<BoxCollider>();
    Step(5);
    EXPECT_TRUE(log.entries.empty());
}

TEST_F(ContactsTest, TriggerOnAChildMovesWithTheBodyAndReportsToBoth)
{
    // An attack volume on a child of a character: its own object and the body's object hear it.
    GameObject& player = Make("Player", Vector3(0, 0, 0));
    Character(player);
    auto& bodyLog = player.AddComponent<ContactRecorder>();
    GameObject& leg = Make("Leg", Vector3(0, 0.5f, 0.8f), &player);
    leg.AddComponent<SphereCollider>().SetTrigger(true);
    leg.GetComponent<SphereCollider>()->SetRadius(0.2f);
    auto& legLog = leg.AddComponent<ContactRecorder>();

    GameObject& enemy = Make("Enemy", Vector3(0, 0, 5));
    Character(enemy);
    auto& enemyLog = enemy.AddComponent<ContactRecorder>();
    Step(3);
    ASSERT_TRUE(legLog.entries.empty()) << "its own body does not count";

    player.GetTransform().SetPosition(Vector3(0, 0, 3.9f));  // the leg reaches the enemy, the capsules do not
    Step(2);
    ASSERT_EQ(legLog.Triggers(), 1);
    EXPECT_EQ(legLog.entries[0].other, "Enemy");
    ASSERT_EQ(bodyLog.Triggers(), 1);
    EXPECT_EQ(bodyLog.entries[0].other, "Enemy");
    ASSERT_EQ(enemyLog.Triggers(), 1);
    EXPECT_EQ(enemyLog.entries[0].other, "Leg");
    EXPECT_EQ(enemyLog.Collisions(), 0);
}

TEST_F(ContactsTest, KinematicBodiesTouchingReportACollision)
{
    GameObject& player = Make("Player", Vector3(0, 0, 0));
    Character(player);
    auto& playerLog = player.AddComponent<ContactRecorder>();
    GameObject& enemy = Make("Enemy", Vector3(3, 0, 0));
    Character(enemy);
    auto& enemyLog = enemy.AddComponent<ContactRecorder>();
    Step();
    for (int i = 0; i < 50; ++i) {
        enemy.GetTransform().Translate(Vector3(-0.05f, 0, 0));  // runs into the player and on
        Step();
    }
    ASSERT_EQ(playerLog.Collisions(), 1);
    EXPECT_EQ(playerLog.entries[0].other, "Enemy");
    EXPECT_EQ(playerLog.entries[0].otherBody, "Enemy");
    EXPECT_LT(playerLog.lastNormal.x, -0.9f) << "the normal points from the enemy towards the player";
    ASSERT_EQ(enemyLog.Collisions(), 1);
    EXPECT_GT(enemyLog.lastNormal.x, 0.9f);
    EXPECT_EQ(player.GetTransform().Position(), Vector3(0)) << "kinematic bodies push nothing";
}

// Nothing moves either of a kinematic body and a static collider, so they never meet: a character
// standing on the ground and walking into a wall hears of neither, nor they of it. Once the body
// turns dynamic (a character starting to fall) it lands on the ground like any other.
TEST_F(ContactsTest, AKinematicBodyMeetsStaticCollidersOnlyOnceItIsDynamic)
{
    GameObject& ground = Ground();
    auto& groundLog = ground.AddComponent<ContactRecorder>();
    GameObject& wall = Make("Wall", Vector3(2, 1, 0));
    wall.AddComponent<BoxCollider>();
    auto& wallLog = wall.AddComponent<ContactRecorder>();
    GameObject& player = Make("Player", Vector3(0, 0, 0));
    Rigidbody& body = Character(player);
    auto& playerLog = player.AddComponent<ContactRecorder>();
    for (int i = 0; i < 40; ++i) {
        player.GetTransform().Translate(Vector3(0.05f, 0, 0));  // into the wall and half through it
        Step();
    }
    EXPECT_TRUE(groundLog.entries.empty());
    EXPECT_TRUE(wallLog.entries.empty());
    EXPECT_TRUE(playerLog.entries.empty());

    player.GetTransform().SetPosition(Vector3(-5, 0.5f, 0));
    Step();
    body.SetKinematic(false);
    Step(60);
    ASSERT_EQ(playerLog.Collisions(), 1);
    EXPECT_EQ(playerLog.entries[0].other, "Ground");
    ASSERT_EQ(groundLog.Collisions(), 1);
    EXPECT_EQ(groundLog.entries[0].other, "Player");
    EXPECT_TRUE(wallLog.entries.empty());
    EXPECT_GT(player.GetTransform().Position().y, -0.1f) << "it rests on the ground, not under it";
}

TEST_F(ContactsTest, DynamicBodyLandingReportsOneCollisionWithTheBodysObject)
{
    GameObject& ground = Ground();
    auto& groundLog = ground.AddComponent<ContactRecorder>();
    Rigidbody& crate = Box("Crate", Vector3(0, 2, 0));
    GameObject& lid = Make("Lid", Vector3(0, 2.6f, 0), &crate.GetGameObject());
    lid.AddComponent<BoxCollider>().SetSize(Vector3(1, 0.2f, 1));
    auto& crateLog = crate.GetGameObject().AddComponent<ContactRecorder>();
    Step(120);
    ASSERT_EQ(groundLog.Collisions(), 1) << "resting on the ground does not enter again";
    EXPECT_EQ(groundLog.entries[0].other, "Crate");
    EXPECT_EQ(groundLog.entries[0].otherBody, "Crate");
    ASSERT_EQ(crateLog.Collisions(), 1);
    EXPECT_EQ(crateLog.entries[0].other, "Ground");
    EXPECT_NEAR(lid.GetTransform().Position().y, 1.1f, 0.05f) << "the lid is part of the crate";
}

// A box dropped flat lands on all four corners at once; every point handed out is one where the
// two touch, on the ground's surface under the box, with the normal towards the receiver. The lid
// makes the second crate a body of two colliders, whose contacts are read point by point.
TEST_F(ContactsTest, LandingHandsOutTheTouchingPointsUnderTheBox)
{
    struct Case {
        const char* name;
        Vector3 at;
        bool withLid;
        ContactRecorder* log = nullptr;
    };
    Case cases[] = {{"one collider", Vector3(3, 1, -2), false}, {"two colliders", Vector3(-6, 1, 4), true}};
    Ground();
    for (Case& c : cases) {
        Rigidbody& crate = Box(c.name, c.at);
        if (c.withLid) Make("Lid", c.at + Vector3(0, 0.6f, 0), &crate.GetGameObject()).AddComponent<BoxCollider>().SetSize(Vector3(1, 0.2f, 1));
        c.log = &crate.GetGameObject().AddComponent<ContactRecorder>();
    }
    Step(120);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.log->Collisions(), 1);
        const Collision& hit = c.log->firstCollision;
        EXPECT_EQ(hit.contactCount, 4) << "a flat landing touches at the four corners";
        for (int i = 0; i < hit.contactCount; ++i) {
            const ContactPoint& p = hit.contacts[i];
            EXPECT_LE(p.separation, 0.0f) << "only touching points are handed out";
            EXPECT_NEAR(p.point.y, 0.0f, 0.05f);
            EXPECT_NEAR(std::abs(p.point.x - c.at.x), 0.5f, 0.05f) << "under the crate's corners";
            EXPECT_NEAR(std::abs(p.point.z - c.at.z), 0.5f, 0.05f);
            EXPECT_NEAR(p.normal.y, 1.0f, 1e-3f) << "from the ground towards the crate";
        }
    }
}

TEST_F(ContactsTest, SwitchedOffColliderStopsContactsAndEntersAgainWhenBack)
{
    GameObject& zone = Make("Zone", Vector3(0, 0, 0));
    auto& box = zone.AddComponent<BoxCollider>();
    box.SetSize(Vector3(4));
    box.SetTrigger(true);
    auto& log = zone.AddComponent<ContactRecorder>();
    Rigidbody& visitor = Box("Visitor", Vector3(0, 0, 0), true);
    Step(3);
    ASSERT_EQ(log.Triggers(), 1);

    box.SetEnabled(false);
    Step(3);
    EXPECT_EQ(log.Triggers(), 1);
    box.SetEnabled(true);
    Step(3);
    EXPECT_EQ(log.Triggers(), 2) << "back on while overlapping: a new entry";

    visitor.GetGameObject().GetComponent<BoxCollider>()->SetEnabled(false);
    Step(3);
    visitor.GetGameObject().GetComponent<BoxCollider>()->SetEnabled(true);
    Step(3);
    EXPECT_EQ(log.Triggers(), 3);

    zone.SetActive(false);
    Step(3);
    zone.SetActive(true);
    Step(3);
    EXPECT_EQ(log.Triggers(), 4);
}

// Switches its own collider off on the first collision, like a character that falls as a ragdoll.
class FallsOnHit final : public Component {
public:
    void OnCollisionEnter(Collision&) override { GetGameObject().GetComponent<CapsuleCollider>()->SetEnabled(false); }
};

TEST_F(ContactsTest, ColliderSwitchedOffByAnEarlierCallbackHearsNoMoreOfTheStep)
{
    // The player is made first, so its pair with the enemy sorts before its pair with the finish
    // box: the hit is handed out first, and the finish entry of the same step must then be dropped.
    GameObject& player = Make("Player", Vector3(-10, 0, 0));
    Character(player);
    player.AddComponent<FallsOnHit>();
    auto& playerLog = player.AddComponent<ContactRecorder>();
    GameObject& enemy = Make("Enemy", Vector3(0.9f, 0, 0));
    Character(enemy);
    GameObject& finish = Make("Finish", Vector3(-0.7f, 1, 0));
    auto& box = finish.AddComponent<BoxCollider>();
    box.SetSize(Vector3(2));
    box.SetTrigger(true);
    auto& finishLog = finish.AddComponent<ContactRecorder>();
    Step();
    ASSERT_TRUE(finishLog.entries.empty()) << "the enemy and the box stay apart";

    player.GetTransform().SetPosition(Vector3(0, 0, 0));  // into both at once
    Step(3);
    ASSERT_EQ(playerLog.Collisions(), 1);
    EXPECT_EQ(playerLog.entries[0].other, "Enemy");
    EXPECT_EQ(playerLog.Triggers(), 0);
    EXPECT_EQ(finishLog.Triggers(), 0) << "the player's capsule was already off when this entry came up";
}

TEST_F(ContactsTest, TurningIntoATriggerChangesWhatIsReported)
{
    GameObject& zone = Make("Zone", Vector3(0, 0, 0));
    auto& box = zone.AddComponent<BoxCollider>();
    auto& log = zone.AddComponent<ContactRecorder>();
    // A body held where it is: a kinematic one would never meet the static zone.
    Rigidbody& visitor = Box("Visitor", Vector3(0, 0.9f, 0));
    visitor.SetUseGravity(false);
    visitor.SetConstraints(RigidbodyConstraints::FreezeAll);
    Step(2);
    EXPECT_EQ(log.Collisions(), 1);
    box.SetTrigger(true);
    Step(2);
    EXPECT_EQ(log.Triggers(), 1);
    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast(Vector3(0, -5, 0), Vector3(0, 1, 0), hit)) << "a trigger stops no ray";
    EXPECT_EQ(hit.GetRigidbody(), &visitor);
    EXPECT_NEAR(hit.distance, 5.4f, 1e-3f);
}

// Destroys what it touches and itself, and switches off the other's collider.
class Wrecker final : public Component {
public:
    int* calls = nullptr;  // outside, so it can be read after the wrecker is gone
    void OnCollisionEnter(Collision& c) override
    {
        ++*calls;
        GetWorld().Destroy(*c.gameObject);
        GetWorld().Destroy(GetGameObject());
        c.collider->SetEnabled(false);
    }
    void OnTriggerEnter(Collider& other) override
    {
        ++*calls;
        GetWorld().Destroy(other.GetGameObject());
        GetGameObject().GetComponent<Collider>()->SetEnabled(false);
    }
};

TEST_F(ContactsTest, DestroyingObjectsInsideContactCallbacksIsSafe)
{
    Ground();
    // Several crates land in the same step; each wrecks the ground-side pair it is in.
    int crateCalls = 0, padCalls = 0;
    for (int i = 0; i < 4; ++i) {
        Rigidbody& crate = Box("Crate" + std::to_string(i), Vector3(i * 1.5f, 0.6f, 0));
        crate.GetGameObject().AddComponent<Wrecker>().calls = &crateCalls;
    }
    GameObject& pad = Make("Pad", Vector3(10, 0, 0));
    pad.AddComponent<BoxCollider>().SetTrigger(true);
    pad.AddComponent<Wrecker>().calls = &padCalls;
    Rigidbody& walker = Box("Walker", Vector3(10, 0, 0), true);
    GameObject& walkerChild = Make("WalkerChild", Vector3(10, 0, 0), &walker.GetGameObject());
    walkerChild.AddComponent<SphereCollider>().SetTrigger(true);

    Step(30);
    // The first crate wrecked the ground; the other crates' entries with it were dropped, since
    // their other side was already on its way out.
    EXPECT_EQ(world.FindObject("Ground"), nullptr);
    int wrecked = 0;
    for (int i = 0; i < 4; ++i) wrecked += world.FindObject("Crate" + std::to_string(i)) == nullptr;
    EXPECT_EQ(wrecked, 1);
    EXPECT_EQ(crateCalls, 1);
    EXPECT_EQ(world.FindObject("Walker"), nullptr);
    EXPECT_EQ(world.FindObject("WalkerChild"), nullptr);
    EXPECT_EQ(padCalls, 1) << "the walker's second entry came after the walker was destroyed";
    EXPECT_EQ(physics.BodyCount(), 3);
    EXPECT_EQ(physics.ColliderCount(), 3) << "the three crates; the pad switched itself off";
    Step(5);
}

TEST_F(ContactsTest, GrowingTriggerPicksUpABodyItReaches)
{
    // A shield on the player that grows every frame reaches an enemy standing 3 units away.
    GameObject& player = Make("Player", Vector3(0, 0, 0));
    Character(player);
    GameObject& shield = Make("Shield", Vector3(0, 1, 0), &player);
    shield.AddComponent<SphereCollider>().SetTrigger(true);
    auto& shieldLog = shield.AddComponent<ContactRecorder>();
    shield.GetTransform().SetLocalScale(Vector3(0));
    GameObject& enemy = Make("Enemy", Vector3(3, 0, 0));
    Character(enemy);

    int stepReached = -1;
    for (int i = 0; i < 100 && stepReached < 0; ++i) {
        shield.GetTransform().SetLocalScale(Vector3(0.1f * i));  // radius 0.05 per frame
        Step();
        if (shieldLog.Triggers() > 0) stepReached = i;
    }
    // The capsule's near side is 2.5 units away: a diameter of about 5.
    ASSERT_GE(stepReached, 0);
    EXPECT_NEAR(stepReached, 50, 2);
    EXPECT_EQ(shieldLog.entries[0].other, "Enemy");
}

TEST_F(ContactsTest, IgnoredLayersNeitherCollideNorReport)
{
    GameObject& ground = Ground();
    ground.SetLayer(9);
    auto& groundLog = ground.AddComponent<ContactRecorder>();
    physics.IgnoreLayerCollision(8, 9);
    EXPECT_TRUE(physics.GetIgnoreLayerCollision(9, 8));
    Rigidbody& ghost = Box("Ghost", Vector3(0, 1, 0));
    ghost.GetGameObject().SetLayer(8);
    Rigidbody& crate = Box("Crate", Vector3(3, 1, 0));
    Step(40);
    EXPECT_LT(ghost.GetTransform().Position().y, -1.0f) << "fell through";
    EXPECT_NEAR(crate.GetTransform().Position().y, 0.5f, 0.05f);
    EXPECT_EQ(groundLog.Collisions(), 1);

    // Let back in: a falling body is stopped again.
    physics.IgnoreLayerCollision(8, 9, false);
    ghost.GetTransform().SetPosition(Vector3(-3, 1, 0));
    ghost.SetVelocity(Vector3(0));
    Step(60);
    EXPECT_NEAR(ghost.GetTransform().Position().y, 0.5f, 0.05f);
    EXPECT_EQ(groundLog.Collisions(), 2);
}

}  // namespace
