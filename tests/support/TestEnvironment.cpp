// Linked into every test executable: the environment the tests need, however they are started
// (ctest, the test preset, or the binary run by hand).

#include <cstdlib>
#include <string>

namespace {

struct TestEnvironment {
    TestEnvironment()
    {
        // Draw without a display, and keep Mesa's shader cache out of the home folder.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("MESA_SHADER_CACHE_DIR", (std::string(LEGWORK_BINARY_DIR) + "/mesa-cache").c_str(), 0);
        // ctest already runs several tests at once: the software rasteriser's own threads only add
        // their hand-over cost (the same pictures for about a fifth less CPU).
        setenv("LP_NUM_THREADS", "0", 0);
    }
};

const TestEnvironment environment;

}  // namespace
