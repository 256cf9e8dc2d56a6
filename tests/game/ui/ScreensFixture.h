#pragma once
// A start scene for the screens: a game world with the hubs, a store in memory, a fixed date, a UI
// system on a 540x960 screen and a main controller whose controller list builds only the UI
// controller (plus, when a test asks, one made just before it, such as the coin controller). The screen set is the real one from content/ unless a test
// points the resources at a folder of its own.

#include "engine/core/Core.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/UI.h"
#include "game/core/GameCore.h"
#include "game/economy/IGetReward.h"
#include "game/ui/GameUI.h"
#include "tests/support/GameWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class ScreensFixture : public GameWorld {
public:
    // Made just before the UI controller when set; the UI controller is given `uiPlayer`.
    std::function<std::unique_ptr<BaseController>(MainController&)> beforeUI;
    GameObject* uiPlayer = nullptr;
    UISystem* ui = nullptr;
    LocalDate today{2024, 5, 17, 138};
    UIController* controller = nullptr;

    ScreensFixture()
    {
        AddScenes();
        ui = &world.AddSystem<UISystem>(world);
        ui->SetScreenSize({540.0f, 960.0f});
        controllers = {{[this](ControllerSetup& setup) { return beforeUI ? beforeUI(setup.Main()) : nullptr; }},
                       {[this](ControllerSetup& setup) -> std::unique_ptr<BaseController> {
                           return std::make_unique<UIController>(setup.Main(), uiPlayer);
                       }}};
        world.SetDateSource([this] { return today; });
    }

    // The start scene's objects; the controllers initialise (and the screen set appears) on the
    // first frame.
    void StartGame(int frames = 1)
    {
        OpenStartScene();
        CreateHubs();
        controller = CreateMainController().GetController<UIController>();
        Frames(frames);
    }

    // An object of the screen set by its path below the root ("MainMenu/Safe/StartButton"); null
    // (and a failure) when there is none.
    GameObject* Ui(const std::string& path) const
    {
        GameObject* root = world.FindObject("Ui");
        GameObject* o = root ? (path.empty() ? root : root->FindChild(path)) : nullptr;
        if (!o) ADD_FAILURE() << "no object Ui/" << path;
        return o;
    }
    bool Active(const std::string& path) const
    {
        GameObject* o = Ui(path);
        return o && o->ActiveSelf();
    }
    std::string Label(const std::string& path) const
    {
        GameObject* o = Ui(path);
        Text* text = o ? o->GetComponent<Text>() : nullptr;
        if (o && !text) ADD_FAILURE() << "no label on Ui/" << path;
        return text ? text->GetText() : std::string();
    }
    // The screens whose panel is showing, in the screen set's order.
    std::vector<std::string> Showing() const
    {
        std::vector<std::string> out;
        GameObject* root = world.FindObject("Ui");
        if (!root) return out;
        for (GameObject* panel : root->Children())
            if (panel->ActiveSelf()) out.push_back(panel->Name());
        return out;
    }

    // A tap on a button through the UI's pointer processing: press and release over its centre.
    void Tap(const std::string& path, int finger = 1)
    {
        GameObject* o = Ui(path);
        if (!o) return;
        ui->Layout();
        UIRect r = o->GetComponent<RectTransform>()->ScreenRect();
        Vector2 centre{r.x + r.width / 2.0f, r.y + r.height / 2.0f};
        PointerSample down{finger, centre, PointerPhase::Began};
        ui->ProcessPointers({&down, 1});
        PointerSample up{finger, centre, PointerPhase::Ended};
        ui->ProcessPointers({&up, 1});
    }

    std::vector<std::string> Warnings() const
    {
        std::vector<std::string> out;
        for (const auto& line : log.Lines())
            if (line.level == LogLevel::Warning) out.push_back(line.text);
        return out;
    }
};

class ScreensTest : public ::testing::Test, public ScreensFixture {};

// Records the game events the screens raise, in order, each with the screens showing at that
// moment (so a line tells whether the switch came first).
class GameEventsRecorder {
public:
    std::vector<std::string> lines;
    std::vector<std::shared_ptr<IGetReward>> rewards;
    std::function<std::string()> context;

    void Attach(GameEvents& g)
    {
        g.OnPlayerControllerSetActive.Subscribe(this, &GameEventsRecorder::PlayerControllerSetActive);
        g.OnLevelStart.Subscribe(this, &GameEventsRecorder::LevelStart);
        g.OnGamePaused.Subscribe(this, &GameEventsRecorder::GamePaused);
        g.OnGameResumed.Subscribe(this, &GameEventsRecorder::GameResumed);
        g.OnNextLevel.Subscribe(this, &GameEventsRecorder::NextLevel);
        g.OnLevelRestart.Subscribe(this, &GameEventsRecorder::LevelRestart);
        g.OnRemoveMoney.Subscribe(this, &GameEventsRecorder::RemoveMoney);
        g.OnSelectSkin.Subscribe(this, &GameEventsRecorder::SelectSkin);
        g.OnAskingRewardedVideo.Subscribe(this, &GameEventsRecorder::AskingRewardedVideo);
    }
    std::vector<std::string> Take() { return std::exchange(lines, {}); }

private:
    void Note(std::string what) { lines.push_back(context ? what + " " + context() : what); }
    void PlayerControllerSetActive(bool value) { Note(value ? "PlayerControllerSetActive(true)" : "PlayerControllerSetActive(false)"); }
    void LevelStart() { Note("LevelStart"); }
    void GamePaused() { Note("GamePaused"); }
    void GameResumed() { Note("GameResumed"); }
    void NextLevel() { Note("NextLevel"); }
    void LevelRestart() { Note("LevelRestart"); }
    void RemoveMoney(int value) { Note("RemoveMoney(" + std::to_string(value) + ")"); }
    void SelectSkin(const std::string& name) { Note("SelectSkin(" + name + ")"); }
    void AskingRewardedVideo(const std::shared_ptr<IGetReward>& reward)
    {
        rewards.push_back(reward);
        Note("AskingRewardedVideo(" + (reward ? reward->ToString() : std::string("null")) + ")");
    }
};

// Builds an object tree from prefab text in the world's active scene.
inline GameObject& Build(World& world, const std::string& json)
{
    ObjectData data = ParseObject(Json::parse(json, nullptr, true, true), "",
                                  [](const std::string& path, const std::string& message) {
                                      ADD_FAILURE() << path << ": " << message;
                                  });
    return Instantiate(world, Prefab("Test", "test", std::move(data)));
}

// Joins names for compact expectations: {"MainMenu"} -> "MainMenu".
inline std::string Joined(const std::vector<std::string>& names)
{
    std::string out;
    for (const auto& n : names) out += (out.empty() ? "" : ",") + n;
    return out;
}
