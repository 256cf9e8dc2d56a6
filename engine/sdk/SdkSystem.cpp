/*
 * Builds the SDK services, publishes them to the World by pointer and drives them once a frame.
 * The published pointers lead into this object's own members, so the destructor withdraws each of
 * them. InstallSdk loads the settings first, because they name the catalog to load next, and then
 * hands both to the new system.
 */
#include "engine/sdk/SdkSystem.h"

#include "engine/core/World.h"
#include "engine/ui/UISystem.h"

SdkSystem::SdkSystem(World& world, SdkSettings settings, HouseAdCatalog catalog, std::string resourcesDir)
    : _world(world),
      _settings(std::move(settings)),
      _ads(world.GetLog(), _settings.houseAds, std::move(catalog)),
      _social(world.GetLog()),
      _remoteConfig(world.GetLog(), _settings.remoteConfig),
      _resourcesDir(std::move(resourcesDir))
{
    _world.SetService<IAdNetwork>(&_ads);
    // The same object is published under its interface and its concrete type, so a lookup by
    // either reaches one network.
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
    // The UISystem may be added after this system, so the lookup is repeated each frame until it
    // succeeds once.
    if (!_view) {
        if (UISystem* ui = _world.GetSystem<UISystem>()) _view = std::make_unique<HouseAdView>(_world, *ui, _ads, _resourcesDir);
    }
    if (_view) _view->Sync();
    _remoteConfig.Poll();
}

void SdkSystem::OnApplicationPause(bool paused)
{
    _social.OnApplicationPause(paused);
}

SdkSystem& InstallSdk(World& world, const std::string& contentDir, bool headless)
{
    SdkSettings settings = SdkSettings::LoadFile(contentDir + "/" + SdkSettings::kFileName, world.GetLog());
    // Headless can only switch automatic closing on; a value already true stays true.
    settings.houseAds.autoClose = settings.houseAds.autoClose || headless;
    std::string resources = contentDir + "/resources";
    HouseAdCatalog catalog = HouseAdCatalog::LoadFile(resources + "/" + settings.houseAdCatalog, world.GetLog());
    return world.AddSystem<SdkSystem>(world, std::move(settings), std::move(catalog), resources);
}
