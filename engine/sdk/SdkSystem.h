#pragma once
// SdkSystem: the engine system that owns the ad network, the social service and the remote
// configuration this machine runs, and publishes them as World services (IAdNetwork,
// ISocialSdk, IRemoteConfig, and the AdUnitIds of the settings).
//
// At the start of every frame it advances the ad network on real time and delivers a finished
// remote fetch, so every SDK callback reaches game code on the main thread, between frames'
// work. When the World has a UISystem it also draws the house ads (HouseAdView) from then on. The platform's pause and resume reach the social service as the window being hidden and
// shown. Lifetime: owned by the World; the services live as long as it.

#include "engine/core/WorldSystem.h"
#include "engine/sdk/HouseAdNetwork.h"
#include "engine/sdk/HouseAdView.h"
#include "engine/sdk/HttpRemoteConfig.h"
#include "engine/sdk/LocalSocialSdk.h"
#include "engine/sdk/SdkSettings.h"

#include <memory>
#include <string>

class World;

class SdkSystem final : public WorldSystem {
public:
    // `resourcesDir`: where the house ads' pictures are (content/resources).
    SdkSystem(World& world, SdkSettings settings, HouseAdCatalog catalog, std::string resourcesDir = {});
    ~SdkSystem() override;

    HouseAdNetwork& Ads() { return _ads; }
    LocalSocialSdk& Social() { return _social; }
    HttpRemoteConfig& RemoteConfig() { return _remoteConfig; }
    const SdkSettings& Settings() const { return _settings; }
    // The house ads on screen; null until a UISystem is there.
    HouseAdView* View() { return _view.get(); }

    void BeginFrame() override;
    void OnApplicationPause(bool paused) override;

private:
    World& _world;
    SdkSettings _settings;
    HouseAdNetwork _ads;
    LocalSocialSdk _social;
    HttpRemoteConfig _remoteConfig;
    std::string _resourcesDir;
    std::unique_ptr<HouseAdView> _view;
};

// Reads <contentDir>/config/sdk.json and the house-ad catalog it names, adds the SdkSystem and
// publishes its services. `headless`: full-screen ads close themselves, since nobody taps.
SdkSystem& InstallSdk(World& world, const std::string& contentDir, bool headless);
