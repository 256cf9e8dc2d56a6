// The ads in the running game, drawn off-screen: the banner under the main menu, an interstitial
// when the next level is asked for, and the rewarded video that pays the end-of-level bonus.
// The game is the real start scene with its screens, driven through the hubs the buttons use;
// the pictures are kept in the build folder for a look.

#include "engine/animation/AnimationSystem.h"
#include "engine/core/Core.h"
#include "engine/input/PointerInput.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Render.h"
#include "engine/scene/SceneManager.h"
#include "engine/sdk/SdkSystem.h"
#include "engine/ui/UISystem.h"
#include "game/compose/GameControllers.h"
#include "game/core/GameEvents.h"
#include "game/core/UIEvents.h"
#include "game/services/ADS.h"

#include "tests/support/GameWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class AdsInGame : public ::testing::Test, protected GameWorld {
protected:
    AdsInGame() : GameWorld({.graphics = true, .width = 540, .height = 960}) {}

    void SetUp() override
    {
        std::string content = LEGWORK_CONTENT_DIR;
        AddScenes(content);
        world.AddSystem<PointerInput>(world);
        world.AddSystem<PhysicsWorld>();
        world.AddSystem<AnimationSystem>(world);
        world.AddSystem<UISystem>(world);
        sdk = &InstallSdk(world, content, false);
        AddRenderer();
        if (!renderer->CanDraw()) GTEST_SKIP() << "no off-screen GL context here";

        store.SetInt("DayNumber", world.Today().day);  // not a new day: no tutorial over the screens
        controllers = GameControllers();
        ASSERT_TRUE(scenes->LoadSceneNow("Start"));
    }

    // Frames of 1/60 s until `seconds` have passed; the last one's picture.
    Image RunFor(double seconds)
    {
        Image image;
        int n = static_cast<int>(seconds * 60.0 + 0.5);
        for (int i = 0; i < n; ++i) {
            platform->PumpEvents(world);
            world.RunFrame();
            if (i == n - 1) image = renderer->ReadScreen();
            platform->Present();
        }
        return image;
    }
    void Save(const Image& image, const char* name)
    {
        SavePng(image, std::string(LEGWORK_BINARY_DIR) + "/" + name, world.GetLog());
    }
    void WinTheLevel()
    {
        UIEvents::Current->ButtonStartGame();
        RunFor(0.2);
        GameEvents::Current->LevelEnd();
        GameEvents::Current->LevelComplete();
        RunFor(0.2);
    }

    SdkSystem* sdk = nullptr;
};

TEST_F(AdsInGame, BannerInterstitialBetweenLevelsAndTheRewardedVideoBeforeTheBonus)
{
    ASSERT_NE(ADS::instance, nullptr) << "the start scene holds the ad component";
    ASSERT_NE(UIEvents::Current, nullptr);
    HouseAdNetwork& ads = sdk->Ads();

    Image menu = RunFor(2.0);
    ASSERT_FALSE(menu.Empty());
    Save(menu, "game-ads-banner.png");
    ASSERT_TRUE(ads.VisibleBanner());
    EXPECT_EQ(ads.Showing(), nullptr) << "nothing had loaded for the placement at start";

    WinTheLevel();
    UIEvents::Current->ButtonNextLevel();
    ASSERT_NE(ads.Showing(), nullptr);
    EXPECT_EQ(ads.Showing()->kind, AdKind::Interstitial);
    Image interstitial = RunFor(0.5);
    Save(interstitial, "game-ads-interstitial.png");
    RunFor(3.0);
    ASSERT_TRUE(ads.Close());
    RunFor(1.5);  // the next ads load meanwhile

    int paid = 0;
    struct Counter {
        int* n;
        void Paid() { ++*n; }
    } counter{&paid};
    GameEvents::Current->OnRewardMoney.Subscribe(&counter, &Counter::Paid);
    WinTheLevel();
    Save(RunFor(0.2), "game-ads-end-screen.png");
    UIEvents::Current->ButtonAddMoneyByReward();
    ASSERT_NE(ads.Showing(), nullptr);
    EXPECT_EQ(ads.Showing()->kind, AdKind::Rewarded);
    EXPECT_EQ(paid, 1) << "the bonus is paid with the video";
    Image rewarded = RunFor(1.0);
    Save(rewarded, "game-ads-rewarded.png");
}

}  // namespace
