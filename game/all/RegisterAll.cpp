/*
 * Gathers the separate registration functions of the engine and game folders behind two calls, one
 * filling a component registry and one a resource store, and adds a check of the settings file.
 * The three functions share no state and work only on what the caller passes in.
 */
#include "game/all/RegisterAll.h"

#include "engine/animation/Animation.h"
#include "engine/audio/RegisterAudio.h"
#include "engine/physics/RegisterPhysics.h"
#include "engine/render/RegisterRenderComponents.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Resources.h"
#include "engine/sdk/HouseAdCatalog.h"
#include "engine/sdk/SdkSettings.h"
#include "engine/ui/RegisterUIComponents.h"
#include "game/camera/CameraComponents.h"
#include "game/core/CoreComponents.h"
#include "game/hazards/HazardsComponents.h"
#include "game/economy/EconomyComponents.h"
#include "game/enemies/RegisterEnemies.h"
#include "game/feedback/RegisterFeedback.h"
#include "game/player/RegisterPlayer.h"
#include "game/services/ServicesComponents.h"
#include "game/skins/SkinsComponents.h"
#include "game/sound/SoundComponents.h"
#include "game/ui/ScreenComponents.h"

// One include and one call per room, in folder order.

void RegisterAllComponents(ComponentRegistry& registry)
{
    RegisterAnimationComponents(registry);
    RegisterAudioComponents(registry);
    RegisterPhysicsComponents(registry);
    RegisterRenderComponents(registry);
    RegisterUIComponents(registry);
    RegisterCameraComponents(registry);
    RegisterCoreComponents(registry);
    RegisterHazardsComponents(registry);
    RegisterEconomyComponents(registry);
    RegisterEnemiesComponents(registry);
    RegisterFeedbackComponents(registry);
    RegisterPlayerComponents(registry);
    RegisterServicesComponents(registry);
    RegisterSkinsComponents(registry);
    RegisterSoundComponents(registry);
    // The engine's ui folder already has a RegisterUIComponents taking the same parameter, so the
    // game's needs a name of its own.
    RegisterGameUIComponents(registry);
}

void RegisterAllAssetTypes(Resources& resources)
{
    RegisterAnimationAssetTypes(resources);
    RegisterAudioAssetTypes(resources);
    RegisterUIAssetTypes(resources);
    RegisterHazardsAssetTypes(resources);
    // The sdk folder has asset types but no component call above.
    RegisterSdkAssetTypes(resources);
}

void CheckAllSettingsFiles(const std::string& contentRoot, Log& log)
{
    // The result is dropped, so problems reach the caller only through the log. The root is joined
    // with a slash: "content" gives a path below content, while an empty root gives an absolute
    // path, not one relative to the working directory.
    SdkSettings::LoadFile(contentRoot + "/" + SdkSettings::kFileName, log);
}
