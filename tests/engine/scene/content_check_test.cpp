// The content check over deliberately broken files and clean ones (the game's own content is
// checked in tests/e2e/levels).

#include "SceneFixture.h"


#include <algorithm>

using namespace scenetest;

// The order of the report is left open: each expected line is searched for on its own, the parser
// failure is matched by its prefix, and the total count then rules out extra or repeated lines.
TEST(ContentCheckTest, ReportsEveryProblemWithFileAndObjectPath)
{
    // A type kept in its own kind of file: the check loads those files too.
    auto registerNotes = [](Resources& resources) {
        resources.RegisterAssetType<std::string>(
            "Note",
            [](AssetSource& source) -> std::shared_ptr<std::string> {
                // An empty file still yields a value after the warning, so the warning is the one
                // problem expected for it, with the file's path put in front.
                if (std::filesystem::file_size(source.File()) == 0) source.Warn("the note is empty");
                return std::make_shared<std::string>();
            },
            ".note");
    };
    auto problems = CheckContent(FixtureDir("broken"), {&RegisterTestComponents, registerNotes, nullptr});
    const std::vector<std::string> expected = {
        "scenes/Broken.json: (file): unknown key 'lights'",
        "scenes/Broken.json: Bad: layer 40 is outside 0..31",
        "scenes/Broken.json: Bad: unknown key 'colour'",
        "scenes/Broken.json: Bad: component 2 has no \"type\"",
        "scenes/Broken.json: Bad/Child: 'position': expected 3 numbers, got an array of 2",
        "scenes/Broken.json: Bad: unknown component type 'Missing'",
        "scenes/Broken.json: Bad: unknown field '_cuont' on Probe",
        "scenes/Broken.json: Bad: Probe._speed: expected a number, got a string",
        "scenes/Broken.json: Bad: Probe._target: broken reference 'Nowhere/Else': no such object",
        "scenes/Broken.json: Dup2: the id 'x' is used twice",
        "resources/Prefabs/Nothing.json: file not found",
        "scenes/Broken.json: Ghost: missing prefab 'Prefabs/Nothing'",
        "scenes/README.txt: not a scene file (.json)",
        "resources/Prefabs/BadPrefab.json: BadPrefab: Walker._speed: expected a number, got an array of 1",
        "resources/Prefabs/BadPrefab.json: BadPrefab: Walker._body: broken reference '#nobody': no object has that id",
        "resources/Prefabs/BadPrefab.json: BadPrefab/Arm: Probe._partner: the object 'BadPrefab' has no Probe",
        "resources/Prefabs/UnknownAsset.json: unknown asset type \"Mystery\"",
        "resources/Notes/Empty.note: the note is empty",
    };
    for (const std::string& line : expected)
        EXPECT_NE(std::find(problems.begin(), problems.end(), line), problems.end()) << "missing: " << line;
    // One more: the unreadable scene, whose parser message is the library's.
    auto notJson = std::count_if(problems.begin(), problems.end(), [](const std::string& p) {
        // rfind with position 0 can match only at the start, so this is a "begins with" test that
        // leaves the parser's own wording open.
        return p.rfind("scenes/NotJson.json: not valid JSON (", 0) == 0;
    });
    EXPECT_EQ(notJson, 1);
    // 18 listed lines plus the one for NotJson make 19. The lambda that joins all the problems
    // runs only when the comparison fails, because gtest evaluates a streamed message on failure
    // alone.
    EXPECT_EQ(problems.size(), expected.size() + 1) << [&] {
        std::string all;
        for (const auto& p : problems) all += p + "\n";
        return all;
    }();
}

TEST(ContentCheckTest, CleanContentHasNoProblems)
{
    ContentCheckSetup setup{&RegisterTestComponents, [](Resources& resources) {
                                resources.RegisterAssetType<int>("TestPack", [](AssetSource& source) {
                                    // The loader names both keys without reading their values, and
                                    // the pack using them is expected to pass without a report.
                                    source.Known("_objects");
                                    source.Known("_interval");
                                    return std::make_shared<int>(0);
                                });
                            },
                            nullptr};
    auto problems = CheckContent(FixtureDir("good"), setup);
    // front() is reached only when the assertion fails, and then the list has at least one entry.
    EXPECT_TRUE(problems.empty()) << problems.front();
    // A content folder that does not exist counts as exactly one problem, so a mistyped path
    // cannot pass for clean content.
    EXPECT_EQ(CheckContent(FixtureDir("nowhere"), setup).size(), 1u);
}
