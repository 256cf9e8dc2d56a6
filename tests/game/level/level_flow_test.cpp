// The level sequence: first load, win, wrap into challenge mode, loss and restart, the events of a
// level change, the time scale, and stored numbers that name no level.

#include "LevelFlowFixture.h"

#include "game/core/SaveKeyManager.h"

#include <functional>
#include <limits>
#include <string>
#include <typeinfo>
#include <tuple>

using Lines = std::vector<std::string>;

namespace {

// Drives the level sequence from outside: a test seeds the key-value store, calls StartGame, steps
// frames and raises hub events such as LevelComplete or NextLevel. It then reads the result back
// from the scene log lines, the ground objects and the store. Seeding comes before the first
// frame, because that frame loads the level the stored number names. TakeSceneLines hands over
// only the lines gathered since its last call, so a call with its result dropped marks a new
// starting point. Tests that try several stored values build a separate GameWorld for each.
TEST_F(LevelFlowTest, AFreshStoreLoadsLevel0OnTheFirstFrame)
{
    StartGame();
    // The load belongs to the first frame: StartGame alone leaves the world without a ground.
    EXPECT_TRUE(GroundsPresent().empty());
    Frames(1);
    EXPECT_EQ(TakeSceneLines(), (Lines{"Scene Level0 was added in sceneList", "Scene Level0 was loaded"}));
    EXPECT_EQ(GameMode().CurrentLevelIndex(), 0);
    EXPECT_EQ(GameMode().GameMode(), ::GameMode::Level);
    Frames(1);
    EXPECT_EQ(GroundsPresent(), (Lines{"Level0 ground"}));
    EXPECT_FALSE(store.Has(SaveKeyManager::LevelNumber)) << "loading writes nothing";
}

TEST_F(LevelFlowTest, WinningLevel3StoresTheNextAndLoadsItOnlyOnNextLevel)
{
    // The two seeds differ so that a mix-up of the keys would show: one win takes the level from 3
    // to 4 and the count from 7 to 8.
    store.SetInt(SaveKeyManager::LevelNumber, 3);
    store.SetInt(SaveKeyManager::ComplitedLevelValue, 7);
    StartGame();
    Frames(2);
    EXPECT_EQ(GroundsPresent(), (Lines{"Level3 ground"}));
    // Drops the lines of the first load, so the empty check after the win and the exact list after
    // NextLevel cover only what follows.
    TakeSceneLines();

    game->LevelEnd();
    game->LevelComplete();
    EXPECT_EQ(store.GetInt(SaveKeyManager::LevelNumber), 4);
    EXPECT_EQ(store.GetInt(SaveKeyManager::ComplitedLevelValue), 8);
    EXPECT_FALSE(main->IsDermische);
    bool counted = false;
    // Both the severity and the whole text must match, so an "8" logged at another level does not
    // count.
    for (const auto& line : log.Lines()) counted |= line.level == LogLevel::Warning && line.text == "8";
    EXPECT_TRUE(counted) << "the win counter is logged as a warning";
    Frames(2);
    EXPECT_EQ(GroundsPresent(), (Lines{"Level3 ground"})) << "winning loads nothing";
    EXPECT_TRUE(TakeSceneLines().empty());

    game->NextLevel();
    EXPECT_EQ(TakeSceneLines(), (Lines{"Scene Level3 was unloaded", "Scene Level4 was added in sceneList",
                                       "Scene Level4 was loaded"}));
    Frames(3);
    EXPECT_EQ(GroundsPresent(), (Lines{"Level4 ground"}));
    // The unloaded scene keeps its entry, now false; at() would throw if the entry had been
    // removed.
    EXPECT_EQ(GameMode().ScenesList().at("Level3"), false);
    EXPECT_EQ(GameMode().ScenesList().at("Level4"), true);
}

TEST_F(LevelFlowTest, WinningLevel10WrapsToLevel0InChallengeMode)
{
    store.SetInt(SaveKeyManager::LevelNumber, 10);
    store.SetInt(SaveKeyManager::ComplitedLevelValue, 11);
    StartGame();
    Frames(2);
    game->LevelComplete();
    // Level10 is the last level, so the win gives 0 and not 11, while the count goes on from 11 to
    // 12.
    EXPECT_EQ(store.GetInt(SaveKeyManager::LevelNumber), 0);
    EXPECT_EQ(store.GetInt(SaveKeyManager::ComplitedLevelValue), 12) << "the win count never wraps";
    EXPECT_TRUE(main->IsDermische);

    TakeSceneLines();
    game->NextLevel();
    EXPECT_EQ(TakeSceneLines(), (Lines{"Scene Level10 was unloaded", "Scene Level0 was added in sceneList",
                                       "Scene Level0 was loaded"}));
    Frames(3);
    EXPECT_EQ(GroundsPresent(), (Lines{"Level0 ground"}));

    // The flag stays on for the rest of the run.
    game->LevelComplete();
    EXPECT_TRUE(main->IsDermische);
    // The second win counts on from the wrapped 0, which gives 1.
    EXPECT_EQ(store.GetInt(SaveKeyManager::LevelNumber), 1);
}

TEST_F(LevelFlowTest, TheWinCountStopsAtTheTopOfIntInsteadOfWrapping)
{
    store.SetInt(SaveKeyManager::LevelNumber, 2);
    // One below the top: the first win reaches the maximum and the second has no room left, so the
    // count must stay there. The level goes 2, 3, 4 meanwhile, although NextLevel is not raised
    // between the wins.
    store.SetInt(SaveKeyManager::ComplitedLevelValue, std::numeric_limits<int32_t>::max() - 1);
    StartGame();
    Frames(2);
    game->LevelComplete();
    game->LevelComplete();
    EXPECT_EQ(store.GetInt(SaveKeyManager::ComplitedLevelValue), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(store.GetInt(SaveKeyManager::LevelNumber), 4) << "the level still advances";
}

TEST_F(LevelFlowTest, LosingAndRestartingLevel5ReloadsTheSameLevel)
{
    store.SetInt(SaveKeyManager::LevelNumber, 5);
    StartGame();
    Frames(2);
    TakeSceneLines();

    game->LevelFailed();
    game->LevelRestart();
    // No "was added in sceneList" line here, because Level5 has had its entry since the first
    // load. The exact list also shows that the failure itself moved no scene.
    EXPECT_EQ(TakeSceneLines(), (Lines{"Scene Level5 was unloaded", "Scene Level5 was loaded"}));
    EXPECT_EQ(GameMode().CurrentLevelIndex(), 5);
    EXPECT_EQ(store.GetInt(SaveKeyManager::LevelNumber), 5);
    Frames(3);
    EXPECT_EQ(GroundsPresent(), (Lines{"Level5 ground"})) << "one copy of the level, freshly loaded";
}

TEST_F(LevelFlowTest, EveryLevelChangeRaisesCameraSceneAndPlayerEventsInOrder)
{
    StartGame();
    // All three handlers append to one list, so the order between different events can be
    // compared, which separate counters could not show.
    struct Probe : Component {
        Lines heard;
        void Camera(const std::string& name) { heard.push_back("camera " + name); }
        void Changed() { heard.push_back("scene changed"); }
        void PlayerActive(bool on) { heard.push_back(on ? "player on" : "player off"); }
    };
    auto& probe = world.CreateObject("Probe").AddComponent<Probe>();
    game->OnSettingActiveCamera.Subscribe(&probe, &Probe::Camera);
    game->OnSceneChanged.Subscribe(&probe, &Probe::Changed);
    game->OnPlayerControllerSetActive.Subscribe(&probe, &Probe::PlayerActive);
    const Lines once = {"camera Up-to-up Virtual Camera", "scene changed", "player off"};

    // The probe subscribed after StartGame but before this frame, in time to hear the first load.
    Frames(1);  // the first load
    EXPECT_EQ(probe.heard, once);

    GameEvents& hub = *game;
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"next level", [&] { hub.NextLevel(); }},
        {"restart", [&] { hub.LevelRestart(); }},
    };
    // After the game mode has asked for the new scene, the camera goes back to the start view.
    Lines change = once;
    change.push_back("camera Start Position Camera");
    for (const auto& [name, raise] : changes) {
        // Emptied before each raise, so each change is compared on its own. No frame runs before
        // the comparison, so the events must arrive within the raise itself.
        probe.heard.clear();
        raise();
        EXPECT_EQ(probe.heard, change) << name;
    }
}

TEST_F(LevelFlowTest, PauseStopsTimeAndResumeOrLevelStartRunIt)
{
    StartGame();
    Frames(1);
    GameEvents& hub = *game;
    // The steps build on one another. The second pause brings the scale back to 0; without it,
    // "level start" would pass on the 1 left by "resume".
    const std::vector<std::tuple<const char*, std::function<void()>, float>> steps = {
        {"pause", [&] { hub.GamePaused(); }, 0.0f},
        {"resume", [&] { hub.GameResumed(); }, 1.0f},
        {"pause again", [&] { hub.GamePaused(); }, 0.0f},
        {"level start", [&] { hub.LevelStart(); }, 1.0f},
    };
    for (const auto& [name, step, scale] : steps) {
        step();
        EXPECT_EQ(world.GetTime().TimeScale(), scale) << name;
    }
    // Failing a level sets the time scale elsewhere; starting the next one runs it again.
    world.GetTime().SetTimeScale(0.0f);
    game->LevelStart();
    EXPECT_EQ(world.GetTime().TimeScale(), 1.0f);
}

TEST_F(LevelFlowTest, AStoredNumberWithoutALevelLoadsLevel0WithAWarning)
{
    // The levels run from 0 to 10, so -1 and 11 lie just outside each end and 99 lies far beyond.
    for (int stored : {-1, 11, 99}) {
        SCOPED_TRACE(stored);
        // A new world on each pass keeps the store and log of one number from reaching the next.
        GameWorld other;
        other.AddScenes(content.string());
        other.store.SetInt(SaveKeyManager::LevelNumber, stored);
        // The list belongs to the fixture, so it outlives this local world, which holds only a
        // pointer to it.
        other.world.SetService<ControllerList>(&controllers);
        other.CreateHubs();
        MainController& otherMain = other.CreateMainController();

        other.world.RunFrame();
        EXPECT_TRUE(other.log.Contains("Stored level number " + std::to_string(stored) + " has no scene"));
        EXPECT_TRUE(other.log.Contains("Scene Level0 was loaded"));
        EXPECT_EQ(otherMain.GetController<GameModeController>()->CurrentLevelIndex(), 0);
        EXPECT_EQ(other.store.GetInt(SaveKeyManager::LevelNumber), stored) << "nothing saved is lost by loading";

        other.game->LevelComplete();
        // The win advances from the level that was loaded, not from the stored number: 99 becomes
        // 1, not 100.
        EXPECT_EQ(other.store.GetInt(SaveKeyManager::LevelNumber), 1) << "progress carries on from Level0";
    }
}

TEST_F(LevelFlowTest, ALevelNumberOfTheWrongTypeStartsAtLevel0WithAWarning)
{
    // `store` writes a value of the wrong type under the level key, and `held` is the type name
    // the warning must give for it.
    struct Case {
        const char* name;
        std::function<void(KeyValueStore&)> store;
        const char* held;
    };
    // Both cases hold a 4, so a reader that converted the value would load Level4 and fail the
    // checks for Level0.
    const std::vector<Case> cases = {
        {"string", [](KeyValueStore& s) { s.SetString(SaveKeyManager::LevelNumber, "4"); }, "string"},
        {"float", [](KeyValueStore& s) { s.SetFloat(SaveKeyManager::LevelNumber, 4.0f); }, "float"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameWorld other;
        other.AddScenes(content.string());
        c.store(other.store);
        // A valid count beside the bad number shows that one unreadable key does not reset the
        // other.
        other.store.SetInt(SaveKeyManager::ComplitedLevelValue, 6);
        other.world.SetService<ControllerList>(&controllers);
        other.CreateHubs();
        MainController& otherMain = other.CreateMainController();
        other.world.RunFrame();
        EXPECT_TRUE(other.log.Contains(std::string("The stored \"LevelNumber\" is not a whole number (it holds a ") +
                                       c.held + "); using 0"));
        EXPECT_EQ(otherMain.GetController<GameModeController>()->CurrentLevelIndex(), 0);
        EXPECT_EQ(otherMain.GetController<GameModeController>()->CompletedLevelValue(), 6) << "the count is read as usual";
        EXPECT_TRUE(other.log.Contains("Scene Level0 was loaded"));
    }
}

TEST_F(LevelFlowTest, AWinsNumberCountAndDifficultyReachTheDiskInOneTransaction)
{
    const std::string path = (content / "store.sqlite").string();
    KeyValueStore onFile(world.GetLog(), path);
    // The file-backed store takes the service's place before StartGame, so the game's writes go to
    // the file the reader opens.
    world.SetService<KeyValueStore>(&onFile);
    onFile.SetInt(SaveKeyManager::LevelNumber, 3);
    onFile.SetInt(SaveKeyManager::ComplitedLevelValue, 7);
    // Puts 3 and 7 on disk now, so that the look during the win has a known earlier state to find.
    ASSERT_TRUE(onFile.Flush());
    StartGame();
    Frames(2);

    // A second reader of the file, asked while the completion's handlers still run (this one is
    // subscribed after the controllers) and again once the raise is over.
    using Seen = std::tuple<std::optional<int32_t>, std::optional<int32_t>, std::optional<int32_t>>;
    // Each call opens a new store on the path, so it sees what the file holds and not values still
    // pending in onFile. An empty optional means the key has no value there.
    auto onDisk = [&] {
        Log quiet;
        quiet.SetConsole(false);
        KeyValueStore reader(quiet, path);
        return Seen{reader.GetInt(SaveKeyManager::LevelNumber), reader.GetInt(SaveKeyManager::ComplitedLevelValue),
                    reader.GetInt(SaveKeyManager::Difficulty)};
    };
    // A local struct cannot use the test's local variables, so the lambda is passed in as `look`.
    // `during` stays empty until the event arrives, which tells a missed event from a look that
    // found nothing.
    struct Probe {
        std::function<Seen()> look;
        std::optional<Seen> during;
        void Look() { during = look(); }
    } probe{onDisk, std::nullopt};
    game->OnLevelComplete.Subscribe(&probe, &Probe::Look);

    game->LevelEnd();
    game->LevelComplete();
    ASSERT_TRUE(probe.during.has_value());
    EXPECT_EQ(*probe.during, (Seen{3, 7, std::nullopt})) << "nothing of the win is saved half way";
    EXPECT_EQ(onDisk(), (Seen{4, 8, 1})) << "all of it is saved when the completion is over";
}

TEST_F(LevelFlowTest, TheGamesListRegistersTheControllersInTheirOrder)
{
    StartGame();
    // The fixed order.
    const std::vector<std::string> order = {
        "SDKController",       "RemoteConfigController", "GameModeController", "InputController",
        "PlayerController",    "CameraController",       "EnemyController",    "CollectableController",
        "UIController",        "ObjectSpawnerController", "SkinController"};
    // The text of typeid names depends on the compiler and may carry a prefix, so only the end is
    // compared: "class GameModeController" gives 2. A type not in the list gives -1.
    auto rank = [&](const BaseController* c) {
        std::string name = typeid(*c).name();
        for (size_t i = 0; i < order.size(); ++i)
            if (name.size() >= order[i].size() && name.compare(name.size() - order[i].size(), order[i].size(), order[i]) == 0)
                return static_cast<int>(i);
        return -1;
    };
    // Starting at -1 makes a controller of unknown type fail even in first place. The strict
    // comparison also rejects duplicates, while gaps are allowed: rank 2 followed by 4 passes.
    int previous = -1;
    for (const BaseController* c : main->Controllers()) {
        int r = rank(c);
        EXPECT_GT(r, previous) << typeid(*c).name() << " is out of its slot";
        previous = r;
    }
    // The loop would pass on an empty list, so this makes sure something was registered.
    EXPECT_NE(main->GetController<GameModeController>(), nullptr);
}

}  // namespace
