// The two SDK controllers inside a main controller: first and second in its list, the placement
// at start and on every next-level or restart press (before the level reloads), the social
// start-up and its hide callback on the time scale, and the remote advertising switch with the
// app keys it brings.

#include "ServicesFixture.h"

#include "game/compose/GameControllers.h"
#include "game/core/ControllerList.h"
#include "game/core/MainController.h"
#include "game/level/GameModeController.h"
#include "game/services/ADS.h"
#include "game/services/RemoteConfigController.h"
#include "game/services/SDKController.h"

#include <fmt/format.h>

namespace {

using namespace services_test;


class SdkControllers : public ServicesFixture {
protected:
    SdkControllers()
    {
        // The order counts: the SDK controller stands ahead of the game mode entry, and the tests
        // below expect its ad in the journal before the level's scene lines.
        controllers = {Construct<SDKController>(), Construct<RemoteConfigController>(), GameModeControllerEntry()};
        // Scene changes go into the journal beside the ads, to see which comes first.
        listener = world.GetLog().AddListener([this](LogLevel, std::string_view line) {
            // Keeps the scene changes and leaves out lines that end in "sceneList", which would
            // break the exact journal comparisons.
            if (line.starts_with("Scene ") && !line.ends_with("sceneList")) journal.emplace_back(line);
        });
    }
    // The World belongs to a base class and is torn down after this destructor. The listener
    // captures this, so it must be removed before the log can write during that teardown.
    ~SdkControllers() override { world.GetLog().RemoveListener(listener); }

    // The start scene: the ad component, then the main controller; then its first frame.
    void Start()
    {
        world.CreateObject("ADS").AddComponent<ADS>();
        sdk = CreateMainController().GetController<SDKController>();
        Frame();
    }

    int listener = 0;
    SDKController* sdk = nullptr;
};

TEST_F(SdkControllers, TheGameListPutsThemFirstAndSecond)
{
    ControllerList game = GameControllers();
    // Registered before the component is added, because the controllers are checked straight after
    // AddComponent, without a frame in between.
    world.SetService<ControllerList>(&game);
    MainController& m = world.CreateObject("MainController").AddComponent<MainController>();
    ASSERT_GE(m.Controllers().size(), 2u);
    EXPECT_NE(dynamic_cast<SDKController*>(m.Controllers()[0]), nullptr);
    EXPECT_NE(dynamic_cast<RemoteConfigController*>(m.Controllers()[1]), nullptr);
    EXPECT_EQ(dynamic_cast<IExecute*>(m.Controllers()[0]), nullptr) << "neither takes part in the frame pass";
    EXPECT_EQ(dynamic_cast<IExecute*>(m.Controllers()[1]), nullptr);
}

TEST_F(SdkControllers, TheFirstFrameStartsTheSocialSdkPlacesAnAdAndFetches)
{
    world.CreateObject("ADS").AddComponent<ADS>();
    // Start() is not used here: the interstitial must be ready, and the entries from waking the ad
    // component cleared, before the first frame makes its placement.
    ads.inter->ready = true;
    journal.clear();
    CreateMainController();
    Frame();
    EXPECT_EQ(social.inits, 1);
    EXPECT_EQ(social.activations, 1) << "activated once the SDK reports itself initialised";
    EXPECT_EQ(remote.fetches, 1);
    // The fake begins with a placeholder entry in both sets, so empty means that the fetch passed
    // no attributes.
    EXPECT_TRUE(remote.lastUser.empty());
    EXPECT_TRUE(remote.lastApp.empty());
    // Guards the three reads below; entries after them are allowed, as only the order at the
    // beginning matters.
    ASSERT_GE(journal.size(), 3u);
    EXPECT_EQ(journal[0], "inter.Show") << "the placement at start comes before the first level loads";
    EXPECT_EQ(journal[1], "inter.Load");
    EXPECT_EQ(journal[2], "Scene Level0 was loaded");
}

TEST_F(SdkControllers, EachNextLevelOrRestartPlacesOneAdBeforeTheLevelReloads)
{
    Start();
    struct Press {
        const char* name;
        bool restart;
        bool interReady;
        Journal expected;
    };
    // In the restart row neither ad is ready, so both kinds are requested and none is shown. The
    // level reloads all the same: a missing ad does not hold up the game.
    const std::vector<Press> presses = {
        {"next level", false, true, {"inter.Show", "inter.Load", "Scene Level0 was unloaded", "Scene Level0 was loaded"}},
        {"restart", true, false, {"inter.Load", "rewarded.Load", "Scene Level0 was unloaded", "Scene Level0 was loaded"}},
    };
    for (const Press& p : presses) {
        ads.inter->ready = p.interReady;
        journal.clear();
        if (p.restart)
            game->LevelRestart();
        else
            game->NextLevel();
        // Compared right after the press, with no frame run, so the ad and the reload both happen
        // inside the hub call. An exact match also rules out a second placement.
        EXPECT_EQ(journal, p.expected) << p.name;
    }
}

TEST_F(SdkControllers, HidingTheGameStopsTimeAndShowingItRestartsItEvenFromThePauseMenu)
{
    Start();
    ASSERT_TRUE(social.hide);
    game->LevelStart();
    // The argument says whether the game is shown: false stops time, true sets the scale back to
    // 1.
    social.hide(false);
    EXPECT_EQ(world.GetTime().TimeScale(), 0.0f);
    social.hide(true);
    EXPECT_EQ(world.GetTime().TimeScale(), 1.0f);

    game->GamePaused();
    // Makes sure the pause menu itself has stopped time; otherwise the 1 expected below could be
    // left over from before.
    ASSERT_EQ(world.GetTime().TimeScale(), 0.0f);
    social.hide(false);
    social.hide(true);
    EXPECT_EQ(world.GetTime().TimeScale(), 1.0f) << "showing the game lifts the menu's pause";
}

TEST_F(SdkControllers, ASocialSdkThatFailsLeavesOneWarning)
{
    social.initSucceeds = false;
    LogCapture capture(world.GetLog());
    Start();
    // The SDK calls back after a failed start as well, so the failure is noticed by asking
    // IsInitialized, and activation is skipped.
    EXPECT_EQ(capture.Count("Failed to Initialize the Facebook SDK"), 1);
    EXPECT_EQ(social.activations, 0);
    Frame();
    EXPECT_EQ(social.inits, 1) << "nothing is retried";
}

TEST_F(SdkControllers, AnAlreadyInitialisedSocialSdkIsOnlyActivated)
{
    social.initialized = true;
    Start();
    // Init is also what hands over the hide callback, so social.hide stays empty in this test.
    EXPECT_EQ(social.inits, 0);
    EXPECT_EQ(social.activations, 1);
}

TEST_F(SdkControllers, TheRemoteSwitchAbsentLeavesAdvertisingOffAndTheKeysUnset)
{
    Start();
    int raised = 0;
    struct Counter {
        int* n;
        void On(bool) { ++*n; }
    } counter{&raised};
    game->OnUpdateIronSourceParameters.Subscribe(&counter, &Counter::On);
    // Only a JSON true counts as on: a missing switch, false and the string "true" all leave it
    // off. The second document also brings a key, which is not recorded while the switch is off.
    for (const char* document : {"{}", R"({"OverallShowAdvertisement": false, "IronSourceAndroidAppKey": "k"})",
                                 R"({"OverallShowAdvertisement": "true"})", ""}) {
        remote.Complete(document);
        EXPECT_FALSE(SDKController::IsRewardAdvertismentEnbaled()) << document;
        EXPECT_FALSE(sdk->IsISInitialised()) << document;
        EXPECT_TRUE(sdk->CurrentAppKey().Empty()) << document;
    }
    // Checked after the whole loop: no document raised the event, so its subscribers hear nothing
    // unless advertising is turned on.
    EXPECT_EQ(raised, 0);
}

TEST_F(SdkControllers, TheRemoteSwitchOnRecordsTheKeysOnce)
{
    LogCapture capture(world.GetLog());
    Start();
    remote.Complete(R"({"OverallShowAdvertisement": true, "IronSourceAndroidAppKey": "android-1",
                        "IronSourseIOSAppKey": "ios-1"})");
    EXPECT_TRUE(SDKController::IsRewardAdvertismentEnbaled());
    EXPECT_TRUE(sdk->IsISInitialised());
    EXPECT_EQ(sdk->AndroidAppKey().Reveal(), "android-1");
    EXPECT_EQ(sdk->IOSAppKey().Reveal(), "ios-1");
    // On the platform the tests run on, the current key is the Android one.
    EXPECT_EQ(sdk->CurrentAppKey(), sdk->AndroidAppKey());

    // Brings a different Android key and no iOS key. Both recorded keys stay as they were, so the
    // missing one is not cleared either.
    remote.Complete(R"({"OverallShowAdvertisement": true, "IronSourceAndroidAppKey": "android-2"})");
    EXPECT_TRUE(SDKController::IsRewardAdvertismentEnbaled());
    EXPECT_EQ(sdk->CurrentAppKey().Reveal(), "android-1") << "a second fetch does not read the keys again";
    EXPECT_EQ(sdk->IOSAppKey().Reveal(), "ios-1");

    // The switch works one way within a run: once on, a later document cannot turn it off.
    remote.Complete(R"({"OverallShowAdvertisement": false})");
    EXPECT_TRUE(SDKController::IsRewardAdvertismentEnbaled()) << "a switch that is off raises nothing";

    // Formatting a key gives a fixed text, and the real value comes out only through Reveal(), so
    // a key passed to a log line by mistake is not written there.
    EXPECT_EQ(fmt::format("{}", sdk->CurrentAppKey()), "<hidden>");
    EXPECT_FALSE(capture.Contains("android-1"));
    EXPECT_FALSE(capture.Contains("ios-1"));
}

TEST_F(SdkControllers, ANewRunStartsWithAdvertisingOff)
{
    Start();
    // A document without keys is enough to turn advertising on.
    remote.Complete(R"({"OverallShowAdvertisement": true})");
    ASSERT_TRUE(SDKController::IsRewardAdvertismentEnbaled());
    // The advertising state is static and would carry over from the first controller. Waking
    // another main controller resets it, without a frame being run.
    MainController& another = world.CreateObject("MainController 2").AddComponent<MainController>();
    (void)another;
    EXPECT_FALSE(SDKController::IsRewardAdvertismentEnbaled());
}

}  // namespace
