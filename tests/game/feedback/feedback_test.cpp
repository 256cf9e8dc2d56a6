// The feedback director on the game hub: a coin sparkles, a hit puffs, a kick throws dust and
// jolts the camera, and a kicked body that comes down hard throws up dust where it lands.

#include "engine/core/Core.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "game/core/GameEvents.h"
#include "game/enemies/EnemyView.h"
#include "game/feedback/GameFeedback.h"

#include <gtest/gtest.h>

namespace {

class FeedbackTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        world.GetLog().SetConsole(false);
        events = &world.CreateObject("Hubs").AddComponent<GameEvents>();
        GameObject& ground = world.CreateObject("Ground");
        ground.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
        ground.AddComponent<BoxCollider>().SetSize({20.0f, 1.0f, 20.0f});
        feedback = &world.CreateObject("Feedback").AddComponent<GameFeedback>();
        Frames(1);
    }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i) {
            clock.Advance(1.0 / 60.0);
            world.RunFrame();
        }
    }
    int Specks() const { return renderer.Particles().Count(); }

    ManualClock clock;
    World world{clock};
    PhysicsWorld& physics = world.AddSystem<PhysicsWorld>();
    Renderer& renderer = world.AddSystem<Renderer>(world);
    GameEvents* events = nullptr;
    GameFeedback* feedback = nullptr;
};

TEST_F(FeedbackTest, CoinsSparkleAndHitsPuffThenTheSpecksAreGone)
{
    events->AddMoney(0);
    events->AddMoney(-100);
    Frames(1);
    EXPECT_EQ(Specks(), 0) << "only money gained sparkles";
    events->AddMoney(100);
    Frames(1);
    const int sparkle = Specks();
    EXPECT_GT(sparkle, 5);
    events->PlayerGetHit();
    Frames(1);
    EXPECT_GT(Specks(), sparkle);
    Frames(90);
    EXPECT_EQ(Specks(), 0);
}

TEST_F(FeedbackTest, AKickedBodyThatComesDownHardThrowsUpDustWhereItLands)
{
    GameObject& body = world.CreateObject("Enemy");
    body.GetTransform().SetPosition({2.0f, 4.0f, 0.0f});
    body.AddComponent<CapsuleCollider>().SetRadius(0.3f);  // the body's own; an enemy keeps it on
    body.AddComponent<Rigidbody>();
    EnemyView& enemy = body.AddComponent<EnemyView>();
    Frames(1);
    body.GetComponent<Rigidbody>()->SetKinematic(false);  // thrown loose, as a kick leaves it

    events->EnemyGetDamage(enemy);
    Frames(1);
    EXPECT_GT(Specks(), 10) << "dust and sparks at the kick";
    EXPECT_EQ(feedback->WatchedBodies(), 1);
    events->EnemyGetDamage(enemy);
    EXPECT_EQ(feedback->WatchedBodies(), 1) << "watched once";

    // The kick's specks die away while the body is still falling; then it lands.
    int landedAt = -1;
    for (int frame = 0; frame < 120 && landedAt < 0; ++frame) {
        Frames(1);
        if (feedback->WatchedBodies() == 0) landedAt = frame;
    }
    ASSERT_GE(landedAt, 0) << "the landing was seen";
    EXPECT_GT(Specks(), 10) << "the landing's dust";
    EXPECT_LT(body.GetTransform().Position().y, 1.0f);
}

TEST_F(FeedbackTest, ALevelStartForgetsTheBodiesOfTheLastAttempt)
{
    GameObject& body = world.CreateObject("Enemy");
    body.GetTransform().SetPosition({0.0f, 30.0f, 0.0f});
    body.AddComponent<SphereCollider>().SetRadius(0.3f);
    body.AddComponent<Rigidbody>();
    EnemyView& enemy = body.AddComponent<EnemyView>();
    Frames(1);
    events->EnemyGetDamage(enemy);
    EXPECT_EQ(feedback->WatchedBodies(), 1);
    events->LevelStart();
    EXPECT_EQ(feedback->WatchedBodies(), 0);
}

}  // namespace
