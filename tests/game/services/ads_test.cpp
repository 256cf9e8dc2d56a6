// The ad component: what it requests when it wakes, rewarded videos that grant the reward only
// when one was ready, the interstitial placement with its fallback, the alternating placement
// between levels with "notfirst" and the coin, quitting, and the single instance.

#include "ServicesFixture.h"

#include "game/economy/MoneyRewardModel.h"
#include "game/economy/SkinRewardModel.h"
#include "game/services/ADS.h"
#include "game/skins/PlayerSkinUIView.h"

namespace {

using namespace services_test;

class AdComponent : public ServicesFixture {
protected:
    ADS& MakeAds()
    {
        ADS& a = world.CreateObject("ADS").AddComponent<ADS>();
        Frame();  // its first frame: it subscribes to reward requests
        // Drops the entries written while waking, so a test's expectations begin with its own
        // actions.
        journal.clear();
        return a;
    }
};

TEST_F(AdComponent, WakingStartsTheNetworkAndRequestsABannerAnInterstitialAndAVideo)
{
    ADS& a = world.CreateObject("ADS").AddComponent<ADS>();
    EXPECT_EQ(ADS::instance, &a);
    EXPECT_EQ(a.GetGameObject().GetScene(), &world.KeepAliveScene());
    // CompleteInit has not been called, so the three loads are requested without waiting for the
    // network to report itself ready.
    EXPECT_EQ(journal, (Journal{"network.Initialize", "banner.Load", "inter.Load", "rewarded.Load"}));
    ASSERT_NE(ads.banner, nullptr);
    EXPECT_EQ(ads.banner->position, BannerPosition::Bottom);
    EXPECT_EQ(ads.banner->adUnitId, ids.banner);
    EXPECT_EQ(ads.inter->adUnitId, ids.interstitial);
    EXPECT_EQ(ads.rewarded->adUnitId, ids.rewarded);
}

TEST_F(AdComponent, ARewardIsGrantedRightAfterTheVideoOnlyWhenOneWasReady)
{
    MakeAds();
    ads.rewarded->ready = true;
    game->AskingRewardedVideo(std::make_shared<RecordingReward>(journal, "skin Ninja"));
    // The reward stands between the show and the next load: it is paid within the same call, with
    // no signal from the ad that the video was watched.
    EXPECT_EQ(journal, (Journal{"rewarded.Show", "reward skin Ninja", "rewarded.Load"}));
    EXPECT_EQ(ADS::RewardInstance, nullptr) << "the reward is dropped once placed";

    journal.clear();
    // The first show used the video up, so ready is false here without the test setting it.
    game->AskingRewardedVideo(std::make_shared<RecordingReward>(journal, "money"));
    EXPECT_EQ(journal, (Journal{"rewarded.Load"})) << "no video ready: nothing granted, a new video requested";
    EXPECT_EQ(ADS::RewardInstance, nullptr);

    journal.clear();
    ads.rewarded->ready = true;
    // Called directly, with no new request. Had the refused "money" reward stayed behind, it would
    // be journalled between the show and the load.
    ADS::instance->Rewarded();
    EXPECT_EQ(journal, (Journal{"rewarded.Show", "rewarded.Load"})) << "the forgotten request is not granted later";
}

// The two rewards of the game, granted through their events the moment the video is shown.
TEST_F(AdComponent, TheGamesRewardsArePaidWithTheVideoAndOnlyWithIt)
{
    MakeAds();
    PlayerSkinUIView& ninja = world.CreateObject("Ninja").AddComponent<PlayerSkinUIView>();
    // Writes into the same journal as the ads, so the place of the payment between the show and
    // the load can be checked, not just the fact of it.
    struct Listener {
        Journal* journal;
        void Unlock(PlayerSkinUIView& skin) { journal->push_back("unlock " + skin.GetGameObject().Name()); }
        void Money() { journal->push_back("bonus paid"); }
    } listener{&journal};
    game->OnUnlockSkinEvent.Subscribe(&listener, &Listener::Unlock);
    game->OnRewardMoney.Subscribe(&listener, &Listener::Money);

    struct Case {
        const char* name;
        std::shared_ptr<IGetReward> reward;
        bool videoReady;
        Journal expected;
    };
    const std::vector<Case> cases = {
        {"skin, video ready", std::make_shared<SkinRewardModel>(ninja), true, {"rewarded.Show", "unlock Ninja", "rewarded.Load"}},
        {"skin, no video", std::make_shared<SkinRewardModel>(ninja), false, {"rewarded.Load"}},
        {"money, video ready", std::make_shared<MoneyRewardModel>(), true, {"rewarded.Show", "bonus paid", "rewarded.Load"}},
        {"money, no video", std::make_shared<MoneyRewardModel>(), false, {"rewarded.Load"}},
    };
    for (const Case& c : cases) {
        journal.clear();
        // Set for each case, since a show in the case before has cleared it.
        ads.rewarded->ready = c.videoReady;
        game->AskingRewardedVideo(c.reward);
        EXPECT_EQ(journal, c.expected) << c.name;
        EXPECT_EQ(ADS::RewardInstance, nullptr) << c.name;
    }
}

TEST_F(AdComponent, InterShowsAnInterstitialOrFallsBackToAVideoWithoutReward)
{
    struct Case {
        const char* name;
        bool interReady, videoReady;
        Journal expected;
    };
    // In the second case the interstitial is not ready, so it is only requested; the call then
    // moves on to the video, which is shown and requested again. With both ready, the video is not
    // touched at all.
    for (const Case& c : {Case{"interstitial ready", true, true, {"inter.Show", "inter.Load"}},
                          Case{"only a video", false, true, {"inter.Load", "rewarded.Show", "rewarded.Load"}},
                          Case{"nothing ready", false, false, {"inter.Load", "rewarded.Load"}}}) {
        ADS& a = MakeAds();
        ads.inter->ready = c.interReady;
        ads.rewarded->ready = c.videoReady;
        // A reward is left waiting on purpose: if the fallback video paid it, "reward pending"
        // would appear in the journal.
        ADS::RewardInstance = std::make_shared<RecordingReward>(journal, "pending");
        a.Inter();
        EXPECT_EQ(journal, c.expected) << c.name;
        world.Destroy(a.GetGameObject());
        // The old component must be gone before the next MakeAds, because one that wakes beside a
        // living instance destroys itself. Its ads also clear the network's pointers as they die,
        // which must not happen after new ads have filled them.
        Frame();
        // RewardInstance is static and this reward refers to the test's journal, so it must not
        // outlast the test.
        ADS::RewardInstance.reset();
    }
}

// Ad() between levels, by its state: whether it is the first placement, the stored flag, the coin
// and what is ready.
struct PlacementCase {
    const char* name;
    // False makes the test spend one placement beforehand, so that the one it checks is no longer
    // the first.
    bool first;
    int notFirst;
    int coin;  // -1: not drawn
    bool interReady, videoReady;
    Journal expected;
    // The stored flag after the placement; it can differ from notFirst only through what Ad() did.
    int notFirstAfter;
};

class Placement : public AdComponent, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(Placement, FollowsTheFlagAndTheCoin)
{
    const PlacementCase& c = GetParam();
    ADS& a = MakeAds();
    if (!c.first) {
        // Nothing is ready yet, so this shows no ad and only moves the component past its first
        // placement. The flag and the seed are set after it, so that it can neither overwrite the
        // flag nor use up the coin.
        a.Ad();  // the first placement of the run, with nothing ready
        journal.clear();
    }
    store.SetInt("notfirst", c.notFirst);
    if (c.coin >= 0) SeedForCoin(c.coin);
    ads.inter->ready = c.interReady;
    ads.rewarded->ready = c.videoReady;
    a.Ad();
    EXPECT_EQ(journal, c.expected);
    EXPECT_EQ(NotFirst(), c.notFirstAfter);
    // Reads 1 after any placement, whichever path it took and even if nothing was shown.
    EXPECT_EQ(a.Check(), 1);
}

// Two rows change the flag: an interstitial shown at flag 0 raises it to 1, and a video shown for
// coin 0 lowers it to 0. A fallback leaves it alone. In CoinZeroOnlyAnInterstitial the coin picks
// the video, which is not ready and is only requested; the interstitial is then shown and the flag
// stays 1. The lambda turns case names into test names, so they must be unique and made of letters
// and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, Placement,
    ::testing::Values(
        // The first placement takes the interstitial path whatever the flag says.
        PlacementCase{"FirstWithInterstitial", true, 1, -1, true, true, {"inter.Show", "inter.Load"}, 1},
        PlacementCase{"FirstWithOnlyAVideo", true, 0, -1, false, true, {"inter.Load", "rewarded.Show", "rewarded.Load"}, 0},
        // Flag 0: an interstitial is preferred and raises the flag.
        PlacementCase{"FlagZeroInterstitial", false, 0, -1, true, true, {"inter.Show", "inter.Load"}, 1},
        PlacementCase{"FlagZeroOnlyAVideo", false, 0, -1, false, true, {"inter.Load", "rewarded.Show", "rewarded.Load"}, 0},
        PlacementCase{"FlagZeroNothing", false, 0, -1, false, false, {"inter.Load", "rewarded.Load"}, 0},
        // Flag 1: the coin decides.
        PlacementCase{"CoinZeroVideo", false, 1, 0, true, true, {"rewarded.Show", "rewarded.Load"}, 0},
        PlacementCase{"CoinZeroOnlyAnInterstitial", false, 1, 0, true, false, {"rewarded.Load", "inter.Show", "inter.Load"}, 1},
        PlacementCase{"CoinZeroNothing", false, 1, 0, false, false, {"rewarded.Load", "inter.Load"}, 1},
        PlacementCase{"CoinOneInterstitial", false, 1, 1, true, true, {"inter.Show", "inter.Load"}, 1},
        PlacementCase{"CoinOneOnlyAVideo", false, 1, 1, false, true, {"inter.Load", "rewarded.Show", "rewarded.Load"}, 1}),
    [](const auto& info) { return info.param.name; });

TEST_F(AdComponent, AVideoPlacedBetweenLevelsGrantsNothing)
{
    ADS& a = MakeAds();
    // Uses up the first placement, which would ignore the flag and the coin set below.
    a.Ad();
    store.SetInt("notfirst", 1);
    SeedForCoin(0);
    ads.rewarded->ready = true;
    journal.clear();
    a.Ad();
    // The space in "reward " matters: without it the search would also match "rewarded.Show" and
    // "rewarded.Load".
    for (const auto& entry : journal) EXPECT_EQ(entry.find("reward "), std::string::npos) << entry;
    // The flag falls to 0 only when the video was really shown, so the loop above did look at a
    // placement with a video.
    EXPECT_EQ(NotFirst(), 0);
}

TEST_F(AdComponent, TheNetworkBeingReadyMakesTheNextPlacementAFirstOneAgain)
{
    ADS& a = MakeAds();
    a.Ad();
    EXPECT_EQ(a.Check(), 1);
    ads.CompleteInit();
    EXPECT_EQ(a.Check(), 0);
    // With the flag at 1 a later placement would draw a coin. No seed is chosen here, so the
    // expected interstitial relies on the first path skipping the draw.
    store.SetInt("notfirst", 1);
    ads.inter->ready = true;
    ads.rewarded->ready = true;
    journal.clear();
    a.Ad();
    EXPECT_EQ(journal, (Journal{"inter.Show", "inter.Load"}));
    EXPECT_EQ(NotFirst(), 1) << "the flag is not read on the first path";
}

TEST_F(AdComponent, QuittingResetsTheFlag)
{
    MakeAds();
    // A flag that was never stored also reads as 0, so it has to be 1 first for the reset to show.
    store.SetInt("notfirst", 1);
    world.Quit();
    EXPECT_EQ(NotFirst(), 0);
}

TEST_F(AdComponent, ASecondAdComponentDestroysItself)
{
    ADS& first = MakeAds();
    ADS& second = world.CreateObject("ADS again").AddComponent<ADS>();
    // Checked before the frame runs: the second component already holds back while it wakes, not
    // only once it is removed.
    EXPECT_EQ(journal, Journal{}) << "the second one asks the network for nothing";
    Frame();
    EXPECT_EQ(ADS::instance, &first);
    // Only the component goes; its object stays in the world and can still be found.
    EXPECT_EQ(world.FindObject("ADS again")->GetComponent<ADS>(), nullptr);
    (void)second;

    ads.rewarded->ready = true;
    game->AskingRewardedVideo(std::make_shared<RecordingReward>(journal, "once"));
    // A second subscriber to reward requests would add entries of its own, so the exact journal
    // also proves there is a single handler.
    EXPECT_EQ(journal, (Journal{"rewarded.Show", "reward once", "rewarded.Load"})) << "one handler, one grant";
}

TEST_F(AdComponent, WithoutANetworkEveryPlacementDoesNothing)
{
    // Has to come before MakeAds, since the component looks for the network as it wakes. No ads
    // are created in this test, so ads.inter and ads.rewarded stay null and must not be used.
    world.SetService<IAdNetwork>(nullptr);
    LogCapture capture(world.GetLog());
    ADS& a = MakeAds();
    EXPECT_TRUE(capture.Contains("no ad network"));
    a.Ad();
    a.Ad();
    a.Inter();
    game->AskingRewardedVideo(std::make_shared<RecordingReward>(journal, "never"));
    EXPECT_EQ(journal, Journal{});
    EXPECT_FALSE(a.HasBanner());
}

}  // namespace
