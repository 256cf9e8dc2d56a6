// The content check over the game's own content and settings, with every room's types.

#include "engine/scene/ContentCheck.h"
#include "game/all/RegisterAll.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

// The game's own content, with every room's types, must stay free of warnings.
TEST(ContentCheckTest, TheGamesContentIsClean)
{
    auto problems =
        CheckContent(LEGWORK_CONTENT_DIR, {&RegisterAllComponents, &RegisterAllAssetTypes, &CheckAllSettingsFiles});
    std::string all;
    for (const auto& p : problems) all += p + "\n";
    EXPECT_TRUE(problems.empty()) << all;
}

// Settings under config/ are content too: the check reads them as the game does.
TEST(ContentCheckTest, ABrokenSettingsFileIsReported)
{
    TempFolder content("legwork-content");
    std::filesystem::create_directories(content / "scenes");
    std::filesystem::create_directories(content / "config");
    std::ofstream(content / "config" / "sdk.json") << "{\n  // fine so far\n  \"ads\": {\"bannerId\" 1}\n}";
    auto problems = CheckContent(content.Path().string(),
                                 {&RegisterAllComponents, &RegisterAllAssetTypes, &CheckAllSettingsFiles});
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("config/sdk.json is not valid JSON (line 3, column"), std::string::npos) << problems[0];
}
