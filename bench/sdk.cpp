// The SDK system's share of every frame: the house-ad network's tick, the banner (and, between
// levels, a full-screen ad) kept in step on the UI, and an idle remote configuration. Reports time
// per frame and heap allocations per frame after a warm-up ("allocs_per_frame"; the aim is 0 while
// a level runs, with only the banner up). Also the cost of reading a remote document at the size
// limit.

#include "bench/CountingAllocator.h"

#include "engine/core/Core.h"
#include "engine/sdk/SdkSystem.h"
#include "engine/ui/UISystem.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string Content()
{
    return LEGWORK_CONTENT_DIR;
}

void RunFrames(benchmark::State& state, World& world, ManualClock& clock)
{
    for (int i = 0; i < 120; ++i) {
        clock.Advance(1.0 / 60.0);
        world.RunFrame();
    }
    uint64_t before = bench_alloc::Count();
    for (auto _ : state) {
        clock.Advance(1.0 / 60.0);
        world.RunFrame();
    }
    uint64_t allocations = bench_alloc::Count() - before;
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}

SdkSettings QuickAds()
{
    SdkSettings s;
    s.houseAds.loadDelaySeconds = 0.1;
    s.houseAds.initDelaySeconds = 0.0;
    s.houseAds.rewardedSeconds = 1e6;  // stays on screen for the whole measurement
    return s;
}

// A level running with the banner at the bottom.
void SdkFrameWithBanner(benchmark::State& state)
{
    ManualClock clock;
    World world(clock);
    world.GetLog().SetConsole(false);
    world.AddSystem<UISystem>(world).SetScreenSize({540.0f, 960.0f});
    auto& sdk = world.AddSystem<SdkSystem>(world, QuickAds(),
                                           HouseAdCatalog::LoadFile(Content() + "/resources/Ads/HouseAds.json", world.GetLog()),
                                           Content() + "/resources");
    auto banner = sdk.Ads().CreateBanner("b", BannerSize::Smart, BannerPosition::Bottom);
    banner->Load({});
    RunFrames(state, world, clock);
    state.counters["banner"] = sdk.Ads().VisibleBanner() ? 1 : 0;
}

// Between levels: a rewarded video counting down over the banner (its labels change once a
// second).
void SdkFrameWithRewardedVideo(benchmark::State& state)
{
    ManualClock clock;
    World world(clock);
    world.GetLog().SetConsole(false);
    world.AddSystem<UISystem>(world).SetScreenSize({540.0f, 960.0f});
    auto& sdk = world.AddSystem<SdkSystem>(world, QuickAds(),
                                           HouseAdCatalog::LoadFile(Content() + "/resources/Ads/HouseAds.json", world.GetLog()),
                                           Content() + "/resources");
    auto banner = sdk.Ads().CreateBanner("b", BannerSize::Smart, BannerPosition::Bottom);
    auto video = sdk.Ads().CreateRewarded("r");
    banner->Load({});
    video->Load({});
    for (int i = 0; i < 30; ++i) {
        clock.Advance(1.0 / 60.0);
        world.RunFrame();
    }
    video->Show();
    RunFrames(state, world, clock);
    state.counters["shown"] = sdk.Ads().Showing() ? 1 : 0;
}

// Reading a document of 64 KiB (the default limit) of flat entries.
void RemoteDocumentAtTheLimit(benchmark::State& state)
{
    std::string doc = "{";
    for (int i = 0; doc.size() < RemoteConfigValues::kDefaultMaxBytes - 64; ++i)
        doc += "\"key" + std::to_string(i) + "\": " + (i % 3 == 0 ? "true" : i % 3 == 1 ? "12.5" : "\"some text\"") + ", ";
    doc += "\"last\": 1}";
    size_t count = 0;
    for (auto _ : state) {
        std::string error;
        auto values = RemoteConfigValues::Parse(doc, RemoteConfigValues::kDefaultMaxBytes, error);
        count = values ? values->Count() : 0;
        benchmark::DoNotOptimize(count);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(doc.size()));
    state.counters["entries"] = static_cast<double>(count);
}

}  // namespace

BENCHMARK(SdkFrameWithBanner)->Unit(benchmark::kMicrosecond);
BENCHMARK(SdkFrameWithRewardedVideo)->Unit(benchmark::kMicrosecond);
BENCHMARK(RemoteDocumentAtTheLimit)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
