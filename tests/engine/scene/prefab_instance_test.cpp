// Prefab instances placed by a scene file: pose, overrides on the root and on descendants,
// references from an override into the scene, additions, and prefabs built on prefabs.

#include "SceneFixture.h"

using namespace scenetest;

namespace {

// Loads the fixture scene Level for each test and keeps shortcuts to two enemies, so that an
// overridden instance can be compared with its neighbour. The tests follow a value from the base
// prefab through a variant to the scene's overrides, and check where references end up: inside the
// instance, in the scene or in another instance. A lookup that fails leaves a null pointer and
// does not stop the test by itself. The last test stands apart from the fixture and loads its own
// broken content.
struct PrefabInstanceTest : ::testing::Test {
    PrefabInstanceTest()
    {
        level = w.scenes.LoadSceneNow("Level");
        enemyA = w.Find("Enemies/Enemy A");
        enemyB = w.Find("Enemies/Enemy B");
    }
    // Constructed before the constructor's body runs, so the load there works on a complete
    // fixture. The pointers below only look into its world and are not deleted here.
    SceneFixture w{FixtureDir("good")};
    Scene* level = nullptr;
    GameObject* enemyA = nullptr;
    GameObject* enemyB = nullptr;
};

}  // namespace

TEST_F(PrefabInstanceTest, OverridesChangeOnlyTheirInstance)
{
    ASSERT_TRUE(level && enemyA && enemyB);
    EXPECT_TRUE(w.Warnings().empty()) << w.Warnings().front();

    EXPECT_EQ(enemyA->Tag(), "Enemy") << "from the prefab";
    EXPECT_EQ(enemyA->GetTransform().LocalPosition(), Vector3(1, 0, 0));
    EXPECT_NEAR(enemyA->GetTransform().EulerAngles().y, 180.0f, 1e-3f);

    Walker* a = enemyA->GetComponent<Walker>();
    Walker* b = enemyB->GetComponent<Walker>();
    ASSERT_TRUE(a && b);
    // The scene's override gives A 7, while B still shows 5, so the change did not leak through
    // the shared prefab.
    EXPECT_FLOAT_EQ(a->Speed(), 7.0f);
    EXPECT_FLOAT_EQ(b->Speed(), 5.0f);
    // The override's reference is resolved in the scene; the prefab's own inside the instance.
    EXPECT_EQ(a->Finish(), w.world.FindObject("Finish"));
    // B has no override for this field, and nothing inside the prefab fills it.
    EXPECT_EQ(b->Finish(), nullptr);
    EXPECT_EQ(a->Body(), enemyA->FindChild("Body")->GetComponent<Probe>());
    EXPECT_EQ(b->Body(), enemyB->FindChild("Body")->GetComponent<Probe>());

    Probe* bodyA = a->Body();
    Probe* bodyB = b->Body();
    EXPECT_EQ(bodyA->count, 5);
    EXPECT_EQ(bodyB->count, 1);
    EXPECT_EQ(bodyA->partner.Get(), bodyB) << "an override may point into another instance";
    EXPECT_EQ(bodyA->target.Get(), enemyA) << "a prefab path follows the instance, whatever its name";
    EXPECT_EQ(bodyB->target.Get(), enemyB);
    // The path reaches two levels below the instance's root; the same Hand under B stays active.
    EXPECT_FALSE(enemyA->FindChild("Body/Hand")->ActiveSelf());
    EXPECT_TRUE(enemyB->FindChild("Body/Hand")->ActiveSelf());
}

TEST_F(PrefabInstanceTest, AnInstanceCanAddComponentsAndChildren)
{
    ASSERT_TRUE(enemyA);
    std::vector<Probe*> probes;
    enemyA->GetComponents(probes);
    // Body, a child of the enemy, carries a Probe of its own, so a count of 1 also shows that
    // GetComponents does not descend into children.
    ASSERT_EQ(probes.size(), 1u);
    EXPECT_EQ(probes[0]->label, "added");
    EXPECT_EQ(probes[0]->target.Get(), w.world.FindObject("Finish"));
    GameObject* hat = enemyA->FindChild("Hat");
    ASSERT_NE(hat, nullptr);
    EXPECT_EQ(hat->Tag(), "Hat");
    EXPECT_EQ(enemyB->FindChild("Hat"), nullptr);
}

TEST_F(PrefabInstanceTest, PrefabsBuiltOnPrefabsStackTheirChanges)
{
    GameObject* boss = w.Find("Enemies/Boss");
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->GetTransform().LocalScale(), Vector3(2.0f)) << "from the variant";
    EXPECT_EQ(boss->GetTransform().LocalPosition(), Vector3(0, 0, 5)) << "from the scene";
    EXPECT_EQ(boss->Tag(), "Enemy") << "from the base";
    Walker* walker = boss->GetComponent<Walker>();
    ASSERT_NE(walker, nullptr);
    // The plain Enemy B has 5, so 9 has to come from a layer above the base prefab.
    EXPECT_FLOAT_EQ(walker->Speed(), 9.0f);
    // The reference set in the base still lands inside this instance after two layers of prefabs.
    EXPECT_EQ(walker->Body(), boss->FindChild("Body")->GetComponent<Probe>());
    GameObject* loot = boss->FindChild("Loot");
    ASSERT_NE(loot, nullptr);
    EXPECT_EQ(loot->GetComponent<Probe>()->count, 500) << "the scene overrides a child the variant added";
}

TEST_F(PrefabInstanceTest, ReferencesByIdAndPathReachInstancesAndPlainObjects)
{
    GameObject* spawner = w.world.FindObject("Spawner");
    ASSERT_NE(spawner, nullptr);
    Probe* p = spawner->GetComponent<Probe>();
    // One entry leads to a prefab instance and the other to a plain scene object; the order
    // follows the list in the file.
    ASSERT_EQ(p->targets.size(), 2u);
    EXPECT_EQ(p->targets[0].Get(), enemyA);
    EXPECT_EQ(p->targets[1].Get(), w.world.FindObject("Finish"));
    ASSERT_TRUE(p->spawn);
    GameObject* coin = Instantiate(w.world, p->spawn, Vector3(0), math::Identity(), spawner);
    ASSERT_NE(coin, nullptr);
    // The spawner is passed as the parent, and the coin has to belong to the spawner's scene.
    EXPECT_EQ(coin->GetScene(), level);
}

// Overrides that miss their target, a missing prefab and a prefab that contains itself.
TEST(PrefabInstanceProblemsTest, BrokenInstancesWarnAndKeepTheirPlace)
{
    ScratchContent content("broken-instances");
    content.Write("resources/Box.json", R"({"name": "Box", "components": [{"type": "Probe"}], "children": [{"name": "Lid"}]})");
    // The child names the very prefab it sits in. Expanding it without a check would never end, so
    // the load has to notice the repeat.
    content.Write("resources/Loop.json", R"({"name": "Loop", "children": [{"prefab": "Loop"}]})");
    // The four overrides fail one step later each time: no such object, no such component on Lid,
    // no second Probe (index 1 with only one present), and no such field.
    content.Write("scenes/S.json", R"({"objects": [
        {"prefab": "Box", "name": "B", "overrides": [
            {"path": "Nope", "active": false},
            {"path": "Lid", "component": "Probe", "fields": {"_count": 1}},
            {"component": "Probe", "index": 1, "fields": {"_count": 1}},
            {"component": "Probe", "fields": {"_nothing": 1}}
        ]},
        {"prefab": "Gone", "name": "G", "position": [1, 2, 3], "children": [{"name": "Kept"}]},
        {"prefab": "Loop"}
    ]})");
    SceneFixture w(content.Root());
    ASSERT_NE(w.scenes.LoadSceneNow("S"), nullptr);
    // Each line gives the file, the object's path and then the problem. The loop is reported
    // against Loop.json at Loop/Loop, the child that repeats the prefab, and not against the scene
    // that placed it.
    const char* expected[] = {
        "scenes/S.json: B/Nope: the override's object was not found in the prefab",
        "scenes/S.json: B/Lid: the override's component Probe was not found",
        "scenes/S.json: B: the override's component Probe #1 was not found",
        "scenes/S.json: B: unknown field '_nothing' on Probe",
        "scenes/S.json: G: missing prefab 'Gone'",
        "resources/Loop.json: Loop/Loop: the prefab 'Loop' contains itself",
    };
    for (const char* line : expected) EXPECT_TRUE(w.log.Contains(line)) << line;
    GameObject* g = w.world.FindObject("G");
    ASSERT_NE(g, nullptr);
    // With its prefab missing, G is still created as an object with the position and children the
    // scene gave it, so whatever hangs below it is not lost.
    EXPECT_EQ(g->GetTransform().LocalPosition(), Vector3(1, 2, 3));
    EXPECT_NE(g->FindChild("Kept"), nullptr);
    EXPECT_NE(w.Find("B/Lid"), nullptr);
}
