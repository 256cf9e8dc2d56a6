// The house-ad network without a screen: initialisation, load delay, fill rate, showing and
// using up, the close button's delay, the rewarded count-down, one full-screen ad at a time,
// and the banner strip.

#include "engine/core/Log.h"
#include "engine/sdk/HouseAdNetwork.h"

#include <gtest/gtest.h>

namespace {

// Drives the house-ad network with a clock made of Tick calls. Tick takes the absolute time in
// seconds, not a step, and a delay counts from the last Tick before the request: a load asked for
// at 1.0 with a delay of 1.0 is ready at 2.0. Ads go from Load through a Tick to Show and then, if
// full-screen, to Close, all against the network's state. The two creatives here serve all three
// kinds, and their captions tell which one is on show.
HouseAdCatalog TwoAds()
{
    HouseAdCatalog c;
    c.creatives.push_back({"Ads/A.png", "First", true, true, true});
    c.creatives.push_back({"Ads/B.png", "Second", true, true, true});
    return c;
}

class HouseAds : public ::testing::Test {
protected:
    HouseAds() { log.SetConsole(false); }

    // The fixture owns the network. A second call destroys the first one, so references and ad
    // objects from it must not be used after that.
    HouseAdNetwork& Make(HouseAdSettings s = Defaults(), HouseAdCatalog catalog = TwoAds())
    {
        network = std::make_unique<HouseAdNetwork>(log, s, std::move(catalog));
        return *network;
    }
    // The delays differ from one another, so a wrong one shows up as a wrong time. The fill rate
    // keeps its own default, with which the tests expect a load to find an ad.
    static HouseAdSettings Defaults()
    {
        HouseAdSettings s;
        s.initDelaySeconds = 0.5;
        s.loadDelaySeconds = 1.0;
        s.interstitialCloseDelaySeconds = 3.0;
        s.rewardedSeconds = 5.0;
        s.bannerRefreshSeconds = 30.0;
        return s;
    }

    // Declared before the network that is given it, and so destroyed after it.
    Log log;
    std::unique_ptr<HouseAdNetwork> network;
};

TEST_F(HouseAds, InitialisationCompletesAfterItsDelayThroughTick)
{
    HouseAdNetwork& ads = Make();
    int calls = 0;
    ads.Initialize([&](const AdInitStatus& status) {
        EXPECT_TRUE(status.ready);
        ++calls;
    });
    EXPECT_EQ(calls, 0) << "never inside the call";
    ads.Tick(0.4);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(ads.IsInitialized());
    ads.Tick(0.5);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(ads.IsInitialized());
    // A later Tick must not report the initialisation again.
    ads.Tick(10.0);
    EXPECT_EQ(calls, 1);
}

TEST_F(HouseAds, ALoadIsReadyAfterTheDelayAndAShowUsesItUp)
{
    HouseAdNetwork& ads = Make();
    auto inter = ads.CreateInterstitial("ca-app-pub-0000000000000000/0000000001");
    inter->Show();
    EXPECT_EQ(ads.Showing(), nullptr) << "showing an ad that is not loaded does nothing";

    // Initialize has not been called; loading does not wait for it.
    inter->Load({});
    ads.Tick(0.9);
    EXPECT_FALSE(inter->IsLoaded());
    ads.Tick(1.0);
    ASSERT_TRUE(inter->IsLoaded());

    inter->Show();
    ASSERT_NE(ads.Showing(), nullptr);
    EXPECT_EQ(ads.Showing()->kind, AdKind::Interstitial);
    EXPECT_EQ(ads.Showing()->adUnitId, "ca-app-pub-0000000000000000/0000000001");
    EXPECT_FALSE(inter->IsLoaded()) << "a shown ad is used up";
    EXPECT_EQ(ads.ShownCount(AdKind::Interstitial), 1);

    // Loading again while the first is on screen prepares the next one.
    inter->Load({});
    ads.Tick(2.0);
    EXPECT_TRUE(inter->IsLoaded());
    EXPECT_EQ(ads.Showing()->creative->caption, "First") << "the first ad stays on screen";
}

TEST_F(HouseAds, TheInterstitialCloseButtonAppearsAfterItsDelay)
{
    HouseAdNetwork& ads = Make();
    auto inter = ads.CreateInterstitial("x");
    inter->Load({});
    ads.Tick(1.0);
    inter->Show();
    // Shown at 1.0 with a delay of 3, so it can be closed from 4.0 on; 3.5 is still half a second
    // short.
    EXPECT_DOUBLE_EQ(ads.SecondsUntilClosable(), 3.0);
    ads.Tick(3.5);
    EXPECT_FALSE(ads.CanClose());
    EXPECT_FALSE(ads.Close()) << "no close button yet";
    EXPECT_NE(ads.Showing(), nullptr);
    ads.Tick(4.0);
    EXPECT_TRUE(ads.Close());
    EXPECT_EQ(ads.Showing(), nullptr);
}

TEST_F(HouseAds, TheRewardedVideoCountsDownBeforeItCanBeClosed)
{
    HouseAdNetwork& ads = Make();
    auto video = ads.CreateRewarded("x");
    video->Load({});
    ads.Tick(1.0);
    video->Show();
    ASSERT_NE(ads.Showing(), nullptr);
    EXPECT_EQ(ads.Showing()->kind, AdKind::Rewarded);
    ads.Tick(3.0);
    // Shown at 1.0 and 5 seconds long, so it ends at 6.0. At 3.0, 3 seconds are left, and at
    // exactly 6.0 it may be closed.
    EXPECT_DOUBLE_EQ(ads.SecondsUntilClosable(), 3.0);
    EXPECT_FALSE(ads.Close());
    ads.Tick(6.0);
    EXPECT_DOUBLE_EQ(ads.SecondsUntilClosable(), 0.0);
    EXPECT_TRUE(ads.Close());
}

TEST_F(HouseAds, OneFullScreenAdAtATime)
{
    HouseAdNetwork& ads = Make();
    auto inter = ads.CreateInterstitial("i");
    auto video = ads.CreateRewarded("r");
    inter->Load({});
    video->Load({});
    ads.Tick(1.0);
    inter->Show();
    video->Show();
    EXPECT_EQ(ads.Showing()->kind, AdKind::Interstitial);
    EXPECT_TRUE(video->IsLoaded()) << "the refused ad stays loaded for later";
}

TEST_F(HouseAds, AutoCloseEndsAFullScreenAdOnceItMayBeClosed)
{
    HouseAdSettings s = Defaults();
    s.autoClose = true;
    HouseAdNetwork& ads = Make(s);
    auto video = ads.CreateRewarded("r");
    video->Load({});
    ads.Tick(1.0);
    video->Show();
    ads.Tick(5.9);
    EXPECT_NE(ads.Showing(), nullptr);
    // Nobody calls Close here; the Tick that reaches the end removes the ad, and the one at 5.9
    // does not.
    ads.Tick(6.0);
    EXPECT_EQ(ads.Showing(), nullptr);
}

TEST_F(HouseAds, FillRateDecidesWhetherALoadFindsAnAd)
{
    struct Case {
        double fillRate;
        int minFilled, maxFilled;
    };
    // At a rate of 0.5, 200 loads should fill about 100 times with a standard deviation near 7, so
    // 70 to 130 leaves over four deviations on each side. Rates 0 and 1 have to be exact.
    for (Case c : {Case{0.0, 0, 0}, Case{1.0, 200, 200}, Case{0.5, 70, 130}}) {
        HouseAdSettings s = Defaults();
        s.fillRate = c.fillRate;
        s.loadDelaySeconds = 0.0;
        HouseAdNetwork& ads = Make(s);
        auto inter = ads.CreateInterstitial("x");
        int filled = 0;
        double t = 0.0;
        for (int i = 0; i < 200; ++i) {
            inter->Load({});
            // Even with a delay of 0 the result is read after a Tick.
            ads.Tick(t += 0.1);
            if (inter->IsLoaded()) {
                ++filled;
                inter->Show();
                // Ten seconds are well past the 3-second close delay. Close has to succeed,
                // because an ad left on screen would make the next Show fail.
                ads.Tick(t += 10.0);
                ASSERT_TRUE(ads.Close());
            }
        }
        EXPECT_GE(filled, c.minFilled) << "fill rate " << c.fillRate;
        EXPECT_LE(filled, c.maxFilled) << "fill rate " << c.fillRate;
    }
}

TEST_F(HouseAds, TheBannerShowsWhenLoadedHidesOnRequestAndRotates)
{
    HouseAdNetwork& ads = Make();
    auto banner = ads.CreateBanner("b", BannerSize::Smart, BannerPosition::Bottom);
    // A banner needs no Show: it appears as soon as its load is done.
    banner->Load({});
    EXPECT_FALSE(ads.VisibleBanner());
    ads.Tick(1.0);
    auto shown = ads.VisibleBanner();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->position, BannerPosition::Bottom);
    EXPECT_EQ(shown->creative->caption, "First");
    EXPECT_TRUE(banner->IsVisible());

    // Loaded at 1.0 and refreshed after 30 seconds, so the change is due at 31.0, and the next
    // creative is visible in that same Tick.
    ads.Tick(31.0);
    EXPECT_EQ(ads.VisibleBanner()->creative->caption, "Second") << "a refresh shows the next house ad";

    banner->Hide();
    EXPECT_FALSE(ads.VisibleBanner());
    // Hide keeps the loaded ad, so Show brings the banner back without another Load.
    banner->Show();
    EXPECT_TRUE(ads.VisibleBanner());

    banner.reset();
    EXPECT_FALSE(ads.VisibleBanner()) << "destroying the banner withdraws it";
}

TEST_F(HouseAds, ABannerThatFoundNoAdTriesAgainAtTheNextRefresh)
{
    HouseAdSettings s = Defaults();
    // At this rate no load finds an ad, so the one below ends empty at 1.0.
    s.fillRate = 0.0;
    HouseAdNetwork& ads = Make(s);
    auto banner = ads.CreateBanner("b", BannerSize::Smart, BannerPosition::Bottom);
    banner->Load({});
    ads.Tick(1.0);
    EXPECT_FALSE(banner->IsLoaded());
    EXPECT_FALSE(ads.VisibleBanner());
    // The retry is under way by itself: a new Load is not needed (and changes nothing).
    banner->Load({});
    ads.Tick(30.5);
    EXPECT_FALSE(banner->IsLoaded());
}

TEST_F(HouseAds, KindsOfTheCatalogAreRespected)
{
    HouseAdCatalog catalog;
    // The three flags allow banner, interstitial and rewarded, in that order. No creative here
    // allows an interstitial.
    catalog.creatives.push_back({"", "Only a banner", true, false, false});
    catalog.creatives.push_back({"", "Only a video", false, false, true});
    HouseAdNetwork& ads = Make(Defaults(), catalog);
    auto inter = ads.CreateInterstitial("i");
    auto video = ads.CreateRewarded("r");
    inter->Load({});
    video->Load({});
    ads.Tick(1.0);
    video->Show();
    EXPECT_EQ(ads.Showing()->creative->caption, "Only a video");
    // The video shown at 1.0 ends at 6.0, so Close works at 10.0 and frees the screen for the
    // interstitial, which has stayed loaded meanwhile.
    ads.Tick(10.0);
    ads.Close();
    inter->Show();
    ASSERT_NE(ads.Showing(), nullptr);
    EXPECT_EQ(ads.Showing()->creative->caption, "Legwork") << "the stand-in fills a kind the catalog lacks";
}

TEST(SmartBanner, HeightFollowsTheScreenSize)
{
    struct Case {
        int w, h, expected;
    };
    // The height grows with the width: 540x960 is 1.5 times 360x640, and 75 is 1.5 times 50. The
    // shape counts too: 1080 is three times 360, but the tall screen gets 270 and not 150, while
    // the low 360x380 gets only 32. At 320 wide the strip stays at 50, and a screen without width
    // gives 0.
    for (Case c : {Case{540, 960, 75}, Case{360, 640, 50}, Case{360, 380, 32}, Case{1080, 2340, 270},
                   Case{320, 480, 50}, Case{0, 960, 0}}) {
        EXPECT_EQ(HouseAdNetwork::SmartBannerHeight(c.w, c.h), c.expected) << c.w << "x" << c.h;
    }
}

}  // namespace
