// Copies of live objects and of prefabs: the copy is deep, references inside the tree point into
// the copy, references leaving it stay.

#include "SceneFixture.h"

using namespace scenetest;

namespace {

// gtest builds a new fixture object for each test, so every test starts with its own world over
// the same content folder.
struct InstantiateTest : ::testing::Test {
    SceneFixture w{FixtureDir("good")};
};

}  // namespace

// Builds a tree with references of each kind, copies it, and compares addresses: a reference into
// the tree must lead to the matching object of the copy, one that leaves it must be the same
// pointer as before.
TEST_F(InstantiateTest, LiveCopyRemapsReferencesInsideTheTreeAndKeepsThoseOutside)
{
    GameObject& outside = w.world.CreateObject("Outside");
    Probe& outsideProbe = outside.AddComponent<Probe>();

    w.world.BeginBatch();
    GameObject& root = w.world.CreateObject("Enemy");
    root.SetTag("Enemy");
    root.SetLayer(3);
    GameObject& body = w.world.CreateObject("Body", &root);
    GameObject& hidden = w.world.CreateObject("Hidden", &body);
    hidden.SetActive(false);
    hidden.GetTransform().SetLocalPosition(Vector3(0, 1, 0));
    Probe& rootProbe = root.AddComponent<Probe>();
    Probe& bodyProbe = body.AddComponent<Probe>();
    bodyProbe.SetEnabled(false);
    rootProbe.count = 9;
    rootProbe.label = "copied";
    rootProbe.steps = {1, 2};
    rootProbe.target = &hidden;                 // inside
    rootProbe.partner = &bodyProbe;             // inside, a component
    // One list mixes an inside, an outside and a null entry, so remapping is decided for each
    // element and the order and length must hold.
    rootProbe.targets = {&body, &outside, nullptr};
    bodyProbe.partner = &outsideProbe;          // leaves the tree
    rootProbe.spawn = w.scenes.GetResources().LoadAsset<Prefab>("Prefabs/Coin");
    w.world.EndBatch();

    // The pose passed in applies to the root of the copy; the children keep their local poses, as
    // the check on Hidden shows.
    GameObject& copy = Instantiate(root, Vector3(5, 0, 0), math::Euler(0, 90, 0));
    ASSERT_NE(&copy, &root);
    EXPECT_EQ(copy.Name(), "Enemy");
    EXPECT_EQ(copy.Tag(), "Enemy");
    EXPECT_EQ(copy.Layer(), 3);
    EXPECT_EQ(copy.GetTransform().Position(), Vector3(5, 0, 0));
    GameObject* copyBody = copy.FindChild("Body");
    GameObject* copyHidden = copy.FindChild("Body/Hidden");
    ASSERT_TRUE(copyBody && copyHidden);
    EXPECT_NE(copyBody, &body);
    // Hidden's own active flag is copied, and FindChild has to reach it although it is inactive.
    EXPECT_FALSE(copyHidden->ActiveSelf());
    EXPECT_EQ(copyHidden->GetTransform().LocalPosition(), Vector3(0, 1, 0));

    Probe* p = copy.GetComponent<Probe>();
    Probe* bp = copyBody->GetComponent<Probe>();
    ASSERT_TRUE(p && bp);
    EXPECT_FALSE(bp->Enabled());
    EXPECT_EQ(p->count, 9);
    EXPECT_EQ(p->label, "copied");
    EXPECT_EQ(p->steps, (std::vector<float>{1, 2}));
    EXPECT_EQ(p->target.Get(), copyHidden);
    EXPECT_EQ(p->partner.Get(), bp);
    ASSERT_EQ(p->targets.size(), 3u);
    EXPECT_EQ(p->targets[0].Get(), copyBody);
    EXPECT_EQ(p->targets[1].Get(), &outside);
    EXPECT_FALSE(p->targets[2]);
    EXPECT_EQ(bp->partner.Get(), &outsideProbe);
    // The asset handle is shared with the original: a deep copy covers objects and components, not
    // the prefabs they point to.
    EXPECT_EQ(p->spawn.Get(), rootProbe.spawn.Get());

    // The original is untouched.
    EXPECT_EQ(rootProbe.target.Get(), &hidden);
    EXPECT_EQ(rootProbe.partner.Get(), &bodyProbe);
}

TEST_F(InstantiateTest, AwakeOfTheCopySeesItsFieldsAndReferences)
{
    std::vector<std::string> journal;
    // The journal is a static pointer shared by all Walkers, here aimed at a local vector.
    Walker::journal = &journal;
    auto prefab = w.scenes.GetResources().LoadPrefab("Prefabs/Enemy");
    ASSERT_TRUE(prefab);
    GameObject& first = Instantiate(w.world, *prefab, Vector3(1, 2, 3), math::Identity());
    GameObject& second = Instantiate(first);
    // Cleared once both copies exist: the fixture's world outlives this function's locals, so a
    // Walker's OnDestroy at teardown would otherwise write to a vector that is gone.
    Walker::journal = nullptr;

    // The same checks run on the instance made from the prefab and on the copy made from that live
    // instance.
    for (GameObject* o : {&first, &second}) {
        Walker* walker = o->GetComponent<Walker>();
        ASSERT_NE(walker, nullptr);
        EXPECT_TRUE(walker->awakeSawBody);
        EXPECT_EQ(walker->Body(), o->FindChild("Body")->GetComponent<Probe>());
        EXPECT_FLOAT_EQ(walker->Speed(), 5.0f);
        // For the second object this must be `second` and not `first`, so it also shows that the
        // live copy did not keep pointers into its source.
        EXPECT_EQ(walker->Body()->target.Get(), o) << "the body's reference to its root";
    }
    // One Awake for each instance, and no OnDestroy in between.
    EXPECT_EQ(journal, (std::vector<std::string>{"Awake Enemy", "Awake Enemy"}));
    EXPECT_EQ(second.GetTransform().Position(), Vector3(1, 2, 3)) << "the copy keeps the local pose";
}

TEST_F(InstantiateTest, PrefabInstancesAreIndependentAndPlacedUnderTheirParent)
{
    GameObject& parent = w.world.CreateObject("Spawner");
    parent.GetTransform().SetPosition(Vector3(10, 0, 0));
    auto coin = w.scenes.GetResources().LoadAsset<Prefab>("Prefabs/Coin");
    // The parent stands at x = 10, so a world position of 11 has to become a local x of 1.
    GameObject* a = Instantiate(w.world, coin, Vector3(11, 0, 0), math::Identity(), &parent);
    GameObject* b = Instantiate(w.world, coin, Vector3(12, 0, 0), math::Identity(), &parent);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->Parent(), &parent);
    EXPECT_EQ(a->GetScene(), parent.GetScene());
    EXPECT_EQ(a->GetTransform().LocalPosition(), Vector3(1, 0, 0)) << "the position given is a world position";
    EXPECT_EQ(b->GetTransform().Position(), Vector3(12, 0, 0));
    EXPECT_EQ(a->Tag(), "Coin");
    EXPECT_EQ(a->Layer(), 4);
    EXPECT_EQ(a->GetTransform().LocalScale(), Vector3(0.5f));
    // Writes to one instance only; the other must still hold the 100 that came with the prefab.
    a->GetComponent<Probe>()->count = 1;
    EXPECT_EQ(b->GetComponent<Probe>()->count, 100);
    EXPECT_EQ(parent.Children().size(), 2u);
}

TEST_F(InstantiateTest, MissingPrefabOrUnregisteredComponentWarns)
{
    Asset<Prefab> missing = w.scenes.GetResources().LoadAsset<Prefab>("Prefabs/Gone");
    // Loading a missing prefab gives an empty handle, and instantiating that returns null. Each
    // step logs its own warning, checked in the next two lines.
    EXPECT_EQ(Instantiate(w.world, missing, Vector3(0), math::Identity()), nullptr);
    EXPECT_TRUE(w.log.Contains("resources/Prefabs/Gone.json: file not found"));
    EXPECT_TRUE(w.log.Contains("Instantiate: the prefab 'Prefabs/Gone' is not loaded"));

    GameObject& original = w.world.CreateObject("Mixed");
    // A component of an unregistered type is left out of the copy while the rest of the object,
    // here the Probe with its count of 3, is still copied.
    original.AddComponent<Unlisted>();
    original.AddComponent<Probe>().count = 3;
    GameObject& copy = Instantiate(original);
    EXPECT_EQ(copy.GetComponent<Unlisted>(), nullptr);
    ASSERT_NE(copy.GetComponent<Probe>(), nullptr);
    EXPECT_EQ(copy.GetComponent<Probe>()->count, 3);
    // Counts the matches, so the skipped component must be reported once and not repeatedly.
    EXPECT_EQ(w.log.Count("Instantiate: 'Mixed' has a component of the unregistered type"), 1);
}
