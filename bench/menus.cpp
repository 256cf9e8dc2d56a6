// Every screen of the game drawn as the player sees it: the start scene and Level1 behind the
// main menu, the shop, the in-game overlay, the pause menu, the end screen and the tutorial, at
// 540x960. With a DISPLAY (Xvfb) it draws into the SDL window and presents every frame; without
// one, on the off-screen software GL context. Run as the target phones are, on two cores:
// taskset -c 0,1 xvfb-run -s "-screen 0 1080x1920x24" ./bench_menus
//
// Per frame, after a warm-up: "work_ms" from the start of the frame until its picture is done on
// the GPU side (the median and "p99_work_ms"), of which "submit_ms" until the frame's GL calls
// are made (the software GL shades most pixels after that, at the finish); in the window
// "p99_interval_ms", the time from one present to the next (vsync or the platform's pacing holds
// it at 16.7 ms at best), "present_ms" the swap and the wait for the next frame, and "fps".
// "cpu_ms": the CPU time of all the process's threads per frame, which a busy machine does not
// inflate much. Heap allocations per frame in "allocs_per_frame"; "draw_calls" of the 3D scene and
// "ui_draw_calls" of the UI in the last frame; "scene_kept_share", "ui_kept_share" and
// "frame_kept_share", the share of frames that showed the scene, the UI or the whole frame from
// the picture kept of it because it had not changed.

#include "bench/CountingAllocator.h"
#include "bench/GameOnPlatform.h"
#include "bench/Timing.h"

#include "game/core/GameEvents.h"
#include "game/core/UIEvents.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using namespace bench_timing;

enum Screen { MainMenu, Shop, InGame, Pause, EndGame, Tutorial };

struct DrawnGame {
    GameOnPlatform game;
    std::unique_ptr<Platform>& platform = game.platform;
    std::unique_ptr<World>& world = game.world;
    Renderer* renderer = game.renderer;
    bool windowed = std::getenv("DISPLAY") != nullptr;

    explicit DrawnGame(bool tutorialDue)
        : game(MakePlatform(), 540, 960, [tutorialDue](KeyValueStore& store, World& w) {
              store.SetInt("LevelNumber", 1);
              if (!tutorialDue) store.SetInt("DayNumber", w.Today().day);
          })
    {
        if (CanDraw())
            for (int i = 0; i < 30; ++i) Frame();
    }

    static std::unique_ptr<Platform> MakePlatform()
    {
        PlatformOptions options;
        options.width = 540;
        options.height = 960;
        return std::getenv("DISPLAY") ? CreateWindowPlatform(options) : CreateHeadlessPlatform(options);
    }

    bool CanDraw() const { return renderer && renderer->CanDraw(); }

    void Frame()
    {
        platform->PumpEvents(*world);
        world->RunFrame();
        glFinish();
        platform->Present();
    }

    void Open(Screen screen)
    {
        auto frames = [&](int n) {
            for (int i = 0; i < n; ++i) Frame();
        };
        switch (screen) {
        case MainMenu: break;
        case Shop: UIEvents::Current->ButtonShop(); break;
        case InGame:
        case Tutorial: UIEvents::Current->ButtonStartGame(); break;
        case Pause:
            UIEvents::Current->ButtonStartGame();
            frames(30);
            UIEvents::Current->ButtonPauseGame();
            break;
        case EndGame:
            UIEvents::Current->ButtonStartGame();
            frames(30);
            GameEvents::Current->LevelFailed();
            break;
        }
        frames(60);  // the screen's own start, its pictures drawn, the buffers grown
    }
};

void DrawnScreen(benchmark::State& state)
{
    const auto screen = static_cast<Screen>(state.range(0));
    DrawnGame game(screen == Tutorial);
    if (!game.CanDraw()) {
        state.SkipWithError("no GL context");
        return;
    }
    game.Open(screen);
    std::vector<double> work, submit, present, interval;
    for (auto* v : {&work, &submit, &present, &interval}) v->reserve(size_t(state.max_iterations));
    uint64_t allocs = 0;
    int fromPicture = 0;
    const int64_t keptBefore = game.renderer->KeptSceneFrames();
    const int64_t wholeBefore = game.renderer->KeptWholeFrames();
    auto* ui = game.world->GetSystem<UISystem>();
    double last = Now(), first = last;
    double cpuBefore = ProcessCpu();
    for (auto _ : state) {
        uint64_t before = bench_alloc::Count();
        double t0 = Now();
        game.platform->PumpEvents(*game.world);
        game.world->RunFrame();
        submit.push_back(Now() - t0);
        glFinish();
        double done = Now();
        work.push_back(done - t0);
        game.platform->Present();
        double t1 = Now();
        present.push_back(t1 - done);
        interval.push_back(t1 - last);
        last = t1;
        allocs += bench_alloc::Count() - before;
        fromPicture += ui && ui->LastDrawnFromPicture() ? 1 : 0;
    }
    double n = double(work.size());
    state.counters["cpu_ms"] = (ProcessCpu() - cpuBefore) / n * 1e3;
    state.counters["work_ms"] = Percentile(work, 0.5) * 1e3;
    state.counters["p99_work_ms"] = Percentile(work, 0.99) * 1e3;
    state.counters["submit_ms"] = Percentile(submit, 0.5) * 1e3;
    state.counters["p99_submit_ms"] = Percentile(submit, 0.99) * 1e3;
    if (game.windowed) {
        state.counters["p99_interval_ms"] = Percentile(interval, 0.99) * 1e3;
        state.counters["fps"] = n / (last - first);
        state.counters["present_ms"] = Percentile(present, 0.5) * 1e3;
        state.counters["p99_present_ms"] = Percentile(present, 0.99) * 1e3;
    }
    state.counters["allocs_per_frame"] = double(allocs) / n;
    state.counters["draw_calls"] = game.renderer->Stats().drawCalls;
    if (ui) state.counters["ui_draw_calls"] = ui->LastDrawCalls();
    state.counters["ui_kept_share"] = double(fromPicture) / n;
    state.counters["scene_kept_share"] = double(game.renderer->KeptSceneFrames() - keptBefore) / n;
    state.counters["frame_kept_share"] = double(game.renderer->KeptWholeFrames() - wholeBefore) / n;
}
BENCHMARK(DrawnScreen)
    ->ArgName("screen")
    ->DenseRange(MainMenu, Tutorial)
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
