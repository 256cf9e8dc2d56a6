#pragma once
// SDKController: the first controller of the main controller. On its first frame it subscribes
// to the game's events, starts the social SDK and asks the ad component for a full-screen
// placement; afterwards it asks for one whenever a level is left through the next-level or the
// restart button (its handler runs before the level reloads, since it subscribed first). It also
// records the advertising switch and the app keys that the remote configuration reports through
// OnUpdateIronSourceParameters; the keys are read once, on the first report with the switch on.
//
// The social SDK's hide callback drives the time scale: 0 while the game is hidden, 1 when it
// shows again (which also lifts a pause made in the pause menu).
// The app keys are kept as Secrets: they are never logged or stored. Main thread only.

#include "engine/sdk/Secret.h"
#include "game/core/BaseController.h"

class ISocialSdk;

class SDKController final : public BaseController {
public:
    static constexpr const char* kSwitchKey = "OverallShowAdvertisement";
    static constexpr const char* kIOSAppKey = "IronSourseIOSAppKey";
    static constexpr const char* kAndroidAppKey = "IronSourceAndroidAppKey";

    // A new controller starts a new run: the class-wide switch goes back to false.
    explicit SDKController(MainController& main);

    // The last advertising switch reported to this controller; false until a report arrives.
    static bool IsRewardAdvertismentEnbaled() { return isRewardAdvertismentEnbaled; }

    void Initialize() override;

    bool IsISInitialised() const { return _isISInitialised; }
    const Secret& IOSAppKey() const { return _ISIOSAppKey; }
    const Secret& AndroidAppKey() const { return _ISAndroidAppKey; }
    const Secret& CurrentAppKey() const { return _currentAppKey; }

private:
    void InitializeIronSource(bool rewardEnabled);
    void StartInterstitialOnLevelEnding();
    void ShowInterstitial();
    void FacebookInitialize();
    void InitCallback();
    void OnHideUnity(bool isGameShown);
    void OnLevelStartEvent() {}
    void OnLevelFailEvent() {}
    void OnLevelCompleteEvent() {}

    static bool isRewardAdvertismentEnbaled;

    bool _isISInitialised = false;
    Secret _ISIOSAppKey;
    Secret _ISAndroidAppKey;
    Secret _currentAppKey;
    ISocialSdk* _social = nullptr;
};
