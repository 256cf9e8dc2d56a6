// A prefab built on another one adds components to the inner objects and moves them to a layer,
// through its overrides; files further out still set fields on what it added.

#include "SceneFixture.h"

using namespace scenetest;

// Writes small prefab and scene files to a scratch folder, loads the scene at once and inspects
// the objects that come out. The first test stacks three layers: Body, the prefab Ragdoll that
// adds to Body's inner objects, and a scene with two Ragdolls, of which only A changes what
// Ragdoll added. The second puts faulty additions beside a valid one and expects a warning for
// each fault and the valid component in place.
TEST(OverrideAdditionsTest, AVariantAddsComponentsAndLayersToInnerObjects)
{
    ScratchContent content("override-additions");
    content.Write("resources/Body.json", R"({"name": "Body", "components": [{"type": "Probe", "_label": "base"}],
        "children": [{"name": "Arm", "children": [{"name": "Hand"}]}]})");
    // The override without a path addresses the prefab's own root. References start with Ragdoll
    // although the instances are named A and B, so they have to resolve inside each instance.
    // _body names an object but ends up holding the Probe on it, and that Probe exists only
    // through the first override here.
    content.Write("resources/Ragdoll.json", R"({"prefab": "Body", "name": "Ragdoll", "overrides": [
        {"path": "Arm", "layer": 2, "components": [{"type": "Probe", "_count": 3, "_target": "Ragdoll/Arm/Hand"}]},
        {"path": "Arm/Hand", "layer": 2, "components": [{"type": "Walker", "enabled": false, "_body": "Ragdoll/Arm"}]},
        {"components": [{"type": "Probe", "_label": "second"}]}
    ]})");
    // The index counts components of one type from 0, so 1 picks the Probe labelled "second" and
    // leaves "base" alone.
    content.Write("scenes/S.json", R"({"objects": [
        {"prefab": "Ragdoll", "name": "A", "overrides": [
            {"path": "Arm", "component": "Probe", "fields": {"_count": 7}},
            {"component": "Probe", "index": 1, "fields": {"_speed": 2}}
        ]},
        {"prefab": "Ragdoll", "name": "B"}
    ]})");
    SceneFixture w(content.Root());
    ASSERT_NE(w.scenes.LoadSceneNow("S"), nullptr);
    // The streamed part runs only when the check fails, so front() is not reached on an empty
    // list.
    EXPECT_TRUE(w.Warnings().empty()) << w.Warnings().front();

    for (const char* name : {"A", "B"}) {
        GameObject* root = w.Find(name);
        ASSERT_NE(root, nullptr);
        GameObject* arm = root->FindChild("Arm");
        GameObject* hand = root->FindChild("Arm/Hand");
        EXPECT_EQ(arm->Layer(), 2);
        EXPECT_EQ(hand->Layer(), 2);
        EXPECT_EQ(root->Layer(), 0);
        Probe* armProbe = arm->GetComponent<Probe>();
        ASSERT_NE(armProbe, nullptr);
        EXPECT_EQ(armProbe->target.Get(), hand) << "a path in the variant follows each instance";
        Walker* walker = hand->GetComponent<Walker>();
        ASSERT_NE(walker, nullptr);
        EXPECT_FALSE(walker->Enabled());
        EXPECT_EQ(walker->Body(), armProbe);
        std::vector<Probe*> rootProbes;
        root->GetComponents(rootProbes);
        ASSERT_EQ(rootProbes.size(), 2u);
        EXPECT_EQ(rootProbes[0]->label, "base") << "additions come after the prefab's own";
        EXPECT_EQ(rootProbes[1]->label, "second");
    }
    EXPECT_EQ(w.Find("A/Arm")->GetComponent<Probe>()->count, 7) << "the scene has the last word";
    EXPECT_EQ(w.Find("B/Arm")->GetComponent<Probe>()->count, 3);
    std::vector<Probe*> probes;
    w.Find("A")->GetComponents(probes);
    EXPECT_FLOAT_EQ(probes[1]->speed, 2.0f);
}

TEST(OverrideAdditionsTest, BadAdditionsWarnAndTheRestBuilds)
{
    ScratchContent content("override-additions-bad");
    content.Write("resources/Body.json", R"({"name": "Body", "children": [{"name": "Arm"}]})");
    // Four faults at different depths: a layer out of range, an unknown type, a path to no object,
    // and an object where an array belongs.
    content.Write("scenes/S.json", R"({"objects": [
        {"prefab": "Body", "name": "B", "overrides": [
            {"path": "Arm", "layer": 40, "components": [{"type": "Nope"}, {"type": "Probe", "_count": 2}]},
            {"path": "Leg", "components": [{"type": "Probe"}]},
            {"components": {"type": "Probe"}}
        ]}
    ]})");
    SceneFixture w(content.Root());
    ASSERT_NE(w.scenes.LoadSceneNow("S"), nullptr);
    for (const char* line : {"override layer 40 is outside 0..31", "unknown component type 'Nope'",
                             "B/Leg: the override's object was not found in the prefab",
                             "override \"components\" is not an array"}) {
        bool found = false;
        for (const std::string& warning : w.Warnings()) found = found || warning.find(line) != std::string::npos;
        EXPECT_TRUE(found) << line;
    }
    GameObject* arm = w.Find("B/Arm");
    ASSERT_NE(arm, nullptr);
    // The bad layer is dropped, not clamped to 31, so Arm keeps layer 0.
    EXPECT_EQ(arm->Layer(), 0);
    // Nope comes first in the same array, so its failure must not end the list.
    ASSERT_NE(arm->GetComponent<Probe>(), nullptr);
    EXPECT_EQ(arm->GetComponent<Probe>()->count, 2);
}
