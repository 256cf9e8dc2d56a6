/*
 * Draws what the ad network reports and keeps no ad logic of its own. Build creates the banner
 * strip and the full-screen panel once, both hidden; after that, Sync reads VisibleBanner and
 * Showing and switches, fills or resizes those objects. The last values applied are remembered, so
 * a Sync that finds nothing new leaves texts, pictures and layout alone. Input goes the other way
 * through the close button alone, whose listener asks the network to close the ad and then syncs
 * again.
 */
#include "engine/sdk/HouseAdView.h"

#include "engine/core/World.h"
#include "engine/ui/UI.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace {

const Vector4 kBannerBack{0.98f, 0.98f, 0.97f, 1.0f};
const Vector4 kBannerLine{0.80f, 0.80f, 0.82f, 1.0f};
// Canvas units: the picture's distance from the left edge, the gap after it, and where the caption
// must end (left of the "Ad" badge).
constexpr float kBannerInset = 16.0f;
// Together with the inset this places the caption: for a picture 122 units wide it starts at 16 +
// 122 + 28 = 166.
constexpr float kBannerGap = 28.0f;
constexpr float kBannerCaptionRightEdge = 160.0f;
const Vector4 kInk{0.13f, 0.13f, 0.15f, 1.0f};
const Vector4 kBadge{1.0f, 0.78f, 0.20f, 1.0f};
const Vector4 kShade{0.06f, 0.07f, 0.10f, 1.0f};
const Vector4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const Vector4 kDim{1.0f, 1.0f, 1.0f, 0.55f};
const Vector4 kTrack{1.0f, 1.0f, 1.0f, 0.18f};

// The reference canvas is 1080 units wide and keeps its width on any screen.
constexpr float kCanvasWidth = 1080.0f;

// Field order matters, since Build fills these by position: both anchors, pivot, offset from the
// anchors, then size. The size is added to the span between the anchors, so with stretched anchors
// 0 means as wide as the parent and a negative value leaves a margin.
struct Place {
    Vector2 anchorMin, anchorMax, pivot, position, size;
};

RectTransform& Put(GameObject& o, const Place& p)
{
    auto& rt = o.AddComponent<RectTransform>();
    rt.SetAnchors(p.anchorMin, p.anchorMax);
    rt.SetPivot(p.pivot);
    rt.SetAnchoredPosition(p.position);
    rt.SetSizeDelta(p.size);
    return rt;
}

Text& Label(GameObject& o, float size, Vector4 color, TextAnchor alignment, FontStyle style = FontStyle::Normal)
{
    auto& t = o.AddComponent<Text>();
    t.SetFontSize(size);
    t.SetColor(color);
    t.SetAlignment(alignment);
    t.SetStyle(style);
    t.SetWrap(true);
    return t;
}

// Decorative panels pass false for takesTouches, so that touches reach whatever lies behind them.
// The banner, the shade and the close button pass true.
UIImage& Panel(GameObject& o, Vector4 color, bool takesTouches)
{
    auto& image = o.AddComponent<UIImage>();
    image.SetColor(color);
    image.SetRaycastTarget(takesTouches);
    return image;
}

}  // namespace

HouseAdView::HouseAdView(World& world, UISystem& ui, HouseAdNetwork& network, std::string resourcesDir)
    : _world(world), _ui(ui), _network(network), _resourcesDir(std::move(resourcesDir))
{
    Build();
}

// The view's objects belong to the World, which destroys them before its systems.
HouseAdView::~HouseAdView() = default;

void HouseAdView::Build()
{
    Scene& keep = _world.KeepAliveScene();
    GameObject& root = _world.CreateObject("House Ads", nullptr, &keep);
    root.AddComponent<Canvas>().SetSortingOrder(kSortingOrder);
    _root = &root;

    // The banner strip: picture, caption and the "Ad" badge on a light bar along the bottom.
    GameObject& banner = _world.CreateObject("Banner", &root);
    // Bottom edge and 150 units are only the starting layout; SyncBanner sets the edge and the
    // height from the network's banner and the screen size.
    _bannerRect = &Put(banner, {{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 150}});
    Panel(banner, kBannerBack, true);
    GameObject& line = _world.CreateObject("Line", &banner);
    Put(line, {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 3}});
    Panel(line, kBannerLine, false);
    GameObject& picture = _world.CreateObject("Picture", &banner);
    _bannerPictureRect = &Put(picture, {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {kBannerInset, 0}, {118, 118}});
    _bannerPicture = &Panel(picture, kBannerLine, false);
    _bannerPicture->SetShape(ImageShape::RoundedRect);
    _bannerPicture->SetCornerRadius(16.0f);
    _bannerPicture->SetPreserveAspect(true);
    GameObject& caption = _world.CreateObject("Caption", &banner);
    // Stretched over the banner: starting at 170 and 330 narrower than the strip, the caption is
    // 750 units wide on a 1080 canvas and ends at 920, short of the badge that begins at 952.
    _bannerCaptionRect = &Put(caption, {{0, 0}, {1, 1}, {0, 0.5f}, {170, 0}, {-330, -16}});
    _bannerCaption = &Label(caption, 44.0f, kInk, TextAnchor::MiddleLeft, FontStyle::Bold);
    GameObject& badge = _world.CreateObject("Badge", &banner);
    Put(badge, {{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-24, 0}, {104, 64}});
    UIImage& badgeBack = Panel(badge, kBadge, false);
    badgeBack.SetShape(ImageShape::RoundedRect);
    badgeBack.SetCornerRadius(14.0f);
    GameObject& badgeText = _world.CreateObject("Text", &badge);
    Label(badgeText, 38.0f, kInk, TextAnchor::MiddleCenter, FontStyle::Bold).SetText("Ad");
    banner.SetActive(false);
    _banner = &banner;

    // The full-screen ad: a shade that takes every touch, the picture, its caption, the rewarded
    // count-down with its bar, and the close button in the top-right corner.
    GameObject& full = _world.CreateObject("Full Screen", &root);
    Put(full, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    Panel(full, kShade, true);
    GameObject& kind = _world.CreateObject("Kind", &full);
    Put(kind, {{0, 1}, {0, 1}, {0, 1}, {56, -64}, {700, 90}});
    _kindLabel = &Label(kind, 42.0f, kDim, TextAnchor::MiddleLeft);
    GameObject& fullPicture = _world.CreateObject("Picture", &full);
    Put(fullPicture, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 200}, {880, 880}});
    _picture = &Panel(fullPicture, kBannerLine, false);
    _picture->SetShape(ImageShape::RoundedRect);
    _picture->SetCornerRadius(56.0f);
    _picture->SetPreserveAspect(true);
    GameObject& fullCaption = _world.CreateObject("Caption", &full);
    Put(fullCaption, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 1}, {0, -300}, {940, 260}});
    _caption = &Label(fullCaption, 72.0f, kWhite, TextAnchor::UpperCenter, FontStyle::Bold);

    GameObject& progress = _world.CreateObject("Progress", &full);
    Put(progress, {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 240}, {800, 150}});
    GameObject& progressLabel = _world.CreateObject("Label", &progress);
    Put(progressLabel, {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 80}});
    _progressLabel = &Label(progressLabel, 46.0f, kWhite, TextAnchor::MiddleCenter);
    GameObject& track = _world.CreateObject("Track", &progress);
    Put(track, {{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 28}});
    UIImage& trackImage = Panel(track, kTrack, false);
    trackImage.SetShape(ImageShape::RoundedRect);
    trackImage.SetCornerRadius(14.0f);
    GameObject& fill = _world.CreateObject("Fill", &track);
    // Both anchors start at x = 0, so the bar is empty. SyncFullScreen moves the right anchor to
    // the share of the time that has passed, and the bar follows without any width being computed.
    _progressFill = &Put(fill, {{0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {0, 0}});
    UIImage& fillImage = Panel(fill, kBadge, false);
    fillImage.SetShape(ImageShape::RoundedRect);
    fillImage.SetCornerRadius(14.0f);
    _progress = &progress;

    GameObject& close = _world.CreateObject("Close", &full);
    Put(close, {{1, 1}, {1, 1}, {1, 1}, {-48, -48}, {132, 132}});
    UIImage& closeBack = Panel(close, kWhite, true);
    closeBack.SetShape(ImageShape::Circle);
    _closeButton = &close.AddComponent<Button>();
    _closeButton->SetId(kCloseButtonId);
    HouseAdNetwork* network = &_network;
    // The network decides whether the tap counts: before the close delay has passed, Close returns
    // false and nothing changes. After a successful close, the Sync takes the ad off the screen at
    // once instead of at the next regular one.
    _closeButton->AddListener([this, network] {
        if (network->Close()) Sync();
    });
    GameObject& closeText = _world.CreateObject("Text", &close);
    _closeText = &Label(closeText, 64.0f, kInk, TextAnchor::MiddleCenter, FontStyle::Bold);
    _close = &close;
    full.SetActive(false);
    _fullScreen = &full;
}

// Reads each picture on first use and keeps it by the creative's address, which works because the
// network's catalog does not change after construction. Returns null for an ad without a picture
// or with one that could not be read, and the callers then show a plain coloured panel.
std::shared_ptr<const Sprite> HouseAdView::PictureOf(const HouseAdCreative* creative)
{
    if (!creative || creative->picture.empty()) return nullptr;
    for (const auto& [c, sprite] : _pictures)
        if (c == creative) return sprite;
    std::shared_ptr<const Sprite> sprite = Sprite::FromPngFile(_resourcesDir + "/" + creative->picture, _world.GetLog());
    _pictures.emplace_back(creative, sprite);  // a failed read is remembered too: warned once
    return sprite;
}

void HouseAdView::Sync()
{
    if (!_root) return;  // the view's objects were destroyed with the world
    SyncBanner();
    SyncFullScreen();
}

void HouseAdView::SyncBanner()
{
    std::optional<HouseAdNetwork::BannerView> shown = _network.VisibleBanner();
    bool visible = shown.has_value();
    if (visible != _bannerVisible) {
        _banner->SetActive(visible);
        _bannerVisible = visible;
    }
    if (!visible) return;

    Vector2 screen = _ui.ScreenSize();
    float pixels = static_cast<float>(HouseAdNetwork::SmartBannerHeight(static_cast<int>(screen.x), static_cast<int>(screen.y)));
    // Converts pixels to canvas units, as the canvas is 1080 units wide on any screen. On a screen
    // 1440 x 2560 the banner is 200 pixels, which is 200 * 1080 / 1440 = 150 units. The fallback
    // avoids dividing by a width of 0.
    float height = screen.x > 0.0f ? pixels * kCanvasWidth / screen.x : 150.0f;
    if (height != _bannerHeight) {
        _bannerHeight = height;
        bool top = shown->position == BannerPosition::Top;
        _bannerRect->SetAnchors({0, top ? 1.0f : 0.0f}, {1, top ? 1.0f : 0.0f});
        _bannerRect->SetPivot({0.5f, top ? 1.0f : 0.0f});
        _bannerRect->SetSizeDelta({0, height});
        // Leaves 14 units above and below the picture, and never goes negative on a very low
        // banner.
        float side = std::max(0.0f, height - 28.0f);
        _bannerPictureRect->SetSizeDelta({side, side});
        // The caption starts past the picture, which grows with the banner, and ends before the
        // badge.
        float left = kBannerInset + side + kBannerGap;
        _bannerCaptionRect->SetAnchoredPosition({left, 0.0f});
        // At a height of 150 the picture is 122 wide and the caption starts at 166, so the width
        // is 1080 - 160 - 166 = 754 and the text ends at 920.
        _bannerCaptionRect->SetSizeDelta({-kBannerCaptionRightEdge - left, -16.0f});
        // A height of 150 gives a font size of 45; a height of 270 would give 81 and is held at
        // 64.
        _bannerCaption->SetFontSize(std::clamp(height * 0.3f, 24.0f, 64.0f));
    }
    // Comparing addresses is enough to notice a refresh, since each creative has one fixed place
    // in the catalog.
    if (shown->creative != _bannerCreative) {
        _bannerCreative = shown->creative;
        auto sprite = PictureOf(_bannerCreative);
        _bannerPicture->SetSprite(sprite);
        // The colour tints the picture, so a sprite needs white to keep its own colours; without
        // one, the panel shows as plain grey.
        _bannerPicture->SetColor(sprite ? kWhite : kBannerLine);
        _bannerCaption->SetText(_bannerCreative->caption);
    }
}

void HouseAdView::SyncFullScreen()
{
    const HouseAdNetwork::Presentation* shown = _network.Showing();
    bool visible = shown != nullptr;
    if (visible != _fullScreenVisible) {
        _fullScreen->SetActive(visible);
        _fullScreenVisible = visible;
    }
    if (!visible) {
        _shownCreative = nullptr;
        // The network's clock starts at 0 and never runs backwards, so -1 matches no real ad and
        // the next one is set up in full.
        _shownAt = -1.0;
        return;
    }

    bool rewarded = shown->kind == AdKind::Rewarded;
    // The time is compared as well as the creative, because the same creative may be shown twice
    // in a row. This also catches an ad that replaced another between two syncs, when visibility
    // did not change.
    if (shown->creative != _shownCreative || shown->shownAt != _shownAt) {
        _shownCreative = shown->creative;
        _shownAt = shown->shownAt;
        // The seconds left are never negative, so -1 makes the labels below be written for the new
        // ad.
        _shownSeconds = -1;
        _closable = !_network.CanClose();  // forces the button's state below
        auto sprite = PictureOf(_shownCreative);
        _picture->SetSprite(sprite);
        _picture->SetColor(sprite ? kWhite : kBannerLine);
        _caption->SetText(_shownCreative->caption);
        _kindLabel->SetText(rewarded ? "Rewarded video" : "Advertisement");
        _progress->SetActive(rewarded);
    }

    double left = _network.SecondsUntilClosable();
    if (rewarded) {
        double total = shown->closableAt - shown->shownAt;
        // With 5 seconds in total and 2 left, 1 - 2 / 5 = 0.6 of the track is filled. A total of 0
        // counts as finished, which avoids dividing by zero.
        float done = total > 0.0 ? static_cast<float>(1.0 - left / total) : 1.0f;
        _progressFill->SetAnchorMax({std::clamp(done, 0.0f, 1.0f), 1.0f});
    }
    // Rounded up, so 4.2 seconds left reads as 5 and 0 appears only when no time is left, the same
    // moment at which CanClose turns true.
    int seconds = static_cast<int>(std::ceil(left));
    if (seconds != _shownSeconds) {
        _shownSeconds = seconds;
        if (seconds > 0) {
            // Formatted on the stack: the labels change every second while an ad shows.
            char buffer[48];
            // The size returned is that of the whole text, even if it did not fit, so it is
            // limited to the buffer before it is used as a length.
            auto n = fmt::format_to_n(buffer, sizeof(buffer), "{}", seconds).size;
            _closeText->SetText(std::string_view(buffer, std::min(n, sizeof(buffer))));
            if (rewarded) {
                n = fmt::format_to_n(buffer, sizeof(buffer), "Reward in {} s", seconds).size;
                _progressLabel->SetText(std::string_view(buffer, std::min(n, sizeof(buffer))));
            }
        } else {
            _closeText->SetText("\u00d7");
            if (rewarded) _progressLabel->SetText("Reward earned");
        }
    }
    // Kept apart from the label, so the button is enabled by the same test that Close applies.
    // Until then it stays on screen, dimmed, as the count-down.
    bool closable = _network.CanClose();
    if (closable != _closable) {
        _closable = closable;
        _closeButton->SetInteractable(closable);
        _close->GetComponent<UIImage>()->SetColor(closable ? kWhite : kDim);
    }
}

bool HouseAdView::BannerShown() const
{
    // Asks the object itself, so a banner under an inactive parent counts as not shown. The
    // pointer is checked first because the world may already have destroyed the object.
    return _banner && _banner->ActiveInHierarchy();
}

bool HouseAdView::FullScreenShown() const
{
    return _fullScreen && _fullScreen->ActiveInHierarchy();
}

bool HouseAdView::CloseButtonShown() const
{
    // The button's object is active for the whole ad, with the seconds on it, so it only counts as
    // shown once it can be clicked.
    return FullScreenShown() && _closeButton && _closeButton->CanBeClicked();
}

GameObject* HouseAdView::CloseButtonObject() const
{
    return _close.Get();
}
