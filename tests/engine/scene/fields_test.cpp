// Reading every field type from a file, and what a wrong value does.

#include "SceneFixture.h"

#include <functional>

using namespace scenetest;

// A field type of another room: a range written as {"min": a, "max": b}, always ordered.
struct Span {
    float min = 0.0f;
    float max = 0.0f;
};

// The specialization has to be declared before Spawner::Describe uses Span as a field type: the
// language does not allow one to follow the first use that would instantiate the general template.
// Once it exists, a list of Span works as well, with no codec of its own.
template <>
struct FieldCodec<Span> {
    static bool Read(const Json& value, Span& out, FieldReader& reader)
    {
        if (!value.is_object() || !value.contains("min") || !value.contains("max")) {
            reader.Warn("expected {\"min\": a, \"max\": b}");
            return false;
        }
        // Both numbers are read into a local first. If "min" is good and "max" is not, the
        // function returns false with `out` untouched, so no half-read range gets through.
        Span s;
        // The float codec gets the same reader, so a wrong number inside the range is reported by
        // that codec and needs no second warning here.
        if (!FieldCodec<float>::Read(value["min"], s.min, reader) || !FieldCodec<float>::Read(value["max"], s.max, reader))
            return false;
        // Keeps the rule min <= max for whatever order the file uses: {"min": 3, "max": 1} becomes
        // 1..3.
        if (s.min > s.max) std::swap(s.min, s.max);
        out = s;
        return true;
    }
};

namespace {

// Uses Span both as a single field and as a list element, the two ways a codec is reached.
class Spawner : public Component {
public:
    static void Describe(Fields& f)
    {
        f.Add("_delay", &Spawner::delay);
        f.Add("_delays", &Spawner::delays);
    }
    // -1 differs from Span's own default of 0, so an untouched field can be told from a range that
    // was read as zeros.
    Span delay{-1.0f, -1.0f};
    std::vector<Span> delays;
};

// For unit quaternions the dot product is the cosine of half the angle between the rotations. A
// limit of 0.9999 therefore accepts a difference of up to about 1.6 degrees.
bool Near(const Quaternion& a, const Quaternion& b)
{
    return std::abs(glm::dot(a, b)) > 0.9999f;  // q and -q are the same rotation
}

}  // namespace

TEST(FieldsTest, EveryFieldTypeReadsFromAFile)
{
    SceneFixture w(FixtureDir("good"));
    auto prefab = w.scenes.GetResources().LoadPrefab("Prefabs/AllFields");
    ASSERT_TRUE(prefab);
    GameObject& root = Instantiate(w.world, *prefab);
    Probe* p = root.GetComponent<Probe>();
    ASSERT_NE(p, nullptr);
    GameObject* arm = root.FindChild("Arm");
    GameObject* hand = root.FindChild("Arm/Hand");
    // Both objects are dereferenced or compared against below, so the test stops here if either is
    // absent.
    ASSERT_TRUE(arm && hand);

    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->count, 42);
    EXPECT_FLOAT_EQ(p->speed, 2.5f);
    EXPECT_EQ(p->label, "hello");
    EXPECT_EQ(p->screen, Vector2(10, 20));
    EXPECT_EQ(p->offset, Vector3(1, 2, 3));
    // Colour channels written as bytes are divided by 255: 128 gives about 0.502 and 64 about
    // 0.251.
    EXPECT_NEAR(p->colour.r, 1.0f, 1e-6f);
    EXPECT_NEAR(p->colour.g, 128.0f / 255.0f, 1e-6f);
    EXPECT_NEAR(p->colour.b, 0.0f, 1e-6f);
    EXPECT_NEAR(p->colour.a, 64.0f / 255.0f, 1e-6f);
    EXPECT_TRUE(Near(p->turn, math::Euler(0, 90, 0)));
    // `_mood` is registered without a list of names and `_namedMood` with one, so the two lines
    // cover both ways of declaring an enum field.
    EXPECT_EQ(p->mood, Mood::Sleepy);
    EXPECT_EQ(p->namedMood, Mood::Angry);
    EXPECT_EQ(p->steps, (std::vector<float>{0.5f, 1.0f, 1.5f}));
    EXPECT_EQ(p->switches, (std::vector<bool>{true, false, true}));
    // References must resolve to objects of this instance, which is why they are compared by
    // address with what FindChild returned.
    EXPECT_EQ(p->target.Get(), hand);
    EXPECT_EQ(p->partner.Get(), arm->GetComponent<Probe>());
    ASSERT_EQ(p->targets.size(), 3u);
    EXPECT_EQ(p->targets[0].Get(), &root);
    EXPECT_EQ(p->targets[1].Get(), hand);
    // An empty reference keeps its place in the list, so the size stays 3 and the entries before
    // it keep their indices.
    EXPECT_FALSE(p->targets[2]);
    ASSERT_TRUE(p->spawn);
    EXPECT_EQ(p->spawn.Path(), "Prefabs/Coin");
    EXPECT_EQ(p->spawn->Root().name, "Coin");
    ASSERT_EQ(p->spawns.size(), 2u);
    EXPECT_EQ(p->spawns[0].Get(), p->spawns[1].Get()) << "an asset loads once and is shared";

    // A 4-number rotation is x, y, z, w; a 4-number colour is r, g, b, a.
    Probe* a = arm->GetComponent<Probe>();
    // The Quaternion constructor takes w first, unlike the file's x, y, z, w. These numbers are w
    // = z = 0.7071068, a turn of 90 degrees about z; reading the file in the wrong order would
    // show up here.
    EXPECT_TRUE(Near(a->turn, Quaternion(0.7071068f, 0.0f, 0.0f, 0.7071068f)));
    EXPECT_EQ(a->colour, Vector4(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_TRUE(w.Warnings().empty()) << w.Warnings().front();
}

// A wrong value warns, naming the file, the object, the component and the field, and leaves the
// field at its default; the other fields of the component still load.
TEST(FieldsTest, WrongValuesWarnAndKeepTheDefault)
{
    // One wrong value: the field's key, the raw JSON text written for it, the warning expected
    // after the file and object prefix, and a check that the field still holds Probe's default.
    struct Case {
        const char* field;
        const char* json;
        const char* warning;
        std::function<bool(const Probe&)> keptDefault;
    };
    // The numeric cases sit past different limits: 5000000000 is above the 32-bit maximum of
    // 2147483647, 18446744073709551615 does not fit a signed 64-bit integer either, and 1e300 is
    // far above the largest float, about 3.4e38. A missing asset leaves the handle empty but keeps
    // its path, as the first `_spawn` case checks.
    const Case cases[] = {
        {"_flag", "1", "Probe._flag: expected true or false, got the number 1", [](const Probe& p) { return !p.flag; }},
        {"_count", "\"7\"", "Probe._count: expected an integer, got a string", [](const Probe& p) { return p.count == -1; }},
        {"_count", "2.5", "Probe._count: expected an integer, got the number 2.5",
         [](const Probe& p) { return p.count == -1; }},
        {"_count", "5000000000", "Probe._count: integer 5000000000 out of range",
         [](const Probe& p) { return p.count == -1; }},
        {"_speed", "true", "Probe._speed: expected a number, got true", [](const Probe& p) { return p.speed == -1.0f; }},
        {"_speed", "1e300", "Probe._speed: number 1e+300 out of range", [](const Probe& p) { return p.speed == -1.0f; }},
        {"_count", "18446744073709551615", "Probe._count: integer 18446744073709551615 out of range",
         [](const Probe& p) { return p.count == -1; }},
        {"_label", "3", "Probe._label: expected a string, got the number 3",
         [](const Probe& p) { return p.label == "default"; }},
        {"_offset", "[1, 2]", "Probe._offset: expected 3 numbers, got an array of 2",
         [](const Probe& p) { return p.offset == Vector3(-1.0f); }},
        {"_offset", "[1, \"x\", 3]", "Probe._offset: expected 3 numbers, got an array of 3",
         [](const Probe& p) { return p.offset == Vector3(-1.0f); }},
        {"_colour", "\"#12345\"", "Probe._colour: expected a colour \"#rrggbb\" or \"#rrggbbaa\", got \"#12345\"",
         [](const Probe& p) { return p.colour == Vector4(-1.0f); }},
        {"_turn", "[0, 0, 0, 0]", "Probe._turn: a zero quaternion",
         [](const Probe& p) { return p.turn == Quaternion(1, 0, 0, 0); }},
        {"_turn", "{}", "Probe._turn: expected 3 Euler angles or 4 quaternion numbers, got an object",
         [](const Probe& p) { return p.turn == Quaternion(1, 0, 0, 0); }},
        {"_namedMood", "\"Furious\"", "Probe._namedMood: unknown value \"Furious\"",
         [](const Probe& p) { return p.namedMood == Mood::Calm; }},
        {"_namedMood", "3", "Probe._namedMood: value 3 out of range 0..2",
         [](const Probe& p) { return p.namedMood == Mood::Calm; }},
        {"_steps", "1", "Probe._steps: expected an array, got the number 1", [](const Probe& p) { return p.steps.empty(); }},
        {"_target", "\"#nobody\"", "Probe._target: broken reference '#nobody': no object has that id",
         [](const Probe& p) { return !p.target; }},
        {"_target", "\"P/Missing\"", "Probe._target: broken reference 'P/Missing': no such object",
         [](const Probe& p) { return !p.target; }},
        {"_target", "5", "Probe._target: expected a reference (\"#id\" or an object path), got the number 5",
         [](const Probe& p) { return !p.target; }},
        {"_partner", "\"#plain\"", "Probe._partner: the object 'Plain' has no Probe", [](const Probe& p) { return !p.partner; }},
        {"_spawn", "\"Prefabs/Nothing\"", "Probe._spawn: missing asset 'Prefabs/Nothing'",
         [](const Probe& p) { return !p.spawn && p.spawn.Path() == "Prefabs/Nothing"; }},
        {"_spawn", "\"../../etc/passwd\"", "Probe._spawn: missing asset '../../etc/passwd'",
         [](const Probe& p) { return !p.spawn; }},
    };
    // Each case builds its own folder, world and log, so a warning from an earlier case cannot
    // satisfy a later one.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + c.json);
        // The folder name is the same for every case; the constructor empties it, so the previous
        // P.json is gone. It must be created and written before the fixture loads from it.
        ScratchContent content("wrong-values");
        // For `_count` and 2.5 the component reads {"type": "Probe", "_label": "kept", "_count":
        // 2.5}. The child "Plain" has no components and gives the "#plain" case an object that
        // exists but lacks a Probe.
        content.Write("resources/P.json", std::string(R"({"name": "P", "components": [{"type": "Probe", "_label": "kept", ")") +
                                              c.field + "\": " + c.json +
                                              R"(}], "children": [{"name": "Plain", "id": "plain"}]})");
        SceneFixture w(content.Root());
        GameObject* root = Instantiate(w.world, w.scenes.GetResources().LoadAsset<Prefab>("P"));
        ASSERT_NE(root, nullptr);
        Probe* p = root->GetComponent<Probe>();
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(c.keptDefault(*p));
        // In the `_label` case the key appears twice, first as "kept" and then as 3. The later
        // value is the one expected to count, so the label ends at its default and this check does
        // not apply.
        if (std::string(c.field) != "_label") {
            EXPECT_EQ(p->label, "kept");
        }
        EXPECT_TRUE(w.log.Contains(std::string("resources/P.json: P: ") + c.warning))
            << (w.Warnings().empty() ? std::string("no warning") : w.Warnings().back());
    }
}

// Elements of a list that fail are reported one by one; the good ones load.
TEST(FieldsTest, BadListElementsAreReportedSeparately)
{
    ScratchContent content("bad-elements");
    content.Write("resources/P.json",
                  R"({"name": "P", "components": [{"type": "Probe", "_steps": [1, "two", 3], "_targets": ["#x", "P"]}]})");
    SceneFixture w(content.Root());
    GameObject* root = Instantiate(w.world, w.scenes.GetResources().LoadAsset<Prefab>("P"));
    ASSERT_NE(root, nullptr);
    Probe* p = root->GetComponent<Probe>();
    // The bad element "two" keeps its slot with the value 0, so 3 stays at index 2 instead of
    // moving up.
    EXPECT_EQ(p->steps, (std::vector<float>{1.0f, 0.0f, 3.0f}));
    ASSERT_EQ(p->targets.size(), 2u);
    EXPECT_FALSE(p->targets[0]);
    // The path "P" names the root itself, so a path starts with the root's own name.
    EXPECT_EQ(p->targets[1].Get(), root);
    // Exactly one warning for each bad element, "two" and "#x", and none for the list as a whole.
    EXPECT_EQ(w.Warnings().size(), 2u);
}

TEST(FieldsTest, ARoomsOwnFieldTypeReadsAndCopiesLikeTheBuiltInOnes)
{
    ScratchContent content("own-codec");
    content.Write("resources/S.json", R"({"name": "S", "components": [{"type": "Spawner",
        "_delay": {"min": 3, "max": 1}, "_delays": [{"min": 0, "max": 1}, {"min": 2}]}]})");
    SceneFixture w(content.Root());
    // Spawner is not among the components the fixture registers, so it has to be added before the
    // prefab that names it is loaded.
    w.scenes.Registry().Register<Spawner>("Spawner");
    GameObject* root = Instantiate(w.world, w.scenes.GetResources().LoadAsset<Prefab>("S"));
    ASSERT_NE(root, nullptr);
    Spawner* s = root->GetComponent<Spawner>();
    EXPECT_EQ(s->delay.min, 1.0f);
    EXPECT_EQ(s->delay.max, 3.0f);
    // The second range lacks "max" and fails, yet it still takes up a place in the list.
    ASSERT_EQ(s->delays.size(), 2u);
    EXPECT_EQ(s->delays[0].max, 1.0f);
    EXPECT_TRUE(w.log.Contains("resources/S.json: S: Spawner._delays: expected {\"min\": a, \"max\": b}"));

    // Copies the live object, not the prefab, so the custom type has to survive that path too. The
    // 3 checked next is the maximum after the swap made while reading.
    Spawner* copy = Instantiate(*root).GetComponent<Spawner>();
    EXPECT_EQ(copy->delay.max, 3.0f);
    EXPECT_EQ(copy->delays.size(), 2u);
}

// Works on a bare registry with no World, and checks that names and types map one to one.
TEST(ComponentRegistryTest, RegistersLooksUpAndCreatesByName)
{
    ComponentRegistry registry;
    EXPECT_TRUE(registry.Register<Probe>("Probe"));
    EXPECT_FALSE(registry.Register<Probe>("OtherName")) << "one name per type";
    EXPECT_FALSE(registry.Register<Walker>("Probe")) << "one type per name";
    // Neither refused call may leave a trace: the type Walker and the name "Walker" are both still
    // free here.
    EXPECT_TRUE(registry.Register<Walker>("Walker"));

    const ComponentType* type = registry.Find("Probe");
    ASSERT_NE(type, nullptr);
    // Lookup by name and lookup by type must give the same entry, not two equal ones.
    EXPECT_EQ(type, registry.Find<Probe>());
    EXPECT_NE(type->fields.Find("_targets"), nullptr);
    // Fields are found by the exact key passed to Add, with its underscore, and not by the
    // member's name.
    EXPECT_EQ(type->fields.Find("targets"), nullptr);
    EXPECT_EQ(registry.Find("Unlisted"), nullptr);
    EXPECT_EQ(registry.Create("Unlisted"), nullptr);

    auto made = registry.Create("Walker");
    ASSERT_NE(made, nullptr);
    EXPECT_NE(dynamic_cast<Walker*>(made.get()), nullptr);
    EXPECT_EQ(registry.NameOf(*made), "Walker");
    Unlisted unlisted;
    // An unregistered type gives an empty name, just as Find and Create give null for an unknown
    // name.
    EXPECT_EQ(registry.NameOf(unlisted), "");
}
