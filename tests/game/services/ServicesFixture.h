/*
 * Both ends of a test meet in these fakes. The fixture registers them as world services before it
 * opens the start scene and creates the hubs, and the test keeps direct access to the same
 * objects: it sets flags such as ready or initSucceeds beforehand and runs stored callbacks itself
 * through CompleteInit, Complete or hide. Ads and rewards write into one Journal held by
 * reference, so whole call sequences can be compared and cleared between steps. The social and
 * remote config fakes count their calls instead.
 */
#pragma once
// The surroundings of the ad component and the two SDK controllers: a game world with the hubs, an
// in-memory store, and stand-ins for the three services that record what they are asked into
// one journal, so a test reads the order of shows, loads, rewards and scene changes.

#include "engine/core/Core.h"
#include "engine/sdk/AdNetwork.h"
#include "engine/sdk/RemoteConfig.h"
#include "engine/sdk/SdkSettings.h"
#include "engine/sdk/SocialSdk.h"
#include "game/economy/IGetReward.h"
#include "tests/support/GameWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace services_test {

using Journal = std::vector<std::string>;

template <class Base>
class FakeAd final : public Base {
public:
    // The caller gets the ad as a unique_ptr, so the ad also writes its own address into the slot
    // behind self; that is how a test reaches an object it does not own.
    FakeAd(Journal& journal, std::string name, std::string id, FakeAd** self)
        : adUnitId(std::move(id)), _journal(journal), _name(std::move(name)), _self(self)
    {
        *_self = this;
    }
    // Clears the slot whatever it points at by now, so an old ad has to be gone before its
    // replacement is created.
    ~FakeAd() override { *_self = nullptr; }
    // Loading never makes the ad ready; the test decides that by setting ready.
    void Load(const AdRequest&) override { _journal.push_back(_name + ".Load"); }
    bool IsLoaded() const override { return ready; }
    void Show() override
    {
        // A show that is not ready leaves no journal entry, and a successful one uses the ad up,
        // so a second Show records nothing until the test sets ready again.
        if (!ready) return;
        ready = false;
        _journal.push_back(_name + ".Show");
    }

    bool ready = false;
    std::string adUnitId;

private:
    Journal& _journal;
    std::string _name;
    FakeAd** _self;
};

class FakeBanner final : public IBannerAd {
public:
    FakeBanner(Journal& journal, BannerPosition p, std::string id) : position(p), adUnitId(std::move(id)), _journal(journal) {}
    void Load(const AdRequest&) override { _journal.push_back("banner.Load"); }
    bool IsLoaded() const override { return true; }
    void Show() override { visible = true; }
    void Hide() override { visible = false; }
    bool IsVisible() const override { return visible; }
    BannerPosition position;
    std::string adUnitId;
    bool visible = true;

private:
    Journal& _journal;
};

class FakeAdNetwork final : public IAdNetwork {
public:
    explicit FakeAdNetwork(Journal& journal) : _journal(journal) {}

    void Initialize(InitCallback onComplete) override
    {
        _journal.push_back("network.Initialize");
        // Held back rather than run, so a test can look at what happens before the network reports
        // itself ready.
        pendingInit = std::move(onComplete);
    }
    std::unique_ptr<IBannerAd> CreateBanner(const std::string& id, BannerSize, BannerPosition position) override
    {
        auto b = std::make_unique<FakeBanner>(_journal, position, id);
        banner = b.get();
        return b;
    }
    std::unique_ptr<IInterstitialAd> CreateInterstitial(const std::string& id) override
    {
        return std::make_unique<FakeAd<IInterstitialAd>>(_journal, "inter", id, &inter);
    }
    std::unique_ptr<IRewardedAd> CreateRewarded(const std::string& id) override
    {
        return std::make_unique<FakeAd<IRewardedAd>>(_journal, "rewarded", id, &rewarded);
    }
    void CompleteInit()
    {
        if (pendingInit) pendingInit(AdInitStatus{true});
    }

    FakeAd<IInterstitialAd>* inter = nullptr;
    FakeAd<IRewardedAd>* rewarded = nullptr;
    // Not owned, and not cleared when the banner is destroyed, so read it only while its owner is
    // alive.
    FakeBanner* banner = nullptr;
    InitCallback pendingInit;

private:
    Journal& _journal;
};

class FakeSocial final : public ISocialSdk {
public:
    bool IsInitialized() const override { return initialized; }
    void Init(InitCallback onInit, HideCallback onHide) override
    {
        ++inits;
        hide = std::move(onHide);
        // Set before onInit runs, because the callback may ask IsInitialized. The callback runs
        // inside Init and on failure too, so the flag is the only sign of the outcome.
        initialized = initSucceeds;
        if (onInit) onInit();
    }
    void ActivateApp() override { ++activations; }

    bool initSucceeds = true;
    bool initialized = false;
    int inits = 0;
    int activations = 0;
    HideCallback hide;
};

class FakeRemoteConfig final : public IRemoteConfig {
public:
    void FetchConfigs(const RemoteAttributes& user, const RemoteAttributes& app) override
    {
        ++fetches;
        lastUser = user;
        lastApp = app;
    }
    const RemoteConfigValues& AppConfig() const override { return values; }
    // A fetch completes with this document (the empty string: a failure).
    void Complete(const std::string& document)
    {
        std::string error;
        auto parsed = RemoteConfigValues::Parse(document, 4096, error);
        // Replaced before the event is raised, so a handler that reads AppConfig sees the new
        // document. A failed parse puts default values here instead of keeping the previous ones.
        values = parsed ? std::move(*parsed) : RemoteConfigValues();
        FetchCompleted.Raise(ConfigResponse{parsed ? ConfigOrigin::Remote : ConfigOrigin::Default,
                                            parsed ? ConfigRequestStatus::Success : ConfigRequestStatus::Failed, error});
    }

    RemoteConfigValues values;
    int fetches = 0;
    // Starts non-empty so that a test finding it empty knows a fetch really passed empty
    // attributes.
    RemoteAttributes lastUser{{"unset", "unset"}};
    RemoteAttributes lastApp{{"unset", "unset"}};
};

// A reward that writes into the journal when granted.
class RecordingReward final : public IGetReward {
public:
    RecordingReward(Journal& journal, std::string name) : _journal(journal), _name(std::move(name)) {}
    void RewardPlayer() override { _journal.push_back("reward " + _name); }
    std::string ToString() const override { return _name; }

private:
    Journal& _journal;
    std::string _name;
};

// The stand-ins and what they record; a base of ServicesFixture before GameWorld, so that they
// outlive the World whose components hold them.
struct ServiceFakes {
    // Declared first because ads takes a reference to it, and members are constructed in
    // declaration order.
    Journal journal;
    FakeAdNetwork ads{journal};
    FakeSocial social;
    FakeRemoteConfig remote;
    AdUnitIds ids{"ca-app-pub-1111111111111111/0000000001", "ca-app-pub-1111111111111111/0000000002",
                  "ca-app-pub-1111111111111111/0000000003"};
};

class ServicesFixture : public ::testing::Test, protected ServiceFakes, protected GameWorld {
protected:
    ServicesFixture()
    {
        world.SetService<IAdNetwork>(&ads);
        world.SetService<ISocialSdk>(&social);
        world.SetService<IRemoteConfig>(&remote);
        world.SetService<AdUnitIds>(&ids);
        OpenStartScene();
        CreateHubs();
    }

    void Frame() { Frames(1); }
    int NotFirst() const { return store.GetInt("notfirst").value_or(0); }
    // A seed whose first draw of Range(0, 2) is `coin`.
    void SeedForCoin(int coin)
    {
        // Seeds are tried on a separate generator, so the world's own is not advanced by the
        // search. Call this right before the code that draws: any draw in between would use up the
        // chosen coin.
        for (uint64_t seed = 1; seed < 1000; ++seed) {
            Random probe(seed);
            if (probe.Range(0, 2) == coin) {
                world.GetRandom().Seed(seed);
                return;
            }
        }
        FAIL() << "no seed gives " << coin;
    }
};

}  // namespace services_test
