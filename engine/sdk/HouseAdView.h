#pragma once
// HouseAdView: draws the house-ad network with the UI toolkit, on a canvas above every other one:
// the banner strip along the bottom, and the full-screen ad (picture, caption, the rewarded
// video's count-down and progress bar, the close button once it may be used). The full-screen
// panel takes every touch, so nothing of the game underneath can be pressed while an ad shows.
//
// It follows the network's state in Sync (the SDK system calls it every frame after the
// network's Tick) and changes only what changed, so a frame without news costs a few compares.
// A click on the close button closes the ad through the network. Its objects live in the
// keep-alive scene; pictures are read once each, from <resources>/<picture>.
// Needs a UISystem in the World. Main thread only.

#include "engine/core/Ref.h"
#include "engine/sdk/HouseAdNetwork.h"

#include <memory>
#include <string>
#include <vector>

class Button;
class GameObject;
class RectTransform;
class Sprite;
class Text;
class UIImage;
class UISystem;
class World;

class HouseAdView {
public:
    static constexpr int kSortingOrder = 30000;
    // The id of the full-screen advertisement's close button.
    static constexpr const char* kCloseButtonId = "ad_close";

    HouseAdView(World& world, UISystem& ui, HouseAdNetwork& network, std::string resourcesDir);
    ~HouseAdView();
    HouseAdView(const HouseAdView&) = delete;
    HouseAdView& operator=(const HouseAdView&) = delete;

    void Sync();

    // For tests and tools: what is on screen right now.
    bool BannerShown() const;
    bool FullScreenShown() const;
    bool CloseButtonShown() const;
    GameObject* CloseButtonObject() const;

private:
    void Build();
    void SyncBanner();
    void SyncFullScreen();
    std::shared_ptr<const Sprite> PictureOf(const HouseAdCreative* creative);

    World& _world;
    UISystem& _ui;
    HouseAdNetwork& _network;
    std::string _resourcesDir;

    Ref<GameObject> _root;
    Ref<GameObject> _banner;
    Ref<RectTransform> _bannerRect;
    Ref<UIImage> _bannerPicture;
    Ref<RectTransform> _bannerPictureRect;
    Ref<RectTransform> _bannerCaptionRect;
    Ref<Text> _bannerCaption;
    Ref<GameObject> _fullScreen;
    Ref<UIImage> _picture;
    Ref<Text> _caption;
    Ref<Text> _kindLabel;
    Ref<GameObject> _progress;
    Ref<RectTransform> _progressFill;
    Ref<Text> _progressLabel;
    Ref<GameObject> _close;
    Ref<Button> _closeButton;
    Ref<Text> _closeText;

    // What was last put on screen, to touch components only on change.
    const HouseAdCreative* _bannerCreative = nullptr;
    float _bannerHeight = -1.0f;
    bool _bannerVisible = false;
    const HouseAdCreative* _shownCreative = nullptr;
    double _shownAt = -1.0;
    int _shownSeconds = -1;
    bool _closable = false;
    bool _fullScreenVisible = false;

    std::vector<std::pair<const HouseAdCreative*, std::shared_ptr<const Sprite>>> _pictures;
};
