// The event hubs: class-wide instances, raising with and without handlers, changes during a raise.

#include "engine/core/Core.h"
#include "game/core/GameEvents.h"
#include "game/core/InputEvents.h"
#include "game/core/UIEvents.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

struct HubWorld : ::testing::Test {
    ManualClock clock;
    World world{clock};

    template <class Hub>
    Hub& MakeHub(const char* name)
    {
        return world.CreateObject(name).AddComponent<Hub>();
    }
};

// A component that records what it hears, in order, into a shared journal.
struct Listener : Component {
    std::vector<std::string>* journal = nullptr;
    std::string name;
    void Heard() { journal->push_back(name); }
    void HeardAndLeft()
    {
        journal->push_back(name);
        GameEvents::Current->OnLevelStart.Unsubscribe(this, &Listener::HeardAndLeft);
    }
    void HeardCamera(const std::string& camera) { journal->push_back(name + ":" + camera); }
};

TEST_F(HubWorld, EveryHubPublishesItsNewestInstanceAndForgetsItWhenDestroyed)
{
    auto& game = MakeHub<GameEvents>("GameEvents");
    auto& input = MakeHub<InputEvents>("InputEvents");
    auto& ui = MakeHub<UIEvents>("UIEvents");
    EXPECT_EQ(GameEvents::Current, &game);
    EXPECT_EQ(InputEvents::current, &input);
    EXPECT_EQ(UIEvents::Current, &ui);

    auto& game2 = MakeHub<GameEvents>("GameEvents 2");
    EXPECT_EQ(GameEvents::Current, &game2);

    // Destroying the older hub leaves the newer one published.
    world.Destroy(game.GetGameObject());
    world.RunFrame();
    EXPECT_EQ(GameEvents::Current, &game2);

    world.Destroy(game2.GetGameObject());
    world.Destroy(input.GetGameObject());
    world.Destroy(ui.GetGameObject());
    world.RunFrame();
    EXPECT_EQ(GameEvents::Current, nullptr);
    EXPECT_EQ(InputEvents::current, nullptr);
    EXPECT_EQ(UIEvents::Current, nullptr);
}

TEST(HubLifetime, TearingDownTheWorldClearsTheInstances)
{
    {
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
    world.SetActiveScene(start);
    auto& game = MakeHub<GameEvents>("GameEvents");
    auto& input = MakeHub<InputEvents>("InputEvents");
    EXPECT_EQ(game.GetGameObject().GetScene(), &start);
    EXPECT_EQ(input.GetGameObject().GetScene(), &world.KeepAliveScene());
}

TEST_F(HubWorld, RaisingWithoutHandlersDoesNothing)
{
    auto& game = MakeHub<GameEvents>("GameEvents");
    auto& input = MakeHub<InputEvents>("InputEvents");
    auto& ui = MakeHub<UIEvents>("UIEvents");
    GameObject& someObject = world.CreateObject("Falling");
    Component& someComponent = someObject.AddComponent<Listener>();
    // Payload types of other rooms are only passed by reference, so any component stands in.
    auto& enemy = reinterpret_cast<EnemyView&>(someComponent);
    auto& skin = reinterpret_cast<PlayerSkinUIView&>(someComponent);
    auto& spawner = reinterpret_cast<ObjectSpawnerView&>(someComponent);
    auto& collider = reinterpret_cast<Collider&>(someComponent);

    const std::vector<std::function<void()>> raises = {
        [&] { game.GeneralApplicationPause(true); }, [&] { game.SceneLoad(); }, [&] { game.SceneChanged(); },
        [&] { game.LevelStart(); }, [&] { game.LevelEnd(); }, [&] { game.LevelComplete(); },
        [&] { game.LevelFailed(); }, [&] { game.GamePaused(); }, [&] { game.GameResumed(); },
        [&] { game.NextLevel(); }, [&] { game.LevelRestart(); }, [&] { game.AddMoney(5); },
        [&] { game.RemoveMoney(5); }, [&] { game.GetCurrentMoney(5); }, [&] { game.GetBank(5); },
        [&] { game.SetActiveCamera("BaseVirtualCamera"); }, [&] { game.PlayerGetHit(); },
        [&] { game.PlayerCollideEnemy(collider); }, [&] { game.PlayerAttackStart(); },
        [&] { game.PlayerAttackEnd(); }, [&] { game.SelectSkin("Skin"); },
        [&] { game.PlayerControllerSetActive(true); }, [&] { game.EnemyGetDamage(enemy); },
        [&] { game.EnemyKilled(enemy); }, [&] { game.MemberFinish(enemy); },
        [&] { game.SetObjectSpawner(spawner); }, [&] { game.DeleteObjectSpawner(spawner); },
        [&] { game.StartSlowMode(); }, [&] { game.EndingSlowMode(); },
        [&] { game.AddFallingObject(someObject); }, [&] { game.UpdateIronSourceParameters(true); },
        [&] { game.AskingRewardedVideo(nullptr); }, [&] { game.UnlockSkinEvent(skin); },
        [&] { game.RewardMoney(); },
        [&] { input.TouchBeganEvent({1, 2}); }, [&] { input.TouchMovedEvent({1, 2}); },
        [&] { input.TouchEndedEvent(); }, [&] { input.TouchStationaryEvent(); },
        [&] { input.TouchCancelledEvent(); }, [&] { input.DoubleTouchEvent(); },
        [&] { input.SlideEvent({1, 2}); }, [&] { input.TriggerWarpWall(2.0f); }, [&] { input.TeleportEvent(); },
        [&] { ui.ButtonStartGame(); }, [&] { ui.ButtonShop(); }, [&] { ui.ButtonMainMenu(); },
        [&] { ui.ButtonPauseGame(); }, [&] { ui.ButtonResumeGame(); }, [&] { ui.ButtonNextLevel(); },
        [&] { ui.ButtonRestartGame(); }, [&] { ui.ButtonExitGame(); }, [&] { ui.ButtonBuySkin(skin); },
        [&] { ui.ButtonSelectSkin(skin); }, [&] { ui.ButtonGetSkinByReward(skin); },
        [&] { ui.ButtonAddMoneyByReward(); },
    };
    for (const auto& raise : raises) raise();
    EXPECT_EQ(game.OnLevelStart.Count(), 0u);
}

// Each raising method reaches its own event with its payload, and only that event.
TEST_F(HubWorld, RaisingMethodsReachTheirOwnEventWithThePayload)
{
    auto& game = MakeHub<GameEvents>("GameEvents");
    auto& input = MakeHub<InputEvents>("InputEvents");
    auto& ui = MakeHub<UIEvents>("UIEvents");

    struct Probe : Component {
        std::vector<std::string> heard;
        void Camera(const std::string& name) { heard.push_back("camera " + name); }
        void Money(int value) { heard.push_back("money " + std::to_string(value)); }
        void Bank(int value) { heard.push_back("bank " + std::to_string(value)); }
        void Active(bool value) { heard.push_back(value ? "active" : "inactive"); }
        void Moved(Vector2 p) { heard.push_back("moved " + std::to_string(int(p.x)) + "," + std::to_string(int(p.y))); }
        void Warp(float z) { heard.push_back("warp " + std::to_string(int(z))); }
        void Started() { heard.push_back("start button"); }
    };
    auto& probe = world.CreateObject("Probe").AddComponent<Probe>();
    game.OnSettingActiveCamera.Subscribe(&probe, &Probe::Camera);
    game.OnGetCurrentMoney.Subscribe(&probe, &Probe::Money);
    game.OnGetBank.Subscribe(&probe, &Probe::Bank);
    game.OnPlayerControllerSetActive.Subscribe(&probe, &Probe::Active);
    input.OnTouchMovedEvent.Subscribe(&probe, &Probe::Moved);
    input.OnTriggerWarpWall.Subscribe(&probe, &Probe::Warp);
    ui.OnButtonStartGame.Subscribe(&probe, &Probe::Started);

    game.SetActiveCamera("Dancing Camera");
    game.GetCurrentMoney(7);
    game.GetBank(-3);
    game.PlayerControllerSetActive(false);
    input.TouchMovedEvent({260, 400});
    input.TriggerWarpWall(4.0f);
    ui.ButtonStartGame();
    game.AddMoney(9);  // nobody listens here

    EXPECT_EQ(probe.heard, (std::vector<std::string>{"camera Dancing Camera", "money 7", "bank -3", "inactive",
                                                     "moved 260,400", "warp 4", "start button"}));
}

TEST_F(HubWorld, AHandlerThatLeavesDuringARaiseDoesNotStopTheOnesAfterIt)
{
    auto& game = MakeHub<GameEvents>("GameEvents");
    std::vector<std::string> journal;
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
    game.OnLevelStart.Subscribe(&tutorial, &Listener::HeardAndLeft);
    game.OnLevelStart.Subscribe(&spawners, &Listener::Heard);

    game.LevelStart();
    EXPECT_EQ(journal, (std::vector<std::string>{"before", "tutorial", "spawners"}));

    journal.clear();
    game.LevelStart();
    EXPECT_EQ(journal, (std::vector<std::string>{"before", "spawners"}));
}

TEST_F(HubWorld, ASecondHubKeepsTheHandlersOfTheFirstApart)
{
    auto& first = MakeHub<GameEvents>("GameEvents");
    std::vector<std::string> journal;
    auto& oldCamera = world.CreateObject("old").AddComponent<Listener>();
    oldCamera.journal = &journal;
    oldCamera.name = "old";
    first.OnSettingActiveCamera.Subscribe(&oldCamera, &Listener::HeardCamera);

    auto& second = MakeHub<GameEvents>("GameEvents 2");
    auto& newCamera = world.CreateObject("new").AddComponent<Listener>();
    newCamera.journal = &journal;
    newCamera.name = "new";
    GameEvents::Current->OnSettingActiveCamera.Subscribe(&newCamera, &Listener::HeardCamera);

    GameEvents::Current->SetActiveCamera("Start Position Camera");
    EXPECT_EQ(journal, (std::vector<std::string>{"new:Start Position Camera"}));
    EXPECT_EQ(&second, GameEvents::Current);

    journal.clear();
    first.SetActiveCamera("BaseVirtualCamera");
    EXPECT_EQ(journal, (std::vector<std::string>{"old:BaseVirtualCamera"}));
}

TEST_F(HubWorld, AViewDestroyedWithItsSceneNoLongerHearsTheHub)
{
    auto& game = MakeHub<GameEvents>("GameEvents");
    std::vector<std::string> journal;
    Scene& level = world.CreateScene("Level0");
    GameObject& cameraObject = world.CreateObject("Virtual Camera", nullptr, &level);
    auto& camera = cameraObject.AddComponent<Listener>();
    camera.journal = &journal;
    camera.name = "camera";
    game.OnSettingActiveCamera.Subscribe(&camera, &Listener::HeardCamera);

    world.DestroySceneObjects(level);
    world.RunFrame();
    game.SetActiveCamera("Up-to-up Virtual Camera");
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(game.OnSettingActiveCamera.Count(), 0u);
}

}  // namespace
