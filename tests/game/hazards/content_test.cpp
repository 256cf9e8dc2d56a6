// The hazards' content: the falling objects, the packs per spawner kind and difficulty, the
// challenge pack, and the sample level that shows a spawner and a saw at work.

#include "HazardsFixture.h"

#include "engine/render/RegisterRenderComponents.h"

#include <set>

using namespace hazards_test;

namespace {

// Works on the shipped content rather than files a test writes, so a changed prefab, pack or level
// shows up here. Render components are registered as well, because the content is loaded through
// the same registry and the tests expect loads without warnings.
class HazardsContentTest : public HazardsFixture {
protected:
    void SetUp() override
    {
        HazardsFixture::SetUp();
        scenes->GetResources().SetContentRoot(LEGWORK_CONTENT_DIR);
        RegisterRenderComponents(scenes->Registry());
    }
    Resources& Res() { return scenes->GetResources(); }

    // Builds the template once and reports what the falling object is made of.
    struct Made {
        bool bodyOnRoot = false;
        bool falls = false;
        bool solid = false;
        std::string tag;
        // Stays 0 without a body on the root, so such an object adds nothing to its pack's weight.
        float mass = 0.0f;
        std::string hazardKind;  // empty without a marker
    };
    // No frame runs between building and destroying the object, so the values read are those the
    // prefab gives it. If nothing could be built, the defaults come back and the caller's body and
    // solidity checks fail.
    Made Inspect(const Asset<Prefab>& prefab)
    {
        Made m;
        GameObject* o = Instantiate(world, prefab, Vector3(0, 100, 0), math::Identity());
        if (!o) return m;
        m.tag = o->Tag();
        if (auto* body = o->GetComponent<Rigidbody>()) {
            m.bodyOnRoot = true;
            // Both halves are needed: a kinematic body ignores gravity, and a dynamic one without
            // gravity would hang where it spawned.
            m.falls = !body->IsKinematic() && body->UseGravity();
            m.mass = body->Mass();
        }
        if (auto* collider = o->GetComponent<Collider>()) m.solid = !collider->IsTrigger();
        if (auto* marker = o->GetComponent<HazardMarker>()) m.hazardKind = marker->Kind();
        world.Destroy(*o);
        return m;
    }
};

TEST_F(HazardsContentTest, EachSpawnerKindHasFourPacksGrowingInCountAndWeight)
{
    // Gathers the template paths of all sixteen packs, each path once, for the comparison with the
    // challenge pack at the end.
    std::set<std::string> packed;
    for (const char* kind : {"Crates", "Barrels", "Balls", "Logs"}) {
        // The comparison starts afresh for each kind. Starting from zero also demands that the
        // pack of difficulty 0 is not empty and weighs something.
        size_t lastCount = 0;
        float lastMass = 0.0f;
        for (int d = 0; d < 4; ++d) {
            const std::string path = std::string("FallingObjects/") + kind + std::to_string(d);
            SCOPED_TRACE(path);
            // Cleared for each pack, so a warning counts against the path named in the trace.
            log.Clear();
            auto pack = Res().Load<FallingObjectsCSO>(path);
            ASSERT_NE(pack, nullptr);
            EXPECT_EQ(log.Warnings(), 0);
            float mass = 0.0f;
            for (const auto& t : pack->Objects()) {
                ASSERT_TRUE(t) << t.Path();
                packed.insert(t.Path());
                Made m = Inspect(t);
                EXPECT_TRUE(m.bodyOnRoot && m.falls) << t.Path() << " falls under its own body";
                EXPECT_TRUE(m.solid) << t.Path();
                EXPECT_EQ(m.tag, TagManager::Enemy) << t.Path();
                EXPECT_NE(m.hazardKind, "") << t.Path() << " shows itself as a hazard";
                // Summed per entry: a template listed twice weighs twice here, though it is held
                // once in the set of paths.
                mass += m.mass;
            }
            EXPECT_GT(pack->Objects().size(), lastCount);
            EXPECT_GT(mass, lastMass) << "each difficulty drops more weight";
            lastCount = pack->Objects().size();
            lastMass = mass;
        }
    }
    log.Clear();
    auto challenge = Res().Load<FallingObjectsCSO>(ObjectSpawner::kChallengePack);
    ASSERT_NE(challenge, nullptr) << "loadable by its bare name";
    EXPECT_EQ(log.Warnings(), 0);
    std::set<std::string> mixed;
    for (const auto& t : challenge->Objects()) mixed.insert(t.Path());
    // Equality works both ways: an object missing from the challenge fails, and so does one that
    // no ordinary pack holds. Repeats within the challenge pack do not show.
    EXPECT_EQ(mixed, packed) << "the challenge mixes every kind of object";
}

TEST_F(HazardsContentTest, TheSampleLevelDropsItsCratesAndRunsItsSaw)
{
    StartGame();
    log.Clear();
    ASSERT_NE(scenes->LoadSceneNow("Level2"), nullptr);
    // Other rooms' components in the level are not registered here; the hazards' must load cleanly.
    for (const auto& line : log.Lines())
        for (const char* ours : {"Spawner", "Saw", "FallingObjects", "Hazards", "PilaView"})
            EXPECT_EQ(line.text.find(ours), std::string::npos) << line.text;
    ASSERT_EQ(Controller().Spawners().size(), 1u);
    auto* blade = world.FindObjectOfType<PilaView>();
    ASSERT_NE(blade, nullptr);
    const Vector3 bladeStart = blade->GetTransform().Position();

    game->LevelStart();
    RunFor(2.0);
    // Nothing is stored, so difficulty 0 applies with its 0.80 s pace: drops come at about 0, 0.8
    // and 1.6 s, and a fourth could not come before 2.4 s.
    EXPECT_EQ(recorder.Names(), (std::vector<std::string>{"Crate", "Crate", "Crate"}));
    EXPECT_GT(glm::distance(blade->GetTransform().Position(), bladeStart), 1.0f);
    auto* marker = blade->GetGameObject().GetComponent<HazardMarker>();
    ASSERT_NE(marker, nullptr) << "the blade shows itself as a hazard";
    EXPECT_EQ(marker->Kind(), "saw");
    EXPECT_GT(glm::length(marker->Velocity()), 1.0f) << "and how it moves";
    // The first crate has come down from the spawner's height.
    GameObject* crate = Find("Crate");
    ASSERT_NE(crate, nullptr);
    EXPECT_LT(crate->GetTransform().Position().y, 6.0f);
}

}  // namespace
