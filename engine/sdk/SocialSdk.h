#pragma once
// The social service as the game sees it: initialised once with a completion callback and a hide
// callback, then told that the app is active. A vendor SDK sits behind the same interface on a
// phone; LocalSocialSdk is the one this machine runs.
//
// The hide callback is told `isGameShown`: false when something (the SDK's own screens, or the
// window being hidden) covers the game, true when the game shows again.
// Threading: main thread only; both callbacks run on the main thread, the completion possibly
// before Init returns. Lifetime: the callbacks must stay valid while the service lives.

#include <functional>

class ISocialSdk {
public:
    using InitCallback = std::function<void()>;
    using HideCallback = std::function<void(bool isGameShown)>;

    virtual ~ISocialSdk() = default;
    virtual bool IsInitialized() const = 0;
    virtual void Init(InitCallback onInitComplete, HideCallback onHide) = 0;
    virtual void ActivateApp() = 0;
};
