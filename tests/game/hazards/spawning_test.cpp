// Dropping a pack: when and where each object appears, real time against a stopped game, several
// spawners side by side, spawners that go away, and the spawner list with its warnings.

#include "HazardsFixture.h"

#include <cmath>

using namespace hazards_test;
using Names = std::vector<std::string>;

namespace {

// Each test writes templates and packs as files, loads a small level whose spawners name them,
// raises LevelStart and steps the clock. What fell, from which spawner and when is then read from
// the fixture's recorder, and warnings from its log. A file has to exist before the level that
// names it is loaded, and the level has to be loaded before LevelStart, since that event is what
// sets its spawners going. The later tests call the controller, the object spawner and the
// movement routine directly.
class SpawningTest : public HazardsFixture {
protected:
    // The pack's order is the drop order, so the letters let a test read off both how many objects
    // fell and in what sequence.
    void FivePack()
    {
        for (const char* n : {"A", "B", "C", "D", "E"}) WriteObject(n);
        WritePack("Packs/Five", {"A", "B", "C", "D", "E"});
    }
};

TEST_F(SpawningTest, AFivePackAtDifficulty2DropsEvery056SecondsAtTheRepeatingOffsets)
{
    // Difficulty counts from zero and picks the slot of that index: 2 takes the third entry of the
    // spawner's list, the only one filled below.
    store.SetInt(SaveKeyManager::Difficulty, 2);
    FivePack();
    StartGame();
    // The spawner is turned and lifted: offsets still run along world X, and copies are upright.
    const Vector3 at(2.0f, 12.0f, 7.0f);
    ASSERT_NE(LoadLevel({{"Spawner", at, {"", "", "Packs/Five", ""}, Vector3(0, 90, 0)}}), nullptr);

    const double start = world.GetTime().RealTimeExact();
    game->LevelStart();
    // Steps of 1 ms keep a drop within about a frame of its due time, which the 0.0015 s tolerance
    // needs. Three seconds cover the last drop at 2.24 s.
    RunFor(3.0, 0.001);

    struct Expected {
        const char* name;
        double time;
        float offset;
    };
    // Times are multiples of the gap, 4 * 0.56 = 2.24. The offsets swap sides as they grow and
    // start over after four objects, so E is back at 0. B, for example, falls at x = 2.0 - 1.6 =
    // 0.4.
    const Expected expected[] = {{"A", 0.0, 0.0f}, {"B", 0.56, -1.6f}, {"C", 1.12, 3.2f}, {"D", 1.68, -4.8f}, {"E", 2.24, 0.0f}};
    // An assert, because the loop below indexes five drops.
    ASSERT_EQ(recorder.drops.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(expected[i].name);
        const Drop& d = recorder.drops[i];
        EXPECT_EQ(d.name, expected[i].name);
        EXPECT_NEAR(d.realTime - start, expected[i].time, 0.0015);
        EXPECT_NEAR(d.position.x, at.x + expected[i].offset, 1e-4f);
        EXPECT_NEAR(d.position.y, at.y, 1e-4f);
        EXPECT_NEAR(d.position.z, at.z, 1e-4f);
        // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1.
        EXPECT_NEAR(std::abs(glm::dot(d.rotation, math::Identity())), 1.0f, 1e-5f) << "made with no rotation";
        EXPECT_EQ(d.parent, "Spawner");
    }
}

TEST_F(SpawningTest, ObjectsKeepAppearingInRealTimeWhileTheGameIsStopped)
{
    FivePack();
    StartGame();
    ASSERT_NE(LoadLevel({{"Spawner", Vector3(0, 10, 0), {"Packs/Five"}}}), nullptr);
    game->LevelStart();
    // The first object has fallen by now; the other four have to come while the scale is zero.
    world.GetTime().SetTimeScale(0.0f);
    const double gameTime = world.GetTime().GameTimeExact();
    // Five objects have four gaps of 0.8 s between them, the first falling at once. The extra 0.1
    // s lets the frame after the last due time run.
    RunFor(0.8 * 4 + 0.1);
    EXPECT_EQ(recorder.drops.size(), 5u);
    EXPECT_EQ(world.GetTime().GameTimeExact(), gameTime) << "the game really stood still";
}

TEST_F(SpawningTest, SpawnersDropSideBySideAndAGoneSpawnerStopsItsPack)
{
    FivePack();
    StartGame();
    Scene* level = LoadLevel({{"Left", Vector3(-3, 10, 0), {"Packs/Five"}}, {"Right", Vector3(3, 10, 0), {"Packs/Five"}}});
    ASSERT_NE(level, nullptr);
    game->LevelStart();
    EXPECT_EQ(recorder.Names(), (Names{"A", "A"})) << "every spawner drops its first object at once";
    // Just past the first gap of 0.8 s and well short of the second at 1.6 s, so each spawner has
    // dropped two.
    RunFor(0.85);
    EXPECT_EQ(recorder.NamesFrom("Left"), (Names{"A", "B"}));
    EXPECT_EQ(recorder.NamesFrom("Right"), (Names{"A", "B"}));

    // Right goes with three objects still to drop, which tests that its pack ends early and that
    // Left's is not disturbed.
    world.Destroy(*Find("Right"));
    // Left's last object is due 3.2 s after the start. Running to 4.85 s would also show any late
    // drop from Right.
    RunFor(4.0);
    EXPECT_EQ(recorder.NamesFrom("Left"), (Names{"A", "B", "C", "D", "E"}));
    EXPECT_EQ(recorder.NamesFrom("Right"), (Names{"A", "B"}));
    EXPECT_EQ(CountAlive("A"), 1) << "the objects went with their spawner";
    EXPECT_EQ(Controller().Spawners().size(), 1u);
}

TEST_F(SpawningTest, EveryLevelStartDropsTheWholePackAgain)
{
    WriteObject("A");
    WritePack("Packs/One", {"A"});
    StartGame();
    ASSERT_NE(LoadLevel({{"Spawner", Vector3(0, 10, 0), {"Packs/One"}}}), nullptr);
    game->LevelStart();
    RunFor(1.0);
    // The one-object pack is used up by now, so a second A can come only from this second start.
    game->LevelStart();
    RunFor(1.0);
    EXPECT_EQ(recorder.Names(), (Names{"A", "A"}));
}

TEST_F(SpawningTest, DropsAreCopiesMadeAtTheLevelStartThatWaitSwitchedOff)
{
    FivePack();
    StartGame();
    ASSERT_NE(LoadLevel({{"Spawner", Vector3(0, 10, 0), {"Packs/Five"}}}), nullptr);
    GameObject* spawner = Find("Spawner");
    ASSERT_NE(spawner, nullptr);
    // Each switched-on child adds 1, as a bool counts as 0 or 1.
    auto activeChildren = [&] {
        int n = 0;
        for (GameObject* c : spawner->Children()) n += c->ActiveInHierarchy();
        return n;
    };

    game->LevelStart();
    ASSERT_EQ(spawner->Children().size(), 5u) << "the whole pack is made at the start";
    EXPECT_EQ(activeChildren(), 1) << "only the first is dropped";
    const size_t objects = world.Objects().size();
    // A copy of the pointers, taken while four still wait, so the later comparison checks that the
    // very same objects are there in the same order.
    std::vector<GameObject*> waiting(spawner->Children().begin(), spawner->Children().end());

    RunFor(0.8 * 4 + 0.1);
    ASSERT_EQ(recorder.drops.size(), 5u);
    EXPECT_EQ(activeChildren(), 5);
    EXPECT_EQ(world.Objects().size(), objects) << "dropping made nothing new";
    EXPECT_EQ(std::vector<GameObject*>(spawner->Children().begin(), spawner->Children().end()), waiting)
        << "the dropped objects are the waiting copies";

    game->LevelStart();
    EXPECT_EQ(spawner->Children().size(), 10u) << "a new start makes the pack again";
    // Five from the first round plus the first of the new pack; the other four of the new pack
    // still wait.
    EXPECT_EQ(activeChildren(), 6);
}

TEST_F(SpawningTest, SlotsThatHoldNoPackDropNothing)
{
    WriteObject("A");
    WritePack("Packs/One", {"A"});
    // Index 3 is the fourth slot, so only Holes has a pack there.
    store.SetInt(SaveKeyManager::Difficulty, 3);
    StartGame();
    // Slot 3 left empty, a list too short for difficulty 3, and a pack naming a missing template.
    WriteFile("resources/Packs/Holes.json", R"({"asset": "FallingObjectsCSO", "_objects": ["Falling/Gone", "Falling/A"]})");
    ASSERT_NE(LoadLevel({{"Empty slot", Vector3(0, 10, 0), {"Packs/One", "Packs/One", "Packs/One", ""}},
                         {"Short list", Vector3(0, 10, 0), {"Packs/One"}},
                         {"Holes", Vector3(0, 10, 0), {"", "", "", "Packs/Holes"}}}),
              nullptr);
    // Drops what loading wrote, so the warning about the short list has to come from the level
    // start.
    log.Clear();
    const double start = world.GetTime().RealTimeExact();
    game->LevelStart();
    RunFor(1.0);
    EXPECT_EQ(recorder.drops.size(), 1u) << "only the loaded template of the last spawner";
    EXPECT_TRUE(recorder.NamesFrom("Empty slot").empty());
    EXPECT_TRUE(recorder.NamesFrom("Short list").empty());
    EXPECT_EQ(recorder.NamesFrom("Holes"), (Names{"A"}));
    EXPECT_TRUE(log.Contains("Short list has no pack slot for difficulty 3"));
    ASSERT_EQ(recorder.drops.size(), 1u);
    // The missing template takes the turn at 0 s, and A keeps the second turn, one gap of 0.44 s
    // later.
    EXPECT_NEAR(recorder.drops[0].realTime - start, 0.44, 0.03)
        << "a missing template keeps its place in the rhythm";
}

TEST_F(SpawningTest, WithoutAnObjectSpawnerALevelStartWarnsAndDropsNothing)
{
    FivePack();
    StartGame(/*withObjectSpawner=*/false);
    ASSERT_NE(LoadLevel({{"Spawner", Vector3(0, 10, 0), {"Packs/Five"}}}), nullptr);
    game->LevelStart();
    RunFor(1.0);
    EXPECT_TRUE(recorder.drops.empty());
    EXPECT_TRUE(log.Contains("No ObjectSpawner in the scene; Spawner drops nothing"));
}

TEST_F(SpawningTest, TheSpawnerListWarnsAboutRepeatsAndStrangers)
{
    FivePack();
    StartGame();
    ASSERT_NE(LoadLevel({{"Spawner", Vector3(0, 10, 0), {"Packs/Five"}}}), nullptr);
    auto* view = Find("Spawner")->GetComponent<ObjectSpawnerView>();
    ASSERT_EQ(Controller().Spawners().size(), 1u) << "registered when created";
    EXPECT_EQ(view->Controller(), &Controller());

    Controller().AddSpawnerToList(*view);
    EXPECT_EQ(log.Count("Spawner already in list"), 1);
    EXPECT_EQ(Controller().Spawners().size(), 1u);

    // Taken out by hand first, so that the view's own removal when it is destroyed finds nothing
    // and writes the line counted below.
    Controller().RemoveSpawnerFromList(*view);
    EXPECT_TRUE(Controller().Spawners().empty());
    world.Destroy(view->GetGameObject());
    Frames(1);
    EXPECT_EQ(log.Count("Spawner already not in list"), 1) << "leaving a list it is not in";
}

TEST_F(SpawningTest, ASpawnerWithNoControllerStaysUnregistered)
{
    FivePack();
    // No main controller at all.
    world.SetActiveScene(world.CreateScene("Start"));
    // StartGame is not called here, so the hub that the other tests get from it is made by hand.
    game = &world.CreateObject("GameEvents").AddComponent<GameEvents>();
    ASSERT_NE(LoadLevel({{"Lonely", Vector3(0, 10, 0), {"Packs/Five"}}}), nullptr);
    EXPECT_TRUE(log.Contains("Lonely didn't find controller"));
    world.Destroy(*Find("Lonely"));
    Frames(1);
    EXPECT_EQ(log.Warnings(), 1) << "leaving writes nothing more";
}

TEST_F(SpawningTest, NoSpawnerMeansNothingDroppedAndNoWarning)
{
    StartGame();
    // From here on the count covers only the level start and the second after it.
    log.Clear();
    game->LevelStart();
    RunFor(1.0);
    EXPECT_TRUE(recorder.drops.empty());
    EXPECT_EQ(log.Warnings(), 0);
}

TEST_F(SpawningTest, CoinsAndSingleObjectsNeedATemplate)
{
    WriteObject("A");
    StartGame();
    EXPECT_EQ(objectSpawner->CreateCoin(Vector3(1, 2, 3)), nullptr);
    EXPECT_TRUE(log.Contains("ObjectSpawner has no coin template; no coin is made"));

    Asset<Prefab> a = scenes->GetResources().LoadAsset<Prefab>("Falling/A");
    GameObject* made = objectSpawner->CreateObject(Vector3(1, 2, 3), a);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Name(), "A");
    EXPECT_EQ(made->GetTransform().Position(), Vector3(1, 2, 3));
    // An empty asset handle gives null instead of an object.
    EXPECT_EQ(objectSpawner->CreateObject(Vector3(0), Asset<Prefab>()), nullptr);
}

TEST_F(SpawningTest, TheOneArgumentPoolDropsTheViewsOwnPackOneObjectPerFrame)
{
    FivePack();
    StartGame();
    WriteFile("scenes/Own.json", R"({"objects": [{"name": "Own", "position": [0, 10, 0],
        "components": [{"type": "ObjectSpawnerView", "_objects": "Packs/Five"}]}]})");
    ASSERT_NE(scenes->LoadSceneNow("Own"), nullptr);
    // Called without LevelStart. The first object falls inside the call and the other four in the
    // next four frames, with no gap by difficulty.
    Controller().SpawnObjectsPool(*Find("Own")->GetComponent<ObjectSpawnerView>());
    EXPECT_EQ(recorder.drops.size(), 1u);
    Frames(4);
    EXPECT_EQ(recorder.NamesFrom("Own"), (Names{"A", "B", "C", "D", "E"}));
}

// Carries the routines on an object of its own, so they outlive the objects they move.
struct RoutineOwner final : Component {};

TEST_F(SpawningTest, MoveToTargetStepsByGameTimeAndEndsOnTheTargetOrWithTheObject)
{
    StartGame();
    Frames(1);  // the World's very first frame has no length
    GameObject& mover = world.CreateObject("Mover");
    auto& owner = world.CreateObject("Owner").AddComponent<RoutineOwner>();
    // The first step is taken at once, with the last frame's step of game time.
    owner.StartRoutine(Utilits::MoveToTarget(&mover, Vector3(1, 0, 0), 10.0f));
    // 10 units a second over a frame of 0.02 s is 0.2 units.
    EXPECT_NEAR(mover.GetTransform().Position().x, 0.2f, 1e-5f);
    Frames(1);
    EXPECT_NEAR(mover.GetTransform().Position().x, 0.4f, 1e-5f);
    world.GetTime().SetTimeScale(0.0f);
    Frames(3);
    EXPECT_NEAR(mover.GetTransform().Position().x, 0.4f, 1e-5f) << "game time stands still";
    world.GetTime().SetTimeScale(1.0f);
    // From 0.4 the target is three steps of 0.2 away; the remaining frames would show an
    // overshoot.
    Frames(10);
    EXPECT_NEAR(glm::distance(mover.GetTransform().Position(), Vector3(1, 0, 0)), 0.0f, 1e-5f) << "never past it";
    // Moved off the target on purpose: a routine still running would pull it back towards x = 1.
    mover.GetTransform().SetPosition(Vector3(0));
    Frames(2);
    EXPECT_EQ(mover.GetTransform().Position(), Vector3(0)) << "the routine ended on the target";

    // A routine whose object goes simply ends.
    GameObject& doomed = world.CreateObject("Doomed");
    owner.StartRoutine(Utilits::MoveToTarget(&doomed, Vector3(100, 0, 0), 1.0f));
    world.Destroy(doomed);
    // No expectation follows; getting through these frames with the moved object gone is the
    // check.
    Frames(3);
}

}  // namespace
