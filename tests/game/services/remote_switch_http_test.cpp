// The whole road of the remote advertising switch on this machine's services: the document is
// served over loopback, fetched on the worker, delivered at the start of a frame, and read by the
// two controllers. Only a good document with the switch on turns advertising on.

#include "tests/engine/sdk/TestHttpServer.h"

#include "engine/core/Core.h"
#include "engine/sdk/SdkSystem.h"
#include "game/services/ADS.h"
#include "game/services/RemoteConfigController.h"
#include "game/services/SDKController.h"
#include "tests/support/GameWorld.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// The key names must match what the controllers look up letter for letter, including the spelling
// of IronSourseIOSAppKey.
const char* kDocument =
    R"({"OverallShowAdvertisement": true, "IronSourceAndroidAppKey": "and-7f3c", "IronSourseIOSAppKey": "ios-91ab"})";


struct DocumentCase {
    const char* name;
    const char* path;
    bool advertising;
};

class RemoteSwitchOverHttp : public ::testing::TestWithParam<DocumentCase> {
protected:
    void SetUp() override
    {
        server.Serve("/good.json", kDocument);
        // The switch is already on before the point where the text breaks off, so a reader that
        // kept what it had parsed so far would turn advertising on.
        server.Serve("/broken.json", R"({"OverallShowAdvertisement": true,)");
        // Inserted at index 1, just behind the opening brace, the 5000-character field leaves the
        // JSON valid with the switch on. Only its length, above the 4096 set in the test, can get
        // it refused.
        server.Serve("/big.json", std::string(kDocument).insert(1, "\"pad\": \"" + std::string(5000, 'x') + "\", "));
        // The good document again, but held back far beyond the 0.4 timeout set in the test.
        server.ServeSlowly("/slow.json", kDocument, 4.0);
        ASSERT_TRUE(server.Start());
    }

    TestHttpServer server;
};

TEST_P(RemoteSwitchOverHttp, OnlyAGoodDocumentTurnsAdvertisingOn)
{
    const DocumentCase& c = GetParam();
    GameWorld game;
    World& world = game.world;
    LogCapture& capture = game.log;
    game.controllers = {Construct<SDKController>(), Construct<RemoteConfigController>()};
    SdkSettings settings;
    settings.remoteConfig = {server.Url(c.path), 0.4, 4096};
    SdkSystem& sdk = world.AddSystem<SdkSystem>(world, settings, HouseAdCatalog{});
    game.OpenStartScene();
    game.CreateHubs();
    world.CreateObject("ADS").AddComponent<ADS>();
    MainController& main = game.CreateMainController();

    game.Frames(1);  // the first frame starts the fetch
    ASSERT_TRUE(sdk.RemoteConfig().Busy());
    // The sleep gives the worker real time and the frame delivers its result. 300 rounds of 10 ms
    // wait at least 3 s: ample for the 0.4 timeout, yet the slow document is due only after 4, so
    // that case normally ends by timing out.
    for (int i = 0; i < 300 && sdk.RemoteConfig().Busy(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        game.Frames(1);
    }
    ASSERT_FALSE(sdk.RemoteConfig().Busy());

    SDKController* controller = main.GetController<SDKController>();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(SDKController::IsRewardAdvertismentEnbaled(), c.advertising);
    EXPECT_EQ(controller->IsISInitialised(), c.advertising);
    // Without advertising no key is recorded either, so both results come from the same switch.
    EXPECT_EQ(controller->CurrentAppKey().Reveal(), c.advertising ? "and-7f3c" : "");
    EXPECT_FALSE(capture.Contains("and-7f3c"));
    EXPECT_FALSE(capture.Contains("ios-91ab"));
    // One request in every case: a document that fails is not asked for again.
    EXPECT_EQ(server.Requests(), 1);
}

INSTANTIATE_TEST_SUITE_P(Documents, RemoteSwitchOverHttp,
                         ::testing::Values(DocumentCase{"Good", "/good.json", true},
                                           DocumentCase{"Malformed", "/broken.json", false},
                                           DocumentCase{"Oversized", "/big.json", false},
                                           DocumentCase{"SlowPastTheTimeout", "/slow.json", false}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
