/*
 * Completes initialization inside Init and forwards later pauses to the stored callback.
 */
#include "engine/sdk/LocalSocialSdk.h"

#include "engine/core/Log.h"

void LocalSocialSdk::Init(InitCallback onInitComplete, HideCallback onHide)
{
    _onHide = std::move(onHide);
    _initialized = true;
    if (onInitComplete) onInitComplete();
}

void LocalSocialSdk::ActivateApp()
{
    if (_activations++ == 0) _log.Info("Social: app activated");
}

void LocalSocialSdk::OnApplicationPause(bool paused)
{
    // The callback is given visibility, so pausing passes false.
    if (_initialized && _onHide) _onHide(!paused);
}
