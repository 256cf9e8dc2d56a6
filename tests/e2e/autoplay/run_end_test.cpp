// How a run ends when it cannot do what it was asked: broken or missing content is an error with a
// non-zero exit (never a run of something else, never a wait for ever), a bad command line is
// refused, and an autoplay run ends through the same quit as any other run.

#include "RunFixture.h"

#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace e2e {
namespace {

namespace fs = std::filesystem;

int ExitCode(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

bool LogHas(const std::vector<std::string>& lines, const std::string& text)
{
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

struct BrokenContent {
    const char* name;
    std::function<void(const fs::path& content)> damage;
    const char* arguments;
    const char* logLine;  // what the log must say
};

void PrintTo(const BrokenContent& c, std::ostream* out) { *out << c.name; }

class BrokenContentRun : public RunFixture, public ::testing::WithParamInterface<BrokenContent> {};

TEST_P(BrokenContentRun, EndsWithAnErrorAndSaysWhy)
{
    const BrokenContent& c = GetParam();
    fs::path content = folder / "content";
    fs::copy(LEGWORK_CONTENT_DIR, content, fs::copy_options::recursive);
    c.damage(content);
    int status = Run("--content '" + content.string() + "' " + c.arguments);
    EXPECT_EQ(ExitCode(status), 1);
    std::vector<std::string> lines = LogLines();
    EXPECT_TRUE(LogHas(lines, c.logLine)) << "no line with: " << c.logLine;
    EXPECT_FALSE(LogHas(lines, "demo")) << "the demo scene is shown only when asked for";
}

void Write(const fs::path& file, const char* text) { std::ofstream(file, std::ios::trunc) << text; }

INSTANTIATE_TEST_SUITE_P(
    Content, BrokenContentRun,
    ::testing::Values(
        BrokenContent{"NoStartScene", [](const fs::path& c) { fs::remove(c / "scenes/Start.json"); }, "--frames 5",
                      "could not be loaded"},
        BrokenContent{"NoContentAtAll", [](const fs::path& c) { fs::remove_all(c); }, "--autoplay",
                      "could not be loaded"},
        BrokenContent{"StartSceneNotJson", [](const fs::path& c) { Write(c / "scenes/Start.json", "{ \"objects\": ["); },
                      "--autoplay", "could not be loaded"},
        // The start scene loads but shows no menu: the autoplayer stops waiting for its button.
        BrokenContent{"NoScreens", [](const fs::path& c) { Write(c / "resources/UIPrefabs/Ui.json", "not a prefab"); },
                      "--autoplay", "waited 30 s for a start button"},
        BrokenContent{"NoScreensSeveralLevels",
                      [](const fs::path& c) { Write(c / "resources/UIPrefabs/Ui.json", "not a prefab"); },
                      "--autoplay --levels 3", "won 0 of the 3 levels asked for"}),
    [](const ::testing::TestParamInfo<BrokenContent>& info) { return std::string(info.param.name); });

TEST_F(GameRun, RefusesAFrameStepThatWouldNeverEnd)
{
    for (const char* step : {"nan", "-nan", "1e-6"}) {
        EXPECT_EQ(ExitCode(Run(std::string("--autoplay --dt ") + step)), 2) << step;
    }
}

TEST_F(GameRun, TheDemoSceneRunsOnlyWhenAskedFor)
{
    EXPECT_EQ(ExitCode(Run("--demo --frames 3 --content '" + (folder / "nothing").string() + "'")), 0);
}

// Quitting puts the ad flag back to 0, whether the window was closed, the frames ran out or the
// autoplayer finished its levels.
TEST_F(GameRun, AnAutoplayRunEndsThroughTheQuitHooks)
{
    {
        Log log;
        log.SetConsole(false);
        KeyValueStore store(log, StorePath());
        store.SetInt("notfirst", 1);
    }
    ASSERT_EQ(ExitCode(Run("--autoplay --levels 1 --seed 1")), 0);
    ASSERT_TRUE(LogHas(LogLines(), "Autoplay summary: 1 of 1 levels won"));
    EXPECT_EQ(Stored("notfirst"), 0);
}

}  // namespace
}  // namespace e2e
