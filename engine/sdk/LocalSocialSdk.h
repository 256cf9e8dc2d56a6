#pragma once
// LocalSocialSdk: the social service this machine runs. Init completes at once (the completion
// runs before Init returns); afterwards the window being hidden and shown again (the platform's
// pause and resume) is reported through the hide callback. ActivateApp only counts and logs.
// Main thread only.

#include "engine/sdk/SocialSdk.h"

class Log;

class LocalSocialSdk final : public ISocialSdk {
public:
    explicit LocalSocialSdk(Log& log) : _log(log) {}

    bool IsInitialized() const override { return _initialized; }
    void Init(InitCallback onInitComplete, HideCallback onHide) override;
    void ActivateApp() override;

    // The platform hid the window (paused) or showed it again.
    void OnApplicationPause(bool paused);
    int Activations() const { return _activations; }

private:
    Log& _log;
    bool _initialized = false;
    HideCallback _onHide;
    int _activations = 0;
};
