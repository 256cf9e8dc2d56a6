/*
 * Connects the game's level events to the ad component and starts the social SDK. Initialize
 * subscribes first, then starts the SDK, then asks for the opening placement. Later placements
 * come from the level events and go through ADS::Ad, while the remote configuration's report
 * arrives separately in InitializeIronSource.
 */
#include "game/services/SDKController.h"

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/sdk/RemoteConfig.h"
#include "engine/sdk/SocialSdk.h"
#include "game/core/GameEvents.h"
#include "game/core/MainController.h"
#include "game/services/ADS.h"

bool SDKController::isRewardAdvertismentEnbaled = false;

SDKController::SDKController(MainController& main) : BaseController(main)
{
    // The switch is static and would otherwise carry the value of an earlier controller into this
    // run.
    isRewardAdvertismentEnbaled = false;
}

void SDKController::Initialize()
{
    if (GameEvents* events = GameEvents::Current) {
        events->OnUpdateIronSourceParameters.Subscribe(this, &SDKController::InitializeIronSource);
        events->OnNextLevel.Subscribe(this, &SDKController::StartInterstitialOnLevelEnding);
        events->OnLevelRestart.Subscribe(this, &SDKController::StartInterstitialOnLevelEnding);
        events->OnLevelComplete.Subscribe(this, &SDKController::OnLevelCompleteEvent);
        events->OnLevelStart.Subscribe(this, &SDKController::OnLevelStartEvent);
        events->OnLevelFailed.Subscribe(this, &SDKController::OnLevelFailEvent);
    } else {
        Main().GetLog().Warning("SDKController: no GameEvents hub; no placements between levels");
    }

    FacebookInitialize();

    if (ADS::instance)
        ADS::instance->Inter();
    else
        Main().GetLog().Warning("SDKController: no ad component in the start scene; no ads will show");
}

void SDKController::FacebookInitialize()
{
    _social = Main().GetWorld().GetService<ISocialSdk>();
    if (!_social) {
        Main().GetLog().Warning("Failed to Initialize the Facebook SDK");
        return;
    }
    // An SDK that is already running only needs activating; a second Init would be redundant.
    if (_social->IsInitialized()) {
        _social->ActivateApp();
        return;
    }
    // The service keeps the callbacks; they reach this controller only while its main controller
    // (which owns it) is alive.
    Ref<MainController> main(&Main());
    _social->Init(
        [this, main] {
            // The Ref is tested before `this` is used, because the captured `this` is valid only
            // as long as the main controller lives.
            if (main) InitCallback();
        },
        [this, main](bool isGameShown) {
            if (main) OnHideUnity(isGameShown);
        });
}

void SDKController::InitCallback()
{
    // The callback only says that Init has ended, so success is checked again before activating.
    if (_social && _social->IsInitialized())
        _social->ActivateApp();
    else
        Main().GetLog().Warning("Failed to Initialize the Facebook SDK");
}

void SDKController::OnHideUnity(bool isGameShown)
{
    Main().GetWorld().GetTime().SetTimeScale(isGameShown ? 1.0f : 0.0f);
}

void SDKController::StartInterstitialOnLevelEnding()
{
    ShowInterstitial();
}

void SDKController::ShowInterstitial()
{
    // Uses Ad, not Inter, so the first-placement rule and the stored flag decide what is shown.
    if (ADS::instance) ADS::instance->Ad();
}

// Example: reports of false, true, false. The first only sets the switch to false, the second
// reads the keys and turns it on, the third turns it off and leaves the keys as they were.
void SDKController::InitializeIronSource(bool rewardEnabled)
{
    if (!_isISInitialised && rewardEnabled) {
        IRemoteConfig* remote = Main().GetWorld().GetService<IRemoteConfig>();
        // Stands in when there is no service, so both lookups fall back to their defaults. It is
        // declared outside the expression because `config` may refer to it.
        RemoteConfigValues none;
        const RemoteConfigValues& config = remote ? remote->AppConfig() : none;
        _ISIOSAppKey = Secret(config.GetString(kIOSAppKey, ""));
        _ISAndroidAppKey = Secret(config.GetString(kAndroidAppKey, ""));
        _currentAppKey = _ISAndroidAppKey;
        _isISInitialised = true;
    }
    isRewardAdvertismentEnbaled = rewardEnabled;
}
