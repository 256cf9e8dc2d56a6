// How the game's frame grows with the crowd: Level10 played by the autoplayer (as bench_level
// plays it) with 0, 10, 100 or 300 enemies more than it ships with, copies of its own enemies set
// down around them, each running to its original's finish point. Headless ("drawn": 0) the frame
// is the game's CPU work; drawn (1) it is a whole frame at 540x960 on the off-screen software GL
// context, finished on the GPU side, as the window shows it.
//
// Per frame in play (from a second after the tap on the start button of each attempt; "attempts"
// counts the attempts the timed frames came from): the mean, the median and the 99th percentile of the whole frame, and the
// autoplayer's CPU time (its Poll, timed apart) so that "game_cpu_ms" is the game alone; heap
// allocations per frame (the frames that make a falling object may allocate); the most feedback
// specks alive at once. "cpu_ms" is the CPU
// time of all the process's threads per frame, which other work on the machine does not inflate. Drawn, per frame:
// the draw calls, the triangles of the view, the shadow casters and their triangles. The CPU cost of one
// extra enemy is (game_cpu_ms(N) - game_cpu_ms(0)) / N, reported as "cpu_per_enemy_us" when the
// row without extras ran first in the same process (0 otherwise). Run pinned: taskset -c 0 for the headless rows,
// taskset -c 0,1 with LP_NUM_THREADS=2 for the drawn ones.

#include "bench/CountingAllocator.h"
#include "bench/GameOnPlatform.h"
#include "bench/Timing.h"

#include "engine/scene/Instantiate.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/enemies/Enemies.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using namespace bench_timing;


// The autoplayer, its time kept apart from the game's.
class TimedPlayer final : public PointerSource {
public:
    explicit TimedPlayer(std::unique_ptr<AutoPlayer> player) : _player(std::move(player)) {}
    void Poll(const Time& time, std::vector<InputEvent>& out) override
    {
        double t0 = ProcessCpu();
        _player->Poll(time, out);
        seconds += ProcessCpu() - t0;
    }
    const AutoPlayer& Player() const { return *_player; }
    double seconds = 0;

private:
    std::unique_ptr<AutoPlayer> _player;
};

struct CrowdedLevel {
    GameOnPlatform game;
    std::unique_ptr<Platform>& platform = game.platform;
    std::unique_ptr<World>& world = game.world;
    TimedPlayer* player = nullptr;
    Renderer* renderer = game.renderer;

    CrowdedLevel(int extraEnemies, bool drawn)
        : game(Headless(drawn), 540, 960, [](KeyValueStore& store, World&) {
              store.SetInt("LevelNumber", 10);
              store.SetInt("Difficulty", 3);  // the most objects, the shortest intervals
          })
    {
        auto timed = std::make_unique<TimedPlayer>(std::make_unique<AutoPlayer>(*world, 1));
        player = timed.get();
        game.input->SetSource(std::move(timed));
        // The level comes in with the first frames; the copies join it before the start.
        for (int i = 0; i < 5; ++i) Frame();
        _extra = extraEnemies;
        _shipped = Enemies();
        TopUp();
    }

    static std::unique_ptr<Platform> Headless(bool drawn)
    {
        PlatformOptions options;
        options.width = 540;
        options.height = 960;
        options.graphics = drawn;
        return CreateHeadlessPlatform(options);
    }

    bool CanDraw() const { return renderer->CanDraw(); }

    // Copies of the shipped enemies in rows behind each of them, a metre apart across the course;
    // again after a lost attempt, since the level comes back as it was shipped.
    void TopUp()
    {
        std::vector<EnemyView*> shipped = world->FindObjectsOfType<EnemyView>();
        if (shipped.empty() || int(shipped.size()) > _shipped) return;
        for (int i = 0; i < _extra; ++i) {
            const GameObject& original = shipped[size_t(i) % shipped.size()]->GetGameObject();
            int k = i / int(shipped.size());
            Vector3 at = original.GetTransform().Position() + Vector3(float(k % 4) - 1.5f, 0.0f, 1.2f * float(k / 4 + 1));
            Instantiate(original, at, original.GetTransform().Rotation(), original.Parent());
        }
    }

    void Frame()
    {
        world->RunFrame();
        if (renderer->CanDraw()) glFinish();
        platform->Present();
        const bool playing = player->Player().Playing();
        _framesInPlay = playing ? _framesInPlay + 1 : 0;
    }

    // In play, and past the start of the attempt.
    bool InPlay() const { return _framesInPlay > kStartFrames; }

    // The frames a measurement leaves out, and the ones it times; apart, so that a profiler can
    // be told to count only the second (valgrind --toggle-collect='*TimedFrame*').
    [[gnu::noinline]] void UntimedFrame()
    {
        Frame();
        TopUp();
    }
    [[gnu::noinline]] void TimedFrame() { Frame(); }

    int Enemies() const { return int(world->FindObjectsOfType<EnemyView>().size()); }

private:
    static constexpr int kStartFrames = 60;  // a second from the tap on the start button
    int _extra = 0;
    int _shipped = 0;
    int _framesInPlay = 0;
};

// What the renderer submitted, summed over the timed frames.
struct DrawnTotals {
    double drawCalls = 0, triangles = 0, casters = 0, shadowTriangles = 0;
    void Add(const RenderStats& s)
    {
        drawCalls += s.drawCalls;
        triangles += s.triangles;
        casters += s.shadowCasters;
        shadowTriangles += s.shadowTriangles;
    }
    void Report(benchmark::State& state, double frames) const
    {
        state.counters["draw_calls"] = drawCalls / frames;
        state.counters["triangles"] = triangles / frames;
        state.counters["casters"] = casters / frames;
        state.counters["shadow_triangles"] = shadowTriangles / frames;
    }
};

void CrowdedLevel10(benchmark::State& state)
{
    const int extra = int(state.range(0));
    const bool drawn = state.range(1) != 0;
    CrowdedLevel level(extra, drawn);
    if (drawn && !level.CanDraw()) {
        state.SkipWithError("no off-screen GL context");
        return;
    }
    // The menu, the tap on the start button, the first second of the run.
    for (int i = 0; i < 200; ++i) level.Frame();

    std::vector<double> frames;
    frames.reserve(size_t(state.max_iterations));
    double playerInPlay = 0;
    uint64_t allocs = 0;
    double cpu = 0;
    int specks = 0;
    int attempts = 0;
    bool attemptBegins = true;
    DrawnTotals submitted;
    for (auto _ : state) {
        // Only frames in play count: a lost attempt's menu frames, and the first second of the
        // next attempt (the tap, the level's start, the copies joining it), run untimed.
        if (!level.InPlay()) {
            state.PauseTiming();
            for (int guard = 0; guard < 3600 && !level.InPlay(); ++guard) level.UntimedFrame();
            state.ResumeTiming();
            attemptBegins = true;
        }
        if (attemptBegins) ++attempts;
        attemptBegins = false;
        const double playerBefore = level.player->seconds;
        const uint64_t before = bench_alloc::Count();
        const double t0 = Now(), c0 = ProcessCpu();
        level.TimedFrame();
        frames.push_back(Now() - t0);
        cpu += ProcessCpu() - c0;
        allocs += bench_alloc::Count() - before;
        playerInPlay += level.player->seconds - playerBefore;
        submitted.Add(level.renderer->Stats());
        specks = std::max(specks, level.renderer->Particles().Count());
    }
    double n = double(frames.size());
    double total = 0;
    for (double f : frames) total += f;
    state.counters["frame_ms"] = total / n * 1e3;
    state.counters["p50_ms"] = Percentile(frames, 0.50) * 1e3;
    state.counters["p99_ms"] = Percentile(frames, 0.99) * 1e3;
    state.counters["autoplayer_ms"] = playerInPlay / n * 1e3;
    const double gameCpuMs = (cpu - playerInPlay) / n * 1e3;
    state.counters["game_cpu_ms"] = gameCpuMs;
    // Per extra enemy, against the row without extras of the same kind run before in this process
    // (0 in that row, or without it; every row has the counter, as the CSV output wants).
    static double withoutExtrasMs[2] = {-1.0, -1.0};
    if (extra == 0) withoutExtrasMs[drawn] = gameCpuMs;
    state.counters["cpu_per_enemy_us"] =
        extra > 0 && withoutExtrasMs[drawn] >= 0.0 ? (gameCpuMs - withoutExtrasMs[drawn]) / extra * 1e3 : 0.0;
    state.counters["cpu_ms"] = cpu / n * 1e3;
    state.counters["allocs_per_frame"] = double(allocs) / n;
    state.counters["enemies"] = level.Enemies();
    state.counters["specks_max"] = specks;
    state.counters["attempts"] = attempts;
    if (drawn) submitted.Report(state, n);
}
BENCHMARK(CrowdedLevel10)
    ->ArgNames({"extra", "drawn"})
    ->Args({0, 0})
    ->Args({10, 0})
    ->Args({100, 0})
    ->Args({300, 0})
    ->Args({0, 1})
    ->Args({100, 1})
    ->Args({300, 1})
    ->Iterations(600)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
