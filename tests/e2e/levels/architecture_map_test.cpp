// docs/ARCHITECTURE.md is the map of the code: every path it names in backticks must exist, so a
// move that forgets the map fails here.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Backticked words that look like paths: a known top-level folder, then anything without spaces.
std::vector<std::string> PathsNamedIn(const std::string& text)
{
    static const std::regex path(R"(`((?:engine|game|app|tools|content|tests|bench|cmake|docs|scripts)(?:/[^`\s]*)?)`)");
    std::vector<std::string> out;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), path); it != std::sregex_iterator(); ++it)
        out.push_back((*it)[1].str());
    return out;
}

}  // namespace

TEST(ArchitectureMap, EveryPathItNamesExists)
{
    const std::filesystem::path root = LEGWORK_SOURCE_DIR;
    std::ifstream file(root / "docs" / "ARCHITECTURE.md");
    ASSERT_TRUE(file) << "docs/ARCHITECTURE.md is missing";
    std::stringstream text;
    text << file.rdbuf();

    const std::vector<std::string> paths = PathsNamedIn(text.str());
    EXPECT_GT(paths.size(), 40u) << "the map names the rooms and the files of its journeys";
    for (const std::string& p : paths) {
        // A placeholder such as game/<room>/MyView.h names a pattern, not a file.
        if (p.find('<') != std::string::npos || p.find("LevelN") != std::string::npos) continue;
        EXPECT_TRUE(std::filesystem::exists(root / p)) << p << " is named in docs/ARCHITECTURE.md but does not exist";
    }
}

TEST(ArchitectureMap, TheReadmeLinksToIt)
{
    std::ifstream file(std::filesystem::path(LEGWORK_SOURCE_DIR) / "README.md");
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_NE(text.str().find("(docs/ARCHITECTURE.md)"), std::string::npos);
}
