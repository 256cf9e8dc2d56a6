// Loading by path: caching, custom asset types, refused paths and the asset marker.

#include "SceneFixture.h"

using namespace scenetest;

namespace {

// Checks how Resources turns a content path into a shared asset: one object per path until the
// cache is cleared, one report for a missing file, and refusal of paths that are not plain.
// TestPack stands for a game's own asset type, with a list of prefabs and a number. RegisterPack
// supplies its reader, and the tests that load a pack call it first.
struct TestPack {
    std::vector<Asset<Prefab>> objects;
    // Stays in force when the file's value cannot be read: "soon" leaves 1.0.
    float interval = 1.0f;
};

void RegisterPack(Resources& resources)
{
    // The name has to match the file's "asset" key. Keys the reader does not ask for are reported
    // as unknown, so a new field needs its Read here.
    resources.RegisterAssetType<TestPack>("TestPack", [](AssetSource& source) {
        auto pack = std::make_shared<TestPack>();
        source.Read("_objects", pack->objects);
        source.Read("_interval", pack->interval);
        return pack;
    });
}

}  // namespace

TEST(ResourcesTest, LoadsOnceAndSharesTheResult)
{
    SceneFixture w(FixtureDir("good"));
    Resources& resources = w.scenes.GetResources();
    auto first = resources.LoadPrefab("Prefabs/Coin");
    ASSERT_TRUE(first);
    EXPECT_EQ(first.get(), resources.LoadPrefab("Prefabs/Coin").get());
    EXPECT_EQ(first->Path(), "Prefabs/Coin");
    EXPECT_EQ(first->File(), "resources/Prefabs/Coin.json");

    // A missing file is reported once, however often it is asked for.
    EXPECT_FALSE(resources.LoadPrefab("Prefabs/Gone"));
    EXPECT_FALSE(resources.LoadPrefab("Prefabs/Gone"));
    EXPECT_EQ(w.log.Count("resources/Prefabs/Gone.json: file not found"), 1);

    resources.ClearCache();
    // The first asset is still held, so its address cannot be reused and a different pointer
    // proves a fresh load.
    EXPECT_NE(first.get(), resources.LoadPrefab("Prefabs/Coin").get());
    EXPECT_EQ(first->Root().name, "Coin") << "a holder keeps its asset alive";
}

TEST(ResourcesTest, CustomAssetTypesReadFieldsIncludingAssets)
{
    SceneFixture w(FixtureDir("good"));
    Resources& resources = w.scenes.GetResources();
    RegisterPack(resources);
    auto pack = resources.Load<TestPack>("Packs/Small");
    ASSERT_TRUE(pack);
    ASSERT_EQ(pack->objects.size(), 2u);
    // Assets inside a pack come from the same cache as direct loads, hence the equal pointers.
    EXPECT_EQ(pack->objects[0].Get(), resources.LoadPrefab("Prefabs/Coin").get());
    EXPECT_EQ(pack->objects[1]->Root().name, "Enemy");
    EXPECT_FLOAT_EQ(pack->interval, 0.25f);
    EXPECT_TRUE(w.Warnings().empty()) << w.Warnings().front();

    // The same file asked for as a prefab is refused: it says what it is.
    EXPECT_FALSE(resources.LoadPrefab("Packs/Small"));
    EXPECT_TRUE(w.log.Contains("resources/Packs/Small.json: the file is \"TestPack\", not a Prefab"));
    // TestPack already has a registration, so a second one is refused even under a new name.
    EXPECT_FALSE(resources.RegisterAssetType<TestPack>("Another", [](AssetSource&) { return nullptr; }));
}

TEST(ResourcesTest, CustomAssetsReportUnknownKeysAndBadValues)
{
    ScratchContent content("pack-problems");
    content.Write("resources/P.json", R"({"asset": "TestPack", "_objects": ["Nowhere"], "_interval": "soon", "_extra": 1})");
    SceneFixture w(content.Root());
    RegisterPack(w.scenes.GetResources());
    auto pack = w.scenes.GetResources().Load<TestPack>("P");
    // Bad values and unknown keys are only reported; the pack itself still loads.
    ASSERT_TRUE(pack);
    EXPECT_FLOAT_EQ(pack->interval, 1.0f);
    EXPECT_TRUE(w.log.Contains("resources/P.json: '_objects': missing asset 'Nowhere'"));
    EXPECT_TRUE(w.log.Contains("resources/P.json: '_interval': expected a number, got a string"));
    EXPECT_TRUE(w.log.Contains("resources/P.json: unknown key '_extra'"));
}

// Paths come from content files and game code; none may leave the content folder.
TEST(ResourcesTest, RefusesPathsThatCouldLeaveTheContentFolder)
{
    const char* bad[] = {"../secret", "Prefabs/../../x", "/etc/passwd", "Prefabs//Coin", "./Coin", "Prefabs\\Coin",
                         "", "Prefabs/", "C:/x"};
    for (const char* path : bad) EXPECT_FALSE(Resources::IsSafePath(path)) << path;
    // Dots, dashes and spaces within a name are fine; it is a whole segment of "." or ".." that is
    // refused.
    for (const char* path : {"Coin", "Prefabs/Coin", "UIPrefabs/Ui", "a.b/c-d e"})
        EXPECT_TRUE(Resources::IsSafePath(path)) << path;

    SceneFixture w(FixtureDir("good"));
    EXPECT_FALSE(w.scenes.GetResources().LoadPrefab("../good/resources/Prefabs/Coin"));
    EXPECT_TRUE(w.log.Contains("Refusing the resource path '../good/resources/Prefabs/Coin'"));
}

TEST(ResourcesTest, BrokenJsonIsReportedWithTheFileName)
{
    ScratchContent content("broken-json");
    content.Write("resources/Cut.json", R"({"name": "Cut", "components": [)");
    // An ordinary literal, not a raw one: \n has to be a real line break, or the comment would
    // swallow the object after it.
    content.Write("resources/Commented.json", "// a comment is fine\n{\"name\": \"Commented\"}");
    SceneFixture w(content.Root());
    EXPECT_FALSE(w.scenes.GetResources().LoadPrefab("Cut"));
    EXPECT_TRUE(w.log.Contains("resources/Cut.json: not valid JSON"));
    EXPECT_TRUE(w.scenes.GetResources().LoadPrefab("Commented"));
}
