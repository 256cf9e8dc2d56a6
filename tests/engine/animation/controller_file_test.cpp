// Controller files: what a broken one turns into, and the library that loads them from disk.

#include "AnimationFixture.h"

#include <filesystem>
#include <fstream>

namespace {

// Checks what controller files turn into when parts of them are broken, and how the library reads
// controllers and clips from disk. Most tests put faulty JSON into an otherwise sound controller,
// look for the warning, count what was kept, and let an animator play the rest. The shared clip
// has to exist before a controller is made, because states find their clips by name while the file
// is being read. The last test writes real files into a folder of its own and loads them through
// the library.
class ControllerFiles : public AnimationFixture {
protected:
    void SetUp() override { AddClip("Still", R"({"length": 1, "loop": true})"); }
};

// One row of the table below. The layer text is put right after the states array, so it must hold
// complete JSON members and no comma at its end.
struct BrokenController {
    const char* layer;  // the first layer's body
    const char* warning;
    size_t transitionsLeft;
};

class BrokenControllers : public ControllerFiles, public ::testing::WithParamInterface<BrokenController> {};

TEST_P(BrokenControllers, DropTheBrokenPartWithAWarningAndKeepTheRest)
{
    // States A and B, the float F and the trigger T are always sound, so a warning can only come
    // from the text put in between.
    std::string json = std::string(R"({"parameters": [{"name": "F", "type": "float"}, {"name": "T", "type": "trigger"}],
        "layers": [{"states": [{"name": "A", "clip": "Still"}, {"name": "B", "clip": "Still"}], )") +
                       GetParam().layer + "}]}";
    auto c = MakeController(json);
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(log.Contains(GetParam().warning)) << (log.Lines().empty() ? "no warning" : log.Lines()[0].text);
    EXPECT_TRUE(log.Contains("Animator controller 'test'"));
    EXPECT_EQ(c->transitions.size(), GetParam().transitionsLeft);
    // Even when the file names an unknown default state, the controller must point at one that
    // exists, or the animator would have nowhere to start.
    EXPECT_GE(c->defaultState, 0);
    // An animator plays what is left.
    Animator& a = AddAnimator(MakeHumanoid(), c);
    // The trigger lets the transitions that were kept really run, for example B to A or the one
    // from any state.
    a.SetTrigger("T");
    Frames(2);
    EXPECT_NE(a.GetCurrentAnimatorStateInfo().nameHash, 0);
}

// The last number separates dropping from repairing. A condition that makes no sense costs the
// whole transition, as skipping the condition alone would let the transition fire too easily. A
// negative duration or an exit time on an any-state entry is merely set aside, and the transition
// stays. Any-state entries are counted in the same list. Rows that declare no transitions expect
// 0.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenControllers,
    ::testing::Values(
        BrokenController{R"("transitions": [{"from": "A", "to": "Z", "conditions": [{"parameter": "T", "mode": "if"}]}])",
                         "unknown destination state", 0},
        BrokenController{R"("transitions": [{"from": "Q", "to": "B", "conditions": [{"parameter": "T", "mode": "if"}]}])",
                         "unknown source state", 0},
        BrokenController{R"("transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "X", "mode": "if"}]},
                                            {"from": "B", "to": "A", "conditions": [{"parameter": "T", "mode": "if"}]}])",
                         "condition on unknown parameter 'X'; transition skipped", 1},
        BrokenController{R"("transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "F", "mode": "if"}]}])",
                         "\"if\" needs a bool or trigger, 'F' is a float", 0},
        BrokenController{R"("transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "T", "mode": "greater", "threshold": 1}]}])",
                         "\"greater\" needs a float", 0},
        BrokenController{R"("transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "F", "mode": "less"}]}])",
                         "needs a numeric \"threshold\"", 0},
        BrokenController{R"("transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "F", "mode": "between"}]}])",
                         "condition mode must be", 0},
        BrokenController{R"("transitions": [{"from": "A", "to": "B"}])", "would fire every frame", 0},
        BrokenController{R"("transitions": [{"from": "A", "to": "B", "duration": -1, "exitTime": 1}])",
                         "\"duration\" must not be negative; using 0", 1},
        BrokenController{R"("anyState": [{"to": "B", "exitTime": 0.5, "conditions": [{"parameter": "T", "mode": "if"}]}])",
                         "any-state transitions have no exit time", 1},
        BrokenController{R"("defaultState": "Nowhere")", "unknown default state 'Nowhere'; starting in 'A'", 0},
        BrokenController{R"("ikPass": 1)", "\"ikPass\" must be true or false", 0},
        BrokenController{R"("transitions": 5)", "\"transitions\" must be an array", 0}));

TEST_F(ControllerFiles, BrokenStatesAndParametersAreSkipped)
{
    // F is kept once; its repeat, the int and the nameless entry go. Of the four states the second
    // A is dropped, while M and N stay although they have nothing proper to play: 1 parameter and
    // 3 states.
    auto c = MakeController(R"({"parameters": [{"name": "F", "type": "float"}, {"name": "F", "type": "bool"},
                                               {"name": "G", "type": "int"}, {"type": "bool"}],
        "layers": [{"states": [{"name": "A", "clip": "Still"}, {"name": "A", "clip": "Still"},
                               {"name": "M", "clip": "Missing"}, {"name": "N", "blend": {"parameter": "G", "motions": [
                                   {"clip": "Still", "threshold": 0}, {"clip": "Still", "threshold": 1}]}}]},
                   {"states": []}]})");
    EXPECT_EQ(c->parameters.size(), 1u);
    EXPECT_EQ(c->states.size(), 3u);
    // All of these come from one load, so the reader must carry on after each fault and not stop
    // at the first.
    for (const char* w : {"parameter 'F' is declared twice", "\"type\" must be \"float\", \"bool\" or \"trigger\"",
                          "a parameter needs a \"name\"", "state 'A' is declared twice",
                          "clip 'Missing' could not be loaded", "a blend needs the name of a float parameter",
                          "only the first layer is played"})
        EXPECT_TRUE(log.Contains(w)) << w;

    // Here "layers" is an object where an array is needed. The result is an empty controller and
    // not a null one, and an animator given it must run without a state.
    auto none = MakeController(R"({"layers": {}})");
    EXPECT_TRUE(none->states.empty());
    EXPECT_TRUE(log.Contains("\"layers\" must be an array holding one layer object"));
    Animator& a = AddAnimator(MakeHumanoid(), none);
    Frame();
    EXPECT_EQ(a.GetCurrentAnimatorStateInfo().nameHash, 0);
}

TEST_F(ControllerFiles, TheLibraryLoadsFromTheContentFolderOnceAndRefusesPathsOutOfIt)
{
    namespace fs = std::filesystem;
    fs::path root = fs::path(LEGWORK_BINARY_DIR) / "animation-test-content";
    // Files left by a run that stopped early would change what is loaded, so the folder is emptied
    // first.
    fs::remove_all(root);
    fs::create_directories(root / "animations");
    // Each stream is a temporary that closes at the end of its statement, so the files are fully
    // written before the library opens them.
    std::ofstream(root / "animations" / "Still.clip.json") << R"({"length": 1, "loop": true})";
    std::ofstream(root / "animations" / "Broken.clip.json") << R"({"length": 1,)";
    std::ofstream(root / "Main.controller.json") << R"(// comments are allowed
        {"layers": [{"states": [
        {"name": "A", "clip": "Still"}, {"name": "B", "clip": "Broken"}, {"name": "C", "clip": "../Main"}]}]})";

    AnimationLibrary library(root.string(), world.GetLog());
    auto c = library.LoadController("Main.controller.json");
    ASSERT_NE(c, nullptr);
    // The second load has to give the same object, not an equal one read from disk again.
    EXPECT_EQ(library.LoadController("Main.controller.json"), c);
    EXPECT_EQ(c->states.size(), 3u);
    EXPECT_EQ(c->states[0].motions.size(), 1u);
    // State B stays in the controller although its clip is not valid JSON; it simply has no
    // motion.
    EXPECT_TRUE(c->states[1].motions.empty());
    EXPECT_TRUE(log.Contains("Animation clip 'animations/Broken.clip.json' is not valid JSON"));
    EXPECT_TRUE(log.Contains("Animation clip name '../Main' is not a plain name"));
    // Asking for the clip by name gives the very object that state A already holds, so controllers
    // and direct callers share it.
    EXPECT_EQ(library.LoadClip("Still"), c->states[0].motions[0].clip);

    EXPECT_EQ(library.LoadController("/etc/passwd"), nullptr);
    EXPECT_EQ(library.LoadController("Nothing.controller.json"), nullptr);
    EXPECT_TRUE(log.Contains("Animator controller 'Nothing.controller.json' not found"));
    // Refused are an empty path, an absolute one, steps through "..", an empty or "." part, a
    // backslash and a colon. The last two matter on Windows, where they can separate folders and
    // name a drive.
    for (const char* bad : {"", "/abs", "a/../b", "a//b", "./a", "a\\b", "c:x"}) EXPECT_FALSE(AnimationLibrary::IsSafePath(bad)) << bad;
    EXPECT_TRUE(AnimationLibrary::IsSafePath("resources/Characters/Humanoid.controller.json"));
    // A failed ASSERT above would return before this line; the removal at the start of the test
    // covers that case.
    fs::remove_all(root);
}

}  // namespace
