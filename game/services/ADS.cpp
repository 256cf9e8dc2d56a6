/*
 * Places banner, interstitial and rewarded ads through the ad network service. Awake claims the
 * single instance, fetches the services and requests one ad object of each kind; Start then
 * listens for reward requests. A placement shows an ad that is loaded and asks for another. Ad
 * chooses between the kinds from `check`, which lives in memory, and from a flag kept in the
 * store. Without a network the ad objects stay null, and the load, show and loaded helpers do
 * nothing.
 */
#include "game/services/ADS.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/scene/Fields.h"
#include "engine/sdk/SdkSettings.h"
#include "engine/store/KeyValueStore.h"
#include "game/core/GameEvents.h"
#include "game/economy/IGetReward.h"

ADS* ADS::instance = nullptr;
std::shared_ptr<IGetReward> ADS::RewardInstance;

// The ad unit identifiers are settings of the SDK (content/config/sdk.json), not scene data.
void ADS::Describe(Fields&) {}

// The World tears down without OnDestroy, so the destructor also lets go of the instance.
ADS::~ADS()
{
    if (instance == this) {
        instance = nullptr;
        RewardInstance.reset();
    }
}

void ADS::OnDestroy()
{
    if (instance == this) {
        instance = nullptr;
        RewardInstance.reset();
    }
    if (_subscribed && GameEvents::Current) GameEvents::Current->OnAskingRewardedVideo.Unsubscribe(this, &ADS::AskingShowReward);
}

void ADS::Awake()
{
    // A duplicate leaves before it requests any ads. Because `instance` is not this object, its
    // OnDestroy leaves the first component's instance and reward alone.
    if (instance) {
        GetWorld().Destroy(*this);
        return;
    }
    instance = this;
    GetWorld().DontDestroyOnLoad(GetGameObject());

    _network = GetWorld().GetService<IAdNetwork>();
    _store = GetWorld().GetService<KeyValueStore>();
    if (const AdUnitIds* ids = GetWorld().GetService<AdUnitIds>()) {
        m_BannerId = ids->banner;
        m_InterId = ids->interstitial;
        m_RewardId = ids->rewarded;
    }
    if (!_store) GetLog().Warning("ADS: no store is installed; \"notfirst\" reads as 0 and is not kept");
    if (!_network) {
        GetLog().Warning("ADS: no ad network is installed; no ads will show");
        return;
    }
    // The network can answer after this component is gone, so the callback goes through a Ref and
    // checks it. The requests below do not wait for that answer.
    Ref<ADS> self(this);
    _network->Initialize([self](const AdInitStatus&) {
        if (ADS* ads = self.Get()) ads->check = 0;
    });
    RequestBanner();
    RequestInter();
    RequestRewardVideo();
}

void ADS::Start()
{
    // A duplicate must not subscribe, or one reward request would be handled twice.
    if (instance != this || !GameEvents::Current) return;
    GameEvents::Current->OnAskingRewardedVideo.Subscribe(this, &ADS::AskingShowReward);
    _subscribed = true;
}

void ADS::OnApplicationQuit()
{
    if (instance == this) SaveNotFirst(0);
}

// ---------------------------------------------------------------- placements

void ADS::AskingShowReward(const std::shared_ptr<IGetReward>& rewardInstance)
{
    SetRewardInstance(rewardInstance);
    Rewarded();
}

void ADS::Rewarded()
{
    if (RewardedLoaded()) {
        ShowRewarded();
        // Granted right after the show request, without waiting for the video to end. A copy, in
        // case granting asks for another reward.
        if (std::shared_ptr<IGetReward> reward = RewardInstance) reward->RewardPlayer();
    }
    // Cleared even when no video was ready: the request is dropped, not kept for a later video.
    ClearRewardInstance();
    LoadRewardVideo();
}

// Falls back to a rewarded video when no interstitial is ready. Neither `check` nor the stored
// flag changes here, so a direct call does not use up the first placement of Ad.
void ADS::Inter()
{
    if (InterLoaded()) {
        ShowInter();
        LoadInter();
        return;
    }
    LoadInter();
    if (RewardedLoaded()) ShowRewarded();
    LoadRewardVideo();
}

// Example with both kinds ready and the flag at 0: the first call sets `check` to 1 and goes
// through Inter, leaving the flag at 0. The second shows an interstitial and stores 1. The third
// tosses: a 1 goes through Inter and keeps the flag, a 0 shows a video and stores 0, so the fourth
// shows an interstitial without a toss.
void ADS::Ad()
{
    if (check == 0) {
        check = 1;
        Inter();
        return;
    }
    if (LoadNotFirst() == 0) {
        if (InterLoaded()) {
            ShowInter();
            SaveNotFirst(1);
            LoadInter();
        } else {
            // The flag stays 0 on this path, so the next placement tries an interstitial first
            // again.
            LoadInter();
            if (RewardedLoaded()) ShowRewarded();
            LoadRewardVideo();
        }
        return;
    }
    if (GetWorld().GetRandom().Range(0, 2) == 1) {
        Inter();
        return;
    }
    if (RewardedLoaded()) {
        ShowRewarded();
        LoadRewardVideo();
        SaveNotFirst(0);
    } else {
        // No video was shown, so the flag keeps its value and the next placement tosses again.
        LoadRewardVideo();
        if (InterLoaded()) ShowInter();
        LoadInter();
    }
}

// ---------------------------------------------------------------- the SDK objects

void ADS::RequestBanner()
{
    if (!_network) return;
    m_BannerView = _network->CreateBanner(m_BannerId, BannerSize::Smart, BannerPosition::Bottom);
    LoadBanner();
}

void ADS::RequestInter()
{
    if (!_network) return;
    interstitial = _network->CreateInterstitial(m_InterId);
    LoadInter();
}

void ADS::RequestRewardVideo()
{
    if (!_network) return;
    rewardedAd = _network->CreateRewarded(m_RewardId);
    LoadRewardVideo();
}

void ADS::LoadBanner()
{
    if (m_BannerView) m_BannerView->Load(AdRequest{});
}

void ADS::LoadInter()
{
    if (interstitial) interstitial->Load(AdRequest{});
}

void ADS::LoadRewardVideo()
{
    if (rewardedAd) rewardedAd->Load(AdRequest{});
}

void ADS::DestroyBanner()
{
    if (!m_BannerView) return;
    m_BannerView->Hide();
    m_BannerView.reset();
}

bool ADS::InterLoaded() const
{
    return interstitial && interstitial->IsLoaded();
}

bool ADS::RewardedLoaded() const
{
    return rewardedAd && rewardedAd->IsLoaded();
}

void ADS::ShowInter()
{
    if (interstitial) interstitial->Show();
}

void ADS::ShowRewarded()
{
    if (rewardedAd) rewardedAd->Show();
}

void ADS::SetRewardInstance(const std::shared_ptr<IGetReward>& reward)
{
    RewardInstance = reward;
}

void ADS::ClearRewardInstance()
{
    RewardInstance.reset();
}

// ---------------------------------------------------------------- the stored flag

int ADS::LoadNotFirst() const
{
    return _store ? _store->GetInt(kNotFirstKey).value_or(0) : 0;
}

void ADS::SaveNotFirst(int value)
{
    if (_store) _store->SetInt(kNotFirstKey, value);
}
