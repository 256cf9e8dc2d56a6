/*
 * Keeps one slot per ad object and moves it from Empty through Loading to Loaded. Load only sets a
 * deadline; Tick advances the clock and settles the deadlines that have passed. Show moves a
 * loaded full-screen ad into _showing and empties its slot, and Close clears _showing to make room
 * for the next ad. Banners never enter _showing: they stay Loaded, change creative at each refresh
 * and are picked out by VisibleBanner. Slots name their creative by index and the views by
 * address, so the catalog has to stay unchanged after the constructor.
 */
#include "engine/sdk/HouseAdNetwork.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

// The ad objects handed out are thin handles onto the network's slots, so the network alone
// decides what is loaded, shown and drawn.
template <class Base>
class HouseFullScreenAd final : public Base {
public:
    // Keeps the slot's id instead of its address, because _slots may reallocate when ads are added
    // and shifts its elements when ads are removed.
    HouseFullScreenAd(HouseAdNetwork& network, int slot) : _network(network), _slot(slot) {}
    // An ad already on screen survives this: its presentation has its own copy of the unit id and
    // points into the catalog, not into the slot.
    ~HouseFullScreenAd() override { _network.RemoveSlot(_slot); }
    void Load(const AdRequest&) override { _network.Load(_slot); }
    bool IsLoaded() const override { return _network.IsLoaded(_slot); }
    void Show() override { _network.Show(_slot); }

private:
    HouseAdNetwork& _network;
    int _slot;
};

// Show and Hide only set the slot's visible flag, so they work before, during and after a load.
// The flag starts out true, so a banner appears once loaded even if Show was never called.
class HouseBannerAd final : public IBannerAd {
public:
    HouseBannerAd(HouseAdNetwork& network, int slot) : _network(network), _slot(slot) {}
    ~HouseBannerAd() override { _network.RemoveSlot(_slot); }
    void Load(const AdRequest&) override { _network.Load(_slot); }
    bool IsLoaded() const override { return _network.IsLoaded(_slot); }
    void Show() override { _network.SetBannerVisible(_slot, true); }
    void Hide() override { _network.SetBannerVisible(_slot, false); }
    bool IsVisible() const override { return _network.IsBannerVisible(_slot); }

private:
    HouseAdNetwork& _network;
    int _slot;
};

namespace {

// Maps NaN, infinities and negative values to 0, so a bad delay means no delay and a deadline
// never lies before the current time.
double NonNegative(double v)
{
    return std::isfinite(v) && v > 0.0 ? v : 0.0;
}

}  // namespace

HouseAdNetwork::HouseAdNetwork(Log& log, HouseAdSettings settings, HouseAdCatalog catalog)
    : _log(log), _settings(settings), _catalog(std::move(catalog)), _random(settings.seed)
{
    _settings.initDelaySeconds = NonNegative(_settings.initDelaySeconds);
    _settings.loadDelaySeconds = NonNegative(_settings.loadDelaySeconds);
    _settings.interstitialCloseDelaySeconds = NonNegative(_settings.interstitialCloseDelaySeconds);
    _settings.rewardedSeconds = NonNegative(_settings.rewardedSeconds);
    // The floor of one second keeps a zero or invalid interval from changing the picture on every
    // tick.
    _settings.bannerRefreshSeconds = std::max(1.0, NonNegative(_settings.bannerRefreshSeconds));
    // Has to come before the clamp, which would let NaN through because its comparisons with NaN
    // are both false.
    if (!std::isfinite(_settings.fillRate)) _settings.fillRate = 1.0;
    _settings.fillRate = std::clamp(_settings.fillRate, 0.0, 1.0);
    _catalog.EnsureEveryKind();
}

HouseAdNetwork::~HouseAdNetwork() = default;

void HouseAdNetwork::Initialize(InitCallback onComplete)
{
    // Calls made while one is pending share its deadline: with a delay of 0.5, calls at 0.0 and
    // 0.3 both complete in the first tick at 0.5 or later. A call after completion starts a new
    // delay.
    if (_pendingInit.empty()) _initDue = _now + _settings.initDelaySeconds;
    _pendingInit.push_back(std::move(onComplete));
}

std::unique_ptr<IBannerAd> HouseAdNetwork::CreateBanner(const std::string& adUnitId, BannerSize, BannerPosition position)
{
    int id = AddSlot(AdKind::Banner, adUnitId);
    FindSlot(id)->position = position;
    return std::make_unique<HouseBannerAd>(*this, id);
}

std::unique_ptr<IInterstitialAd> HouseAdNetwork::CreateInterstitial(const std::string& adUnitId)
{
    return std::make_unique<HouseFullScreenAd<IInterstitialAd>>(*this, AddSlot(AdKind::Interstitial, adUnitId));
}

std::unique_ptr<IRewardedAd> HouseAdNetwork::CreateRewarded(const std::string& adUnitId)
{
    return std::make_unique<HouseFullScreenAd<IRewardedAd>>(*this, AddSlot(AdKind::Rewarded, adUnitId));
}

int HouseAdNetwork::AddSlot(AdKind kind, const std::string& adUnitId)
{
    Slot slot;
    // Ids only count up, so a handle cannot end up on a slot made later for another ad.
    slot.id = _nextSlotId++;
    slot.kind = kind;
    slot.adUnitId = adUnitId;
    _slots.push_back(std::move(slot));
    return _slots.back().id;
}

void HouseAdNetwork::RemoveSlot(int id)
{
    std::erase_if(_slots, [id](const Slot& s) { return s.id == id; });
}

HouseAdNetwork::Slot* HouseAdNetwork::FindSlot(int id)
{
    for (Slot& s : _slots)
        if (s.id == id) return &s;
    return nullptr;
}

const HouseAdNetwork::Slot* HouseAdNetwork::FindSlot(int id) const
{
    for (const Slot& s : _slots)
        if (s.id == id) return &s;
    return nullptr;
}

void HouseAdNetwork::Load(int id)
{
    Slot* slot = FindSlot(id);
    // An ad that is already loaded or on its way stays as it is.
    if (!slot || slot->state != SlotState::Empty) return;
    slot->state = SlotState::Loading;
    // Counted from the time of the last tick: a load asked for at 10.0 with a delay of 1.0
    // finishes in the first tick at 11.0 or later.
    slot->due = _now + _settings.loadDelaySeconds;
}

bool HouseAdNetwork::IsLoaded(int id) const
{
    const Slot* slot = FindSlot(id);
    return slot && slot->state == SlotState::Loaded;
}

void HouseAdNetwork::Show(int id)
{
    Slot* slot = FindSlot(id);
    if (!slot || slot->kind == AdKind::Banner || slot->state != SlotState::Loaded) return;
    if (_showing) {
        _log.Warning("House ads: another ad ({}) is on screen; the {} stays loaded", AdKindName(_showing->kind),
                     AdKindName(slot->kind));
        return;
    }
    Presentation p;
    p.kind = slot->kind;
    p.creative = &_catalog.creatives[static_cast<size_t>(slot->creative)];
    p.adUnitId = slot->adUnitId;
    p.shownAt = _now;
    // With the default settings, an ad shown at 10.0 can be closed at 15.0 if it is rewarded and
    // at 13.0 if it is an interstitial.
    p.closableAt = _now + (slot->kind == AdKind::Rewarded ? _settings.rewardedSeconds
                                                          : _settings.interstitialCloseDelaySeconds);
    _showing = std::move(p);
    // The ad is used up here, when it appears and not when it closes, so the next one can be
    // loaded while this one is still on screen.
    slot->state = SlotState::Empty;
    slot->creative = -1;
    ++_shown[static_cast<int>(_showing->kind)];
    _log.Info("House ads: {} shown (\"{}\")", AdKindName(_showing->kind), _showing->creative->caption);
}

void HouseAdNetwork::SetBannerVisible(int id, bool visible)
{
    if (Slot* slot = FindSlot(id); slot && slot->kind == AdKind::Banner) slot->visible = visible;
}

bool HouseAdNetwork::IsBannerVisible(int id) const
{
    const Slot* slot = FindSlot(id);
    return slot && slot->kind == AdKind::Banner && slot->visible && slot->state == SlotState::Loaded;
}

int HouseAdNetwork::NextCreative(AdKind kind)
{
    // One turn for every kind, so the ads that follow each other differ.
    const auto& list = _catalog.creatives;
    // The search starts at the turn and wraps round. With three ads, a turn of 1 and only ad 2
    // suiting the kind, ad 1 is passed over, ad 2 is returned and the turn becomes 3, which the
    // modulo takes back to ad 0.
    size_t& turn = _rotation;
    for (size_t tried = 0; tried < list.size(); ++tried) {
        size_t i = (turn + tried) % list.size();
        if (list[i].Suits(kind)) {
            turn = i + 1;
            return static_cast<int>(i);
        }
    }
    return -1;  // not reached: the catalog has an ad of every kind
}

void HouseAdNetwork::FinishLoad(Slot& slot)
{
    // Rates of 1 and 0 are settled without drawing a random number. In between, a rate of 0.25
    // fills when the draw is below 0.25.
    bool filled = _settings.fillRate >= 1.0 ||
                  (_settings.fillRate > 0.0 && _random.Range(0.0f, 1.0f) < static_cast<float>(_settings.fillRate));
    int creative = filled ? NextCreative(slot.kind) : -1;
    if (creative < 0) {
        slot.state = SlotState::Empty;
        _log.Info("House ads: no {} to fill the request", AdKindName(slot.kind));
        // A banner asks again by itself at its next refresh.
        if (slot.kind == AdKind::Banner) {
            slot.state = SlotState::Loading;
            slot.due = _now + _settings.bannerRefreshSeconds;
        }
        return;
    }
    slot.state = SlotState::Loaded;
    slot.creative = creative;
    if (slot.kind == AdKind::Banner) slot.due = _now + _settings.bannerRefreshSeconds;
}

void HouseAdNetwork::Tick(double realSeconds)
{
    // An earlier time, or NaN, fails this comparison and leaves the clock where it was; the
    // deadlines below are still checked.
    if (realSeconds > _now) _now = realSeconds;

    for (Slot& slot : _slots) {
        if (slot.state == SlotState::Loading && _now >= slot.due)
            FinishLoad(slot);
        else if (slot.kind == AdKind::Banner && slot.state == SlotState::Loaded && _now >= slot.due) {
            // A refresh skips the fill rate, so a banner that has loaded once keeps having a
            // picture. The next refresh counts from this tick, so a long gap between ticks causes
            // one change, not several.
            slot.creative = NextCreative(AdKind::Banner);
            slot.due = _now + _settings.bannerRefreshSeconds;
        }
    }

    if (_settings.autoClose && CanClose()) Close();

    // Last, because the callbacks are game code that may make and load ads.
    if (!_pendingInit.empty() && _now >= _initDue) {
        _initialized = true;
        // Moved out first, because a callback may call Initialize again, and adding to the list
        // being walked would invalidate the loop.
        std::vector<InitCallback> callbacks = std::move(_pendingInit);
        _pendingInit.clear();
        _log.Info("House ads: ready");
        for (auto& cb : callbacks)
            if (cb) cb(AdInitStatus{true});
    }
}

double HouseAdNetwork::SecondsUntilClosable() const
{
    // Also 0 when no ad is on screen, so 0 alone does not mean that Close will succeed; CanClose
    // checks both.
    return _showing ? std::max(0.0, _showing->closableAt - _now) : 0.0;
}

bool HouseAdNetwork::Close()
{
    if (!CanClose()) return false;
    _log.Info("House ads: the {} was closed", AdKindName(_showing->kind));
    _showing.reset();
    return true;
}

std::optional<HouseAdNetwork::BannerView> HouseAdNetwork::VisibleBanner() const
{
    for (const Slot& s : _slots) {
        if (s.kind == AdKind::Banner && s.visible && s.state == SlotState::Loaded && s.creative >= 0)
            return BannerView{&_catalog.creatives[static_cast<size_t>(s.creative)], s.position};
    }
    return std::nullopt;
}

int HouseAdNetwork::SmartBannerHeight(int screenWidth, int screenHeight)
{
    if (screenWidth <= 0 || screenHeight <= 0) return 0;
    // A 1080 x 1920 screen has density 3 and is 640 units high, so its banner is 50 units or 150
    // pixels. Turned to 1920 x 1080, the density is 5.33 and the height 202.5, which gives 32
    // units or 171 pixels.
    double density = std::max(1.0, screenWidth / 360.0);
    double heightDp = screenHeight / density;
    int bannerDp = heightDp <= 400.0 ? 32 : heightDp <= 720.0 ? 50 : 90;
    return static_cast<int>(std::lround(bannerDp * density));
}

int HouseAdNetwork::ShownCount(AdKind kind) const
{
    return _shown[static_cast<int>(kind)];
}
