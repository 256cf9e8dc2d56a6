// The UI's per-frame work on a shop-sized screen (a header, a money label and twelve tiles, each a
// picture, a badge, a caption and a button: 64 objects): the layout pass with a finger on
// the screen, the batch of vertices with the money label changing every frame, and the whole
// frame drawn on the off-screen context (Mesa's software GL). Reports time per frame and heap
// allocations per frame after a warm-up ("allocs_per_frame"; the aim is 0).

#include "bench/CountingAllocator.h"

#include "engine/app/Platform.h"
#include "engine/core/Core.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UI.h"
#include "engine/ui/UIBatch.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <memory>

namespace {

// Adds one UI object under `parent` and returns it by reference, so callers can chain AddComponent
// or use it as the parent of further elements.
GameObject& Element(World& world, GameObject& parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 position,
                    Vector2 size)
{
    GameObject& o = world.CreateObject("Element", &parent);
    auto& rt = o.AddComponent<RectTransform>();
    rt.SetAnchors(anchorMin, anchorMax);
    rt.SetAnchoredPosition(position);
    rt.SetSizeDelta(size);
    return o;
}

// `money` points at a component inside the world, so a Shop must not be used after its world is
// gone.
struct Shop {
    Text* money = nullptr;
    int elements = 0;
};

// Expects a world without objects of its own, because the element count at the end takes in
// everything the world holds.
Shop BuildShop(World& world)
{
    Shop shop;
    GameObject& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    GameObject& bg = Element(world, canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    bg.AddComponent<UIImage>().SetColor({0.12f, 0.16f, 0.28f, 1});
    GameObject& header = Element(world, canvas, {0, 1}, {1, 1}, {0, -100}, {0, 200});
    header.AddComponent<UIImage>().SetShape(ImageShape::RoundedRect);
    GameObject& money = Element(world, header, {0, 0}, {1, 1}, {0, 0}, {-100, 0});
    shop.money = &money.AddComponent<Text>();
    shop.money->SetFontSize(64);
    shop.money->SetAlignment(TextAnchor::MiddleRight);
    for (int i = 0; i < 12; ++i) {
        // Three columns and four rows, with rows going down as `i` grows. Tile 7 has column 7 % 3
        // = 1 and row 7 / 3 = 2, so it sits at x = 540, y = 780.
        float x = 200.0f + 340.0f * static_cast<float>(i % 3), y = 1500.0f - 360.0f * static_cast<float>(i / 3);
        GameObject& tile = Element(world, canvas, {0, 0}, {0, 0}, {x, y}, {320, 340});
        tile.AddComponent<UIImage>().SetShape(ImageShape::RoundedRect);
        Element(world, tile, {0.5f, 1}, {0.5f, 1}, {0, -110}, {200, 200}).AddComponent<UIImage>().SetShape(ImageShape::Circle);
        Element(world, tile, {1, 1}, {1, 1}, {-30, -30}, {48, 48}).AddComponent<UIImage>();
        GameObject& button = Element(world, tile, {0.5f, 0}, {0.5f, 0}, {0, 60}, {280, 90});
        button.AddComponent<UIImage>().SetShape(ImageShape::RoundedRect);
        button.AddComponent<Button>().AddListener([] {});
        auto& caption = Element(world, button, {0, 0}, {1, 1}, {0, 0}, {0, 0}).AddComponent<Text>();
        caption.SetText(i % 2 ? "SELECT" : "1500");
        caption.SetAlignment(TextAnchor::MiddleCenter);
    }
    // 4 objects for the canvas, background, header and money label, plus 12 tiles of 5 objects
    // each, make 64.
    shop.elements = static_cast<int>(world.Objects().size());
    return shop;
}

// The money label shows a new amount each frame, without building a string.
void ShowMoney(Text& text, int amount)
{
    // An int needs at most 11 characters, sign included, so the text is never cut short. No
    // terminating zero is written, which is why the view below carries its length.
    char buffer[16];
    auto end = fmt::format_to_n(buffer, sizeof(buffer), "{}", amount).out;
    text.SetText(std::string_view(buffer, static_cast<size_t>(end - buffer)));
}

// Call it after the timing loop, with `before` read just ahead of that loop, so that warm-up
// allocations stay out of the figure.
void Report(benchmark::State& state, uint64_t before, int elements)
{
    // Read before the counters are touched, since adding entries to them may allocate too. 500
    // allocations over 1000 iterations would be reported as 0.5.
    uint64_t allocations = bench_alloc::Count() - before;
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    state.counters["objects"] = elements;
}

void UILayoutAndPointers(benchmark::State& state)
{
    ManualClock clock;
    World world(clock);
    world.GetLog().SetConsole(false);
    UISystem& ui = world.AddSystem<UISystem>(world);
    ui.SetScreenSize({1080, 1920});
    Shop shop = BuildShop(world);
    PointerSample finger{0, {500, 700}, PointerPhase::Began};
    ui.ProcessPointers({&finger, 1});
    // The finger goes down once. From here on it counts as a held finger that moves, so the loop
    // measures dragging and not repeated presses.
    finger.phase = PointerPhase::Moved;
    for (int i = 0; i < 100; ++i) ui.ProcessPointers({&finger, 1});
    uint64_t before = bench_alloc::Count();
    for (auto _ : state) {
        // Sweeps the finger sideways in steps of 3 at a fixed height: from 500 up to 902, then
        // back to 100 and up again. Its position therefore differs on every pass.
        finger.position.x = finger.position.x > 900 ? 100 : finger.position.x + 3;
        ui.ProcessPointers({&finger, 1});
    }
    Report(state, before, shop.elements);
}

void UIBatchBuild(benchmark::State& state)
{
    ManualClock clock;
    World world(clock);
    world.GetLog().SetConsole(false);
    UISystem& ui = world.AddSystem<UISystem>(world);
    ui.SetScreenSize({1080, 1920});
    Shop shop = BuildShop(world);
    UIBatch batch;
    // The 100 warm-up amounts run from 100000 to 100099, so their last two digits show every
    // digit. The label also keeps six digits for the first 900000 frames, which keeps the amount
    // of text steady.
    int amount = 100000;
    for (int i = 0; i < 100; ++i) {  // warm-up: every digit in the atlas, every buffer grown
        ShowMoney(*shop.money, amount++);
        ui.Layout();
        batch.Build(ui.LastLayout().Elements(), ui);
    }
    uint64_t before = bench_alloc::Count();
    for (auto _ : state) {
        // The order matters: the text is set before the layout, and the batch is built from the
        // layout just made.
        ShowMoney(*shop.money, amount++);
        ui.Layout();
        batch.Build(ui.LastLayout().Elements(), ui);
        benchmark::DoNotOptimize(batch.Vertices().data());
    }
    Report(state, before, shop.elements);
    // Sizes of the last batch built, not totals over the run.
    state.counters["vertices"] = static_cast<double>(batch.Vertices().size());
    state.counters["draw_calls"] = static_cast<double>(batch.DrawCalls().size());
}

void UIFrameDrawnHeadless(benchmark::State& state)
{
    PlatformOptions options;
    options.width = 540;
    options.height = 960;
    auto platform = CreateHeadlessPlatform(options);
    {
        // The world uses the platform's clock, so this inner scope ends the world while the
        // platform is still alive.
        World world(platform->GetClock());
        world.GetLog().SetConsole(false);
        platform->Open(world);
        // Without a display there is nothing to draw on, so the benchmark is marked as failed and
        // left before its timing loop starts.
        if (!platform->GetDisplay()) {
            state.SkipWithError("no off-screen GL context");
            return;
        }
        UISystem& ui = world.AddSystem<UISystem>(world);
        Renderer& renderer = world.AddSystem<Renderer>(world);
        renderer.SetDisplay(platform->GetDisplay());
        (void)ui;
        Shop shop = BuildShop(world);
        int amount = 100000;
        // Warm-up with the same three steps as the timed loop, so that one-time work and buffer
        // growth are mostly done before allocations are counted.
        for (int i = 0; i < 60; ++i) {
            ShowMoney(*shop.money, amount++);
            world.RunFrame();
            platform->Present();
        }
        uint64_t before = bench_alloc::Count();
        for (auto _ : state) {
            ShowMoney(*shop.money, amount++);
            world.RunFrame();
            platform->Present();
        }
        Report(state, before, shop.elements);
        // Detaches the display while the renderer, the world and the platform all still exist.
        renderer.SetDisplay(nullptr);
    }
}

}  // namespace

BENCHMARK(UILayoutAndPointers)->Unit(benchmark::kMicrosecond);
BENCHMARK(UIBatchBuild)->Unit(benchmark::kMicrosecond);
BENCHMARK(UIFrameDrawnHeadless)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
