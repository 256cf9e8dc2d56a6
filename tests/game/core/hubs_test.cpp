// The event hubs: class-wide instances, raising with and without handlers, changes during a raise.

#include "engine/core/Core.h"
#include "game/core/GameEvents.h"
#include "game/core/InputEvents.h"
#include "game/core/UIEvents.h"
#include "game/enemies/EnemyView.h"
#include "game/hazards/ObjectSpawnerView.h"
#include "game/skins/PlayerSkinUIView.h"
#include "engine/physics/Collider.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// A bare world in which each test makes just the hubs it needs. The clock is declared before the
// world because members are built in that order and the world is constructed from it.
struct HubWorld : ::testing::Test {
    ManualClock clock;
    World world{clock};

    // Puts every hub on an object of its own, so a test can destroy one hub without touching the
    // others.
    template <class Hub>
    Hub& MakeHub(const char* name)
    {
        return world.CreateObject(name).AddComponent<Hub>();
    }
};

// A component that records what it hears, in order, into a shared journal.
struct Listener : Component {
    // Must be set before the first event arrives, since the handlers write through it without a
    // null check.
    std::vector<std::string>* journal = nullptr;
    std::string name;
    void Heard() { journal->push_back(name); }
    // Unsubscribes from inside its own call, while the hub is still going through its handlers. It
    // goes through GameEvents::Current, so the hub it subscribed to has to be the published one at
    // that moment.
    void HeardAndLeft()
    {
        journal->push_back(name);
        GameEvents::Current->OnLevelStart.Unsubscribe(this, &Listener::HeardAndLeft);
    }
    // Joins both names, as in "old:BaseVirtualCamera", so one entry tells who heard the event and
    // what it carried.
    void HeardCamera(const std::string& camera) { journal->push_back(name + ":" + camera); }
};

// Follows the class-wide pointer of each hub type through creation, replacement and destruction.
TEST_F(HubWorld, EveryHubPublishesItsNewestInstanceAndForgetsItWhenDestroyed)
{
    auto& game = MakeHub<GameEvents>("GameEvents");
    auto& input = MakeHub<InputEvents>("InputEvents");
    auto& ui = MakeHub<UIEvents>("UIEvents");
    EXPECT_EQ(GameEvents::Current, &game);
    EXPECT_EQ(InputEvents::current, &input);
    EXPECT_EQ(UIEvents::Current, &ui);

    // A second hub of the same class takes over the pointer at once, without a frame and while the
    // first one still exists.
    auto& game2 = MakeHub<GameEvents>("GameEvents 2");
    EXPECT_EQ(GameEvents::Current, &game2);

    // Destroying the older hub leaves the newer one published.
    world.Destroy(game.GetGameObject());
    // Destroyed objects go when a frame is run, so the pointers are checked only after it.
    world.RunFrame();
    // A hub that goes may clear the pointer only while it is itself the published one; clearing it
    // regardless would leave the newer hub unreachable here.
    EXPECT_EQ(GameEvents::Current, &game2);

    // All three are destroyed in the same frame, and each class must reset its own pointer.
    world.Destroy(game2.GetGameObject());
    world.Destroy(input.GetGameObject());
    world.Destroy(ui.GetGameObject());
    world.RunFrame();
    EXPECT_EQ(GameEvents::Current, nullptr);
    EXPECT_EQ(InputEvents::current, nullptr);
    EXPECT_EQ(UIEvents::Current, nullptr);
}

// A plain TEST without the fixture, because the fixture's world would still be alive when the
// checks run.
TEST(HubLifetime, TearingDownTheWorldClearsTheInstances)
{
    {
        // The world ends at the closing brace of this block, with no frame run. The hubs must
        // therefore clear their pointers when the world is torn down, not just when a frame
        // removes their objects.
        ManualClock clock;
        World world(clock);
        world.CreateObject("Hubs").AddComponent<GameEvents>();
        world.CreateObject("Input").AddComponent<InputEvents>();
        world.CreateObject("UI").AddComponent<UIEvents>();
    }
    EXPECT_EQ(GameEvents::Current, nullptr);
    EXPECT_EQ(InputEvents::current, nullptr);
    EXPECT_EQ(UIEvents::Current, nullptr);
}

TEST_F(HubWorld, OnlyTheInputHubSurvivesSceneLoads)
{
    Scene& start = world.CreateScene("Start");
    // New objects go into the active scene, so without this step the first check would not show
    // where the game hub belongs.
    world.SetActiveScene(start);
    auto& game = MakeHub<GameEvents>("GameEvents");
    auto& input = MakeHub<InputEvents>("InputEvents");
    EXPECT_EQ(game.GetGameObject().GetScene(), &start);
    // The input hub has moved to the keep-alive scene already on being added, as no frame runs in
    // this test.
    EXPECT_EQ(input.GetGameObject().GetScene(), &world.KeepAliveScene());
}

// Hears one event of a hub: writes the event's name into the shared journal.
struct Ear : Component {
    std::vector<std::string>* journal = nullptr;
    // Accepts whatever payload an event carries and ignores it, so one class can listen to events
    // of every signature.
    template <class... A>
    void Hear(A...)
    {
        // The object carries the name of the event, which makes the entry comparable with the
        // event column of the raise table.
        journal->push_back(GetGameObject().Name());
    }
};

// Every hub method, the event it must raise, and real objects for the payloads that need one.
struct EveryRaise : HubWorld {
    // These members are built in the order they stand, after the HubWorld base, so the world they
    // are created in already exists.
    GameEvents& game = MakeHub<GameEvents>("GameEvents");
    InputEvents& input = MakeHub<InputEvents>("InputEvents");
    UIEvents& ui = MakeHub<UIEvents>("UIEvents");
    // Payload objects stay inactive: only references to them are passed on.
    GameObject& payloads = Inactive(world.CreateObject("Payloads"));
    // The four components share one inactive object; the reference members stay valid as long as
    // the test leaves that object alone.
    EnemyView& enemy = payloads.AddComponent<EnemyView>();
    PlayerSkinUIView& skin = payloads.AddComponent<PlayerSkinUIView>();
    ObjectSpawnerView& spawner = payloads.AddComponent<ObjectSpawnerView>();
    BoxCollider& collider = payloads.AddComponent<BoxCollider>();

    // Returns the object it was given, so the payload object can be switched off within its own
    // member initializer, before the components below are added.
    static GameObject& Inactive(GameObject& o)
    {
        o.SetActive(false);
        return o;
    }

    // One row of the table: the expected event name as text and the call that should raise it.
    struct Raise {
        const char* event;
        std::function<void()> raise;
    };
    // The calls capture the fixture and run later, so the rows must not outlive the test. A new
    // hub event needs a row here and a line in ListenToEverything; the first test below compares
    // the two sizes.
    std::vector<Raise> Table()
    {
        // Payload values are arbitrary where only the event's identity is checked, and the
        // rewarded video request is given no callback. That payloads arrive unchanged is tested
        // separately further down.
        return {
            {"OnGeneralApplicationPause", [&] { game.GeneralApplicationPause(true); }},
            {"OnSceneLoad", [&] { game.SceneLoad(); }},
            {"OnSceneChanged", [&] { game.SceneChanged(); }},
            {"OnLevelStart", [&] { game.LevelStart(); }},
            {"OnLevelEnd", [&] { game.LevelEnd(); }},
            {"OnLevelComplete", [&] { game.LevelComplete(); }},
            {"OnLevelFailed", [&] { game.LevelFailed(); }},
            {"OnGamePaused", [&] { game.GamePaused(); }},
            {"OnGameResumed", [&] { game.GameResumed(); }},
            {"OnNextLevel", [&] { game.NextLevel(); }},
            {"OnLevelRestart", [&] { game.LevelRestart(); }},
            {"OnAddMoney", [&] { game.AddMoney(5); }},
            {"OnRemoveMoney", [&] { game.RemoveMoney(5); }},
            {"OnGetCurrentMoney", [&] { game.GetCurrentMoney(5); }},
            {"OnGetBank", [&] { game.GetBank(5); }},
            {"OnSettingActiveCamera", [&] { game.SetActiveCamera("BaseVirtualCamera"); }},
            {"OnPlayerGetHit", [&] { game.PlayerGetHit(); }},
            {"OnPlayerCollideEnemy", [&] { game.PlayerCollideEnemy(collider); }},
            {"OnPlayerAttackStart", [&] { game.PlayerAttackStart(); }},
            {"OnPlayerAttackEnd", [&] { game.PlayerAttackEnd(); }},
            {"OnSelectSkin", [&] { game.SelectSkin("Skin"); }},
            {"OnPlayerControllerSetActive", [&] { game.PlayerControllerSetActive(true); }},
            {"OnEnemyGetDamage", [&] { game.EnemyGetDamage(enemy); }},
            {"OnEnemyKilled", [&] { game.EnemyKilled(enemy); }},
            {"OnMemberFinish", [&] { game.MemberFinish(enemy); }},
            {"OnSetObjectSpawner", [&] { game.SetObjectSpawner(spawner); }},
            {"OnDeleteObjectSpawner", [&] { game.DeleteObjectSpawner(spawner); }},
            {"OnStartSlowMode", [&] { game.StartSlowMode(); }},
            {"OnEndingSlowMode", [&] { game.EndingSlowMode(); }},
            {"OnAddFallingObject", [&] { game.AddFallingObject(payloads); }},
            {"OnUpdateIronSourceParameters", [&] { game.UpdateIronSourceParameters(true); }},
            {"OnAskingRewardedVideo", [&] { game.AskingRewardedVideo(nullptr); }},
            {"OnUnlockSkinEvent", [&] { game.UnlockSkinEvent(skin); }},
            {"OnRewardMoney", [&] { game.RewardMoney(); }},
            {"OnTouchBeganEvent", [&] { input.TouchBeganEvent({1, 2}); }},
            {"OnTouchMovedEvent", [&] { input.TouchMovedEvent({1, 2}); }},
            {"OnTouchEndedEvent", [&] { input.TouchEndedEvent(); }},
            {"OnTouchStationaryEvent", [&] { input.TouchStationaryEvent(); }},
            {"OnTouchCancelledEvent", [&] { input.TouchCancelledEvent(); }},
            {"OnDoubleTouchEvent", [&] { input.DoubleTouchEvent(); }},
            {"OnSlideEvent", [&] { input.SlideEvent({1, 2}); }},
            {"OnTriggerWarpWall", [&] { input.TriggerWarpWall(2.0f); }},
            {"OnTeleportEvent", [&] { input.TeleportEvent(); }},
            {"OnButtonStartGame", [&] { ui.ButtonStartGame(); }},
            {"OnButtonShop", [&] { ui.ButtonShop(); }},
            {"OnButtonMainMenu", [&] { ui.ButtonMainMenu(); }},
            {"OnButtonPauseGame", [&] { ui.ButtonPauseGame(); }},
            {"OnButtonResumeGame", [&] { ui.ButtonResumeGame(); }},
            {"OnButtonNextLevel", [&] { ui.ButtonNextLevel(); }},
            {"OnButtonRestartGame", [&] { ui.ButtonRestartGame(); }},
            {"OnButtonExitGame", [&] { ui.ButtonExitGame(); }},
            {"OnButtonBuySkin", [&] { ui.ButtonBuySkin(skin); }},
            {"OnButtonSelectSkin", [&] { ui.ButtonSelectSkin(skin); }},
            {"OnButtonGetSkinByReward", [&] { ui.ButtonGetSkinByReward(skin); }},
            {"OnButtonAddMoneyByReward", [&] { ui.ButtonAddMoneyByReward(); }},
        };
    }

    // An ear on every event of the three hubs, named after it.
    void ListenToEverything(std::vector<std::string>& journal)
    {
        // The payload types are deduced from the event passed in, and the matching version of Hear
        // is subscribed. Without that, every event signature would need its own listening code.
        auto listen = [&]<class... A>(Event<A...>& event, const char* name) {
            auto& ear = world.CreateObject(name).AddComponent<Ear>();
            // The journal is connected before subscribing, so an ear can never be called with a
            // null pointer.
            ear.journal = &journal;
            event.Subscribe(&ear, &Ear::template Hear<A...>);
        };
// The text after # is the member's own spelling, so the name of an ear cannot drift from the event
// it listens to: LISTEN(game, OnLevelEnd) makes an ear named "OnLevelEnd".
#define LISTEN(hub, event) listen(hub.event, #event)
        // The game hub comes first, then input, then UI, as in the table. The order has no effect
        // on the results, since the rows are checked one at a time.
        LISTEN(game, OnGeneralApplicationPause); LISTEN(game, OnSceneLoad); LISTEN(game, OnSceneChanged);
        LISTEN(game, OnLevelStart); LISTEN(game, OnLevelEnd); LISTEN(game, OnLevelComplete);
        LISTEN(game, OnLevelFailed); LISTEN(game, OnGamePaused); LISTEN(game, OnGameResumed);
        LISTEN(game, OnNextLevel); LISTEN(game, OnLevelRestart); LISTEN(game, OnAddMoney);
        LISTEN(game, OnRemoveMoney); LISTEN(game, OnGetCurrentMoney); LISTEN(game, OnGetBank);
        LISTEN(game, OnSettingActiveCamera); LISTEN(game, OnPlayerGetHit); LISTEN(game, OnPlayerCollideEnemy);
        LISTEN(game, OnPlayerAttackStart); LISTEN(game, OnPlayerAttackEnd); LISTEN(game, OnSelectSkin);
        LISTEN(game, OnPlayerControllerSetActive); LISTEN(game, OnEnemyGetDamage); LISTEN(game, OnEnemyKilled);
        LISTEN(game, OnMemberFinish); LISTEN(game, OnSetObjectSpawner); LISTEN(game, OnDeleteObjectSpawner);
        LISTEN(game, OnStartSlowMode); LISTEN(game, OnEndingSlowMode); LISTEN(game, OnAddFallingObject);
        LISTEN(game, OnUpdateIronSourceParameters); LISTEN(game, OnAskingRewardedVideo);
        LISTEN(game, OnUnlockSkinEvent); LISTEN(game, OnRewardMoney);
        // Input and UI events are heard in the same journal as the game events, so a method that
        // also raised something on another hub would be noticed.
        LISTEN(input, OnTouchBeganEvent); LISTEN(input, OnTouchMovedEvent); LISTEN(input, OnTouchEndedEvent);
        LISTEN(input, OnTouchStationaryEvent); LISTEN(input, OnTouchCancelledEvent);
        LISTEN(input, OnDoubleTouchEvent); LISTEN(input, OnSlideEvent); LISTEN(input, OnTriggerWarpWall);
        LISTEN(input, OnTeleportEvent);
        LISTEN(ui, OnButtonStartGame); LISTEN(ui, OnButtonShop); LISTEN(ui, OnButtonMainMenu);
        LISTEN(ui, OnButtonPauseGame); LISTEN(ui, OnButtonResumeGame); LISTEN(ui, OnButtonNextLevel);
        LISTEN(ui, OnButtonRestartGame); LISTEN(ui, OnButtonExitGame); LISTEN(ui, OnButtonBuySkin);
        LISTEN(ui, OnButtonSelectSkin); LISTEN(ui, OnButtonGetSkinByReward); LISTEN(ui, OnButtonAddMoneyByReward);
#undef LISTEN
    }
};

// Raises one row at a time with an ear on every listed event, and compares everything that was
// heard.
TEST_F(EveryRaise, EveryHubMethodRaisesItsOwnEventAndNoOther)
{
    std::vector<std::string> journal;
    ListenToEverything(journal);
    std::vector<Raise> table = Table();
    // Each ear stands for one subscribed event, so an event added to just one of the two lists
    // stops the test here.
    ASSERT_EQ(table.size(), world.FindObjectsOfType<Ear>().size()) << "a row for every event";
    for (const Raise& row : table) {
        // Emptied for each row, so that an entry left by the row before cannot hide a silent
        // method.
        journal.clear();
        row.raise();
        // The whole journal is compared: for GamePaused it must hold "OnGamePaused" and nothing
        // more. A missing event, a wrong one and an additional one all fail.
        EXPECT_EQ(journal, std::vector<std::string>{row.event});
    }
}

// Nothing listens: no raise may reach anything, create or destroy anything, or complain.
TEST_F(EveryRaise, RaisingWithoutHandlersDoesNothing)
{
    std::vector<std::string> warnings;
    world.GetLog().SetConsole(false);
    // Collects just the lines logged at warning level; console output is switched off for this
    // test.
    world.GetLog().AddListener([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Warning) warnings.emplace_back(line);
    });
    // Counted after the fixture has made its hubs and payload objects, so any difference comes
    // from the raises.
    size_t objects = world.Objects().size();
    // The temporary table lives until the loop ends, which keeps the row references valid.
    for (const Raise& row : Table()) row.raise();
    // One frame gives delayed work, such as destroying an object, the chance to happen before the
    // objects are counted.
    world.RunFrame();
    EXPECT_EQ(world.Objects().size(), objects);
    EXPECT_TRUE(warnings.empty()) << (warnings.empty() ? "" : warnings.front());
    EXPECT_EQ(GameEvents::Current, &game);
    EXPECT_EQ(InputEvents::current, &input);
    EXPECT_EQ(UIEvents::Current, &ui);

    // The hubs still work afterwards.
    std::vector<std::string> journal;
    // The ears are added only now: each one is a new object and a handler, and would spoil both
    // the count and the premise that nothing listens.
    ListenToEverything(journal);
    game.LevelStart();
    EXPECT_EQ(journal, std::vector<std::string>{"OnLevelStart"});
}

// Each raising method reaches its own event with its payload, and only that event.
TEST_F(HubWorld, RaisingMethodsReachTheirOwnEventWithThePayload)
{
    auto& game = MakeHub<GameEvents>("GameEvents");
    auto& input = MakeHub<InputEvents>("InputEvents");
    auto& ui = MakeHub<UIEvents>("UIEvents");

    // Every handler writes its own word before the value, so one list shows which event arrived,
    // with what payload and in what order.
    struct Probe : Component {
        std::vector<std::string> heard;
        void Camera(const std::string& name) { heard.push_back("camera " + name); }
        void Money(int value) { heard.push_back("money " + std::to_string(value)); }
        void Bank(int value) { heard.push_back("bank " + std::to_string(value)); }
        void Active(bool value) { heard.push_back(value ? "active" : "inactive"); }
        // The coordinates are cut to whole numbers to keep the text short: (260, 400) becomes
        // "moved 260,400".
        void Moved(Vector2 p) { heard.push_back("moved " + std::to_string(int(p.x)) + "," + std::to_string(int(p.y))); }
        // Converted to int first, because to_string on the float would give "4.000000" instead of
        // "4".
        void Warp(float z) { heard.push_back("warp " + std::to_string(int(z))); }
        void Started() { heard.push_back("start button"); }
    };
    auto& probe = world.CreateObject("Probe").AddComponent<Probe>();
    // Events are chosen to cover different payloads: text, whole numbers, a bool, a 2D point, a
    // float and none at all.
    game.OnSettingActiveCamera.Subscribe(&probe, &Probe::Camera);
    game.OnGetCurrentMoney.Subscribe(&probe, &Probe::Money);
    game.OnGetBank.Subscribe(&probe, &Probe::Bank);
    game.OnPlayerControllerSetActive.Subscribe(&probe, &Probe::Active);
    input.OnTouchMovedEvent.Subscribe(&probe, &Probe::Moved);
    input.OnTriggerWarpWall.Subscribe(&probe, &Probe::Warp);
    ui.OnButtonStartGame.Subscribe(&probe, &Probe::Started);

    game.SetActiveCamera("Dancing Camera");
    game.GetCurrentMoney(7);
    // A negative amount must pass through as it is; the hub neither limits nor checks it.
    game.GetBank(-3);
    game.PlayerControllerSetActive(false);
    input.TouchMovedEvent({260, 400});
    input.TriggerWarpWall(4.0f);
    ui.ButtonStartGame();
    game.AddMoney(9);  // nobody listens here

    // Eight raises leave seven entries, because the money added last has no handler.
    EXPECT_EQ(probe.heard, (std::vector<std::string>{"camera Dancing Camera", "money 7", "bank -3", "inactive",
                                                     "moved 260,400", "warp 4", "start button"}));
}

// Covers a handler that removes itself while the event is being raised.
TEST_F(HubWorld, AHandlerThatLeavesDuringARaiseDoesNotStopTheOnesAfterIt)
{
    auto& game = MakeHub<GameEvents>("GameEvents");
    std::vector<std::string> journal;
    // The return type is spelled out because a lambda would otherwise return a copy of the
    // listener, and the copy's address would be subscribed instead of the component's.
    auto make = [&](const char* name) -> Listener& {
        auto& l = world.CreateObject(name).AddComponent<Listener>();
        l.journal = &journal;
        l.name = name;
        return l;
    };
    Listener& before = make("before");
    Listener& tutorial = make("tutorial");
    Listener& spawners = make("spawners");
    game.OnLevelStart.Subscribe(&before, &Listener::Heard);
    // The one that leaves stands in the middle on purpose. If its removal shifted the handlers at
    // once, "spawners" would slide into its place and be passed over in the first raise.
    game.OnLevelStart.Subscribe(&tutorial, &Listener::HeardAndLeft);
    game.OnLevelStart.Subscribe(&spawners, &Listener::Heard);

    game.LevelStart();
    // The leaving handler is still heard in this raise, and the one after it is reached.
    EXPECT_EQ(journal, (std::vector<std::string>{"before", "tutorial", "spawners"}));

    journal.clear();
    game.LevelStart();
    // From the second raise on, the handler is gone and the order of the others is unchanged.
    EXPECT_EQ(journal, (std::vector<std::string>{"before", "spawners"}));
}

// Handlers belong to the hub object they subscribed to, not to the class-wide pointer.
TEST_F(HubWorld, ASecondHubKeepsTheHandlersOfTheFirstApart)
{
    auto& first = MakeHub<GameEvents>("GameEvents");
    std::vector<std::string> journal;
    auto& oldCamera = world.CreateObject("old").AddComponent<Listener>();
    oldCamera.journal = &journal;
    oldCamera.name = "old";
    first.OnSettingActiveCamera.Subscribe(&oldCamera, &Listener::HeardCamera);

    // Becomes the published hub, but takes over none of the handlers of the first.
    auto& second = MakeHub<GameEvents>("GameEvents 2");
    auto& newCamera = world.CreateObject("new").AddComponent<Listener>();
    newCamera.journal = &journal;
    newCamera.name = "new";
    // Subscribes through the pointer, which now leads to the second hub.
    GameEvents::Current->OnSettingActiveCamera.Subscribe(&newCamera, &Listener::HeardCamera);

    GameEvents::Current->SetActiveCamera("Start Position Camera");
    // "old" hears nothing, although it listens to the event of the same name on the first hub.
    EXPECT_EQ(journal, (std::vector<std::string>{"new:Start Position Camera"}));
    EXPECT_EQ(&second, GameEvents::Current);

    journal.clear();
    // A hub that is no longer published still serves its own handlers when it is raised directly.
    first.SetActiveCamera("BaseVirtualCamera");
    EXPECT_EQ(journal, (std::vector<std::string>{"old:BaseVirtualCamera"}));
}

TEST_F(HubWorld, AViewDestroyedWithItsSceneNoLongerHearsTheHub)
{
    auto& game = MakeHub<GameEvents>("GameEvents");
    std::vector<std::string> journal;
    Scene& level = world.CreateScene("Level0");
    // Placed in the level scene explicitly; the game hub is outside it and survives the scene's
    // end.
    GameObject& cameraObject = world.CreateObject("Virtual Camera", nullptr, &level);
    auto& camera = cameraObject.AddComponent<Listener>();
    camera.journal = &journal;
    camera.name = "camera";
    game.OnSettingActiveCamera.Subscribe(&camera, &Listener::HeardCamera);

    world.DestroySceneObjects(level);
    // The scene's objects are gone only after this frame, so the name is raised after it.
    world.RunFrame();
    game.SetActiveCamera("Up-to-up Virtual Camera");
    EXPECT_TRUE(journal.empty());
    // The handler was really taken off the event; an empty journal alone would not show that.
    EXPECT_EQ(game.OnSettingActiveCamera.Count(), 0u);
}

}  // namespace
