// Skin holders on characters: what a player, a runner and any other character wear when they
// register, and what a selection changes.

#include "engine/core/Core.h"
#include "game/core/SaveKeyManager.h"
#include "game/skins/Skins.h"
#include "tests/support/GameWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {


// These tests run the skin controller inside a small game world and check which child objects of a
// character end up active. A character is a tagged root with a holder over named children, and the
// tag decides how the controller treats it. Building one changes nothing by itself: the next frame
// registers the holder and applies the stored or random look, while a later SelectSkin acts within
// the call. A stored selection therefore has to be written before the character's first frame, and
// results are read back through Visible.
class SkinHolderTest : public ::testing::Test, public GameWorld {
public:
    SkinHolderTest()
    {
        // The list has to be filled before CreateMainController, which builds its controllers from
        // it.
        controllers = {Construct<SkinController>()};
        OpenStartScene();
    }

    void StartGame()
    {
        CreateHubs();
        CreateMainController();
        // This frame lets the controllers initialise before a test adds its characters.
        Frames(1);
        log.Clear();  // the main controller's notes on the missing player
    }

    // Valid only after StartGame, because the main controller is dereferenced without a check.
    SkinController& Controller() { return *main->GetController<SkinController>(); }

    // A character with a holder and one child object per skin name; `shown` are active at first.
    SkinView& Character(const std::string& tag, const std::vector<std::string>& skins,
                        const std::vector<std::string>& shown = {}, Scene* scene = nullptr)
    {
        return Character(world, tag, skins, shown, scene);
    }
    // Static and given its world, so that a test running several worlds can build characters
    // outside the fixture's own.
    static SkinView& Character(World& world, const std::string& tag, const std::vector<std::string>& skins,
                               const std::vector<std::string>& shown = {}, Scene* scene = nullptr)
    {
        GameObject& root = world.CreateObject(tag + " character", nullptr, scene);
        root.SetTag(tag);
        std::vector<Ref<GameObject>> refs;
        for (const std::string& name : skins) {
            GameObject& skin = world.CreateObject(name, &root);
            // The flag is set both ways, so an empty `shown` hides every child. Matching is by
            // name: skins Knight, Default, Knight with Default shown leave only the middle one
            // active.
            skin.SetActive(std::find(shown.begin(), shown.end(), name) != shown.end());
            refs.emplace_back(&skin);
        }
        SkinView& holder = root.AddComponent<SkinView>();
        holder.SetSkins(std::move(refs));
        return holder;
    }

    // Reads each skin's own active flag and keeps the holder's order and repeated names, so
    // expectations must list names in that order. Empty references are skipped.
    static std::vector<std::string> Visible(const SkinView& holder)
    {
        std::vector<std::string> out;
        for (const Ref<GameObject>& skin : holder.Skins())
            if (skin && skin->ActiveSelf()) out.push_back(skin->Name());
        return out;
    }
};

using Names = std::vector<std::string>;

}  // namespace

TEST_F(SkinHolderTest, PlayerWearsTheStoredSkinOnItsFirstFrame)
{
    struct Case {
        const char* name;
        const char* stored;  // null: no entry
        Names visible;
        int logged;  // lines naming "SelectedSkin": the note, and the warning of a name of no skin
    };
    const Case cases[] = {
        {"no selection yet: the data's look stays", nullptr, {"Default", "Cap"}, 0},
        {"a skin of the player", "Robot", {"Robot"}, 1},
        {"compared exactly: a warning, and the data's look stays", "robot", {"Default", "Cap"}, 2},
        {"a name the player lacks: a warning, and the data's look stays", "Pirate", {"Default", "Cap"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh world per case keeps the store, the log and the registered holders of one case
        // out of the next.
        GameWorld run;
        if (c.stored) run.store.SetString(SaveKeyManager::SelectedSkin, c.stored);
        // A plain GameWorld doesn't run this fixture's constructor, so it borrows the fixture's
        // list. Only a pointer is handed over, and the list outlives `run`.
        run.world.SetService<ControllerList>(&controllers);
        run.OpenStartScene();
        run.CreateHubs();
        auto& caseMain = run.CreateMainController();
        run.Frames(1);
        SkinView& player = Character(run.world, "Player", {"Default", "Robot", "Gold", "Cap"}, {"Default", "Cap"});
        EXPECT_EQ(Visible(player), (Names{"Default", "Cap"})) << "nothing before its first frame";
        run.Frames(1);
        EXPECT_EQ(Visible(player), c.visible);
        // The log isn't cleared in this test, so the count filters on the key: 0 lines without an
        // entry, 1 for a skin found, 2 when the warning joins the note.
        EXPECT_EQ(run.log.Count("SelectedSkin"), c.logged);
        EXPECT_EQ(caseMain.GetController<SkinController>()->ViewCount(), 1u);
    }
}

TEST_F(SkinHolderTest, RunnerShowsOneRandomSkinAboutEquallyOften)
{
    StartGame();
    std::map<std::string, int> shown;
    const int loads = 900;
    for (int i = 0; i < loads; ++i) {
        Scene& level = world.CreateScene("Level0");
        // All three skins start active, so a single visible one shows that the other two were
        // switched off.
        SkinView& runner = Character("Member", {"Red", "Green", "Blue"}, {"Red", "Green", "Blue"}, &level);
        Frames(1);
        Names visible = Visible(runner);
        ASSERT_EQ(visible.size(), 1u);
        ++shown[visible[0]];
        // The frame after the destruction lets the holder leave the controller before its scene is
        // removed.
        world.DestroySceneObjects(level);
        Frames(1);
        world.RemoveScene(level);
    }
    // A skin that never appeared has no entry in the map, so the loop below would miss it.
    ASSERT_EQ(shown.size(), 3u);
    // 300 expected each; the bounds are about five standard deviations wide.
    for (const auto& [name, count] : shown) {
        EXPECT_GT(count, 230) << name;
        EXPECT_LT(count, 370) << name;
    }
    EXPECT_EQ(Controller().ViewCount(), 0u) << "runners leave with their level";
}

TEST_F(SkinHolderTest, OtherCharactersRegisterAndKeepTheirLook)
{
    // Both characters own a skin called Red, so an unchanged look comes from their tags and not
    // from a missing name.
    store.SetString(SaveKeyManager::SelectedSkin, "Red");
    StartGame();
    SkinView& enemy = Character("Enemy", {"Red", "Blue"}, {"Red", "Blue"});
    SkinView& untagged = Character("Untagged", {"Red", "Blue"}, {"Blue"});
    Frames(1);
    EXPECT_EQ(Controller().ViewCount(), 2u);
    EXPECT_EQ(Visible(enemy), (Names{"Red", "Blue"}));
    EXPECT_EQ(Visible(untagged), (Names{"Blue"}));
    game->SelectSkin("Red");
    EXPECT_EQ(Visible(enemy), (Names{"Red", "Blue"}));
}

TEST_F(SkinHolderTest, SelectionDressesThePlayerAtOnceAndLeavesRunners)
{
    StartGame();
    SkinView& player = Character("Player", {"Default", "Robot", "Gold"}, {"Default"});
    SkinView& runner = Character("Member", {"Default", "Robot", "Gold"});
    Frames(1);
    // The runner's skin is random, so the test records it and compares against it later.
    const Names runnerLook = Visible(runner);

    game->SelectSkin("Gold");
    EXPECT_EQ(Visible(player), (Names{"Gold"}));
    EXPECT_EQ(Visible(runner), runnerLook);
    game->SelectSkin("Robot");
    EXPECT_EQ(Visible(player), (Names{"Robot"}));
}

TEST_F(SkinHolderTest, SkinsSharingANameAreShownTogether)
{
    store.SetString(SaveKeyManager::SelectedSkin, "Knight");
    StartGame();
    SkinView& player = Character("Player", {"Knight", "Default", "Knight"}, {"Default"});
    Frames(1);
    EXPECT_EQ(Visible(player), (Names{"Knight", "Knight"}));
}

TEST_F(SkinHolderTest, AStoredNameOfNoSkinKeepsThePlayersOwnSkinWithAWarning)
{
    store.SetString(SaveKeyManager::SelectedSkin, "Pirate");
    StartGame();
    SkinView& player = Character("Player", {"Default", "Robot"}, {"Default"});
    Frames(1);
    EXPECT_EQ(Visible(player), (Names{"Default"})) << "not a player without any skin";
    EXPECT_TRUE(log.Contains(
        "The stored \"SelectedSkin\" names no skin of the player (\"Pirate\"); keeping the player's own skin"));
}

TEST_F(SkinHolderTest, AStoredSelectionThatIsNoTextKeepsThePlayersOwnSkinWithAWarning)
{
    // The same key holds a number here, which gets a different warning from an unknown name.
    store.SetInt(SaveKeyManager::SelectedSkin, 2);
    StartGame();
    SkinView& player = Character("Player", {"Default", "Robot"}, {"Default"});
    Frames(1);
    EXPECT_EQ(Visible(player), (Names{"Default"}));
    EXPECT_TRUE(log.Contains("The stored \"SelectedSkin\" is not a skin name; keeping the player's own skin"));
}

TEST_F(SkinHolderTest, HolderWithoutSkinsDrawsNothing)
{
    store.SetString(SaveKeyManager::SelectedSkin, "Robot");
    StartGame();
    SkinView& runner = Character("Member", {});
    SkinView& player = Character("Player", {});
    Frames(1);
    EXPECT_EQ(Controller().ViewCount(), 2u);
    EXPECT_TRUE(Visible(runner).empty());
    game->SelectSkin("Robot");
    EXPECT_TRUE(Visible(player).empty());
    // An empty holder raises no warning, although the stored Robot matches none of its skins.
    EXPECT_EQ(log.Warnings(), 0);
}

TEST_F(SkinHolderTest, HoldersLeaveWhenDestroyedActiveAndAreSkippedOtherwise)
{
    StartGame();
    SkinView& kept = Character("Player", {"Default", "Robot"}, {"Default"});
    SkinView& gone = Character("Player", {"Default", "Robot"}, {"Default"});
    SkinView& hidden = Character("Player", {"Default", "Robot"}, {"Default"});
    Frames(1);
    // The frame above has already registered this holder.
    Controller().AddView(kept);
    EXPECT_EQ(Controller().ViewCount(), 3u) << "a second registration adds no entry";

    world.Destroy(gone.GetGameObject());
    // Deactivation has to come before Destroy: a holder destroyed while inactive keeps its entry,
    // so the count goes from 3 to 2 and not to 1.
    hidden.GetGameObject().SetActive(false);
    world.Destroy(hidden.GetGameObject());
    Frames(1);
    EXPECT_EQ(Controller().ViewCount(), 2u) << "the inactive holder stays listed";

    // The list still has the destroyed holder's entry, which the selection must pass over.
    game->SelectSkin("Robot");  // reaches the living player only
    EXPECT_EQ(Visible(kept), (Names{"Robot"}));
}

TEST_F(SkinHolderTest, SelectionWithNoHolderIsIgnored)
{
    StartGame();
    game->SelectSkin("Robot");
    EXPECT_EQ(Controller().ViewCount(), 0u);
    EXPECT_EQ(log.Warnings(), 0);
}
