// The remote fetch against a test server on loopback: a good document, a broken one, an
// oversized one, a slow one past the time limit, an error status, and no address at all. Every
// outcome arrives through FetchCompleted on the polling (main) thread; every failure reads as
// the defaults; the app keys never reach the log.

#include "TestHttpServer.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/sdk/HttpRemoteConfig.h"
#include "engine/sdk/SdkSystem.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

namespace {

// The tests read values back from this text and search the captured log for both key strings, so
// an edit here must be matched there.
const char* kGoodDocument =
    R"({"OverallShowAdvertisement": true, "IronSourceAndroidAppKey": "a1b2c3-android-key", "IronSourseIOSAppKey": "ios-key-9"})";

// Gives each test a running server with one route per outcome, and a captured log to search for
// messages that must or must not appear.
class RemoteFetch : public ::testing::Test {
protected:
    void SetUp() override
    {
        log.SetConsole(false);
        capture.emplace(log);
        server.Serve("/good.json", kGoodDocument);
        server.Serve("/broken.json", R"({"OverallShowAdvertisement": tru)");
        // Just over 8 KiB sent with its length, against the 4096-byte limit that Make sets by
        // default.
        server.Serve("/big.json", "{\"pad\": \"" + std::string(8 * 1024, 'x') + "\"}");
        // 64 chunks of 1024 bytes make 65,536 in all, sent without a length, so the excess can
        // only be noticed while the body is arriving.
        server.ServeChunked("/stream.json", std::string(1024, ' '), 64);
        // Held for four seconds, longer than the time limits meant to expire on it. Stopping the
        // server releases the hold, so teardown does not sit it out.
        server.ServeSlowly("/slow.json", kGoodDocument, 4.0);
        server.Serve("/missing.json", "not here", 404);
        ASSERT_TRUE(server.Start());
    }

    // Fetches and polls like the frame loop would, for at most a few seconds.
    std::optional<ConfigResponse> Fetch(HttpRemoteConfig& remote, const RemoteAttributes& user = {},
                                        const RemoteAttributes& app = {})
    {
        std::optional<ConfigResponse> response;
        int completions = 0;
        // Keeps the last response, counts the deliveries and remembers whether all of them came on
        // the thread that called Fetch.
        struct Sink {
            std::optional<ConfigResponse>* out;
            int* count;
            std::thread::id mainThread;
            bool onMainThread = true;
            void Done(const ConfigResponse& r)
            {
                *out = r;
                ++*count;
                onMainThread = onMainThread && std::this_thread::get_id() == mainThread;
            }
        } sink{&response, &completions, std::this_thread::get_id()};
        remote.FetchCompleted.Subscribe(&sink, &Sink::Done);
        remote.FetchConfigs(user, app);
        EXPECT_FALSE(response) << "the outcome is never delivered inside FetchConfigs";
        // Up to 400 waits of 10 ms give about four seconds, comfortably more than the two-second
        // default time limit.
        for (int i = 0; i < 400 && remote.Busy(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            remote.Poll();
        }
        // Covers an outcome that is still waiting for delivery although Busy is already false,
        // including a fetch that never entered the loop.
        remote.Poll();
        // The sink lives on this stack frame while the remote belongs to the caller and may fetch
        // again, so it has to be unsubscribed before returning.
        remote.FetchCompleted.Unsubscribe(&sink, &Sink::Done);
        // No delivery at all passes here; it shows as an empty result, which the callers assert
        // on.
        EXPECT_LE(completions, 1);
        EXPECT_TRUE(sink.onMainThread);
        return response;
    }

    // Call it only after Start, because the port in the address is chosen there. The object is
    // built directly in the caller's variable, with no copy or move.
    HttpRemoteConfig Make(const std::string& path, double timeout = 2.0, size_t maxBytes = 4096)
    {
        return HttpRemoteConfig(log, RemoteConfigSettings{server.Url(path), timeout, maxBytes});
    }

    // Destroyed in reverse order: the server stops and joins its thread first, then the capture
    // goes, and the log it was built on goes last.
    Log log;
    std::optional<LogCapture> capture;
    TestHttpServer server;
};

TEST_F(RemoteFetch, AGoodDocumentIsReadWithItsTypes)
{
    HttpRemoteConfig remote = Make("/good.json");
    auto response = Fetch(remote);
    ASSERT_TRUE(response);
    EXPECT_EQ(response->status, ConfigRequestStatus::Success);
    EXPECT_EQ(response->requestOrigin, ConfigOrigin::Remote);
    EXPECT_TRUE(remote.AppConfig().GetBool("OverallShowAdvertisement", false));
    EXPECT_EQ(remote.AppConfig().GetString("IronSourceAndroidAppKey"), "a1b2c3-android-key");
    EXPECT_FALSE(capture->Contains("a1b2c3-android-key"));
    EXPECT_FALSE(capture->Contains("ios-key-9"));
    EXPECT_EQ(server.Requests(), 1);
}

TEST_F(RemoteFetch, AttributesTravelAsQueryParameters)
{
    HttpRemoteConfig remote = Make("/good.json");
    // The space and the ampersand must be escaped on the way out. A raw "&" would end the
    // parameter early, and the server would not read the whole value back.
    auto response = Fetch(remote, {{"level", "3 & more"}}, {{"build", "1.0"}});
    ASSERT_TRUE(response);
    EXPECT_EQ(server.LastQuery("user.level"), "3 & more");
    EXPECT_EQ(server.LastQuery("app.build"), "1.0");
}

// The name becomes part of the test's name, so it must be unique and use only letters and digits.
// The error text is looked for in both the response and the log.
struct FailureCase {
    const char* name;
    const char* path;
    double timeout;
    const char* errorContains;
};

// RemoteFetch already brings in the GoogleTest base class, so only the parameter interface is
// added; TestWithParam would bring in that base a second time.
class RemoteFetchFailure : public RemoteFetch, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(RemoteFetchFailure, ReadsAsTheDefaultsAndSaysWhy)
{
    const FailureCase& c = GetParam();
    // A good fetch first: a failure afterwards must not leave its values behind.
    HttpRemoteConfig remote(log, RemoteConfigSettings{server.Url("/good.json"), c.timeout, 4096});
    ASSERT_TRUE(Fetch(remote));
    ASSERT_TRUE(remote.AppConfig().GetBool("OverallShowAdvertisement", false));

    HttpRemoteConfig failing = Make(c.path, c.timeout);
    auto response = Fetch(failing);
    ASSERT_TRUE(response) << "a failure is still a completed fetch";
    EXPECT_EQ(response->status, ConfigRequestStatus::Failed);
    EXPECT_EQ(response->requestOrigin, ConfigOrigin::Default);
    EXPECT_NE(response->error.find(c.errorContains), std::string::npos) << response->error;
    EXPECT_FALSE(failing.AppConfig().GetBool("OverallShowAdvertisement", false));
    // The caller's own default comes back, which tells a missing key apart from one stored with
    // some other text.
    EXPECT_EQ(failing.AppConfig().GetString("IronSourceAndroidAppKey", "none"), "none");
    EXPECT_EQ(failing.AppConfig().Count(), 0u);
    EXPECT_TRUE(capture->Contains(c.errorContains));
}

// The two oversized rows expect the same message by different ways, one with a declared length and
// one streamed. The slow row allows 0.3 s against a four-second hold.
INSTANTIATE_TEST_SUITE_P(Failures, RemoteFetchFailure,
                         ::testing::Values(FailureCase{"Malformed", "/broken.json", 2.0, "not valid JSON"},
                                           FailureCase{"OversizedWithLength", "/big.json", 2.0, "larger than 4096"},
                                           FailureCase{"OversizedStream", "/stream.json", 2.0, "larger than 4096"},
                                           FailureCase{"SlowPastTheTimeout", "/slow.json", 0.3, "no answer within"},
                                           FailureCase{"ErrorStatus", "/missing.json", 2.0, "status 404"}),
                         [](const auto& info) { return info.param.name; });

TEST_F(RemoteFetch, ARefusedConnectionFailsQuietly)
{
    // The port number is kept after stopping, so the address still names the port on which nothing
    // listens any more. The fixture's destructor calls Stop again, when there is no thread left to
    // join.
    server.Stop();
    HttpRemoteConfig remote = Make("/good.json");
    auto response = Fetch(remote);
    ASSERT_TRUE(response);
    EXPECT_EQ(response->status, ConfigRequestStatus::Failed);
    EXPECT_NE(response->error.find("could not be reached"), std::string::npos) << response->error;
}

TEST_F(RemoteFetch, NoAddressCompletesAtTheNextPollWithNoValues)
{
    for (std::string url : {"", "http://config.example.com/c.json", "not an address"}) {
        HttpRemoteConfig remote(log, RemoteConfigSettings{url, 1.0, 4096});
        int before = server.Requests();
        auto response = Fetch(remote);
        ASSERT_TRUE(response) << url;
        EXPECT_EQ(response->status, ConfigRequestStatus::Failed);
        EXPECT_EQ(remote.AppConfig().Count(), 0u);
        EXPECT_EQ(server.Requests(), before);
        EXPECT_FALSE(capture->Contains("config.example.com")) << "the address stays out of the log";
    }
}

TEST_F(RemoteFetch, AFetchAskedForWhileOneRunsIsAnsweredByIt)
{
    // The hold outlasts the half-second limit, so the first fetch is still running when the second
    // is asked for, and the run ends by timing out.
    HttpRemoteConfig remote = Make("/slow.json", 0.5);
    int completions = 0;
    struct Counter {
        int* n;
        void Done(const ConfigResponse&) { ++*n; }
    } counter{&completions};
    remote.FetchCompleted.Subscribe(&counter, &Counter::Done);
    remote.FetchConfigs({}, {});
    remote.FetchConfigs({}, {});
    for (int i = 0; i < 300 && remote.Busy(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        remote.Poll();
    }
    // Extra polls give a wrongly queued second outcome the chance to arrive before the count is
    // checked.
    for (int i = 0; i < 5; ++i) remote.Poll();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(server.Requests(), 1);
}

TEST_F(RemoteFetch, DestroyingItDuringAFetchStopsTheWorker)
{
    // Held in an optional so that reset can run the destructor at a chosen moment and the time it
    // takes can be measured.
    std::optional<HttpRemoteConfig> remote;
    // The ten-second limit is longer than the server's four-second hold, so the time limit cannot
    // be what ends the fetch early.
    remote.emplace(log, RemoteConfigSettings{server.Url("/slow.json"), 10.0, 4096});
    remote->FetchConfigs({}, {});
    // The slow route counts a request before it starts holding, so a count of one means the worker
    // is now waiting for its answer.
    for (int i = 0; i < 400 && server.Requests() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(server.Requests(), 1) << "the fetch is under way";
    ASSERT_TRUE(remote->Busy());

    auto start = std::chrono::steady_clock::now();
    remote.reset();
    // The server answers the slow route after 4 s: a destructor that waited for the answer instead
    // of stopping the worker would take that long. (Under ASan a worker left touching freed state
    // would be reported too.)
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

TEST_F(RemoteFetch, TheSdkSystemDeliversTheOutcomeAtTheStartOfAFrame)
{
    ManualClock clock;
    World world(clock);
    world.GetLog().SetConsole(false);
    SdkSettings settings;
    settings.remoteConfig = {server.Url("/good.json"), 2.0, 4096};
    auto& sdk = world.AddSystem<SdkSystem>(world, settings, HouseAdCatalog{});
    IRemoteConfig* remote = world.GetService<IRemoteConfig>();
    ASSERT_EQ(remote, &sdk.RemoteConfig());

    bool done = false;
    struct Sink {
        bool* done;
        void Done(const ConfigResponse&) { *done = true; }
    } sink{&done};
    remote->FetchCompleted.Subscribe(&sink, &Sink::Done);
    remote->FetchConfigs({}, {});
    // Nothing polls by hand here: the outcome can only arrive through RunFrame. The sleep gives
    // the worker real time, while the manual clock moves the world on by one frame.
    for (int i = 0; i < 300 && !done; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        clock.Advance(1.0 / 60.0);
        world.RunFrame();
    }
    ASSERT_TRUE(done);
    EXPECT_TRUE(remote->AppConfig().GetBool("OverallShowAdvertisement", false));
}

}  // namespace
