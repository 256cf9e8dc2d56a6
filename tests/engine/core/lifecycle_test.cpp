// The hooks of a component's life, in order: Awake and OnEnable on creation, Start before the
// first Update, Update then LateUpdate every frame, OnDisable and OnDestroy at the end of the frame
// of its destruction; nothing for inactive objects or disabled components.

#include "tests/engine/core/CoreFixture.h"

using Lines = std::vector<std::string>;
using LifecycleTest = CoreFixture;

TEST_F(LifecycleTest, HooksComeInOrderOverAComponentsLife)
{
    Probe& p = MakeProbe("P");
    EXPECT_EQ(journal.Take(), (Lines{"P.Awake", "P.OnEnable"})) << "Awake runs at creation, not in a frame";

    Frame(0.01);  // shorter than a fixed step: no FixedUpdate yet
    EXPECT_EQ(journal.Take(), (Lines{"P.Start", "P.Update", "P.LateUpdate"}));
    Frame(0.01);  // the fixed step is now due, and comes before Update
    EXPECT_EQ(journal.Take(), (Lines{"P.FixedUpdate", "P.Update", "P.LateUpdate"}));

    p.onUpdate = [this](Probe& self) { world.Destroy(self.GetGameObject()); };
    Frame(0.01);
    EXPECT_EQ(journal.Take(), (Lines{"P.Update", "P.LateUpdate", "P.OnDisable", "P.OnDestroy"}))
        << "a destroyed object finishes its frame";
    Frames(3);
    EXPECT_TRUE(journal.lines.empty());
}

TEST_F(LifecycleTest, StartComesBeforeTheFirstUpdateForComponentsMadeAtAnyTime)
{
    Probe& a = MakeProbe("A");
    journal.Take();
    a.onStart = [this](Probe&) { MakeProbe("FromStart"); };
    int updates = 0;
    a.onUpdate = [this, &updates](Probe&) {
        if (++updates == 2) MakeProbe("FromUpdate");
    };
    // Zero-length frames: no fixed steps to get in the way.
    Frame(0.0);
    // Made during a Start: started in the same pass, so it updates this frame too.
    EXPECT_EQ(journal.Take(), (Lines{"A.Start", "FromStart.Awake", "FromStart.OnEnable", "FromStart.Start",
                                     "A.Update", "FromStart.Update", "A.LateUpdate", "FromStart.LateUpdate"}));
    Frame(0.0);
    EXPECT_EQ(journal.With("FromUpdate"), (Lines{"FromUpdate.Awake", "FromUpdate.OnEnable"}))
        << "made during an Update: awake at once, no Update before its Start";
    journal.Take();
    Frame(0.0);
    EXPECT_EQ(journal.With("FromUpdate"), (Lines{"FromUpdate.Start", "FromUpdate.Update", "FromUpdate.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectsAndDisabledComponentsGetNoFrameHooks)
{
    struct Case {
        const char* name;
        std::function<void(Probe&)> switchOff;
        std::function<void(Probe&)> switchOn;
    };
    const Case cases[] = {
        {"own flag", [](Probe& p) { p.GetGameObject().SetActive(false); },
         [](Probe& p) { p.GetGameObject().SetActive(true); }},
        {"parent's flag", [](Probe& p) { p.GetGameObject().Parent()->SetActive(false); },
         [](Probe& p) { p.GetGameObject().Parent()->SetActive(true); }},
        {"component disabled", [](Probe& p) { p.SetEnabled(false); }, [](Probe& p) { p.SetEnabled(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& parent = world.CreateObject("Parent");
        Probe& p = MakeProbe("P", &parent);
        c.switchOff(p);
        journal.Take();

        Frames(5, 0.02);
        EXPECT_TRUE(journal.lines.empty()) << journal.lines.front();

        c.switchOn(p);
        EXPECT_EQ(journal.Take(), (Lines{"P.OnEnable"}));
        Frame(0.02);
        EXPECT_EQ(journal.Take(), (Lines{"P.Start", "P.Update", "P.LateUpdate"}))
            << "Start waits until the component is first active";
        c.switchOff(p);
        EXPECT_EQ(journal.Take(), (Lines{"P.OnDisable"}));
        Frames(2, 0.02);
        EXPECT_TRUE(journal.lines.empty());

        world.Destroy(parent);
        Frame();
        EXPECT_EQ(journal.Take(), (Lines{"P.OnDestroy"})) << "no OnDisable for what is already off";
    }
}

TEST_F(LifecycleTest, ABatchHoldsAwakeBackUntilTheWholeTreeIsBuilt)
{
    struct Linked : Component {
        Linked(Journal& j, std::string n) : journal(j), name(std::move(n)) {}
        void Awake() override { journal.Add(name + ".Awake sees " + (other ? other->name : "nothing")); }
        Journal& journal;
        std::string name;
        Linked* other = nullptr;
    };
    world.BeginBatch();
    GameObject& root = world.CreateObject("Root");
    auto& a = root.AddComponent<Linked>(journal, "A");
    world.BeginBatch();  // batches nest: only the outermost end wakes
    auto& b = world.CreateObject("Child", &root).AddComponent<Linked>(journal, "B");
    a.other = &b;
    b.other = &a;
    world.EndBatch();
    EXPECT_TRUE(journal.lines.empty());
    world.EndBatch();
    EXPECT_EQ(journal.Take(), (Lines{"A.Awake sees B", "B.Awake sees A"}));
    world.EndBatch();  // an unmatched end is harmless
    Frame();
}

TEST_F(LifecycleTest, PauseAndQuitReachLiveComponentsButNotDestroyedOnes)
{
    MakeProbe("A");
    Probe& gone = MakeProbe("Gone");
    world.Destroy(gone.GetGameObject());
    Frame();
    journal.Take();

    world.SetApplicationPaused(true);
    world.SetApplicationPaused(false);
    world.Quit();
    EXPECT_EQ(journal.Take(), (Lines{"A.Pause", "A.Resume", "A.Quit"}));
    EXPECT_TRUE(world.QuitRequested());
}

namespace {
// Types that use some of the frame's passes and leave others to Component. The passes are worked
// out per type, so a subtype that adds a hook its base leaves alone still gets it.
struct Counts {
    int fixed = 0, update = 0, late = 0;
};
struct OnlyLate : Component {
    explicit OnlyLate(Counts& c) : counts(c) {}
    void LateUpdate() override { ++counts.late; }
    Counts& counts;
};
struct LateAndUpdate : OnlyLate {
    using OnlyLate::OnlyLate;
    void Update() override { ++counts.update; }
};
struct Nothing : Component {};
struct FixedOnly : Component {
    explicit FixedOnly(Counts& c) : counts(c) {}
    void FixedUpdate() override { ++counts.fixed; }
    Counts& counts;
};
}  // namespace

TEST_F(LifecycleTest, EachTypeGetsThePassesItUsesHoweverItsInstancesComeAndGo)
{
    Counts onlyLate, lateAndUpdate, fixedOnly;
    // Made in a mixed order, one of each inactive from the start, and more after the first frames.
    auto make = [&](bool active) {
        GameObject& o = world.CreateObject("O");
        o.AddComponent<Nothing>();
        o.AddComponent<OnlyLate>(onlyLate);
        o.AddComponent<LateAndUpdate>(lateAndUpdate);
        o.AddComponent<FixedOnly>(fixedOnly);
        o.SetActive(active);
        return &o;
    };
    make(true);
    GameObject* sleeper = make(false);
    const double step = Time::kFixedDeltaTime;
    Frames(3, step);
    make(true);
    sleeper->SetActive(true);
    Frames(3, step);

    struct Case {
        const char* what;
        int got;
        int expected;
    };
    // Three frames of one object, then three of three; every frame holds one fixed step, which
    // comes before the Start of a component new to the frame.
    const Case cases[] = {
        {"OnlyLate.LateUpdate", onlyLate.late, 3 + 9},
        {"LateAndUpdate.LateUpdate", lateAndUpdate.late, 3 + 9},
        {"LateAndUpdate.Update", lateAndUpdate.update, 3 + 9},
        {"OnlyLate's Update is Component's", onlyLate.update, 0},
        {"FixedOnly.FixedUpdate", fixedOnly.fixed, (0 + 1 + 1) + (1 + 3 + 3)},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;
}
