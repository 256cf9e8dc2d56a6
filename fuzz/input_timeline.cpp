// The --input timeline on hostile files: read from a file as the binary reads it, then played
// through PointerInput for two seconds of frames.

#include "fuzz/FuzzSupport.h"

#include "engine/core/Core.h"
#include "engine/input/PointerInput.h"
#include "engine/input/ScriptedPointerSource.h"

#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::filesystem::path file = fuzz::Scratch().Path() / "input.json";
    fuzz::WriteFile(file, fuzz::Bytes(data, size));

    ManualClock clock;
    World world(clock);
    world.GetLog().SetConsole(false);
    auto& input = world.AddSystem<PointerInput>(world);
    input.SetSource(std::make_unique<ScriptedPointerSource>(ScriptedPointerSource::FromFile(file.string(), world.GetLog())));
    for (int frame = 0; frame < 120; ++frame) {
        world.RunFrame();
        clock.Advance(1.0 / 60.0);
    }
    return 0;
}
