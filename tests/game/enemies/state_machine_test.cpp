// The enemy controller's register and state machine: the shared speed ramp, running to the finish
// point, ground snap, the frame pass over a changing list, dead bodies, and the line-up with its
// dances.

#include "EnemyFixture.h"

#include <map>
#include <set>

namespace enemies_test {
namespace {

using States = EnemyStates;

// A body starts above the ground in a scene state that registration must override, and the test
// then follows it through idle frames to show that only its height changes.
TEST_F(EnemyTest, RegistrationMakesBodiesIdleOnTheGroundWithGravityOff)
{
    EnemyView& enemy = Enemy({.position = {1, 0.4f, 2}});
    Begin();
    ASSERT_TRUE(controller);
    EXPECT_EQ(controller->EnemyCount(), 1u);
    // The scene said Moving; registration decides.
    EXPECT_EQ(enemy.State(), States::Idle);
    EXPECT_FALSE(enemy.GetRigidbody()->UseGravity());

    Frame(3);
    EXPECT_NEAR(enemy.Position().y, 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(enemy.Position().x, 1.0f);
    EXPECT_FLOAT_EQ(enemy.Position().z, 2.0f);
    EXPECT_FLOAT_EQ(Speed(enemy), 0.0f);

    // A second registration neither duplicates nor resets.
    enemy.SetState(States::Moving);
    // The state was switched to Moving just before, so a registration that ran its setup a second
    // time would show up as Idle.
    controller->AddEnemyToList(enemy);
    EXPECT_EQ(controller->EnemyCount(), 1u);
    EXPECT_EQ(enemy.State(), States::Moving);
}

TEST_F(EnemyTest, GroundSnapPutsTheFeetOnTheHitAndLeavesTheHeightWhenTheRayMisses)
{
    struct Case {
        const char* what;
        Vector3 start;
        float expectedY;
    };
    // The ray starts 1 above the body and is 5 long, so it reaches 4 below the body's position.
    // From 0.6 or -0.4 it starts above the ground and crosses it; from 4.5 it ends at 0.5, still
    // above the ground, so the height must stay as it was.
    const Case cases[] = {
        {"a little above the ground", {0, 0.6f, 0}, 0.0f},
        {"sunk into the ground", {3, -0.4f, 0}, 0.0f},
        {"beyond the ray's reach (start 1 above, 5 long)", {6, 4.5f, 0}, 4.5f},
        {"off the ground's edge", {150, 0.3f, 0}, 0.3f},
    };
    std::vector<EnemyView*> bodies;
    for (const Case& c : cases) bodies.push_back(&Enemy({.position = c.start}));
    Begin();
    Frame();
    for (size_t i = 0; i < bodies.size(); ++i)
        EXPECT_NEAR(bodies[i]->Position().y, cases[i].expectedY, 1e-4f) << cases[i].what;
}

TEST_F(EnemyTest, OneRunnerRampsBySteadyStepsToSeventyAndThenCoversSevenTenthsOfItsSpeed)
{
    EnemyView& enemy = Enemy({.position = {0, 0, 0}, .finish = {0, 0, 100}, .speed = 5});
    Begin();
    game->LevelStart();
    for (int frame = 1; frame <= 16; ++frame) {
        Frame();
        // Each running frame adds 0.05 and the fourteenth reaches 14 * 0.05 = 0.70. Frames 15 and
        // 16 are there to show that the value holds at that cap.
        float expected = 0.05f * static_cast<float>(std::min(frame, 14));
        EXPECT_NEAR(Speed(enemy), expected, 1e-5f) << "frame " << frame;
    }
    // Measuring starts only once the ramp is full, so the distance over the next second is plain
    // speed times ramp: 0.7 * 5 = 3.5 units.
    float z = enemy.Position().z;
    Frame(50);  // one second of game time
    EXPECT_NEAR(enemy.Position().z - z, 0.7f * 5.0f, 1e-3f);
    EXPECT_NEAR(enemy.Position().x, 0.0f, 1e-5f);
}

// The ramp belongs to the running model and not to a body, so three runners raise it three times
// as fast as one, and destroying them does not set it back.
TEST_F(EnemyTest, RunnersShareOneRampThatOnlyRisesAndOutlivesTheLevel)
{
    EnemyView& a = Enemy({.position = {-2, 0, 0}});
    EnemyView& b = Enemy({.position = {0, 0, 0}});
    EnemyView& c = Enemy({.position = {2, 0, 0}});
    Begin();
    game->LevelStart();
    Frame();
    // Each call of the running model raises the ramp once, in list order.
    EXPECT_NEAR(Speed(a), 0.05f, 1e-5f);
    EXPECT_NEAR(Speed(b), 0.10f, 1e-5f);
    EXPECT_NEAR(Speed(c), 0.15f, 1e-5f);
    Frame(3);
    // Four frames of three calls make twelve steps, and the last body in the list reads 12 * 0.05
    // = 0.60.
    EXPECT_NEAR(Speed(c), 0.60f, 1e-5f);
    Frame();  // the fifth frame tops it out
    // Calls 13, 14 and 15 fall in this frame: the first body reads 0.65, the second reaches 0.70
    // and the third is held there by the cap.
    EXPECT_NEAR(Speed(a), 0.65f, 1e-5f);
    EXPECT_NEAR(Speed(b), 0.70f, 1e-5f);
    EXPECT_NEAR(Speed(c), 0.70f, 1e-5f);

    // The next level's bodies start at full ramp from their first running frame.
    for (EnemyView* e : {&a, &b, &c}) world.Destroy(e->GetGameObject().Root());
    Frame();
    EXPECT_EQ(controller->EnemyCount(), 0u);
    EnemyView& next = Enemy({.position = {0, 0, 0}, .finish = {0, 0, 50}});
    Frame();
    EXPECT_FLOAT_EQ(Speed(next), 0.0f);  // idle reports its own ramp
    game->LevelStart();
    float z = next.Position().z;
    Frame();
    EXPECT_NEAR(Speed(next), 0.70f, 1e-5f);
    // With a fresh ramp the first step would be 0.05 * 5 * 0.02 = 0.005 units; the ramp carried
    // over gives 0.7 * 5 * 0.02 = 0.07.
    EXPECT_NEAR(next.Position().z - z, 0.7f * 5.0f * kFrame, 1e-4f);
}

TEST_F(EnemyTest, RunnersTurnTowardsTheirFinishPointsAndAZeroDirectionFacesPlusZ)
{
    struct Case {
        const char* what;
        Vector3 finish;
        Vector3 forward;
    };
    // Only the horizontal part of the direction counts, so (8, 3, 0) faces plain +X and (0, 7, 0)
    // has no direction left and falls back to +Z. The expected yaws are 0, 90, 225 and 0 degrees,
    // none of them the 120 that the bodies are turned to beforehand.
    const Case cases[] = {
        {"ahead", {0, 0, 10}, {0, 0, 1}},
        {"to the right, and higher", {8, 3, 0}, {1, 0, 0}},
        {"behind to the left", {-6, 0, -6}, glm::normalize(Vector3(-1, 0, -1))},
        {"straight above", {0, 7, 0}, {0, 0, 1}},
    };
    std::vector<EnemyView*> bodies;
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Bodies stand 30 units apart along X and each finish is relative to its own body, so the
        // cases do not get in each other's way.
        Vector3 at(static_cast<float>(i) * 30.0f, 0, 0);
        bodies.push_back(&Enemy({.position = at, .finish = at + cases[i].finish}));
    }
    Begin();
    // Face somewhere else first, so a turn has to happen.
    for (EnemyView* e : bodies) e->SetRotation(math::Euler(0, 120, 0));
    game->LevelStart();
    Frame();
    for (size_t i = 0; i < bodies.size(); ++i) {
        Vector3 forward = bodies[i]->GetTransform().Forward();
        EXPECT_NEAR(glm::distance(forward, cases[i].forward), 0.0f, 1e-4f) << cases[i].what;
        // It moved along that facing only, by the shared ramp as it stood at its call.
        Vector3 moved = bodies[i]->Position() - Vector3(static_cast<float>(i) * 30.0f, 0, 0);
        // The list order matches the case order, so body i makes call i + 1 of the shared ramp.
        // The third body, for example, moves 0.15 * 5 * 0.02 = 0.015 units.
        float ramp = 0.05f * static_cast<float>(i + 1);
        EXPECT_NEAR(glm::distance(moved, cases[i].forward * (ramp * 5.0f * kFrame)), 0.0f, 2e-3f) << cases[i].what;
    }
}

TEST_F(EnemyTest, WithGameTimeStoppedRunnersTurnAndKeepTheirHeightButDoNotAdvance)
{
    EnemyView& enemy = Enemy({.position = {0, 0.5f, 0}, .finish = {10, 0, 0}});
    Begin();
    game->LevelStart();
    // A zero scale leaves no game time to multiply the speed by, so the advance is zero, while the
    // turn and the ground snap do not depend on time and still happen.
    world.GetTime().SetTimeScale(0.0f);
    Frame(3);
    EXPECT_NEAR(glm::distance(enemy.GetTransform().Forward(), Vector3(1, 0, 0)), 0.0f, 1e-4f);
    EXPECT_NEAR(enemy.Position().y, 0.0f, 1e-4f);
    EXPECT_NEAR(enemy.Position().x, 0.0f, 1e-6f);
    EXPECT_NEAR(Speed(enemy), 0.15f, 1e-5f);  // the ramp counts calls, not time
}

TEST_F(EnemyTest, ARunnerWithoutAFinishPointIsReportedAndRunsOnTheSpot)
{
    EnemyView& enemy = Enemy({.position = {0, 0, 0}, .withFinishPoint = false});
    Begin();
    EXPECT_TRUE(log.Contains("EnemyView: Body has no finish point"));
    game->LevelStart();
    Frame(5);
    EXPECT_EQ(enemy.State(), States::Moving);
    EXPECT_NEAR(glm::length(enemy.Position()), 0.0f, 1e-5f);
    // Five calls of the running model give 5 * 0.05 = 0.25: the missing finish point stops the
    // movement but not the ramp or the speed reported to the animator.
    EXPECT_NEAR(Speed(enemy), 0.25f, 1e-5f);
}

TEST_F(EnemyTest, DeadBodiesAreNeitherSnappedNorSetRunningByALevelStart)
{
    EnemyView& dead = Enemy({.position = {0, 3, 0}});
    EnemyView& alive = Enemy({.position = {4, 3, 0}});
    Begin();
    world.GetTime().SetTimeScale(0.0f);  // no physics step: only the frame pass could move them
    // The height is set again here so that the check does not depend on what happened to the body
    // during the setup.
    dead.SetPosition(Vector3(0, 3, 0));
    controller->KillEnemy(dead);
    Frame();
    EXPECT_FLOAT_EQ(dead.Position().y, 3.0f);
    alive.SetPosition(Vector3(4, 3, 0));
    Frame();
    // The living body is the control. From height 3 its ray runs from 4 down to -1 and finds the
    // ground, so the dead body at the same height stayed up because of its state and not because
    // the ray missed.
    EXPECT_NEAR(alive.Position().y, 0.0f, 1e-4f);

    game->LevelStart();
    Frame();
    EXPECT_EQ(dead.State(), States::Dead);
    EXPECT_EQ(alive.State(), States::Moving);
    EXPECT_FLOAT_EQ(dead.Position().y, 3.0f);
    EXPECT_TRUE(dead.GetRigidbody()->UseGravity());   // only SetEnemyState switches it
    EXPECT_FALSE(alive.GetRigidbody()->UseGravity());
}

TEST_F(EnemyTest, LevelStartSetsRunningWithoutSideEffectsAndSkipsLateRegistrations)
{
    EnemyView& finisher = Enemy({.tag = "Member"});
    Begin();
    controller->EnemyFinishLevel(finisher);
    // The facing is taken after the finish has turned the body, so a level start that also reset
    // the rotation would be noticed.
    Quaternion facing = finisher.Rotation();
    game->LevelStart();
    EXPECT_EQ(finisher.State(), States::Moving);  // a finisher runs again
    EXPECT_EQ(finisher.Rotation(), facing);
    EXPECT_FALSE(finisher.GetRigidbody()->UseGravity());

    // This body joins after the level start has gone out. Nothing sets it running later, so it
    // stays Idle until another level start.
    EnemyView& late = Enemy({.position = {5, 0, 0}});
    Frame(2);
    EXPECT_EQ(late.State(), States::Idle);
}

TEST_F(EnemyTest, FramePassDropsVanishedEntriesAndStillDrivesTheRest)
{
    std::vector<EnemyView*> bodies;
    for (int i = 0; i < 5; ++i) bodies.push_back(&Enemy({.position = {static_cast<float>(i) * 3, 0.5f, 0}}));
    Begin();
    ASSERT_EQ(controller->EnemyCount(), 5u);
    // Bodies that go without unregistering (their controller forgotten) leave stale entries.
    EnemyView::ForgetController(controller);
    world.Destroy(bodies[0]->GetGameObject().Root());
    world.Destroy(bodies[1]->GetGameObject().Root());
    world.Destroy(bodies[3]->GetGameObject().Root());
    Frame();
    // The first frame after the destruction still ends with all five entries in the list; the next
    // pass is the one that drops the three stale ones.
    EXPECT_EQ(controller->EnemyCount(), 5u);
    // The survivors are lifted again so that the very pass that removes entries has to snap them.
    // Entries 0 and 1 are neighbours and 3 lies between the survivors, which would expose a pass
    // that skips a body after a removal.
    for (int i : {2, 4}) bodies[static_cast<size_t>(i)]->SetPosition(Vector3(static_cast<float>(i) * 3, 0.5f, 0));
    Frame();
    EXPECT_EQ(controller->EnemyCount(), 2u);
    for (int i : {2, 4}) EXPECT_NEAR(bodies[static_cast<size_t>(i)]->Position().y, 0.0f, 1e-4f) << i;

    // Removing what is not listed is ignored; a destroyed body that knows the controller leaves.
    bodies[2]->FindMyController();
    EXPECT_EQ(controller->EnemyCount(), 2u);
    // The second call finds nothing to remove, so the count falls by one and not by two.
    controller->RemoveEnemyFromList(*bodies[2]);
    controller->RemoveEnemyFromList(*bodies[2]);
    EXPECT_EQ(controller->EnemyCount(), 1u);
    world.Destroy(bodies[4]->GetGameObject().Root());
    Frame();
    EXPECT_EQ(controller->EnemyCount(), 0u);
}

TEST_F(EnemyTest, AStateWithoutAModelIsLeftAlone)
{
    EnemyView& enemy = Enemy({.position = {0, 0.5f, 0}});
    Begin();
    // The body is put back at half a unit, well within the ray's reach, so a snap by any state
    // model would bring it to 0 and be seen.
    enemy.SetPosition(Vector3(0, 0.5f, 0));
    enemy.SetState(States::Allert);
    Frame(2);
    EXPECT_FLOAT_EQ(enemy.Position().y, 0.5f);
    enemy.SetState(static_cast<States>(42));
    Frame();
    EXPECT_FLOAT_EQ(enemy.Position().y, 0.5f);
    EXPECT_EQ(controller->StateModel(States::Allert), nullptr);
    EXPECT_EQ(controller->StateModel(static_cast<States>(42)), nullptr);
    EXPECT_NE(controller->StateModel(States::Downed), nullptr);
}

// Members finish one after another, and each takes the next slot of a shared count, which picks
// its offset from the place where it crossed.
TEST_F(EnemyTest, FourFinishersLineUpAndTheCountRestartsWithTheNextLevelStart)
{
    std::vector<EnemyView*> members;
    for (int i = 0; i < 4; ++i) members.push_back(&Enemy({.position = {static_cast<float>(i) * 10, 0, 30}, .tag = "Member"}));
    Begin();
    game->LevelStart();
    Frame();
    // The X offset is the slot number minus one and Z is one step further on. A member that
    // crosses at x = 20 in slot 2 therefore ends at x = 21.
    const Vector3 offsets[] = {{-1, 0, 1}, {0, 0, 1}, {1, 0, 1}, {2, 0, 1}};
    for (size_t i = 0; i < members.size(); ++i) {
        // The position is read right before the finish because the running frame has already moved
        // the members away from where they were created.
        Vector3 crossed = members[i]->Position();
        game->MemberFinish(*members[i]);
        EXPECT_NEAR(glm::distance(members[i]->Position(), crossed + offsets[i]), 0.0f, 1e-5f) << i;
        EXPECT_EQ(members[i]->State(), States::Finishing);
        EXPECT_NEAR(glm::distance(members[i]->GetTransform().Forward(), Vector3(0, 0, -1)), 0.0f, 1e-5f);
        EXPECT_EQ(DancesSet(*members[i]).size(), 1u);
    }
    EXPECT_EQ(controller->PositionIndex(), 4);
    // Dancers stay put: no snap, no speed written.
    Vector3 before = members[0]->Position();
    // The value 0.42 is a marker: a model that still reported a speed would overwrite it within
    // the next three frames.
    members[0]->GetAnimator()->SetFloat("VectorSpeedMagnitude", 0.42f);
    members[0]->SetPosition(before + Vector3(0, 0.5f, 0));
    Frame(3);
    EXPECT_EQ(members[0]->Position(), before + Vector3(0, 0.5f, 0));
    EXPECT_FLOAT_EQ(Speed(*members[0]), 0.42f);

    game->LevelStart();
    EXPECT_EQ(controller->PositionIndex(), 0);
    Vector3 crossed = members[3]->Position();
    game->MemberFinish(*members[3]);
    // The last member crosses first this time and gets slot 0, so it shifts by -1 in X where it
    // shifted by 2 before.
    EXPECT_NEAR(glm::distance(members[3]->Position(), crossed + offsets[0]), 0.0f, 1e-5f);
}

TEST_F(EnemyTest, DanceTriggersAreSpreadOverZeroToFive)
{
    EnemyView& member = Enemy({.tag = "Member"});
    Begin();
    std::map<std::string, int> seen;
    for (int i = 0; i < 600; ++i) {
        controller->EnemyFinishLevel(member);
        std::vector<std::string> set = DancesSet(member);
        ASSERT_EQ(set.size(), 1u) << "call " << i;
        ++seen[set[0]];
        // The trigger is cleared after each draw; otherwise earlier dances would pile up and the
        // check for exactly one set trigger would fail.
        member.GetAnimator()->ResetTrigger(set[0]);
    }
    ASSERT_EQ(seen.size(), 6u);
    // An even spread of 600 draws over six dances gives about 100 each, so the limit of 50 leaves
    // wide room for chance while still catching a dance that is rarely picked.
    for (const auto& [name, count] : seen) EXPECT_GT(count, 50) << name;
    EXPECT_EQ(log.Warnings(), 0);  // no trigger outside the six was asked for
}

TEST_F(EnemyTest, StateChangesSwitchGravityOnlyForDeath)
{
    EnemyView& enemy = Enemy();
    Begin();
    // Dead comes before each of the other states so that gravity is on when they are entered.
    // Without that, a change that failed to switch it off would go unnoticed.
    for (States s : {States::Dead, States::Moving, States::Dead, States::Finishing, States::Dead, States::Idle}) {
        controller->SetEnemyState(enemy, s);
        EXPECT_EQ(enemy.State(), s);
        EXPECT_EQ(enemy.GetRigidbody()->UseGravity(), s == States::Dead) << static_cast<int>(s);
    }
}

}  // namespace
}  // namespace enemies_test
