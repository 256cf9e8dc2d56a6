// legwork: play in a window, or run headless (tests, autoplay, screenshots).
//
// The run loop: every frame the platform's events, one World frame, then the platform shows it.
// A window runs on the monotonic clock until it is closed; a headless run steps a manual clock by
// --dt per frame and draws only when a picture is asked for. In the browser the page's animation
// frames drive the same frame function (Platform::Run).

#include "app/EngineSetup.h"
#include "app/GameSetup.h"
#include "engine/app/CommandLine.h"
#include "engine/app/Platform.h"
#include "engine/core/Core.h"
#include "app/demo/DemoScene.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"

#include <cstdio>

int main(int argc, char** argv)
{
    CommandLine options;
    if (auto error = options.Parse(argc, argv)) {
        std::fprintf(stderr, "legwork: %s\n", error->c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(CommandLine::Usage().c_str(), stdout);
        return 0;
    }
    bool picture = !options.screenshotPath.empty();

    PlatformOptions po;
    po.width = options.width;
    po.height = options.height;
    po.frameStep = options.dt;
    po.graphics = picture;
    std::unique_ptr<Platform> platform =
        options.headless ? CreateHeadlessPlatform(po) : CreateWindowPlatform(po);

    World world(platform->GetClock());
    Log& log = world.GetLog();
    if (!options.logPath.empty() && !log.OpenFile(options.logPath))
        log.Warning("Cannot open the log file {}", options.logPath);
    if (options.seed) world.GetRandom().Seed(*options.seed);
    if (!platform->Open(world)) {
        log.Warning("Cannot open the window; try --headless");
        return 1;
    }

    SetUpEngine(world, options);
    Renderer* renderer = world.GetSystem<Renderer>();
    if (renderer) renderer->SetDisplay(platform->GetDisplay());

    if (options.demo) {
        BuildDemoScene(world);
    } else if (!SetUpGame(world, options)) {
        // Broken or missing content is an error, never a run of something else (an autoplay run
        // would wait for ever for a menu that is not there).
        std::fprintf(stderr, "legwork: the game cannot start (see the log); --demo shows the built-in scene\n");
        world.Quit(1);
        if (renderer) renderer->SetDisplay(nullptr);
        return 1;
    }

    // Headless runs default to one frame (an autoplay run until it is done); a window runs until it
    // is closed. An autoplay run with a picture and no frame count draws the last frame of the run,
    // the end screen of its last level.
    int frames = options.frames;
    if (frames < 0 && (options.headless || picture) && !options.autoplay) frames = 1;
    if (picture && frames == 0) frames = 1;

    int exitCode = 0;
    int frame = 0;
    platform->Run([&] {
        ++frame;
        if ((frames >= 0 && frame > frames) || world.QuitRequested()) return false;
        platform->PumpEvents(world);
        if (world.QuitRequested()) return false;
        world.RunFrame();
        if (picture && (frame == frames || world.QuitRequested())) {
            Image image = renderer ? renderer->ReadScreen() : Image{};
            if (image.Empty()) {
                log.Warning("Nothing was drawn, so no picture was written to {}", options.screenshotPath);
                exitCode = 1;
            } else if (!SavePng(image, options.screenshotPath, log)) {
                exitCode = 1;
            } else {
                log.Info("Wrote the picture of frame {} to {}", frame, options.screenshotPath);
            }
        }
        platform->Present();
        return true;
    });
    world.Quit(exitCode);  // for a run that ended by its frame count; the hooks run once in any case
    if (renderer) renderer->SetDisplay(nullptr);
    return world.ExitCode();
}
