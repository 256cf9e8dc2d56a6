#pragma once
// HouseAdNetwork: the ad network this machine runs. Its ads are the game's own (house ads:
// pictures and captions from content), so the placements behave as they would on a phone:
//
// - Initialize completes after a short delay; a load becomes ready after the load delay, or,
//   with the fill rate below 1, may find no ad (the ad stays not loaded).
// - Show puts a loaded full-screen ad on screen and uses it up. One full-screen ad shows at a
//   time. An interstitial can be closed once its close delay has passed; a rewarded video counts
//   down and can be closed (and has earned its reward) when the count reaches 0.
// - A loaded banner shows as a strip along its edge until hidden; it changes picture at every
//   refresh, and a banner load that found nothing tries again at the next one.
//
// All timing is real time handed in through Tick (the SDK system calls it at the start of every
// frame), so a paused game (time scale 0) does not stop an ad. Nothing here draws: the overlay
// reads Showing() and VisibleBanner(), which keeps the logic testable without a screen.
// Lifetime: must outlive the ad objects it made. Main thread only.

#include "engine/core/Random.h"
#include "engine/sdk/AdKind.h"
#include "engine/sdk/AdNetwork.h"
#include "engine/sdk/HouseAdCatalog.h"

#include <optional>
#include <string>
#include <vector>

class Log;

struct HouseAdSettings {
    double initDelaySeconds = 0.5;
    double loadDelaySeconds = 1.0;
    double fillRate = 1.0;  // 0..1: the share of loads that find an ad
    double interstitialCloseDelaySeconds = 3.0;
    double rewardedSeconds = 5.0;
    double bannerRefreshSeconds = 30.0;
    uint64_t seed = 1;
    // A full-screen ad closes itself once it may be closed (headless runs, where nobody taps).
    bool autoClose = false;
};

class HouseAdNetwork final : public IAdNetwork {
public:
    HouseAdNetwork(Log& log, HouseAdSettings settings, HouseAdCatalog catalog);
    ~HouseAdNetwork() override;
    HouseAdNetwork(const HouseAdNetwork&) = delete;
    HouseAdNetwork& operator=(const HouseAdNetwork&) = delete;

    // --- IAdNetwork ---
    void Initialize(InitCallback onComplete) override;
    std::unique_ptr<IBannerAd> CreateBanner(const std::string& adUnitId, BannerSize size,
                                            BannerPosition position) override;
    std::unique_ptr<IInterstitialAd> CreateInterstitial(const std::string& adUnitId) override;
    std::unique_ptr<IRewardedAd> CreateRewarded(const std::string& adUnitId) override;

    // Advances to `realSeconds` (never backwards): finishes due loads and the initialisation,
    // runs the banner refresh and the auto-close.
    void Tick(double realSeconds);
    double Now() const { return _now; }
    bool IsInitialized() const { return _initialized; }

    // --- what is on screen ---
    struct Presentation {
        AdKind kind = AdKind::Interstitial;
        const HouseAdCreative* creative = nullptr;
        std::string adUnitId;
        double shownAt = 0.0;
        double closableAt = 0.0;
    };
    // The full-screen ad on screen, or null.
    const Presentation* Showing() const { return _showing ? &*_showing : nullptr; }
    // Seconds until the close button appears (the rewarded count-down); 0 once it shows.
    double SecondsUntilClosable() const;
    bool CanClose() const { return _showing && _now >= _showing->closableAt; }
    // The close button. False, and the ad stays, before the button has appeared.
    bool Close();

    struct BannerView {
        const HouseAdCreative* creative = nullptr;
        BannerPosition position = BannerPosition::Bottom;
    };
    // The banner to draw, if one is loaded and visible.
    std::optional<BannerView> VisibleBanner() const;
    // Height in pixels of a smart banner on a screen of this size: 32, 50 or 90 density-
    // independent pixels by the screen's height, taking the width as 360 of them.
    static int SmartBannerHeight(int screenWidth, int screenHeight);

    // Full-screen ads put on screen so far, by kind.
    int ShownCount(AdKind kind) const;
    const HouseAdSettings& Settings() const { return _settings; }
    const HouseAdCatalog& Catalog() const { return _catalog; }

private:
    template <class Base>
    friend class HouseFullScreenAd;
    friend class HouseBannerAd;

    enum class SlotState { Empty, Loading, Loaded };
    struct Slot {
        int id = 0;
        AdKind kind = AdKind::Interstitial;
        std::string adUnitId;
        SlotState state = SlotState::Empty;
        double due = 0.0;  // loading: when the load finishes; banner: the next refresh
        int creative = -1;
        bool visible = true;  // banners only
        BannerPosition position = BannerPosition::Bottom;
    };

    int AddSlot(AdKind kind, const std::string& adUnitId);
    void RemoveSlot(int id);
    Slot* FindSlot(int id);
    const Slot* FindSlot(int id) const;
    void Load(int id);
    bool IsLoaded(int id) const;
    void Show(int id);
    void SetBannerVisible(int id, bool visible);
    bool IsBannerVisible(int id) const;
    void FinishLoad(Slot& slot);
    int NextCreative(AdKind kind);

    Log& _log;
    HouseAdSettings _settings;
    HouseAdCatalog _catalog;
    Random _random;
    double _now = 0.0;
    bool _initialized = false;
    double _initDue = 0.0;
    std::vector<InitCallback> _pendingInit;
    std::vector<Slot> _slots;
    int _nextSlotId = 1;
    std::optional<Presentation> _showing;
    int _shown[3] = {0, 0, 0};
    size_t _rotation = 0;
};
