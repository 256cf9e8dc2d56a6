#pragma once
// RemoteConfigController: the second controller of the main controller. On its first frame it
// asks the remote-configuration service for the configuration (with empty user and app
// attributes); when the fetch completes, on a later frame, it reads the advertising switch and,
// if the switch is on, raises OnUpdateIronSourceParameters(true) for the SDK controller. A failed
// or missing configuration reads as the switch off, and nothing is raised.
// Main thread only.

#include "game/core/BaseController.h"

struct ConfigResponse;
class IRemoteConfig;

class RemoteConfigController final : public BaseController {
public:
    // The attributes a fetch carries; this game sends none.
    struct userAttrributes {};
    struct appAttributes {};

    explicit RemoteConfigController(MainController& main);
    ~RemoteConfigController() override;

    void Initialize() override;

private:
    void FetchConfigs();
    void UpdateConfigParameters(const ConfigResponse& response);

    IRemoteConfig* _service = nullptr;
};
