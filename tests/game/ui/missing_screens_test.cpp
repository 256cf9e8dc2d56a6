// A screen set that lacks screens, or is missing altogether: the controller reports each missing
// state screen once, switches the ones that exist, and the game goes on.

#include "ScreensFixture.h"

#include "tests/support/TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

using Lines = std::vector<std::string>;

namespace {

// A content folder of its own whose screen set holds only the main menu and the in-game overlay.
class MissingScreens : public ScreensTest {
protected:
    // Stays empty until SetUp has made the folder, then names it for WriteScreenSet and TearDown.
    std::filesystem::path content;

    // Each test gets a fresh folder, and the content root is moved to it before StartGame, because
    // the screen set is read from under that root. A test that skips WriteScreenSet therefore runs
    // with no screen set at all.
    void SetUp() override
    {
        // mkdtemp writes the folder's real name over the six X's in place, so it needs the
        // string's own mutable buffer, and content may be taken from pattern only after the call
        // has succeeded.
        std::string pattern = (std::filesystem::temp_directory_path() / "legwork-screens-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        content = pattern;
        scenes->GetResources().SetContentRoot(content.string());
        // With today's number already stored this counts as a later start of the day, so the daily
        // tutorial is not armed and adds no level-start listener to these tests.
        store.SetInt(SaveKeyManager::DayNumber, today.day);
    }
    void TearDown() override
    {
        // The error_code overload reports a failed removal through ec instead of throwing out of
        // the teardown.
        std::error_code ec;
        std::filesystem::remove_all(content, ec);
    }
    // Call it before StartGame; a set written later would not be the one the controller loaded.
    void WriteScreenSet(const std::string& json)
    {
        std::filesystem::create_directories(content / "resources" / "UIPrefabs");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement and is complete before anything reads it.
        std::ofstream(content / "resources" / "UIPrefabs" / "Ui.json") << json;
    }
    // The prefix fits both kinds of controller report, "the screen set has no ..." and "the screen
    // set UIPrefabs/Ui could not be loaded", and leaves out the "Screen ..." warnings about empty
    // fields. The order of logging is kept, and the tests compare it.
    std::vector<std::string> MissingReports() const
    {
        std::vector<std::string> out;
        for (const auto& w : Warnings())
            if (w.starts_with("UIController: the screen set")) out.push_back(w);
        return out;
    }
};

// View fields name objects by their full path from the root, "Ui/..." included, so renaming an
// object means changing the paths too. Start and Shop share their anchoring and sit at y 300 and
// -300, each 200 high, which leaves 400 units between them: a tap on one cannot land on the other.
// Both panels start inactive, as in the real set.
const char* const kTwoScreens = R"({
  "name": "Ui",
  "components": [{ "type": "Canvas" }],
  "children": [
    { "name": "MainMenu", "active": false,
      "components": [{ "type": "MainMenuView", "_panel": "Ui/MainMenu", "_startButton": "Ui/MainMenu/Start", "_shopButton": "Ui/MainMenu/Shop" }],
      "children": [
        { "name": "Start", "components": [{ "type": "RectTransform", "_anchoredPosition": [0, 300], "_sizeDelta": [600, 200] }, { "type": "Image" }, { "type": "Button" }] },
        { "name": "Shop", "components": [{ "type": "RectTransform", "_anchoredPosition": [0, -300], "_sizeDelta": [600, 200] }, { "type": "Image" }, { "type": "Button" }] }
      ] },
    { "name": "InGame", "active": false,
      "components": [{ "type": "InGameView", "_panel": "Ui/InGame", "_pauseButton": "Ui/InGame/Pause", "_moneyText": "Ui/InGame/Bank" }],
      "children": [
        { "name": "Pause", "components": [{ "type": "RectTransform" }, { "type": "Image" }, { "type": "Button" }] },
        { "name": "Bank", "components": [{ "type": "RectTransform" }, { "type": "Text" }] }
      ] }
  ]
})";

TEST_F(MissingScreens, EachMissingStateScreenIsReportedOnceAndTheOthersStillSwitch)
{
    WriteScreenSet(kTwoScreens);
    StartGame();
    EXPECT_EQ(Showing(), (Lines{"MainMenu"}));
    // Tutorial and settings are absent from this set as well, yet only the three state screens are
    // reported, in this order.
    EXPECT_EQ(MissingReports(), (Lines{"UIController: the screen set has no pause screen; switching the others",
                                       "UIController: the screen set has no end-game screen; switching the others",
                                       "UIController: the screen set has no shop screen; switching the others"}));
    // Emptying the log here lets the last check of the test see only reports made after start-up.
    log.Clear();

    Tap("MainMenu/Start");
    EXPECT_EQ(Showing(), (Lines{"InGame"}));
    Tap("InGame/Pause");
    EXPECT_EQ(Showing(), (Lines{})) << "the pause screen would show: nothing does";
    // Raised directly, since there is no pause screen whose button could be tapped. The controller
    // must still have moved to the paused state for the overlay to come back.
    uiEvents->ButtonResumeGame();
    EXPECT_EQ(Showing(), (Lines{"InGame"}));
    game->LevelComplete();  // no end screen to dress
    game->LevelFailed();
    // From here two missing screens are entered in a row, the end screen and the shop, and the way
    // back to the main menu must still work.
    uiEvents->ButtonShop();
    uiEvents->ButtonMainMenu();
    EXPECT_EQ(Showing(), (Lines{"MainMenu"}));
    game->LevelStart();  // armed or not, no tutorial screen is no failure
    EXPECT_TRUE(MissingReports().empty()) << "reported once per run";
}

// The first start of a day arms the tutorial; with no tutorial screen to open, a level start
// leaves it armed (still listening for the next level start) instead of spending it.
TEST(TutorialWithoutAScreen, StaysArmed)
{
    struct Case {
        const char* screenSet;
        int listenersLeft;  // level-start listeners after two level starts, against before them
    };
    // The null case keeps the default content root and so the real screen set: there the first
    // level start opens the tutorial and its listener goes, for a difference of -1. With
    // kTwoScreens nothing can open, the listener stays through both starts and the difference is
    // 0.
    for (const Case& c : {Case{kTwoScreens, 0}, Case{nullptr, -1}}) {
        SCOPED_TRACE(c.screenSet ? "no tutorial screen" : "the real screen set");
        TempFolder content("legwork-screens");
        ScreensFixture s;
        // A stored day other than today's makes this the first start of the day, which arms the
        // tutorial.
        s.store.SetInt(SaveKeyManager::DayNumber, s.today.day - 1);
        if (c.screenSet) {
            std::filesystem::create_directories(content / "resources/UIPrefabs");
            std::ofstream(content / "resources/UIPrefabs/Ui.json") << c.screenSet;
            s.scenes->GetResources().SetContentRoot(content.Path().string());
        }
        s.StartGame();
        // Counted after StartGame, so the armed tutorial's listener is already included.
        size_t before = s.game->OnLevelStart.Count();
        s.game->LevelStart();
        s.game->LevelStart();
        // Both counts are cast before subtracting; in size_t the expected -1 would wrap round to a
        // huge number.
        EXPECT_EQ(static_cast<int>(s.game->OnLevelStart.Count()) - static_cast<int>(before), c.listenersLeft);
    }
}

// No file is written, so loading fails. The controller must exist all the same, and the game
// events that normally switch screens must pass without a screen to act on.
TEST_F(MissingScreens, WithoutAScreenSetTheGameRunsOnAndSaysWhy)
{
    StartGame(3);
    ASSERT_NE(controller, nullptr);
    Lines reports = MissingReports();
    // One report for the failed load, then one for each of the five state screens: the three that
    // kTwoScreens lacks plus the main menu and the in-game overlay. The assertion is fatal because
    // the next line indexes the list.
    ASSERT_EQ(reports.size(), 6u);
    EXPECT_EQ(reports[0], "UIController: the screen set UIPrefabs/Ui could not be loaded; the game runs without screens");
    for (size_t i = 1; i < reports.size(); ++i) EXPECT_NE(reports[i].find("screen set has no"), std::string::npos);
    log.Clear();
    uiEvents->ButtonStartGame();
    game->LevelComplete();
    uiEvents->ButtonNextLevel();
    Frames(1);
    EXPECT_TRUE(MissingReports().empty());
}

// MainMenu lacks only its shop button, while EndGame has nothing but its panel. One report per
// empty field is expected, 1 + 6 = 7, and the filled fields must go on working.
TEST_F(MissingScreens, AScreenWithEmptyFieldsSaysWhichAndItsOtherButtonsStillWork)
{
    WriteScreenSet(R"({
      "name": "Ui",
      "components": [{ "type": "Canvas" }],
      "children": [
        { "name": "MainMenu", "active": false,
          "components": [{ "type": "MainMenuView", "_panel": "Ui/MainMenu", "_startButton": "Ui/MainMenu/Start" }],
          "children": [{ "name": "Start", "components": [{ "type": "RectTransform" }, { "type": "Image" }, { "type": "Button" }] }] },
        { "name": "EndGame", "active": false, "components": [{ "type": "EndGameMenuView", "_panel": "Ui/EndGame" }] }
      ]
    })");
    StartGame();
    std::vector<std::string> screenReports;
    for (const auto& w : Warnings())
        if (w.starts_with("Screen ")) screenReports.push_back(w);
    EXPECT_EQ(screenReports, (Lines{"Screen MainMenu: _shopButton is not set in the screen set",
                                    "Screen EndGame: _headerText is not set in the screen set",
                                    "Screen EndGame: _moneyIcon is not set in the screen set",
                                    "Screen EndGame: _moneyText is not set in the screen set",
                                    "Screen EndGame: _nextLevelButton is not set in the screen set",
                                    "Screen EndGame: _restartButton is not set in the screen set",
                                    "Screen EndGame: _scaleMoneyButton is not set in the screen set"}));
    // Attached after start-up, so the first Take holds only what the tap raises.
    GameEventsRecorder recorder;
    recorder.Attach(*game);
    Tap("MainMenu/Start");
    EXPECT_EQ(recorder.Take(), (Lines{"PlayerControllerSetActive(true)", "LevelStart"}));
    // Completing the level, the money event and the reward all concern labels and buttons this end
    // screen does not have; it must still show without them.
    game->LevelComplete();
    game->GetCurrentMoney(100);
    game->RewardMoney();
    EXPECT_EQ(Showing(), (Lines{"EndGame"}));
}

}  // namespace
