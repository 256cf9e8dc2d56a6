#include "engine/sdk/SdkSystem.h"

#include "engine/core/World.h"

SdkSystem::SdkSystem(World& world, SdkSettings settings, HouseAdCatalog catalog)
    : _world(world),
      _settings(std::move(settings)),
      _ads(world.GetLog(), _settings.houseAds, std::move(catalog)),
      _social(world.GetLog()),
      _remoteConfig(world.GetLog(), _settings.remoteConfig)
{
    _world.SetService<IAdNetwork>(&_ads);
    _world.SetService<HouseAdNetwork>(&_ads);
    _world.SetService<ISocialSdk>(&_social);
    _world.SetService<IRemoteConfig>(&_remoteConfig);
    _world.SetService<AdUnitIds>(&_settings.adUnits);
}

SdkSystem::~SdkSystem()
{
    // The World may outlive its systems only while it is being destroyed, but a lookup then must
    // not find a dead service.
    _world.SetService<IAdNetwork>(nullptr);
    _world.SetService<HouseAdNetwork>(nullptr);
    _world.SetService<ISocialSdk>(nullptr);
    _world.SetService<IRemoteConfig>(nullptr);
    _world.SetService<AdUnitIds>(nullptr);
}

void SdkSystem::BeginFrame()
{
    _ads.Tick(_world.GetTime().RealTimeExact());
    _remoteConfig.Poll();
}

void SdkSystem::OnApplicationPause(bool paused)
{
    _social.OnApplicationPause(paused);
}

SdkSystem& InstallSdk(World& world, const std::string& contentDir, bool headless)
{
    SdkSettings settings = SdkSettings::LoadFile(contentDir + "/" + SdkSettings::kFileName, world.GetLog());
    settings.houseAds.autoClose = settings.houseAds.autoClose || headless;
    std::string catalogPath = contentDir + "/resources/" + settings.houseAdCatalog;
    HouseAdCatalog catalog = HouseAdCatalog::LoadFile(catalogPath, world.GetLog());
    return world.AddSystem<SdkSystem>(world, std::move(settings), std::move(catalog));
}
