// The screen state machine on the real screen set: start-up, the buttons of each screen clicked
// through the UI's pointer processing, the events they raise and the order of switch and event.

#include "ScreensFixture.h"

using Lines = std::vector<std::string>;

namespace {

// Tests run on the real screen set. A tap goes in at the UI end, and the recorder notes which game
// events come out and which screen was showing at that moment.
class ScreenFlow : public ScreensTest {
protected:
    GameEventsRecorder recorder;

    // Started once today already, so the daily tutorial stays out of the way.
    void StartAndRecord()
    {
        store.SetInt(SaveKeyManager::DayNumber, today.day);
        StartGame();
        ASSERT_NE(controller, nullptr);
        // The context is evaluated while an event is being raised, and its text is added to the
        // entry. "LevelStart [InGame]" thus proves that the switch came before the event; had the
        // event come first, the entry would end in [MainMenu].
        recorder.context = [this] { return "[" + Joined(Showing()) + "]"; };
        recorder.Attach(*game);
    }
};

TEST_F(ScreenFlow, TheScreenSetHoldsEveryPanelInactiveAndRegistersEachScreen)
{
    auto prefab = scenes->GetResources().LoadPrefab(UIController::kScreenSetPath);
    ASSERT_NE(prefab, nullptr);
    std::vector<std::string> panels;
    for (const ObjectData& child : prefab->Root().children) {
        // An object without an "active" field counts as active, so each panel in the set has to
        // say false explicitly.
        EXPECT_FALSE(child.active.value_or(true)) << child.name << " must start inactive: Hide does nothing on a screen never shown";
        panels.push_back(child.name);
    }
    // Compares names and order, so adding, removing or moving a panel in the screen set means
    // changing this list.
    EXPECT_EQ(panels, (Lines{"MainMenu", "InGame", "Pause", "EndGame", "Shop", "Tutorial", "Settings"}));

    StartAndRecord();
    EXPECT_NE(controller->MainMenu(), nullptr);
    EXPECT_NE(controller->InGame(), nullptr);
    EXPECT_NE(controller->PauseMenu(), nullptr);
    EXPECT_NE(controller->EndGameMenu(), nullptr);
    EXPECT_NE(controller->ShopMenu(), nullptr);
    EXPECT_NE(controller->Tutorial(), nullptr);
    EXPECT_EQ(Showing(), (Lines{"MainMenu"})) << "after start-up only the main menu shows";
    EXPECT_TRUE(recorder.Take().empty()) << "start-up raises nothing";
    for (const std::string& w : Warnings())
        EXPECT_FALSE(w.starts_with("Screen ")) << "every field of every screen is filled: " << w;
}

TEST_F(ScreenFlow, StartShowsTheOverlayThenActivatesThePlayerThenStartsTheLevel)
{
    StartAndRecord();
    Tap("MainMenu/Safe/StartButton");
    // Two events from one tap, in a fixed order: the player is activated before the level starts,
    // and the overlay is already up for both.
    EXPECT_EQ(recorder.Take(), (Lines{"PlayerControllerSetActive(true) [InGame]", "LevelStart [InGame]"}));
    EXPECT_EQ(Showing(), (Lines{"InGame"}));

    // The main menu's buttons are out of reach now: a tap where the start button was does nothing.
    Tap("MainMenu/Safe/StartButton");
    EXPECT_TRUE(recorder.Take().empty());
}

TEST_F(ScreenFlow, PauseAndResumeSwitchFirstThenRaise)
{
    StartAndRecord();
    Tap("MainMenu/Safe/StartButton");
    // Take also empties the recorder. Without this call the start events would stand in front of
    // GamePaused in the next comparison.
    recorder.Take();

    Tap("InGame/Safe/PauseButton");
    EXPECT_EQ(recorder.Take(), (Lines{"GamePaused [Pause]"}));
    EXPECT_EQ(Showing(), (Lines{"Pause"}));

    Tap("Pause/Safe/Card/ResumeButton");
    EXPECT_EQ(recorder.Take(), (Lines{"GameResumed [InGame]"}));
    EXPECT_EQ(Showing(), (Lines{"InGame"}));
}

// Both cases run in one game, one after the other. Each begins and ends at the main menu, so the
// lost case also checks that what the won case switched on (money, bonus, next level) is switched
// off again.
TEST_F(ScreenFlow, WonAndLostLevelsShowTheirEndScreenAndItsButtonLeadsBackToTheMenu)
{
    struct Case {
        const char* name;
        bool won;
        const char* header;
        const char* button;
        // Holds the whole recorder entry, with the screen that shows when the event is raised.
        const char* raised;
    };
    const std::vector<Case> cases = {
        {"won", true, "Complete!", "EndGame/Safe/NextLevelButton", "NextLevel [MainMenu]"},
        {"lost", false, "Lose :(", "EndGame/Safe/RestartButton", "LevelRestart [MainMenu]"},
    };
    StartAndRecord();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tap("MainMenu/Safe/StartButton");
        recorder.Take();
        // The level's end is raised on the game events themselves, as no button leads to it; the
        // controller has to react by listening.
        if (c.won)
            game->LevelComplete();
        else
            game->LevelFailed();
        EXPECT_EQ(Showing(), (Lines{"EndGame"}));
        EXPECT_TRUE(recorder.Take().empty()) << "showing the end screen raises nothing";
        EXPECT_EQ(Label("EndGame/Safe/Header"), c.header);
        EXPECT_EQ(Active("EndGame/Safe/NextLevelButton"), c.won);
        EXPECT_EQ(Active("EndGame/Safe/RestartButton"), !c.won);
        EXPECT_EQ(Active("EndGame/Safe/MoneyIcon"), c.won);
        EXPECT_EQ(Active("EndGame/Safe/MoneyText"), c.won);
        EXPECT_EQ(Active("EndGame/Safe/BonusButton"), c.won);

        Tap(c.button);
        // A single entry is expected: the button raises its one event, and by then the main menu
        // has replaced the end screen.
        EXPECT_EQ(recorder.Take(), (Lines{c.raised}));
        EXPECT_EQ(Showing(), (Lines{"MainMenu"}));
    }
}

TEST_F(ScreenFlow, TheShopOpensFromTheMainMenuAndClosesBackToItWithoutGameEvents)
{
    StartAndRecord();
    Tap("MainMenu/Safe/ShopButton");
    EXPECT_EQ(Showing(), (Lines{"Shop"}));
    Tap("Shop/Safe/Close");
    EXPECT_EQ(Showing(), (Lines{"MainMenu"}));
    // Checked once after both taps, so it covers the opening and the closing.
    EXPECT_TRUE(recorder.Take().empty());
}

TEST_F(ScreenFlow, LevelEndsSwitchFromWhateverScreenShows)
{
    StartAndRecord();
    game->LevelFailed();  // straight from the main menu: the transitions are not guarded
    EXPECT_EQ(Showing(), (Lines{"EndGame"}));
    // The restart button is the one a lost level shows. It leads back to the main menu, where the
    // start button can be tapped for the second half.
    Tap("EndGame/Safe/RestartButton");
    Tap("MainMenu/Safe/StartButton");
    Tap("InGame/Safe/PauseButton");
    game->LevelComplete();  // a win that lands while paused
    EXPECT_EQ(Showing(), (Lines{"EndGame"}));
    EXPECT_EQ(Label("EndGame/Safe/Header"), "Complete!");
}

TEST_F(ScreenFlow, MoneyLabelsShowTheirValueAsAPlainIntegerFromTheFrameEvents)
{
    StartAndRecord();
    struct Case {
        int value;
        const char* shown;
    };
    // 1250 shows that no thousands separator is put in. INT32_MIN is the edge case: its positive
    // counterpart does not fit in an int, so formatting by negating the value first would
    // overflow.
    const std::vector<Case> cases = {{0, "0"}, {1250, "1250"}, {-250, "-250"}, {INT32_MIN, "-2147483648"}};
    for (const Case& c : cases) {
        game->GetBank(c.value);
        // The label is read while its panel is inactive, so a hidden screen has to keep listening;
        // otherwise it would open with an old amount.
        EXPECT_EQ(Label("InGame/Safe/Bank/Amount"), c.shown) << "bank, fed while the overlay is hidden too";
        game->GetCurrentMoney(c.value);
        EXPECT_EQ(Label("EndGame/Safe/MoneyText"), c.shown) << "level money";
    }
    // Each label follows its own event only.
    game->GetBank(700);
    // The loop above sends the same value to both events and could not tell swapped labels apart;
    // 700 against 300 can.
    game->GetCurrentMoney(300);
    EXPECT_EQ(Label("InGame/Safe/Bank/Amount"), "700");
    EXPECT_EQ(Label("EndGame/Safe/MoneyText"), "300");
}

TEST_F(ScreenFlow, ShowTwiceActivatesThePanelOnceAndHideLeavesAHiddenScreenAlone)
{
    StartAndRecord();
    // Sits on the panel itself and counts real activations. A look at the active flag alone could
    // not tell one activation from two.
    struct Counter : Component {
        int enabled = 0, disabled = 0;
        void OnEnable() override { ++enabled; }
        void OnDisable() override { ++disabled; }
    };
    GameObject* panel = Ui("Pause");
    ASSERT_NE(panel, nullptr);
    // Added while the panel is still inactive, so nothing is counted before the first Show.
    Counter& counter = panel->AddComponent<Counter>();
    BaseMenuView& pause = *controller->PauseMenu();

    pause.Show();
    pause.Show();
    EXPECT_EQ(counter.enabled, 1);
    pause.Hide();
    pause.Hide();
    EXPECT_EQ(counter.disabled, 1);

    // A hidden screen does not look at its panel: one switched on by hand stays on until the screen
    // has been shown and hidden once.
    panel->SetActive(true);
    pause.Hide();
    EXPECT_TRUE(panel->ActiveSelf());
    // Show finds the panel already on but marks the screen as shown, and that mark is what lets
    // the following Hide switch the panel off.
    pause.Show();
    pause.Hide();
    EXPECT_FALSE(panel->ActiveSelf());
}

}  // namespace
