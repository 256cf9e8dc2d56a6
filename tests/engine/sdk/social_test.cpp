// The local social service: it initialises at once, and once initialised it reports the window
// being hidden and shown again (the platform's pause) through the hide callback.

#include "engine/core/World.h"
#include "engine/sdk/SdkSystem.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(LocalSocial, InitialisesAtOnceAndReportsThePlatformPauseAsHideAndShow)
{
    ManualClock clock;
    World world(clock);
    world.GetLog().SetConsole(false);
    world.AddSystem<SdkSystem>(world, SdkSettings{}, HouseAdCatalog{});
    ISocialSdk* social = world.GetService<ISocialSdk>();
    ASSERT_NE(social, nullptr);

    std::vector<bool> shown;
    world.SetApplicationPaused(true);  // before Init: nobody to tell
    EXPECT_FALSE(social->IsInitialized());

    bool completed = false;
    social->Init([&] { completed = social->IsInitialized(); }, [&](bool isGameShown) { shown.push_back(isGameShown); });
    EXPECT_TRUE(completed) << "initialised by the time the completion runs";
    social->ActivateApp();

    world.SetApplicationPaused(true);
    world.SetApplicationPaused(false);
    EXPECT_EQ(shown, (std::vector<bool>{false, true}));
}

}  // namespace
