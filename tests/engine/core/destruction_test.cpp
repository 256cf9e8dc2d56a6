// Destruction takes effect at the end of the frame, children before their parents; afterwards the
// objects are gone from every lookup and every Ref to them reads false.

#include "tests/engine/core/CoreFixture.h"

using Lines = std::vector<std::string>;
using DestructionTest = CoreFixture;

namespace {
// A component with no behaviour, there only to be looked for by type.
struct Marker : Component {};
}  // namespace

TEST_F(DestructionTest, ATreeIsDestroyedAtTheEndOfTheFrameChildrenFirst)
{
    Probe& root = MakeProbe("Root");
    Probe& a = MakeProbe("A", &root.GetGameObject());
    MakeProbe("A1", &a.GetGameObject());
    MakeProbe("A2", &a.GetGameObject());
    Probe& b = MakeProbe("B", &root.GetGameObject());
    MakeProbe("B1", &b.GetGameObject());
    Probe& bystander = MakeProbe("Bystander");
    // Lets every probe start, and the Take after it drops those lines, so that the journal then
    // holds nothing but the frame of the destruction.
    Frame();
    journal.Take();

    // Destroyed by the first component to update: everything still finishes its frame.
    root.onUpdate = [this](Probe& self) { world.Destroy(self.GetGameObject()); };
    Frame();
    Lines lines = journal.Take();
    // Gives the index of the first matching line, or the number of lines when there is none, which
    // is the value the first check in the loop compares with.
    auto position = [&](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) - lines.begin();
    };
    auto lastLateUpdate = position("Bystander.LateUpdate");
    for (const char* name : {"Root", "A", "A1", "A2", "B", "B1"}) {
        SCOPED_TRACE(name);
        EXPECT_NE(position(std::string(name) + ".LateUpdate"), std::ssize(lines)) << "it finishes its frame";
        EXPECT_GT(position(std::string(name) + ".OnDestroy"), lastLateUpdate);
    }
    // Covers each parent and child link of the tree. The order among siblings, such as A1 and A2,
    // is left open.
    for (auto [child, parent] : {std::pair{"A1", "A"}, {"A2", "A"}, {"B1", "B"}, {"A", "Root"}, {"B", "Root"}})
        EXPECT_LT(position(std::string(child) + ".OnDestroy"), position(std::string(parent) + ".OnDestroy"))
            << child << " before " << parent;
    EXPECT_EQ(journal.Count("Bystander.OnDestroy"), 0);
    // Of the seven objects only the bystander, which stands outside the tree, is left.
    EXPECT_EQ(world.Objects().size(), 1u);
    EXPECT_EQ(world.Objects()[0].get(), &bystander.GetGameObject());
}

TEST_F(DestructionTest, DestroyedObjectsAreGoneFromEveryLookupAfterTheirFrame)
{
    GameObject& keeper = world.CreateObject("Keeper");
    GameObject& doomed = world.CreateObject("Doomed", &keeper);
    doomed.AddComponent<Marker>();
    GameObject& grandchild = world.CreateObject("Grandchild", &doomed);
    grandchild.AddComponent<Marker>();
    Ref<GameObject> objectRef(&doomed);
    // This Ref points two levels below the keeper, at a component on a child of the destroyed
    // object, so it shows that destruction reaches the whole subtree and its components.
    Ref<Marker> componentRef(grandchild.GetComponent<Marker>());
    Frame();

    // Called between frames, so the object lives on until the end of the next frame that runs.
    world.Destroy(doomed);
    world.Destroy(doomed);  // twice is harmless
    EXPECT_TRUE(objectRef) << "alive until the end of the frame";
    EXPECT_TRUE(componentRef);
    Frame();

    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(componentRef);
    EXPECT_EQ(objectRef.Get(), nullptr);
    EXPECT_TRUE(objectRef.IsSet()) << "a dead Ref still knows it once pointed somewhere";
    EXPECT_EQ(world.FindObject("Doomed"), nullptr);
    EXPECT_EQ(world.FindObject("Grandchild"), nullptr);
    EXPECT_EQ(world.FindObjectOfType<Marker>(true), nullptr);
    EXPECT_TRUE(world.FindObjectsOfType<Marker>(true).empty());
    // The survivor's own list of children must be cleared too, or it would still lead to an object
    // that is gone.
    EXPECT_TRUE(keeper.Children().empty());
    EXPECT_TRUE(keeper.GetComponentsInChildren<Marker>(true).empty());
    EXPECT_EQ(world.Objects().size(), 1u);

    // New objects may take the freed slots; old Refs stay dead, new ones are alive.
    GameObject& fresh = world.CreateObject("Fresh");
    Ref<GameObject> freshRef(&fresh);
    EXPECT_FALSE(objectRef);
    EXPECT_TRUE(freshRef);
    // Two Refs must differ even if the new object landed in the old one's slot, so a slot number
    // alone cannot decide equality.
    EXPECT_FALSE(freshRef == objectRef);
}

TEST_F(DestructionTest, DestroyingAComponentLeavesItsObject)
{
    Probe& p = MakeProbe("P");
    GameObject& o = p.GetGameObject();
    o.AddComponent<Marker>();
    Ref<Probe> ref(&p);
    Frame();
    // Drops the lines of creation and of the first frame, because the check below compares the
    // complete journal.
    journal.Take();

    world.Destroy(p);
    EXPECT_EQ(o.GetComponent<Probe>(), &p) << "still there during the frame";
    // A step of zero still runs a full frame: the component gets its last Update and LateUpdate,
    // then OnDisable, then OnDestroy.
    Frame(0.0);
    EXPECT_EQ(journal.Take(), (Lines{"P.Update", "P.LateUpdate", "P.OnDisable", "P.OnDestroy"}));
    EXPECT_FALSE(ref);
    EXPECT_EQ(o.GetComponent<Probe>(), nullptr);
    EXPECT_NE(o.GetComponent<Marker>(), nullptr);
    EXPECT_EQ(o.Components().size(), 1u);
    EXPECT_EQ(world.FindObject("P"), &o);
}

TEST_F(DestructionTest, WhatOnDestroyDestroysGoesInTheSameFrame)
{
    Probe& first = MakeProbe("First");
    Probe& second = MakeProbe("Second");
    Ref<GameObject> secondRef(&second.GetGameObject());
    // Runs while the world is already destroying things, so the hook both adds to the pending
    // destructions and creates an object in the middle of that work. The second object is still
    // alive at this point, which keeps the captured reference valid.
    first.onDestroy = [this, &second](Probe&) {
        world.Destroy(second.GetGameObject());
        MakeProbe("BornInOnDestroy");
    };
    world.Destroy(first.GetGameObject());
    Frame();
    EXPECT_FALSE(secondRef);
    // Exactly one call: an object queued this late is neither missed nor destroyed twice.
    EXPECT_EQ(journal.Count("Second.OnDestroy"), 1);
    EXPECT_NE(world.FindObject("BornInOnDestroy"), nullptr);
    journal.Take();
    Frame();
    // The newborn's Start waits for the frame after its creation. Awake and OnEnable are not in
    // the list because they already ran before the Take.
    EXPECT_EQ(journal.Take(), (Lines{"BornInOnDestroy.Start", "BornInOnDestroy.Update", "BornInOnDestroy.LateUpdate"}));
}

TEST_F(DestructionTest, UnloadingASceneDestroysOnlyItsObjectsAndKeepAliveOnesSurvive)
{
    Scene& level = world.CreateScene("Level0");
    Scene& start = world.ActiveScene();
    GameObject& enemy = world.CreateObject("Enemy", nullptr, &level);
    // No scene is named for the arm; it has to go with its parent all the same.
    world.CreateObject("Arm", &enemy);
    GameObject& player = world.CreateObject("Player", nullptr, &level);
    // Has to come before the scene is unloaded: it moves the player to the keep-alive scene, and
    // so out of reach of the call below.
    world.DontDestroyOnLoad(player);
    world.CreateObject("Main", nullptr, &start);

    world.DestroySceneObjects(level);
    // The name stops resolving at once, before a frame has run, while the objects go only at the
    // end of the next one.
    EXPECT_EQ(world.FindScene("Level0"), nullptr) << "an unloading scene is not found by name";
    Frame();
    // The reference to the scene is still used after the unload, so the Scene itself must outlast
    // its objects.
    EXPECT_EQ(world.CountObjectsIn(level), 0u);
    EXPECT_FALSE(level.IsLoaded());
    EXPECT_NE(world.FindObject("Player"), nullptr);
    EXPECT_EQ(world.FindObject("Player")->GetScene(), &world.KeepAliveScene());
    EXPECT_NE(world.FindObject("Main"), nullptr);
    EXPECT_EQ(world.FindObject("Enemy"), nullptr);
    EXPECT_EQ(world.FindObject("Arm"), nullptr);
}
