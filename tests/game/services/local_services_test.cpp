// The ad component and the SDK controllers on the services this machine runs (house ads, the
// local social SDK): the platform hiding the window stops time, the placements between levels
// reach the house network once its ads have loaded, and a reward is paid with the video.

#include "ServicesFixture.h"

#include "engine/sdk/SdkSystem.h"
#include "game/core/ControllerList.h"
#include "game/core/MainController.h"
#include "game/services/ADS.h"
#include "game/services/RemoteConfigController.h"
#include "game/services/SDKController.h"

namespace {

using services_test::Journal;
using services_test::RecordingReward;


class LocalServices : public ::testing::Test {
protected:
    LocalServices()
    {
        world.GetLog().SetConsole(false);
        world.SetService<KeyValueStore>(&store);
        world.SetService<ControllerList>(&controllers);
        SdkSettings settings;
        settings.houseAds.initDelaySeconds = 0.5;
        settings.houseAds.loadDelaySeconds = 1.0;
        sdk = &world.AddSystem<SdkSystem>(world, settings, HouseAdCatalog{});
        world.SetActiveScene(world.CreateScene("Start"));
        events = &world.CreateObject("GameEvents").AddComponent<GameEvents>();
        world.CreateObject("ADS").AddComponent<ADS>();
        world.CreateObject("MainController").AddComponent<MainController>();
    }
    void Frames(double seconds)
    {
        for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i) {
            clock.Advance(1.0 / 60.0);
            world.RunFrame();
        }
    }

    Log storeLog;
    KeyValueStore store{storeLog};
    ControllerList controllers{Construct<SDKController>(), Construct<RemoteConfigController>()};
    ManualClock clock;
    World world{clock};
    SdkSystem* sdk = nullptr;
    GameEvents* events = nullptr;
};

TEST_F(LocalServices, ThePlatformHidingTheWindowStopsTimeUntilItShowsAgain)
{
    Frames(0.1);
    world.SetApplicationPaused(true);
    EXPECT_EQ(world.GetTime().TimeScale(), 0.0f);
    world.SetApplicationPaused(false);
    EXPECT_EQ(world.GetTime().TimeScale(), 1.0f);
}

TEST_F(LocalServices, PlacementsReachTheHouseNetworkOnceItsAdsHaveLoaded)
{
    HouseAdNetwork& ads = sdk->Ads();
    Frames(0.1);
    EXPECT_EQ(ads.Showing(), nullptr) << "nothing has loaded by the first frame";
    Frames(1.5);
    ASSERT_TRUE(ads.VisibleBanner()) << "the banner shows once loaded";

    events->NextLevel();
    ASSERT_NE(ads.Showing(), nullptr);
    EXPECT_EQ(ads.Showing()->kind, AdKind::Interstitial);
    Frames(4.0);
    ASSERT_TRUE(ads.Close());

    Journal journal;
    events->AskingRewardedVideo(std::make_shared<RecordingReward>(journal, "bonus"));
    ASSERT_NE(ads.Showing(), nullptr);
    EXPECT_EQ(ads.Showing()->kind, AdKind::Rewarded);
    EXPECT_EQ(journal, Journal{"reward bonus"});
}

}  // namespace
