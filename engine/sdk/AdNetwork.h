#pragma once
// The advertising service as the game sees it: a network that is initialised once, a banner
// along an edge of the screen, and full-screen interstitial and rewarded ads, each made with its
// ad unit identifier, loaded with a request, asked whether it is ready, and shown. A vendor SDK
// sits behind the same interface on a phone; HouseAdNetwork is the one this machine runs.
//
// Lifetime: the network outlives every ad object it made (the World destroys its objects before
// its systems). Ad objects belong to whoever asked for them; destroying one withdraws it.
// Threading: main thread only. Callbacks are delivered on the main thread, in a later frame than
// the call that asked for them, never from inside that call.
// Failures are quiet by design: a load that finds no ad leaves the ad not loaded, a Show of an ad
// that is not loaded does nothing.

#include <functional>
#include <memory>
#include <string>

// What a load asks for; this game targets nothing, so it carries no data.
struct AdRequest {};

struct AdInitStatus {
    bool ready = true;
};

enum class BannerPosition { Bottom, Top };
// Smart: the full width of the screen, with a height the network picks for the screen size.
enum class BannerSize { Smart };

class IBannerAd {
public:
    virtual ~IBannerAd() = default;
    // Loads an ad into the banner; it appears once loaded unless hidden.
    virtual void Load(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual bool IsVisible() const = 0;
};

class IFullScreenAd {
public:
    virtual ~IFullScreenAd() = default;
    // Asks for an ad; ready some time later, or never if the network has none to give. A load
    // while the previous ad is on screen prepares the next one.
    virtual void Load(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    // Puts the loaded ad on screen and uses it up; does nothing when no ad is loaded.
    virtual void Show() = 0;
};

class IInterstitialAd : public IFullScreenAd {};
class IRewardedAd : public IFullScreenAd {};

class IAdNetwork {
public:
    using InitCallback = std::function<void(const AdInitStatus&)>;

    virtual ~IAdNetwork() = default;
    // Starts the network; `onComplete` runs once, on the main thread, when it is ready. Ads may
    // be made and loaded before that.
    virtual void Initialize(InitCallback onComplete) = 0;
    virtual std::unique_ptr<IBannerAd> CreateBanner(const std::string& adUnitId, BannerSize size,
                                                    BannerPosition position) = 0;
    virtual std::unique_ptr<IInterstitialAd> CreateInterstitial(const std::string& adUnitId) = 0;
    virtual std::unique_ptr<IRewardedAd> CreateRewarded(const std::string& adUnitId) = 0;
};
