// Slow motion of the falling bodies: the tracked table, the tumble, the slowing step that carries
// the unscaled velocity, the end of slow motion and the level's start and end around it.

#include "HazardsFixture.h"

using namespace hazards_test;

namespace {

// One step of gravity at the physics world's default, in units per second.
constexpr float kGravityStep = -9.81f * Time::kFixedDeltaTime;

class SlowMotionTest : public HazardsFixture {
protected:
    void SetUp() override
    {
        HazardsFixture::SetUp();
        WriteObject("Faller", R"("drag": 0, "angularDrag": 0)");
        WriteObject("Floater", R"("useGravity": false, "drag": 0, "angularDrag": 0)");
        WriteFile("resources/Falling/Bodiless.json",
                  R"({"name": "Bodiless", "children": [{"name": "Part", "components": [{"type": "Rigidbody"}]}]})");
        WritePack("Packs/Faller", {"Faller"});
        WritePack("Packs/Floater", {"Floater"});
        WritePack("Packs/FallerPair", {"Faller", "Faller"});
        WritePack("Packs/Bodiless", {"Bodiless"});
        StartGame();
        Frames(1);  // a frame with a length, so real time has started
    }

    // Loads one spawner of the pack and starts the level; returns the first object's body.
    Rigidbody& StartLevelWith(const std::string& pack)
    {
        EXPECT_NE(LoadLevel({{"Spawner", Vector3(0, 50, 0), {pack}}}), nullptr);
        game->LevelStart();
        GameObject* first = Find(recorder.drops.at(0).name);
        return *first->GetComponent<Rigidbody>();
    }
    const BodyInfo& Info(const Rigidbody& body)
    {
        const BodyInfo* info = Controller().Tracked(body);
        EXPECT_NE(info, nullptr);
        static const BodyInfo none(Vector3(0.0f), Vector3(0.0f));
        return info ? *info : none;
    }
};

TEST_F(SlowMotionTest, SpawnedBodiesAreTrackedAndSetTumbling)
{
    Rigidbody& body = StartLevelWith("Packs/Faller");
    EXPECT_EQ(Controller().TrackedBodies(), 1u);
    EXPECT_EQ(Info(body).UnscaledVelocity, Vector3(0.0f)) << "recorded with the velocity it was made with";
    EXPECT_FALSE(Info(body).PrevVelocity.has_value());
    Frames(1);
    Vector3 spin = body.AngularVelocity();
    EXPECT_LT(spin.x, -0.5f) << "the torque turns it about world -X";
    EXPECT_NEAR(spin.y, 0.0f, 1e-4f);
    EXPECT_NEAR(spin.z, 0.0f, 1e-4f);
    Frames(3);
    EXPECT_NEAR(body.AngularVelocity().x, spin.x, 1e-4f) << "one push, not a lasting torque";
}

TEST_F(SlowMotionTest, AnObjectWithoutABodyOnItsRootIsNeitherSpunNorTracked)
{
    ASSERT_NE(LoadLevel({{"Spawner", Vector3(0, 50, 0), {"Packs/Bodiless"}}}), nullptr);
    game->LevelStart();
    ASSERT_EQ(recorder.drops.size(), 1u);
    EXPECT_EQ(Controller().TrackedBodies(), 0u);
    Frames(2);
    auto* part = Find("Part")->GetComponent<Rigidbody>();
    EXPECT_NEAR(part->AngularVelocity().x, 0.0f, 1e-6f);
}

TEST_F(SlowMotionTest, ABodyAt10IsSetTo15InItsFirstSlowedFrameAndStaysThereWithoutGravity)
{
    Rigidbody& body = StartLevelWith("Packs/Floater");
    Frames(1);
    body.SetVelocity(Vector3(0, -10, 0));
    body.SetAngularVelocity(Vector3(-2, 0, 0));
    game->StartSlowMode();
    Frames(1);
    EXPECT_THAT(body.Velocity(), IsNear(Vector3(0, -1.5f, 0), 1e-5f));
    EXPECT_THAT(body.AngularVelocity(), IsNear(Vector3(-0.3f, 0, 0), 1e-5f));
    EXPECT_THAT(Info(body).UnscaledVelocity, IsNear(Vector3(0, -10, 0), 1e-5f));

    // It now falls at 0.15 of its speed: 0.03 units per step instead of 0.2.
    float y = body.GetTransform().Position().y;
    Frames(5);
    EXPECT_NEAR(body.GetTransform().Position().y, y - 5 * 0.03f, 1e-4f);
    EXPECT_THAT(body.Velocity(), IsNear(Vector3(0, -1.5f, 0), 1e-5f));
    EXPECT_EQ(world.GetTime().TimeScale(), 1.0f) << "the rest of the game keeps its pace";

    game->EndingSlowMode();
    EXPECT_THAT(body.Velocity(), IsNear(Vector3(0, -10, 0), 1e-4f));
    EXPECT_THAT(body.AngularVelocity(), IsNear(Vector3(-2, 0, 0), 1e-4f));
    EXPECT_FALSE(Controller().SlowTime());
}

TEST_F(SlowMotionTest, TheUnscaledVelocityGathersGravityAndTheEndGivesItBack)
{
    Rigidbody& body = StartLevelWith("Packs/Faller");
    Frames(1);
    game->StartSlowMode();
    Frames(1);
    const Vector3 first = Info(body).UnscaledVelocity;
    EXPECT_THAT(body.Velocity(), IsNear(first * 0.15f, 1e-5f));

    for (int frame = 2; frame <= 20; ++frame) {
        SCOPED_TRACE(frame);
        const Vector3 before = Info(body).UnscaledVelocity;
        Frames(1);
        // This frame's velocity comes from the unscaled value before this frame's correction ...
        EXPECT_THAT(body.Velocity(), IsNear(before * 0.15f, 1e-4f));
        // ... and the correction is one whole step of gravity.
        EXPECT_THAT(Info(body).UnscaledVelocity, IsNear(before + Vector3(0, kGravityStep, 0), 1e-4f));
    }
    const Vector3 gathered = first + Vector3(0, 19 * kGravityStep, 0);
    EXPECT_THAT(Info(body).UnscaledVelocity, IsNear(gathered, 1e-3f));

    game->EndingSlowMode();
    EXPECT_THAT(body.Velocity(), IsNear(gathered, 1e-3f)) << "leaves with all the gravity gathered";
}

TEST_F(SlowMotionTest, ABodyAtRestStartsFromZeroAndThenMovesAt015OfWhatItGathers)
{
    Rigidbody& body = StartLevelWith("Packs/Floater");
    body.SetUseGravity(true);
    body.SetAngularVelocity(Vector3(0.0f));
    game->StartSlowMode();
    Frames(1);
    // The one step before the first slowed frame gave it one step of gravity.
    EXPECT_THAT(Info(body).UnscaledVelocity, IsNear(Vector3(0, kGravityStep, 0), 1e-5f));
    Frames(10);
    EXPECT_THAT(Info(body).UnscaledVelocity, IsNear(Vector3(0, 11 * kGravityStep, 0), 1e-4f));
    EXPECT_THAT(body.Velocity(), IsNear(Vector3(0, 10 * kGravityStep * 0.15f, 0), 1e-4f));
}

TEST_F(SlowMotionTest, AnObjectSpawnedDuringSlowMotionIsSlowedFromItsFirstSlowedFrame)
{
    Rigidbody& early = StartLevelWith("Packs/FallerPair");
    game->StartSlowMode();
    RunUntilDrops(2);
    GameObject* second = nullptr;
    for (const auto& o : Find("Spawner")->Children())
        if (o->GetComponent<Rigidbody>() != &early) second = o;
    ASSERT_NE(second, nullptr);
    Rigidbody& late = *second->GetComponent<Rigidbody>();
    EXPECT_EQ(Controller().TrackedBodies(), 2u) << "tracked at once";
    EXPECT_FALSE(Info(late).PrevVelocity.has_value());

    Frames(1);
    EXPECT_TRUE(Info(late).PrevVelocity.has_value());
    EXPECT_THAT(late.Velocity(), IsNear(Info(late).UnscaledVelocity * 0.15f, 1e-5f));
    EXPECT_THAT(Info(late).UnscaledVelocity, IsNear(Vector3(0, kGravityStep, 0), 1e-4f))
        << "made at rest, one step of gravity before its first slowed frame";
}

TEST_F(SlowMotionTest, TheFinishEndsSlowMotionWithoutGivingAnySpeedBack)
{
    Rigidbody& body = StartLevelWith("Packs/Floater");
    Frames(1);
    body.SetVelocity(Vector3(0, -10, 0));
    game->StartSlowMode();
    Frames(3);
    game->LevelEnd();
    EXPECT_FALSE(Controller().SlowTime());
    EXPECT_EQ(Controller().TrackedBodies(), 0u);
    EXPECT_THAT(body.Velocity(), IsNear(Vector3(0, -1.5f, 0), 1e-5f)) << "keeps its slowed velocity";
    // The slow-motion routine's own end comes later and finds nothing to give back.
    Frames(2);
    game->EndingSlowMode();
    EXPECT_THAT(body.Velocity(), IsNear(Vector3(0, -1.5f, 0), 1e-5f));
}

TEST_F(SlowMotionTest, ALevelStartSwitchesSlowMotionOffAndForgetsTheBodiesEvenWithNoSpawner)
{
    StartLevelWith("Packs/Floater");
    game->StartSlowMode();
    Frames(2);
    scenes->UnloadSceneAsync("Level");
    Frames(2);
    ASSERT_TRUE(Controller().Spawners().empty());
    game->LevelStart();
    EXPECT_FALSE(Controller().SlowTime());
    EXPECT_EQ(Controller().TrackedBodies(), 0u);
}

TEST_F(SlowMotionTest, AnEndThatComesAfterALevelStartLeavesTheNewObjectsAlone)
{
    StartLevelWith("Packs/Floater");
    game->StartSlowMode();
    Frames(2);
    // Restarted while the slow-motion period still runs: the new object falls at full speed ...
    recorder.drops.clear();
    game->LevelStart();
    GameObject* fresh = nullptr;
    for (GameObject* o : Find("Spawner")->Children()) fresh = o;
    Rigidbody& body = *fresh->GetComponent<Rigidbody>();
    Frames(1);
    body.SetVelocity(Vector3(0, -7, 0));
    Frames(1);
    // ... and the old period's end must not throw it back to the velocity it was made with.
    game->EndingSlowMode();
    EXPECT_THAT(body.Velocity(), IsNear(Vector3(0, -7, 0), 1e-5f));
}

TEST_F(SlowMotionTest, ASecondPeriodStartsFromTheBodiesVelocitiesAtThatTime)
{
    Rigidbody& body = StartLevelWith("Packs/Floater");
    Frames(1);
    body.SetVelocity(Vector3(0, -10, 0));
    game->StartSlowMode();
    Frames(3);
    game->EndingSlowMode();
    EXPECT_THAT(body.Velocity(), IsNear(Vector3(0, -10, 0), 1e-4f));

    // Something stopped it between the periods.
    Frames(5);
    body.SetVelocity(Vector3(0, -2, 0));
    game->StartSlowMode();
    Frames(3);
    EXPECT_THAT(body.Velocity(), IsNear(Vector3(0, -0.3f, 0), 1e-5f));
    game->EndingSlowMode();
    EXPECT_THAT(body.Velocity(), IsNear(Vector3(0, -2, 0), 1e-4f)) << "no stale difference from the first period";
}

TEST_F(SlowMotionTest, BodiesThatAreGoneAreSkipped)
{
    StartLevelWith("Packs/FallerPair");
    RunFor(0.85);
    ASSERT_EQ(Controller().TrackedBodies(), 2u);
    GameObject* gone = Find("Spawner")->Children().front();
    world.Destroy(*gone);
    game->StartSlowMode();
    Frames(3);
    game->EndingSlowMode();
    Rigidbody& kept = *Find("Spawner")->Children().front()->GetComponent<Rigidbody>();
    EXPECT_THAT(kept.Velocity(), IsNear(Info(kept).UnscaledVelocity, 1e-5f));
}

}  // namespace
