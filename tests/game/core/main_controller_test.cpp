// The main controller: the fixed order of its controllers, the first frame, the two passes, lookups
// by exact class, registration rules and the application pause.

#include "ControllerFixture.h"
#include "tests/support/GameWorld.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace fixture;

namespace {

struct MainControllerWorld : ::testing::Test, GameWorld {
    FakeControllers fakes;

    void SetUp() override
    {
        OpenStartScene();
        // The list is offered as a service before any main controller exists, because the main
        // controller builds its controllers from it while it is created.
        world.SetService<ControllerList>(&fakes.list);
        CreateHubs();
    }

    void Frame() { Frames(1); }

    static std::vector<std::string> Names(const MainController& main)
    {
        std::vector<std::string> names;
        for (BaseController* c : main.Controllers()) names.push_back(dynamic_cast<Recording&>(*c).Name());
        return names;
    }
};

// The one place where the expected order is written down; the tests build their journals from it.
const std::vector<std::string> kFixedOrder = {"SDK",   "RemoteConfig", "GameMode", "Input",   "Player", "Camera",
                                              "Enemy", "Collectable",  "UI",       "Spawner", "Skin"};

TEST_F(MainControllerWorld, BuildsTheElevenControllersInTheFixedOrderAndKeepsItsObjectAlive)
{
    MainController& main = CreateMainController();
    EXPECT_EQ(Names(main), kFixedOrder);
    std::vector<std::string> created;
    // The player entry would also write "Player.SetPlayer" if the setup had a player to hand over.
    // This world has none, so plain Create lines are expected.
    for (const auto& name : kFixedOrder) created.push_back(name + ".Create");
    EXPECT_EQ(fakes.journal, created) << "constructors only set fields: nothing else runs while waking";
    EXPECT_EQ(main.GetGameObject().GetScene(), &world.KeepAliveScene());
    for (BaseController* c : main.Controllers()) {
        // Each controller refers back to the main controller that built it, and is active from the
        // start.
        EXPECT_EQ(&c->Main(), &main);
        EXPECT_TRUE(c->IsActive());
    }
}

TEST_F(MainControllerWorld, FirstFrameInitialisesInListOrderThenLoadsTheLevelThenRunsThePasses)
{
    CreateMainController();
    // Drops the Create lines, so the journal holds just what the first frame does.
    fakes.journal.clear();
    Frame();

    std::vector<std::string> expected;
    // All eleven are initialised before the level is loaded, so loading can count on every
    // controller being ready.
    for (const auto& name : kFixedOrder) expected.push_back(name + ".Initialize");
    expected.push_back("GameMode.LoadLevel");
    // Only controllers that implement IExecute: SDK, RemoteConfig and Skin override Execute
    // without it and never run; the camera's LateExecute comes after every Execute.
    for (const char* name : {"GameMode", "Input", "Player", "Camera", "Enemy", "Collectable", "UI", "Spawner"})
        expected.push_back(std::string(name) + ".Execute");
    expected.push_back("Camera.LateExecute");
    EXPECT_EQ(fakes.journal, expected);

    fakes.journal.clear();
    Frame();
    // Removes the eleven Initialize lines and the one LoadLevel line. Of 21 entries, 9 remain:
    // eight Execute and one LateExecute.
    expected.erase(expected.begin(), expected.begin() + static_cast<std::ptrdiff_t>(kFixedOrder.size()) + 1);
    EXPECT_EQ(fakes.journal, expected) << "later frames run the passes only";
}

TEST_F(MainControllerWorld, LateExecuteFollowsEveryExecuteOfEveryComponentInTheFrame)
{
    // A component created after the main controller updates after it; the late pass still
    // comes after that update.
    CreateMainController();
    struct Mover : Component {
        Journal* journal = nullptr;
        void Update() override { journal->push_back("Mover.Update"); }
    };
    // Created after the main controller, which puts its update behind the Execute pass.
    world.CreateObject("Mover").AddComponent<Mover>().journal = &fakes.journal;
    Frame();
    // The first frame holds the one-time initialisation, so the order is judged on the second.
    fakes.journal.clear();
    Frame();
    // Stops the test here, as reading the last element of an empty journal is undefined.
    ASSERT_FALSE(fakes.journal.empty());
    EXPECT_EQ(fakes.journal.back(), "Camera.LateExecute");
    EXPECT_EQ(fakes.journal[fakes.journal.size() - 2], "Mover.Update");
}

TEST_F(MainControllerWorld, GetControllerFindsEachClassByExactClassOnly)
{
    MainController& main = CreateMainController();
    // Listed in the controllers' fixed order, so each entry can be compared with the controller at
    // the same index.
    const std::vector<std::pair<std::string, BaseController*>> found = {
        {"SDK", main.GetController<FakeSDK>()},
        {"RemoteConfig", main.GetController<FakeRemoteConfig>()},
        {"GameMode", main.GetController<FakeGameMode>()},
        {"Input", main.GetController<FakeInput>()},
        {"Player", main.GetController<FakePlayer>()},
        {"Camera", main.GetController<FakeCamera>()},
        {"Enemy", main.GetController<FakeEnemy>()},
        {"Collectable", main.GetController<FakeCollectable>()},
        {"UI", main.GetController<FakeUI>()},
        {"Spawner", main.GetController<FakeSpawner>()},
        {"Skin", main.GetController<FakeSkin>()},
    };
    // The loop indexes both lists, so their sizes must match before it runs.
    ASSERT_EQ(found.size(), main.Controllers().size());
    for (size_t i = 0; i < found.size(); ++i) {
        EXPECT_EQ(found[i].second, main.Controllers()[i]) << found[i].first;
    }
    // Every listed controller derives from these two classes, yet asking for a base finds none of
    // them.
    EXPECT_EQ(main.GetController<BaseController>(), nullptr);
    EXPECT_EQ(main.GetController<Recording>(), nullptr);

    // A controller of a class derived from a listed one is not found under the base class.
    struct SpecialInput final : FakeInput {
        using FakeInput::FakeInput;
    };
    // The real input controller is taken out first; otherwise it would be found and hide a wrong
    // match on the derived one.
    main.RemoveController(main.GetController<FakeInput>());
    // Constructing a controller registers it with its main controller, so no AddController call is
    // needed.
    SpecialInput special(main, fakes.journal, "Special");
    EXPECT_EQ(main.GetController<FakeInput>(), nullptr);
    EXPECT_EQ(main.GetController<SpecialInput>(), &special);
    // Unregistered while it still exists: it is a local object, and the main controller outlives
    // it.
    main.RemoveController(&special);
}

TEST_F(MainControllerWorld, AbsentControllersLeaveTheOthersInOrder)
{
    // Must be filled before the main controller is created. For these names the list entry returns
    // null, and the main controller skips it without leaving a gap.
    fakes.absent = {"SDK", "RemoteConfig", "Player", "Camera", "UI"};
    MainController& main = CreateMainController();
    EXPECT_EQ(Names(main), (std::vector<std::string>{"GameMode", "Input", "Enemy", "Collectable", "Spawner", "Skin"}));
    EXPECT_EQ(main.GetController<FakeCamera>(), nullptr);

    fakes.journal.clear();
    Frame();
    // With the two controllers before it absent, the game mode is the first to be initialised.
    EXPECT_EQ(fakes.journal.front(), "GameMode.Initialize");
    EXPECT_EQ(std::count(fakes.journal.begin(), fakes.journal.end(), "GameMode.LoadLevel"), 1);
    EXPECT_EQ(std::count(fakes.journal.begin(), fakes.journal.end(), "Camera.LateExecute"), 0);
}

TEST_F(MainControllerWorld, WithoutAGameModeControllerNoLevelIsLoaded)
{
    // Loading the level is the second step of the game mode's own list entry, so it falls away
    // with that controller while the others keep running.
    fakes.absent = {"GameMode"};
    CreateMainController();
    Frame();
    EXPECT_EQ(std::count(fakes.journal.begin(), fakes.journal.end(), "GameMode.LoadLevel"), 0);
    EXPECT_EQ(std::count(fakes.journal.begin(), fakes.journal.end(), "Input.Execute"), 1);
}

TEST_F(MainControllerWorld, RegistrationIgnoresRepeatsAndUnknownRemovals)
{
    MainController& main = CreateMainController();
    const std::vector<BaseController*> before = main.Controllers();

    // Index 3 is the input controller, already registered. Neither adding it again nor adding null
    // may change the list.
    main.AddController(before[3]);
    main.AddController(nullptr);
    EXPECT_EQ(main.Controllers(), before);

    Plain<struct LooseTag> loose(main, fakes.journal, "Loose");
    // A controller made later goes to the end of the list.
    EXPECT_EQ(main.Controllers().back(), &loose);
    main.RemoveController(&loose);
    // The second removal finds nothing and must leave the others as they are.
    main.RemoveController(&loose);
    EXPECT_EQ(main.Controllers(), before);

    // A removed controller takes no further part in the passes.
    main.RemoveController(main.GetController<FakeEnemy>());
    fakes.journal.clear();
    Frame();
    // It was removed before the first frame, so it is not even initialised.
    EXPECT_EQ(std::count(fakes.journal.begin(), fakes.journal.end(), "Enemy.Initialize"), 0);
    EXPECT_EQ(std::count(fakes.journal.begin(), fakes.journal.end(), "Enemy.Execute"), 0);
    EXPECT_EQ(std::count(fakes.journal.begin(), fakes.journal.end(), "Input.Execute"), 1);
}

TEST_F(MainControllerWorld, EnableAndDisableGoThroughSetState)
{
    // Notes every state it is given, then passes it on, because the base class keeps the value
    // that IsActive returns.
    struct Tracked final : BaseController {
        using BaseController::BaseController;
        std::vector<bool> states;
        void SetState(bool state) override
        {
            states.push_back(state);
            BaseController::SetState(state);
        }
    };
    MainController& main = CreateMainController();
    Tracked tracked(main);
    tracked.Disable();
    EXPECT_FALSE(tracked.IsActive());
    tracked.Enable();
    EXPECT_TRUE(tracked.IsActive());
    // Exactly two entries: constructing the controller does not go through this override.
    EXPECT_EQ(tracked.states, (std::vector<bool>{false, true}));
    main.RemoveController(&tracked);
}

TEST_F(MainControllerWorld, TheSystemPauseIsRaisedOnTheGameHub)
{
    CreateMainController();
    struct PauseProbe : Component {
        std::vector<bool> heard;
        void Paused(bool paused) { heard.push_back(paused); }
    };
    auto& probe = world.CreateObject("Probe").AddComponent<PauseProbe>();
    game->OnGeneralApplicationPause.Subscribe(&probe, &PauseProbe::Paused);
    world.SetApplicationPaused(true);
    // The hub passes on both changes within the calls themselves; no frame is run before the
    // check.
    world.SetApplicationPaused(false);
    EXPECT_EQ(probe.heard, (std::vector<bool>{true, false}));
}

TEST_F(MainControllerWorld, WithoutAControllerListTheGameRunsWithAWarningAndNoControllers)
{
    // Takes back the list that SetUp offered.
    world.SetService<ControllerList>(nullptr);
    // Starts capturing before the main controller is created, so a warning given during creation
    // is caught too.
    LogCapture log(world.GetLog());
    MainController& main = CreateMainController();
    // Two frames cover both the first one, with its initialisation, and an ordinary later one.
    Frame();
    Frame();
    EXPECT_TRUE(main.Controllers().empty());
    EXPECT_TRUE(log.Contains("no controller list"));
}

}  // namespace
