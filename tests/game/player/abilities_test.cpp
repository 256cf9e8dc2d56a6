// The two timed abilities: the bomb shield, counted in frames, with its push, and the slow-time
// period, counted in real time.

#include "PlayerFixture.h"

using namespace playertest;

namespace {

// Exercises the player's two timed abilities, each against its own clock. The shield tests step
// frames and read the shield's scale, its active state and the bodies around it. The slow-time
// tests compare RealTime with the moment of activation and count the start and end events raised
// on the hub. Every test begins with a newly spawned player who has control and stands on flat
// ground.
class AbilitiesTest : public PlayerFixture {
protected:
    // The ground comes first because SpawnPlayer already runs a frame.
    void SetUp() override
    {
        Ground();
        SpawnPlayer();
    }
    GameObject& Shield() { return *player->BombShield(); }
    float ShieldScale() { return Shield().GetTransform().LocalScale().x; }
};

}  // namespace

TEST_F(AbilitiesTest, TheShieldGrowsByFramesAndHidesAfterFiveHundred)
{
    ASSERT_NE(player->BombShield(), nullptr);
    EXPECT_FALSE(Shield().ActiveSelf()) << "hidden until used";
    EXPECT_TRUE(player->BombShieldReady());

    player->ActivateBombShield();
    EXPECT_FALSE(player->BombShieldReady());
    EXPECT_TRUE(Shield().ActiveSelf());
    EXPECT_FLOAT_EQ(ShieldScale(), 0.0f) << "the first step runs at once";
    Frames(10);
    // Step n sets the scale to n x 0.1: the step at activation gave 0, and ten frames later it is
    // 1.0.
    EXPECT_NEAR(ShieldScale(), 1.0f, 1e-4f);
    // Frame length does not matter, only the count.
    Frames(489, 0.001);
    // 10 + 489 = 499 frames make 49.9, and the shield is still up; the next frame is the 500th and
    // hides it.
    EXPECT_NEAR(ShieldScale(), 49.9f, 1e-3f);
    EXPECT_TRUE(Shield().ActiveSelf());
    Frame();
    EXPECT_FALSE(Shield().ActiveSelf());
    EXPECT_FALSE(player->BombShieldReady()) << "nothing gives it back";
}

TEST_F(AbilitiesTest, TheShieldStopsAnEnemyAndThrowsItUp)
{
    // A loose enemy drifting sideways, without gravity so only the push moves it up.
    GameObject& enemy = world.CreateObject("Enemy 7");
    enemy.SetTag("Enemy");
    enemy.GetTransform().SetPosition(Vector3(0, 1, 2.5f));
    enemy.AddComponent<SphereCollider>().SetRadius(0.3f);
    Rigidbody& body = enemy.AddComponent<Rigidbody>();
    body.SetMass(10.0f);
    body.SetUseGravity(false);
    // The drift gives the hit a velocity to clear; with a body at rest, the zero check below would
    // prove nothing.
    body.SetVelocity(Vector3(0.1f, 0, 0));
    // One tagged "Enemy" without a body, and a body that is no enemy.
    GameObject& bodiless = world.CreateObject("Statue");
    bodiless.SetTag("Enemy");
    // The statue and the crate stand 2.5 from the player's axis like the enemy, so the growing
    // shield reaches them too.
    bodiless.GetTransform().SetPosition(Vector3(-2.5f, 1, 0));
    bodiless.AddComponent<SphereCollider>().SetRadius(0.3f);
    GameObject& crate = world.CreateObject("Crate");
    crate.GetTransform().SetPosition(Vector3(2.5f, 1, 0));
    crate.AddComponent<SphereCollider>().SetRadius(0.3f);
    crate.AddComponent<Rigidbody>().SetUseGravity(false);

    player->ActivateBombShield();
    auto* view = Shield().GetComponent<BombShieldView>();
    ASSERT_NE(view, nullptr);
    EXPECT_FLOAT_EQ(view->Force(), 5000.0f);
    int frames = 0;
    // The cap of 100 frames ends the loop if no hit comes, and the assertion after it reports
    // that.
    while (!log.Contains("Hit Enemy 7") && frames < 100) {
        Frame();
        ++frames;
    }
    ASSERT_TRUE(log.Contains("Hit Enemy 7"));
    EXPECT_EQ(view->LastPushed(), &body);
    EXPECT_EQ(body.Velocity(), Vector3(0.0f)) << "its velocity is cleared";
    Frame();  // the force acts over the next step: 5000 / 10 kg x 0.02 s
    EXPECT_NEAR(body.Velocity().y, 10.0f, 0.05f);
    EXPECT_NEAR(body.Velocity().x, 0.0f, 1e-4f);
    Frames(100);
    EXPECT_EQ(log.Count("Hit "), 1) << "the statue and the crate are left alone";
    EXPECT_NEAR(crate.GetTransform().Position().y, 1.0f, 1e-3f) << "the crate was not thrown";
    // At about 10 units a second, the 100 frames of 0.02 s lift it some 20 units, well past the
    // limit.
    EXPECT_GT(enemy.GetTransform().Position().y, 10.0f) << "the enemy was";
}

TEST_F(AbilitiesTest, SlowTimeLastsItsRealTimeWhileTheGameStandsStill)
{
    Counter starts, ends;
    starts.time = ends.time = &world.GetTime();
    game->OnStartSlowMode.Subscribe(&starts, &Counter::Hit);
    game->OnEndingSlowMode.Subscribe(&ends, &Counter::Hit);
    ASSERT_FLOAT_EQ(player->SlowModeDuration(), 3.0f);

    // With the time scale at 0, only real time can bring the period to its end.
    world.GetTime().SetTimeScale(0.0f);
    const float gameTime = GetTime().GameTime();
    player->ActivateSlowMode();
    EXPECT_EQ(starts.count, 1);
    EXPECT_FALSE(player->CanSlowTime());
    const float began = GetTime().RealTime();
    while (GetTime().RealTime() < began + 2.95f) Frame(0.05);
    EXPECT_EQ(ends.count, 0);
    // Three frames of 0.05 s carry the clock from about 2.95 s to about 3.1 s, past the end at
    // 3.0. The end can come up to one frame late, hence the tolerance of 0.051.
    Frames(3, 0.05);
    ASSERT_EQ(ends.count, 1);
    EXPECT_NEAR(ends.realTimes[0] - began, 3.0f, 0.051f);
    EXPECT_FLOAT_EQ(GetTime().GameTime(), gameTime) << "no game time passed";
    // Five more seconds, in which a repeated end would show.
    Frames(100, 0.05);
    EXPECT_EQ(ends.count, 1);
}

TEST_F(AbilitiesTest, AQuickRetryDoesNotCutTheNewSlowTimeShort)
{
    Counter ends;
    ends.time = &world.GetTime();
    game->OnEndingSlowMode.Subscribe(&ends, &Counter::Hit);
    player->ActivateSlowMode();
    Frames(60);  // one second into the period, the level is lost and restarted
    game->SceneChanged();
    ASSERT_TRUE(player->CanSlowTime());
    // The first period had run 60 x 0.02 = 1.2 s. Left running, it would end about 1.8 s from
    // here, inside the 4 s watched, and make the count 2.
    const float began = GetTime().RealTime();
    player->ActivateSlowMode();
    while (GetTime().RealTime() < began + 4.0f) Frame();
    ASSERT_EQ(ends.count, 1) << "the first attempt's period ended with that attempt";
    EXPECT_NEAR(ends.realTimes[0] - began, 3.0f, 0.02f);
}
