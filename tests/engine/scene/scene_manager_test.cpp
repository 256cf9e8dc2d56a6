// Loading scenes on the next frame, unloading them later, keep-alive objects and the events.

#include "SceneFixture.h"

#include "tests/support/TempFolder.h"

using namespace scenetest;

namespace {

// Counts the scene events it hears.
class SceneListener : public Component {
public:
    static void Describe(Fields&) {}
    void Loaded(const std::string& name) { loaded.push_back(name); }
    void Unloaded(const std::string& name) { unloaded.push_back(name); }
    std::vector<std::string> loaded, unloaded;
};

// Subscribes the listener before a test loads anything, so its lists hold every load and unload
// event from the start. The listener sits in the world outside the scenes loaded by name, and
// therefore survives their unloading.
struct SceneManagerTest : ::testing::Test {
    SceneManagerTest()
    {
        // The journal pointer is static and shared by all walkers, so each test points it at its
        // own list before the first walker exists.
        Walker::journal = &journal;
        GameObject& o = w.world.CreateObject("Listener");
        listener = &o.AddComponent<SceneListener>();
        w.scenes.OnSceneLoaded.Subscribe(listener, &SceneListener::Loaded);
        w.scenes.OnSceneUnloaded.Subscribe(listener, &SceneListener::Unloaded);
    }
    // This body runs before the members are destroyed, so walkers that go down with the world no
    // longer write to the journal.
    ~SceneManagerTest() override { Walker::journal = nullptr; }

    // Declared before the fixture and so destroyed after it.
    std::vector<std::string> journal;
    SceneFixture w{FixtureDir("good")};
    SceneListener* listener = nullptr;
};

}  // namespace

TEST_F(SceneManagerTest, LoadTakesEffectAtTheStartOfTheNextFrame)
{
    // Only notes the request; the file's objects appear in the next Frame.
    w.scenes.LoadScene("Level");
    EXPECT_EQ(w.world.FindObject("Enemy A"), nullptr) << "nothing is created before the next frame";
    EXPECT_TRUE(w.scenes.LoadedScenes().empty());

    w.Frame();
    Scene* level = w.world.FindScene("Level");
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(w.scenes.IsLoaded("Level"));
    ASSERT_EQ(w.scenes.LoadedScenes().size(), 1u);
    EXPECT_EQ(listener->loaded, (std::vector<std::string>{"Level"}));

    GameObject* enemy = w.Find("Enemies/Enemy A");
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(enemy->GetScene(), level);
    EXPECT_EQ(enemy->FindChild("Body")->GetScene(), level);
    // Every reference was in place before Awake ran.
    Walker* walker = enemy->GetComponent<Walker>();
    EXPECT_TRUE(walker->awakeSawFinish);
    EXPECT_TRUE(walker->awakeSawBody);
    EXPECT_TRUE(w.Warnings().empty()) << w.Warnings().front();
}

TEST_F(SceneManagerTest, UnloadDestroysOverALaterFrameWithOnDestroy)
{
    w.scenes.LoadScene("Level");
    w.Frame();
    // Loading has already written entries; with the list empty, the check below shows that the
    // unload call itself destroys nothing.
    journal.clear();

    w.scenes.UnloadSceneAsync("Level");
    EXPECT_FALSE(w.scenes.IsLoaded("Level")) << "an unloading scene no longer counts as loaded";
    EXPECT_NE(w.world.FindObject("Enemy A"), nullptr) << "objects stay until the unload's frame";
    EXPECT_TRUE(journal.empty());

    // One frame does the whole unload: the objects go, the scene leaves the world and the event is
    // sent.
    w.Frame();
    EXPECT_EQ(w.world.FindObject("Enemy A"), nullptr);
    EXPECT_EQ(w.world.FindScene("Level"), nullptr);
    EXPECT_EQ(listener->unloaded, (std::vector<std::string>{"Level"}));
    // Three walkers: the two enemies and the boss, each told once.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "OnDestroy Enemy A"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "OnDestroy Enemy B"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "OnDestroy Boss"), 1);
    EXPECT_NE(w.world.FindObject("Listener"), nullptr) << "other scenes are untouched";
}

TEST_F(SceneManagerTest, KeptObjectsSurviveTheirSceneAndNewLoads)
{
    w.scenes.LoadScene("Start");
    w.Frame();
    GameObject* main = w.world.FindObject("Main");
    ASSERT_NE(main, nullptr);
    // Moves the object to the keep-alive scene at once. It has to happen before the unload, which
    // takes whatever still belongs to Start.
    w.scenes.DontDestroyOnLoad(*main);
    EXPECT_EQ(main->GetScene(), &w.world.KeepAliveScene());

    w.scenes.UnloadSceneAsync("Start");
    w.scenes.LoadScene("Level");
    w.Frame();
    w.Frame();
    EXPECT_EQ(w.world.FindObject("Ui"), nullptr);
    // The same pointer as before: Main was moved, not copied. Ui, which stayed in Start, is gone.
    ASSERT_EQ(w.world.FindObject("Main"), main);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "OnDestroy Main"), 0);
    EXPECT_NE(w.world.FindObject("Enemy A"), nullptr);
}

// The restart of a level: unload and load the same name in one frame gives a fresh copy.
TEST_F(SceneManagerTest, UnloadThenLoadOfTheSameNameReplacesTheScene)
{
    w.scenes.LoadScene("Level");
    w.Frame();
    GameObject* old = w.world.FindObject("Enemy A");
    // The raw pointer says nothing once the object is destroyed; the Ref turns false, so the check
    // below never touches freed memory.
    Ref<GameObject> oldRef(old);

    // When this is called only the old copy exists, so the unload cannot mean the new one. The
    // load that follows is a separate request and is not cancelled by it.
    w.scenes.UnloadSceneAsync("Level");
    w.scenes.LoadScene("Level");
    w.Frame();
    EXPECT_FALSE(oldRef) << "the old copy is gone by the end of the frame";
    GameObject* fresh = w.world.FindObject("Enemy A");
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(w.scenes.IsLoaded("Level"));
    EXPECT_EQ(w.scenes.LoadedScenes().size(), 1u);
    // Two loads, the first and the restart, against one unload.
    EXPECT_EQ(listener->loaded.size(), 2u);
    EXPECT_EQ(listener->unloaded.size(), 1u);
    // The new walker has to point at the new Finish; a reference kept from the old copy would lead
    // to a destroyed object.
    EXPECT_EQ(fresh->GetComponent<Walker>()->Finish(), w.world.FindObject("Finish"));
}

TEST_F(SceneManagerTest, LoadingANameTwiceGivesTwoScenesAndUnloadTakesTheOldest)
{
    w.scenes.LoadScene("Start");
    w.Frame();
    w.scenes.LoadScene("Start");
    w.Frame();
    auto loaded = w.scenes.LoadedScenes();
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_NE(loaded[0], loaded[1]);
    // Equal counts show that the second load built a full set of its own.
    EXPECT_EQ(w.world.CountObjectsIn(*loaded[0]), w.world.CountObjectsIn(*loaded[1]));

    // The list runs from oldest to youngest. The pointer is taken now because the index shifts:
    // after the unload the younger scene is at 0.
    Scene* younger = loaded[1];
    w.scenes.UnloadSceneAsync("Start");
    w.Frame();
    ASSERT_EQ(w.scenes.LoadedScenes().size(), 1u);
    EXPECT_EQ(w.scenes.LoadedScenes()[0], younger);
}

TEST_F(SceneManagerTest, UnloadBeforeTheLoadsFrameCancelsTheLoad)
{
    w.scenes.LoadScene("Level");
    // The load is still waiting, so the two requests cancel out: no scene, no event and no
    // warning, unlike the unload of a name that is neither loaded nor waiting.
    w.scenes.UnloadSceneAsync("Level");
    w.Frame();
    EXPECT_EQ(w.world.FindScene("Level"), nullptr);
    EXPECT_TRUE(listener->loaded.empty());
    EXPECT_TRUE(w.Warnings().empty());
}

TEST_F(SceneManagerTest, MissingSceneOrUnloadOfAnUnknownNameWarnsAndDoesNothing)
{
    struct Case {
        const char* name;
        const char* warning;
    };
    // Level99 passes the name check and fails at the file. The other two are refused by name: a
    // scene name may not contain a folder, although a resource path may.
    const Case cases[] = {
        {"Level99", "scenes/Level99.json: file not found"},
        {"../Level", "Refusing the scene name '../Level'"},
        {"Sub/Level", "Refusing the scene name 'Sub/Level'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this a line left by the previous case could satisfy the checks.
        w.log.Clear();
        // The world has scenes of its own, so the count is compared with its earlier value and not
        // with zero.
        size_t scenesBefore = w.world.Scenes().size();
        w.scenes.LoadScene(c.name);
        w.Frame();
        EXPECT_TRUE(w.log.Contains(c.warning));
        EXPECT_TRUE(w.log.Contains(std::string("The scene '") + c.name + "' cannot be loaded; nothing was loaded"));
        EXPECT_EQ(w.world.Scenes().size(), scenesBefore);
        EXPECT_TRUE(listener->loaded.empty());
    }
    w.log.Clear();
    w.scenes.UnloadSceneAsync("Level");
    // The warning comes from the call itself; no frame is needed.
    EXPECT_TRUE(w.log.Contains("Cannot unload the scene 'Level': it is not loaded"));
}

TEST_F(SceneManagerTest, TheFirstLoadedSceneBecomesActive)
{
    w.scenes.LoadScene("Start");
    w.Frame();
    w.scenes.LoadScene("Level");
    w.Frame();
    // A later load does not take over the active role. A clone made without a parent lands in the
    // active scene, here Start.
    EXPECT_EQ(&w.world.ActiveScene(), w.world.FindScene("Start"));
    GameObject& made = Instantiate(*w.world.FindObject("Main"));
    EXPECT_EQ(made.GetScene(), w.world.FindScene("Start"));
}

TEST(DeepScene, AChainTwoThousandDeepLoadsWhole)
{
    // Each object the only child of the one before, each one unit above its parent.
    constexpr int kDepth = 2000;
    TempFolder content("legwork-deep");
    std::filesystem::create_directories(content / "scenes");
    {
        std::string scene = R"({"objects": [)";
        // Each object leaves its children list open, and the next loop closes them from the inside
        // out. For a depth of 2 this gives L0 with the list [L1], and L1 with an empty list.
        for (int i = 0; i < kDepth; ++i)
            scene += R"({"name": "L)" + std::to_string(i) + R"(", "position": [0, 1, 0], "components": [{"type": "Probe", "_count": )" +
                     std::to_string(i) + R"(}], "children": [)";
        for (int i = 0; i < kDepth; ++i) scene += "]}";
        scene += "]}";
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the scene is loaded.
        std::ofstream(content / "scenes" / "Deep.json") << scene;
    }
    SceneFixture w(content.Path().string());
    w.scenes.LoadScene("Deep");
    w.Frame();
    ASSERT_TRUE(w.Warnings().empty()) << w.Warnings().front();
    GameObject* root = w.world.FindObject("L0");
    ASSERT_NE(root, nullptr);
    GameObject* deepest = root;
    // Starts at 1 because the root counts: L0 to L1999 make 2000 objects, and the deepest carries
    // 1999.
    int depth = 1;
    while (!deepest->Children().empty()) {
        ASSERT_EQ(deepest->Children().size(), 1u);
        deepest = deepest->Children()[0];
        ++depth;
    }
    EXPECT_EQ(depth, kDepth);
    EXPECT_EQ(deepest->Name(), "L" + std::to_string(kDepth - 1));
    EXPECT_EQ(deepest->GetComponent<Probe>()->count, kDepth - 1);
    // The root itself is at height 1, so 2000 steps of one unit add up to 2000.
    EXPECT_NEAR(deepest->GetTransform().Position().y, static_cast<float>(kDepth), 1e-3f);

    // Switching the top off reaches the bottom, and back.
    EXPECT_TRUE(deepest->ActiveInHierarchy());
    root->SetActive(false);
    EXPECT_FALSE(deepest->ActiveInHierarchy());
    root->SetActive(true);
    EXPECT_TRUE(deepest->GetComponent<Probe>()->IsActiveAndEnabled());

    w.scenes.UnloadSceneAsync("Deep");
    // Leaves room for more than one frame; only the end state matters here.
    for (int i = 0; i < 5; ++i) w.Frame();
    EXPECT_EQ(w.world.FindObject("L0"), nullptr);
}
