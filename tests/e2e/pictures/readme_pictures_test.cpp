// The README's pictures: scripts/pictures, run with this build's binary into a scratch folder,
// must make each picture at the screen it is meant to show, as the runs' logs tell.

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Lines(const std::filesystem::path& file)
{
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The index of the first line at or after `from` that holds `text`, or -1.
long Find(const std::vector<std::string>& lines, const std::string& text, long from = 0)
{
    for (size_t i = static_cast<size_t>(std::max(0L, from)); i < lines.size(); ++i)
        if (lines[i].find(text) != std::string::npos) return static_cast<long>(i);
    return -1;
}

TEST(ReadmePictures, EachIsTakenAtItsScreen)
{
    TempFolder folder("legwork-pictures");
    const auto out = folder / "pictures";
    const auto scratch = folder / "scratch";
    std::string command = "LEGWORK='" LEGWORK_BINARY_DIR "/legwork' '" LEGWORK_SOURCE_DIR "/scripts/pictures' '" +
                          out.string() + "' '" + scratch.string() + "' > '" + (folder / "out.txt").string() + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << "see " << command;

    struct Picture {
        const char* name;
        std::vector<const char*> before;  // log lines that come, in order, before the picture
        const char* notBefore;            // and one that must not
    };
    const std::vector<Picture> pictures = {
        {"menu", {"UI: the main menu screen"}, "UI: the in-game screen"},
        {"play", {"UI: the in-game screen", "was kicked down"}, "UI: the end-game screen"},
        {"end", {"UI: the end-game screen", "Autoplay: Level6 won"}, "Autoplay: Level7"},
        {"shop", {"UI: the shop screen"}, "UI: the main menu screen"},
    };
    for (const Picture& p : pictures) {
        SCOPED_TRACE(p.name);
        EXPECT_TRUE(std::filesystem::exists(out / (std::string(p.name) + ".png")));
        std::vector<std::string> log = Lines(scratch / (std::string(p.name) + ".log"));
        long picture = Find(log, "Wrote the picture");
        ASSERT_GE(picture, 0);
        long at = 0;
        for (const char* line : p.before) {
            at = Find(log, line, at);
            EXPECT_GE(at, 0) << line;
            EXPECT_LT(at, picture) << line;
        }
        long unwanted = Find(log, p.notBefore, at);
        EXPECT_TRUE(unwanted < 0 || unwanted > picture) << p.notBefore;
    }
}

}  // namespace
