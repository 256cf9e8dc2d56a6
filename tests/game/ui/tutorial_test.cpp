// The daily tutorial: armed on the first start of a day (the day of the month kept under
// "DayNumber"), opened at the first level start of the run, closed by the next touch that begins.

#include "ScreensFixture.h"

#include "engine/input/PointerInput.h"
#include "engine/input/ScriptedPointerSource.h"
#include "game/input/InputController.h"

#include <optional>

using Lines = std::vector<std::string>;

namespace {

bool Shows(const std::vector<std::string>& showing, const std::string& screen)
{
    return std::find(showing.begin(), showing.end(), screen) != showing.end();
}

TEST(DailyTutorial, TheFirstStartOfADayArmsTheTutorialAndStoresTheDay)
{
    struct Case {
        const char* name;
        std::optional<int> stored;
        bool armed;
    };
    // The fixture's date is 17 May; only the day of the month counts, so a start on 17 April that
    // was the last one reads as "today" too.
    const std::vector<Case> cases = {
        {"empty store", std::nullopt, true},
        {"started earlier today (or on the 17th of an earlier month)", 17, false},
        {"last started on the 16th", 16, true},
        {"a broken stored day", -3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScreensFixture s;
        if (c.stored) s.store.SetInt(SaveKeyManager::DayNumber, *c.stored);
        s.StartGame();
        EXPECT_EQ(s.store.GetInt(SaveKeyManager::DayNumber), 17);
        EXPECT_FALSE(Shows(s.Showing(), "Tutorial")) << "not before the level starts";
        s.game->LevelStart();
        EXPECT_EQ(Shows(s.Showing(), "Tutorial"), c.armed);
    }
}

// A start scene with the real touch input: fingers go through the pointer input to both the UI
// (clicks) and the input controller (touch events), as in the game.
class TutorialByTouch : public ScreensTest {
protected:
    ScriptedPointerSource* script = nullptr;

    struct TouchCounter {
        int began = 0;
        void Began(Vector2) { ++began; }
    } touches;

    ControllerList inputAndUI{Construct<InputController>(), UIControllerEntry()};

    TutorialByTouch()
    {
        auto& pointer = world.AddSystem<PointerInput>(world);
        auto source = std::make_unique<ScriptedPointerSource>();
        script = source.get();
        pointer.SetSource(std::move(source));
        world.SetService<ControllerList>(&inputAndUI);
    }

    Vector2 CentreOf(const std::string& path)
    {
        ui->Layout();
        UIRect r = Ui(path)->GetComponent<RectTransform>()->ScreenRect();
        return {r.x + r.width / 2.0f, r.y + r.height / 2.0f};
    }
    // A tap through the whole frame loop: press this frame, release the next.
    void TapByTouch(Vector2 at)
    {
        int64_t next = world.GetTime().FrameCount() + 1;
        script->PressAt(next, at).ReleaseAt(next + 1, at);
        Frames(3);
    }
};

TEST_F(TutorialByTouch, OpensOncePerRunAtTheFirstLevelStartAndClosesAtTheNextTouch)
{
    StartGame();
    input->OnTouchBeganEvent.Subscribe(&touches, &TouchCounter::Began);
    GameEventsRecorder recorder;
    recorder.Attach(*game);  // after the UI controller: gets the level start in the same raise

    TapByTouch(CentreOf("MainMenu/Safe/StartButton"));
    EXPECT_EQ(Showing(), (Lines{"InGame", "Tutorial"}));
    EXPECT_EQ(recorder.Take(), (Lines{"PlayerControllerSetActive(true)", "LevelStart"}))
        << "handlers after the tutorial's own still run in the raise that opened it";
    EXPECT_EQ(touches.began, 1) << "the press on the start button";

    // Anywhere on the screen: here on the empty middle of the level.
    TapByTouch({270.0f, 480.0f});
    EXPECT_EQ(Showing(), (Lines{"InGame"}));
    EXPECT_EQ(touches.began, 2) << "the closing touch is not consumed";

    // Later level starts of the same run leave it closed, and later touches do nothing to it.
    TapByTouch(CentreOf("InGame/Safe/PauseButton"));
    TapByTouch(CentreOf("Pause/Safe/Card/ResumeButton"));
    game->LevelFailed();
    TapByTouch(CentreOf("EndGame/Safe/RestartButton"));
    TapByTouch(CentreOf("MainMenu/Safe/StartButton"));
    EXPECT_EQ(Showing(), (Lines{"InGame"}));
    controller->Tutorial()->Show();
    TapByTouch({270.0f, 480.0f});
    EXPECT_EQ(Showing(), (Lines{"InGame", "Tutorial"})) << "no longer listening to touches";
}

}  // namespace
