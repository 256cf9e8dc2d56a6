// legwork: play in a window, or run headless (tests, autoplay, screenshots).

#include "app/EngineSetup.h"
#include "app/GameSetup.h"
#include "engine/app/CommandLine.h"
#include "engine/core/Core.h"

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

    ManualClock clock;
    World world(clock);
    if (!options.logPath.empty() && !world.GetLog().OpenFile(options.logPath))
        world.GetLog().Warning("Cannot open the log file {}", options.logPath);
    if (options.seed) world.GetRandom().Seed(*options.seed);
    SetUpEngine(world, options);
    if (!SetUpGame(world, options)) return 1;

    int frames = options.frames < 0 ? 1 : options.frames;
    for (int i = 0; i < frames && !world.QuitRequested(); ++i) {
        clock.Advance(options.dt);
        world.RunFrame();
    }
    world.Quit();
    return 0;
}
