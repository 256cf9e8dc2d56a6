#pragma once
// ADS: the ad component of the start scene. It keeps a banner at the bottom of the screen for
// the whole run, places full-screen ads when the SDK controller asks (Inter at start, Ad between
// levels), and shows a rewarded video when the player asks for a reward, granting that reward at
// once if a video was ready.
//
// Ad(), the placement between levels: the first one of a run (and the first after the network
// reports that it is ready) takes the interstitial path; after that the stored flag "notfirst"
// steers it: 0 prefers an interstitial (and becomes 1 when one is shown); otherwise a coin toss
// picks an interstitial or a rewarded video (a shown video sets the flag back to 0; videos placed
// this way grant nothing). Every show is followed by a new load, and a placement that finds
// nothing ready asks for new ads. Quitting the app sets the flag to 0. "notfirst" is written
// without a flush (the store saves it with its next flush, at the latest when it closes).
//
// One instance: a second ADS destroys itself when it wakes, so `instance` keeps the first.
// Without an ad network service every placement does nothing. Main thread only.

#include "engine/core/Component.h"
#include "engine/sdk/AdNetwork.h"

#include <memory>
#include <string>

class Fields;
class IGetReward;
class KeyValueStore;

class ADS : public Component {
public:
    static constexpr const char* kNotFirstKey = "notfirst";

    // The active ad component; null when there is none.
    static ADS* instance;
    // The reward waiting for the rewarded video being placed; empty otherwise.
    static std::shared_ptr<IGetReward> RewardInstance;

    static void Describe(Fields& f);

    ~ADS() override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

    // The handler of GameEvents.OnAskingRewardedVideo: keeps the reward and places the video.
    void AskingShowReward(const std::shared_ptr<IGetReward>& rewardInstance);
    void Rewarded();
    void Inter();
    void Ad();

    void RequestBanner();
    void RequestInter();
    void RequestRewardVideo();
    void LoadBanner();
    void LoadInter();
    void LoadRewardVideo();
    void DestroyBanner();

    // 0 until the first placement of a run, and again once the network reports that it is ready.
    int Check() const { return check; }
    const std::string& BannerId() const { return m_BannerId; }
    const std::string& InterId() const { return m_InterId; }
    const std::string& RewardId() const { return m_RewardId; }
    bool HasBanner() const { return m_BannerView != nullptr; }

private:
    void SetRewardInstance(const std::shared_ptr<IGetReward>& reward);
    void ClearRewardInstance();
    bool InterLoaded() const;
    bool RewardedLoaded() const;
    void ShowInter();
    void ShowRewarded();
    int LoadNotFirst() const;
    void SaveNotFirst(int value);

    IAdNetwork* _network = nullptr;
    KeyValueStore* _store = nullptr;

    std::unique_ptr<IBannerAd> m_BannerView;
    std::string m_BannerId;
    std::unique_ptr<IInterstitialAd> interstitial;
    std::string m_InterId;
    std::unique_ptr<IRewardedAd> rewardedAd;
    std::string m_RewardId;
    int check = 0;
    bool _subscribed = false;
};
