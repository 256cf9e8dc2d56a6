// The ad component and the SDK controllers on the services this machine runs (house ads, the
// local social SDK): the platform hiding the window stops time, the placements between levels
// reach the house network once its ads have loaded, and a reward is paid with the video.

#include "ServicesFixture.h"

#include "engine/sdk/SdkSystem.h"
#include "game/services/ADS.h"
#include "game/services/RemoteConfigController.h"
#include "game/services/SDKController.h"

namespace {

using services_test::Journal;
using services_test::RecordingReward;


class LocalServices : public ::testing::Test, protected GameWorld {
protected:
    LocalServices()
    {
        controllers = {Construct<SDKController>(), Construct<RemoteConfigController>()};
        SdkSettings settings;
        settings.houseAds.initDelaySeconds = 0.5;
        settings.houseAds.loadDelaySeconds = 1.0;
        sdk = &world.AddSystem<SdkSystem>(world, settings, HouseAdCatalog{});
        OpenStartScene();
        CreateHubs();
        world.CreateObject("ADS").AddComponent<ADS>();
        CreateMainController();
    }
    // Frames of 1/60 s until `seconds` have passed.
    void RunFor(double seconds) { Frames(static_cast<int>(seconds * 60.0 + 0.5)); }

    SdkSystem* sdk = nullptr;
};

TEST_F(LocalServices, ThePlatformHidingTheWindowStopsTimeUntilItShowsAgain)
{
    RunFor(0.1);
    world.SetApplicationPaused(true);
    EXPECT_EQ(world.GetTime().TimeScale(), 0.0f);
    world.SetApplicationPaused(false);
    EXPECT_EQ(world.GetTime().TimeScale(), 1.0f);
}

TEST_F(LocalServices, PlacementsReachTheHouseNetworkOnceItsAdsHaveLoaded)
{
    HouseAdNetwork& ads = sdk->Ads();
    RunFor(0.1);
    EXPECT_EQ(ads.Showing(), nullptr) << "nothing has loaded by the first frame";
    RunFor(1.5);
    ASSERT_TRUE(ads.VisibleBanner()) << "the banner shows once loaded";

    game->NextLevel();
    ASSERT_NE(ads.Showing(), nullptr);
    EXPECT_EQ(ads.Showing()->kind, AdKind::Interstitial);
    RunFor(4.0);
    ASSERT_TRUE(ads.Close());

    Journal journal;
    game->AskingRewardedVideo(std::make_shared<RecordingReward>(journal, "bonus"));
    ASSERT_NE(ads.Showing(), nullptr);
    EXPECT_EQ(ads.Showing()->kind, AdKind::Rewarded);
    EXPECT_EQ(journal, Journal{"reward bonus"});
}

}  // namespace
