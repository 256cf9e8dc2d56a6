// The sound mix: one frame's worth (1/60 s at 44.1 kHz, 735 stereo frames) with 16 voices
// playing (positional ones, with pitch) and the music streaming from Ogg; time per frame and heap
// allocations per frame ("allocs_per_frame", must be 0). A second case also plays a coin, moves
// the sources and reaps finished voices each frame, as the game does.

#include "bench/CountingAllocator.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Log.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr int kFrameSamples = kRate / 60;

std::shared_ptr<const AudioClip> Load(const std::string& name, Log& log)
{
    return AudioClip::FromOggFile(std::string(LEGWORK_CONTENT_DIR) + "/resources/Sounds/" + name + ".ogg", log);
}

struct Scene {
    Log log;
    Mixer mixer{kRate, log};
    std::vector<float> out = std::vector<float>(2 * kFrameSamples);
    std::vector<VoiceId> voices;
    std::shared_ptr<const AudioClip> coin;

    explicit Scene(int voiceCount)
    {
        log.SetConsole(false);
        auto saw = Load("Saw", log);
        coin = Load("Coin", log);
        mixer.PlayMusic(Load("PlayMusic", log), 0.5f, true, 0.0f, 1);
        mixer.SetListener({{0, 9, -9}, {1, 0, 0}});
        for (int i = 0; i < voiceCount; ++i) {
            PlayOptions o;
            o.loop = true;
            o.spatial = i % 2 == 0;
            o.position = {static_cast<float>(i - 8), 0.0f, static_cast<float>(i)};
            o.pitch = 0.8f + 0.03f * static_cast<float>(i);
            o.bus = i % 3 == 0 ? 2 : 0;
            voices.push_back(mixer.Play(saw, o));
        }
        mixer.SetBusPitch(2, 0.55f);
        mixer.Mix(out.data(), kFrameSamples);  // warm-up: the first music chunk
    }
};

void MixOneFrame(benchmark::State& state)
{
    Scene scene(static_cast<int>(state.range(0)));
    uint64_t before = bench_alloc::Count();
    for (auto _ : state) {
        scene.mixer.Mix(scene.out.data(), kFrameSamples);
        benchmark::DoNotOptimize(scene.out.data());
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(bench_alloc::Count() - before) / static_cast<double>(state.iterations()));
    state.counters["voices"] = static_cast<double>(scene.mixer.PlayingVoices());
}

void GameFrame(benchmark::State& state)
{
    Scene scene(16);
    PlayOptions coin;
    coin.gain = 0.8f;
    uint64_t frame = 0;
    uint64_t before = bench_alloc::Count();
    for (auto _ : state) {
        if (++frame % 20 == 0) scene.mixer.Play(scene.coin, coin);
        for (size_t i = 0; i < scene.voices.size(); ++i)
            scene.mixer.SetPosition(scene.voices[i], {std::sin(0.01f * static_cast<float>(frame + i)) * 8.0f, 0.0f, 5.0f});
        scene.mixer.Mix(scene.out.data(), kFrameSamples);
        scene.mixer.ReleaseFinished();
        benchmark::DoNotOptimize(scene.out.data());
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(bench_alloc::Count() - before) / static_cast<double>(state.iterations()));
}

}  // namespace

BENCHMARK(MixOneFrame)->Arg(0)->Arg(16)->Arg(32)->Unit(benchmark::kMicrosecond);
BENCHMARK(GameFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
