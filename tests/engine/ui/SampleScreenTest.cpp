// Draws the sample menu with the real renderer on an off-screen GL context and checks that the
// pixels show the buttons and labels where the layout put them. The pictures are written to
// <build>/screenshots/ so they can be looked at.

#include "engine/app/Platform.h"
#include "engine/core/Core.h"
#include "engine/input/PointerInput.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/UI.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Rgb {
    int r, g, b;
};
Rgb Hex(unsigned v) { return {int(v >> 16 & 0xFF), int(v >> 8 & 0xFF), int(v & 0xFF)}; }

bool Near(Rgba8 p, Rgb c, int tolerance = 10)
{
    return std::abs(p.r - c.r) <= tolerance && std::abs(p.g - c.g) <= tolerance && std::abs(p.b - c.b) <= tolerance;
}
bool White(Rgba8 p) { return p.r > 235 && p.g > 235 && p.b > 235; }

// The sample screen in a world with the engine systems the game uses, drawn headless.
class SampleScreen {
public:
    SampleScreen(int width, int height)
    {
        PlatformOptions options;
        options.width = width;
        options.height = height;
        options.graphics = true;
        platform = CreateHeadlessPlatform(options);
        world = std::make_unique<World>(platform->GetClock());
        world->GetLog().SetConsole(false);
        platform->Open(*world);
        auto& scenes = world->AddSystem<SceneManager>(*world, LEGWORK_CONTENT_DIR);
        RegisterUIComponents(scenes.Registry());
        RegisterUIAssetTypes(scenes.GetResources());
        world->AddSystem<PointerInput>(*world);
        ui = &world->AddSystem<UISystem>(*world);
        renderer = &world->AddSystem<Renderer>(*world);
        renderer->SetDisplay(platform->GetDisplay());
        auto prefab = scenes.GetResources().LoadPrefab("UIPrefabs/Samples/SampleMenu");
        if (prefab) root = &Instantiate(*world, *prefab);
    }
    ~SampleScreen()
    {
        if (renderer) renderer->SetDisplay(nullptr);
        world.reset();
        platform.reset();
    }

    Image Draw()
    {
        platform->PumpEvents(*world);
        world->RunFrame();
        Image shot = renderer->ReadScreen();
        platform->Present();
        return shot;
    }
    // Screen rectangle of an object of the sample, in pixels with y from the TOP (as in the picture).
    struct Box {
        int x0, y0, x1, y1;
        int Cx() const { return (x0 + x1) / 2; }
        int Cy() const { return (y0 + y1) / 2; }
    };
    Box BoxOf(const std::string& path) const
    {
        GameObject* o = root->FindChild(path);
        EXPECT_NE(o, nullptr) << path;
        UIRect r = o ? o->GetComponent<RectTransform>()->ScreenRect() : UIRect{};
        int h = renderer->ScreenHeight();
        return {int(r.x + 0.5f), int(h - (r.y + r.height) + 0.5f), int(r.x + r.width + 0.5f), int(h - r.y + 0.5f)};
    }

    std::unique_ptr<Platform> platform;
    std::unique_ptr<World> world;
    UISystem* ui = nullptr;
    Renderer* renderer = nullptr;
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
