// Heap allocations while the game plays: Level10 at the top difficulty, played on by the
// autoplayer through lost and won attempts (and the levels after a win) for a long run.
//
// Counted are every operator new of the process and every allocation Bullet makes through its own
// allocator hook. A level start (the frame of the tap that starts an attempt) builds the attempt:
// the spawners' waiting copies, the routines, the camera; its allocations are reported apart
// ("at_starts"). The autoplayer's own allocations (its record of each attempt) are left out: it
// is the bench's player, not the game. "in_play_per_frame" is what every other frame in play
// allocates; it should be 0.

#include "bench/CountingAllocator.h"
#include "bench/GameOnPlatform.h"

#include "game/autoplay/AutoPlayer.h"
#include "game/core/GameEvents.h"

#include <benchmark/benchmark.h>
#include <bullet/LinearMath/btAlignedAllocator.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

std::atomic<uint64_t> bulletCount{0};

void* BulletAllocate(size_t size)
{
    bulletCount.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size);
}
void BulletFree(void* p) { std::free(p); }

uint64_t AllAllocations() { return bench_alloc::Count() + bulletCount.load(std::memory_order_relaxed); }

// The autoplayer, with what it allocates itself kept apart.
class CountedPlayer final : public PointerSource {
public:
    explicit CountedPlayer(std::unique_ptr<AutoPlayer> player) : _player(std::move(player)) {}
    void Poll(const Time& time, std::vector<InputEvent>& out) override
    {
        uint64_t before = AllAllocations();
        _player->Poll(time, out);
        own += AllAllocations() - before;
    }
    const AutoPlayer& Player() const { return *_player; }
    uint64_t own = 0;

private:
    std::unique_ptr<AutoPlayer> _player;
};

// Tells which frames started an attempt.
struct StartWatch {
    bool started = false;
    void OnLevelStart() { started = true; }
};

void LongLevel10Run(benchmark::State& state)
{
    btAlignedAllocSetCustom(BulletAllocate, BulletFree);
    const int framesInPlay = int(state.range(0));
    PlatformOptions options;
    options.width = 540;
    options.height = 960;
    options.graphics = false;
    GameOnPlatform game(CreateHeadlessPlatform(options), 540, 960, [](KeyValueStore& store, World&) {
        store.SetInt("LevelNumber", 10);
        store.SetInt("Difficulty", 3);
    });
    auto counted = std::make_unique<CountedPlayer>(std::make_unique<AutoPlayer>(*game.world, 1000));
    CountedPlayer* player = counted.get();
    game.input->SetSource(std::move(counted));
    StartWatch watch;
    if (!GameEvents::Current) {
        state.SkipWithError("no GameEvents hub in the start scene");
        return;
    }
    GameEvents::Current->OnLevelStart.Subscribe(&watch, &StartWatch::OnLevelStart);

    uint64_t inPlay = 0, atStarts = 0, starts = 0, played = 0;
    uint64_t inPlayNew = 0;
    for (auto _ : state) {
        for (int guard = 0; played < uint64_t(framesInPlay) && guard < framesInPlay * 4; ++guard) {
            const bool playing = player->Player().Playing();
            uint64_t before = AllAllocations(), newBefore = bench_alloc::Count(), ownBefore = player->own;
            watch.started = false;
            game.world->RunFrame();
            game.platform->Present();
            uint64_t made = AllAllocations() - before - (player->own - ownBefore);
            if (watch.started) {
                ++starts;
                atStarts += made;
            } else if (playing && player->Player().Playing()) {
                ++played;
                inPlay += made;
                inPlayNew += bench_alloc::Count() - newBefore;
            }
        }
    }
    state.counters["frames_in_play"] = double(played);
    state.counters["level_starts"] = double(starts);
    state.counters["attempts"] = double(player->Player().Results().size());
    state.counters["allocs_in_play"] = double(inPlay);
    state.counters["of_which_bullet"] = double(inPlay - inPlayNew);
    state.counters["in_play_per_frame"] = played ? double(inPlay) / double(played) : 0.0;
    state.counters["allocs_at_starts"] = double(atStarts);
    state.counters["autoplayer_own"] = double(player->own);
}
BENCHMARK(LongLevel10Run)->ArgName("frames")->Arg(20000)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
