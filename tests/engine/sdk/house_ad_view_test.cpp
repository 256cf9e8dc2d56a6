// The house ads on screen: the banner strip along the bottom, the full-screen ad that takes every
// touch, its close button that only works once it has appeared, and pictures of each kind drawn
// off-screen for a look.

#include "engine/app/Platform.h"
#include "engine/core/Core.h"
#include "engine/render/Render.h"
#include "engine/sdk/SdkSystem.h"
#include "engine/ui/UI.h"

#include "tests/support/HeadlessGL.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Shortened timings that the frame counts below rest on: a load takes half a second, the
// interstitial's close button two seconds and the rewarded ad three. A change here has to be
// followed through every Frames call that waits for one of these moments.
SdkSettings QuickAds()
{
    SdkSettings s;
    s.houseAds.initDelaySeconds = 0.0;
    s.houseAds.loadDelaySeconds = 0.5;
    s.houseAds.interstitialCloseDelaySeconds = 2.0;
    s.houseAds.rewardedSeconds = 3.0;
    return s;
}

// Reads the catalogue from the content folder rather than a made-up one, so these tests also
// depend on that file loading.
HouseAdCatalog ShippedCatalog(Log& log)
{
    return HouseAdCatalog::LoadFile(std::string(LEGWORK_CONTENT_DIR) + "/resources/Ads/HouseAds.json", log);
}

// The world runs on a manual clock, so ad delays pass only as Frames advances it and no test
// really waits. The system pointers are borrowed from the world, which owns what AddSystem
// creates.
class HouseAdScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        world.GetLog().SetConsole(false);
        // The banner test expects a strip 540 wide and asks for the height at 540 by 960, so this
        // size and those numbers go together.
        ui.SetScreenSize({540.0f, 960.0f});
        sdk = &world.AddSystem<SdkSystem>(world, QuickAds(), ShippedCatalog(world.GetLog()),
                                          std::string(LEGWORK_CONTENT_DIR) + "/resources");
        ads = &sdk->Ads();
    }
    void Frames(double seconds)
    {
        // Adding a half before the cast rounds to the nearest whole frame: 0.05 s gives 3 frames
        // and 0.5 s gives 30. Plain truncation would lose a frame whenever the product landed just
        // below a whole number.
        for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i) {
            clock.Advance(1.0 / 60.0);
            world.RunFrame();
        }
    }
    // Press and release go in as two calls at the same point, with no frame between them. Tests
    // may check a button's effect straight after a tap, without running Frames.
    void Tap(Vector2 at)
    {
        PointerSample down{1, at, PointerPhase::Began};
        PointerSample up{1, at, PointerPhase::Ended};
        ui.ProcessPointers({&down, 1});
        ui.ProcessPointers({&up, 1});
    }
    static Vector2 CentreOf(GameObject& o) { return o.GetComponent<RectTransform>()->ScreenRect().Center(); }

    // Order matters: members are built from the top down, the world needs the clock, and the UI
    // system's initialiser already uses the world.
    ManualClock clock;
    World world{clock};
    UISystem& ui = world.AddSystem<UISystem>(world);
    SdkSystem* sdk = nullptr;
    HouseAdNetwork* ads = nullptr;
};

TEST_F(HouseAdScreen, TheBannerIsAStripAcrossTheBottomOnceLoaded)
{
    auto banner = ads->CreateBanner("b", BannerSize::Smart, BannerPosition::Bottom);
    banner->Load({});
    Frames(0.1);
    // At 0.1 s the view exists but the half-second load is still running. The next 0.5 s brings
    // the total to 0.6 s, just past it.
    ASSERT_NE(sdk->View(), nullptr);
    EXPECT_FALSE(sdk->View()->BannerShown());
    Frames(0.5);
    ASSERT_TRUE(sdk->View()->BannerShown());

    GameObject* strip = world.FindObject("Banner");
    ASSERT_NE(strip, nullptr);
    ui.Layout();
    UIRect r = strip->GetComponent<RectTransform>()->ScreenRect();
    EXPECT_NEAR(r.x, 0.0f, 0.5f);
    // UI coordinates count up from the bottom edge, so y = 0 puts the strip at the very bottom.
    // The picture test further down counts rows from the top instead.
    EXPECT_NEAR(r.y, 0.0f, 0.5f);
    EXPECT_NEAR(r.width, 540.0f, 0.5f);
    EXPECT_NEAR(r.height, static_cast<float>(HouseAdNetwork::SmartBannerHeight(540, 960)), 0.5f);

    banner->Hide();
    Frames(0.05);
    EXPECT_FALSE(sdk->View()->BannerShown());
}

TEST_F(HouseAdScreen, AFullScreenAdTakesEveryTouchAndClosesOnlyOnceTheButtonWorks)
{
    // A game button under the ad.
    GameObject& gameCanvas = world.CreateObject("Game UI");
    gameCanvas.AddComponent<Canvas>();
    GameObject& start = world.CreateObject("Start", &gameCanvas);
    auto& rt = start.AddComponent<RectTransform>();
    rt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt.SetSizeDelta({600, 200});
    start.AddComponent<UIImage>();
    int starts = 0;
    start.AddComponent<Button>().AddListener([&] { ++starts; });

    auto inter = ads->CreateInterstitial("i");
    inter->Load({});
    Frames(0.6);
    ASSERT_TRUE(inter->IsLoaded());
    inter->Show();
    Frames(0.05);
    HouseAdView& view = *sdk->View();
    ASSERT_TRUE(view.FullScreenShown());
    EXPECT_FALSE(view.CloseButtonShown());

    ui.Layout();
    Tap(CentreOf(start));
    EXPECT_EQ(starts, 0) << "the ad covers the game's buttons";
    // The button object can be found before it is shown, so this tap lands exactly where the
    // button will be, about 0.05 s into a two-second delay.
    Tap(CentreOf(*view.CloseButtonObject()));
    Frames(0.05);
    EXPECT_TRUE(view.FullScreenShown()) << "the close button does not work before it has appeared";

    // With the six frames already run since Show, this makes 126 frames, or 2.1 s, just past the
    // close delay.
    Frames(2.0);
    ASSERT_TRUE(view.CloseButtonShown());
    Tap(CentreOf(*view.CloseButtonObject()));
    EXPECT_FALSE(view.FullScreenShown());
    EXPECT_EQ(ads->Showing(), nullptr);
    // The same tap that was swallowed before now counts once, which shows that the earlier zero
    // came from the ad and not from a misplaced button.
    Tap(CentreOf(start));
    EXPECT_EQ(starts, 1);
}

// Draws each kind of ad off-screen and keeps the pictures in the build folder for a look.
class HouseAdPictures : public ::testing::Test {
protected:
    void SetUp() override
    {
        OpenHeadlessGL(platform, world, 540, 960);
        world->AddSystem<UISystem>(*world);
        sdk = &world->AddSystem<SdkSystem>(*world, QuickAds(), ShippedCatalog(world->GetLog()),
                                           std::string(LEGWORK_CONTENT_DIR) + "/resources");
        renderer = &AddRenderer(*platform, *world);
        // Skipping here keeps the test body from running, but GoogleTest still calls TearDown, so
        // the platform and world are closed either way.
        if (!renderer->CanDraw()) GTEST_SKIP() << "no off-screen GL context here";
        GameObject& sky = world->CreateObject("look");
        sky.AddComponent<RenderSettings>().SetSky({0.35f, 0.55f, 0.85f, 1.0f}, {0.75f, 0.85f, 0.95f, 1.0f});
        GameObject& cam = world->CreateObject("camera");
        cam.GetTransform().SetPosition({0, 2, -6});
        cam.AddComponent<Camera>();
    }
    void TearDown() override
    {
        CloseHeadlessGL(platform, world);
    }
    // Each frame is read back after it is drawn and before it is presented, and only the last
    // picture is returned. A time that rounds to no frames gives a default image.
    Image Frames(double seconds)
    {
        Image image;
        for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i) {
            platform->PumpEvents(*world);
            world->RunFrame();
            image = renderer->ReadScreen();
            platform->Present();
        }
        return image;
    }
    // Samples every eighth pixel in both directions. White adds 0 and black 1; a grey of 51 in
    // each channel adds 1 - 153/765 = 0.8. Compare the results only between pictures of the same
    // size.
    static double Darkness(const Image& image)
    {
        double sum = 0.0;
        for (int y = 0; y < image.height; y += 8)
            for (int x = 0; x < image.width; x += 8) {
                Rgba8 c = image.At(x, y);
                sum += 1.0 - (c.r + c.g + c.b) / (3.0 * 255.0);
            }
        return sum / ((image.height / 8) * (image.width / 8));
    }
    void Save(const Image& image, const char* name)
    {
        SavePng(image, std::string(LEGWORK_BINARY_DIR) + "/" + name, world->GetLog());
    }

    std::unique_ptr<Platform> platform;
    std::unique_ptr<World> world;
    SdkSystem* sdk = nullptr;
    Renderer* renderer = nullptr;
};

TEST_F(HouseAdPictures, BannerInterstitialAndRewardedVideo)
{
    HouseAdNetwork& ads = sdk->Ads();
    auto banner = ads.CreateBanner("b", BannerSize::Smart, BannerPosition::Bottom);
    auto inter = ads.CreateInterstitial("i");
    auto video = ads.CreateRewarded("r");
    banner->Load({});
    inter->Load({});
    video->Load({});

    Image withBanner = Frames(1.0);
    ASSERT_FALSE(withBanner.Empty());
    Save(withBanner, "house-ad-banner.png");
    // The strip is light, across the whole width, at the very bottom; the sky above is not.
    int bannerPixels = HouseAdNetwork::SmartBannerHeight(540, 960);
    // Image rows count down from the top, so this is a quarter of the strip's height above the
    // bottom edge. The second sample lies 20 rows above the strip's upper edge.
    Rgba8 inStrip = withBanner.At(270, 960 - bannerPixels / 4);
    EXPECT_GT(inStrip.r, 200);
    EXPECT_GT(inStrip.g, 200);
    Rgba8 aboveStrip = withBanner.At(270, 960 - bannerPixels - 20);
    EXPECT_LT(aboveStrip.r, inStrip.r - 20);

    inter->Show();
    Image interstitial = Frames(2.5);
    Save(interstitial, "house-ad-interstitial.png");
    EXPECT_GT(Darkness(interstitial), Darkness(withBanner) + 0.2) << "the shade covers the screen";
    // The 2.5 s since Show are past the two-second close delay, so closing is allowed and the
    // screen is free for the rewarded ad.
    ASSERT_TRUE(ads.Close());

    video->Show();
    Image rewarded = Frames(1.0);
    Save(rewarded, "house-ad-rewarded.png");
    EXPECT_GT(Darkness(rewarded), Darkness(withBanner) + 0.2);
    // One second into a three-second rewarded ad.
    EXPECT_FALSE(ads.CanClose()) << "still counting down";
}

}  // namespace
