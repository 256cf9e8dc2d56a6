// Draws the sample menu with the real renderer on an off-screen GL context and checks that the
// pixels show the buttons and labels where the layout put them. The pictures are written to
// <build>/screenshots/ so they can be looked at.

#include "HeadlessScreenFixture.h"

#include <filesystem>
#include <vector>

namespace {

bool White(Rgba8 p) { return p.r > 235 && p.g > 235 && p.b > 235; }

// The sample menu drawn headless.
class SampleScreen : public HeadlessScreenFixture {
public:
    SampleScreen(int width, int height) : HeadlessScreenFixture(width, height)
    {
        auto prefab = scenes->GetResources().LoadPrefab("UIPrefabs/Samples/SampleMenu");
        if (prefab) root = &Instantiate(*world, *prefab);
    }
    Box BoxOf(const std::string& path) const
    {
        GameObject* o = root->FindChild(path);
        EXPECT_NE(o, nullptr) << path;
        return o ? HeadlessScreenFixture::BoxOf(*o) : Box{0, 0, 0, 0};
    }
    GameObject* root = nullptr;
};

struct WhitePixels {
    int count = 0;
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
};
WhitePixels FindWhite(const Image& shot, const SampleScreen::Box& b)
{
    WhitePixels w;
    for (int y = b.y0; y < b.y1; ++y)
        for (int x = b.x0; x < b.x1; ++x)
            if (White(shot.At(x, y))) {
                ++w.count;
                w.x0 = std::min(w.x0, x), w.y0 = std::min(w.y0, y);
                w.x1 = std::max(w.x1, x), w.y1 = std::max(w.y1, y);
            }
    return w;
}

TEST(SampleScreenPicture, ShowsTheButtonsAndLabelsWhereTheLayoutPutsThem)
{
    struct Case {
        const char* name;
        int width, height;
    };
    // A 9:16 window and a taller 9:20 phone: the canvas keeps its width and grows in height.
    const std::vector<Case> cases = {{"540x960", 540, 960}, {"432x960", 432, 960}};
    const Rgb background = Hex(0x1f2a48), play = Hex(0xff7a3d), shop = Hex(0x4c6ef5), coin = Hex(0xffc83d);
    std::filesystem::create_directories(LEGWORK_BINARY_DIR "/screenshots");

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SampleScreen screen(c.width, c.height);
        ASSERT_NE(screen.root, nullptr);
        ASSERT_NE(screen.platform->GetDisplay(), nullptr) << "no off-screen GL context";
        Image shot = screen.Draw();
        ASSERT_EQ(shot.width, c.width);
        ASSERT_EQ(shot.height, c.height);
        std::string file = std::string(LEGWORK_BINARY_DIR "/screenshots/ui-sample-menu-") + c.name + ".png";
        EXPECT_TRUE(SavePng(shot, file, screen.world->GetLog()));

        // The play button: its colour fills its rectangle left and right of the label, the
        // background shows just outside it, and its white label sits in its middle.
        auto playBox = screen.BoxOf("Safe/PlayButton");
        float unit = c.width / 1080.0f;  // pixels per canvas unit (the canvas keeps the width)
        EXPECT_NEAR(playBox.x1 - playBox.x0, 720 * unit, 1.5f);
        EXPECT_NEAR(c.height - playBox.Cy(), 620 * unit, 1.5f) << "above the bottom by its position";
        int inset = (playBox.x1 - playBox.x0) / 8;
        EXPECT_TRUE(Near(shot.At(playBox.x0 + inset, playBox.Cy()), play));
        EXPECT_TRUE(Near(shot.At(playBox.x1 - inset, playBox.Cy()), play));
        EXPECT_TRUE(Near(shot.At(playBox.Cx(), playBox.y1 + 4), background)) << "just below the button";
        EXPECT_TRUE(Near(shot.At(playBox.x0 + 2, playBox.y0 + 2), background)) << "rounded corner";
        WhitePixels label = FindWhite(shot, playBox);
        EXPECT_GT(label.count, 200);
        EXPECT_NEAR((label.x0 + label.x1) / 2.0f, playBox.Cx(), 3.0f) << "label centred across";
        EXPECT_NEAR((label.y0 + label.y1) / 2.0f, playBox.Cy(), 4.0f) << "label centred down";
        EXPECT_GT(label.x0, playBox.x0 + inset) << "no label ink near the ends";

        auto shopBox = screen.BoxOf("Safe/ShopButton");
        EXPECT_TRUE(Near(shot.At(shopBox.x0 + inset, shopBox.Cy()), shop));
        EXPECT_GT(FindWhite(shot, shopBox).count, 100);
        EXPECT_LT(shopBox.y1, c.height) << "inside the screen";
        EXPECT_GT(shopBox.y0, playBox.y1) << "below the play button";

        // The button that cannot be clicked is grey (a little of the navy shows through), not green.
        auto noAds = screen.BoxOf("Safe/NoAdsButton");
        Rgba8 grey = shot.At(noAds.x0 + (noAds.x1 - noAds.x0) / 8, noAds.Cy());
        int high = std::max({grey.r, grey.g, grey.b}), low = std::min({grey.r, grey.g, grey.b});
        EXPECT_LE(high - low, 14);
        EXPECT_GT(low, 80);
        EXPECT_FALSE(Near(grey, Hex(0x43c59e), 40));

        // The title's white letters are inside its rectangle, the coin is a yellow circle.
        auto title = screen.BoxOf("Safe/Title");
        WhitePixels letters = FindWhite(shot, title);
        EXPECT_GT(letters.count, 500);
        EXPECT_NEAR((letters.x0 + letters.x1) / 2.0f, title.Cx(), 6.0f) << "centred by advances, not ink";
        auto coinBox = screen.BoxOf("Safe/Coins/Coin");
        EXPECT_TRUE(Near(shot.At(coinBox.Cx(), coinBox.Cy()), coin));
        EXPECT_FALSE(Near(shot.At(coinBox.x0 + 1, coinBox.y0 + 1), coin, 40)) << "a circle leaves its corners";

        // Far from everything: the background.
        EXPECT_TRUE(Near(shot.At(4, c.height / 2 + 60), background));
    }
}

}  // namespace
