// Heap allocations while the game plays: Level10 at the top difficulty, played on by the
// autoplayer through lost and won attempts (and the levels after a win) for a long run.
//
// Counted are every operator new of the process and every block Bullet's memory pool takes from the
// system (engine/physics/BulletMemory.h); what Bullet takes from the pool's free lists is reported
// beside it ("bullet_asks_per_frame") but is no heap allocation. A level start (the frame of the tap that starts an attempt) builds the attempt:
// the spawners' waiting copies, the routines, the camera; its allocations are reported apart
// ("at_starts"). The autoplayer's own allocations (its record of each attempt) are left out: it
// is the bench's player, not the game. "in_play_per_frame" is what every other frame in play
// allocates; it should be 0. "bullet_new_after_first_attempt" is the pool's growth in play once the
// first attempt is over, when every kind of contact has been seen: it should be 0 too.
//
// Build with the bench preset: in sanitizer builds the pool passes every block to the system.

#include "bench/CountingAllocator.h"
#include "bench/GameOnPlatform.h"

#include "engine/physics/BulletMemory.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/core/GameEvents.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

uint64_t BulletNew() { return physics::BulletMemory().systemBlocks; }
uint64_t BulletAsks() { return physics::BulletMemory().handedOut; }
uint64_t AllAllocations() { return bench_alloc::Count() + BulletNew(); }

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
    physics::RouteBulletMemory();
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
    uint64_t bulletInPlay = 0, bulletAsks = 0, bulletNewLater = 0, framesLater = 0;
    for (auto _ : state) {
        for (int guard = 0; played < uint64_t(framesInPlay) && guard < framesInPlay * 4; ++guard) {
            const bool playing = player->Player().Playing();
            uint64_t before = AllAllocations(), ownBefore = player->own;
            uint64_t bulletBefore = BulletNew(), asksBefore = BulletAsks();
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
                bulletInPlay += BulletNew() - bulletBefore;
                bulletAsks += BulletAsks() - asksBefore;
                if (!player->Player().Results().empty()) {
                    ++framesLater;
                    bulletNewLater += BulletNew() - bulletBefore;
                }
            }
        }
    }
    state.counters["frames_in_play"] = double(played);
    state.counters["level_starts"] = double(starts);
    state.counters["attempts"] = double(player->Player().Results().size());
    state.counters["allocs_in_play"] = double(inPlay);
    // Bullet's growth over the whole frame, the autoplayer's ray casts included.
    state.counters["of_which_bullet"] = double(bulletInPlay);
    state.counters["bullet_new_per_frame"] = played ? double(bulletInPlay) / double(played) : 0.0;
    state.counters["bullet_asks_per_frame"] = played ? double(bulletAsks) / double(played) : 0.0;
    state.counters["frames_after_first_attempt"] = double(framesLater);
    state.counters["bullet_new_after_first_attempt"] = double(bulletNewLater);
    state.counters["bullet_pooling"] = physics::BulletMemory().pooling ? 1.0 : 0.0;
    state.counters["in_play_per_frame"] = played ? double(inPlay) / double(played) : 0.0;
    state.counters["allocs_at_starts"] = double(atStarts);
    state.counters["autoplayer_own"] = double(player->own);
}
BENCHMARK(LongLevel10Run)->ArgName("frames")->Arg(20000)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
