// Linked into every test executable: the environment the tests need, however they are started
// (ctest, the test preset, or the binary run by hand).

#include <cstdlib>
#include <string>

// Mesa's software driver keeps a few allocations for the life of the process; leak reports about
// them would fail every test that draws. Address and undefined-behaviour checks stay on.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace {

struct TestEnvironment {
    TestEnvironment()
    {
        // Draw without a display, and keep Mesa's shader cache out of the home folder.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("MESA_SHADER_CACHE_DIR", (std::string(LEGWORK_BINARY_DIR) + "/mesa-cache").c_str(), 0);
    }
};

const TestEnvironment environment;

}  // namespace
