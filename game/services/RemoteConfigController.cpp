/*
 * Fetches the remote configuration and passes the advertising switch on as a game event.
 * Initialize finds the service, subscribes and starts the fetch; the service's completion event
 * then leads to UpdateConfigParameters, which reads the switch from the service itself, not from
 * the response it is handed.
 */
#include "game/services/RemoteConfigController.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/sdk/RemoteConfig.h"
#include "game/core/GameEvents.h"
#include "game/core/MainController.h"
#include "game/services/SDKController.h"

namespace {

RemoteAttributes ToAttributes(const RemoteConfigController::userAttrributes&)
{
    return {};
}

RemoteAttributes ToAttributes(const RemoteConfigController::appAttributes&)
{
    return {};
}

}  // namespace

RemoteConfigController::RemoteConfigController(MainController& main) : BaseController(main) {}

RemoteConfigController::~RemoteConfigController()
{
    // The service is not owned here and may outlive this controller, so the handler must go. The
    // pointer is null if Initialize never ran or found no service.
    if (_service) _service->FetchCompleted.Unsubscribe(this, &RemoteConfigController::UpdateConfigParameters);
}

void RemoteConfigController::Initialize()
{
    _service = Main().GetWorld().GetService<IRemoteConfig>();
    if (!_service) {
        Main().GetLog().Warning("RemoteConfigController: no remote configuration service; using the defaults");
        return;
    }
    // Subscribed before the fetch starts, so its completion cannot be missed.
    _service->FetchCompleted.Subscribe(this, &RemoteConfigController::UpdateConfigParameters);
    FetchConfigs();
}

void RemoteConfigController::FetchConfigs()
{
    _service->FetchConfigs(ToAttributes(userAttrributes{}), ToAttributes(appAttributes{}));
}

void RemoteConfigController::UpdateConfigParameters(const ConfigResponse&)
{
    if (!_service) return;
    bool showAds = _service->AppConfig().GetBool(SDKController::kSwitchKey, false);
    if (showAds && GameEvents::Current) GameEvents::Current->UpdateIronSourceParameters(true);
}
