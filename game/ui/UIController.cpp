/*
 * Builds the screens, keeps them in step with the game and passes button presses on to it. A press
 * arrives through UIEvents, and its handler switches the screen, raises a game event or does both;
 * a won or lost level comes back through GameEvents and brings up the end screen. Handlers that
 * raise events read GameEvents::Current at that moment and check it, so without that hub the
 * screens still switch. The tutorial is a chain of two handlers that unsubscribe themselves once
 * done: ShowTutorial at a level start, then CloseTutorial at the next touch.
 */
#include "game/ui/UIController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/SceneManager.h"
#include "game/core/GameEvents.h"
#include "game/core/InputEvents.h"
#include "game/core/MainController.h"
#include "game/core/SaveKeyManager.h"
#include "game/core/UIEvents.h"
#include "game/economy/MoneyRewardModel.h"
#include "game/economy/SkinRewardModel.h"
#include "game/skins/PlayerSkinUIView.h"
#include "game/ui/EndGameMenuView.h"
#include "game/ui/InGameView.h"
#include "game/ui/MainMenuView.h"
#include "game/ui/PauseMenuView.h"
#include "game/ui/ShopMenuView.h"
#include "game/ui/TutorialUIView.h"

#include <array>
#include <memory>

UIController::UIController(MainController& main, GameObject* player)
    : BaseController(main), _player(player), _saveData(main.GetWorld())
{
}

GameObject* UIController::Player() const { return _player.Get(); }

void UIController::AddView(MainMenuView& view) { _mainMenu = &view; }
void UIController::AddView(InGameView& view) { _inGame = &view; }
void UIController::AddView(PauseMenuView& view) { _pauseMenu = &view; }
void UIController::AddView(EndGameMenuView& view) { _endGameMenu = &view; }
void UIController::AddView(TutorialUIView& view) { _tutorial = &view; }
void UIController::AddView(ShopMenuView& view) { _shopMenu = &view; }

MainMenuView* UIController::MainMenu() const { return _mainMenu.Get(); }
InGameView* UIController::InGame() const { return _inGame.Get(); }
PauseMenuView* UIController::PauseMenu() const { return _pauseMenu.Get(); }
EndGameMenuView* UIController::EndGameMenu() const { return _endGameMenu.Get(); }
ShopMenuView* UIController::ShopMenu() const { return _shopMenu.Get(); }
TutorialUIView* UIController::Tutorial() const { return _tutorial.Get(); }

// ---------------------------------------------------------------- start-up

void UIController::Initialize()
{
    // Must come before the SwitchUI at the end: the screens register during this call, and a
    // switch made earlier would find none and report all five as missing.
    CreateScreenSet();

    GameEvents* game = GameEvents::Current;
    UIEvents* ui = UIEvents::Current;
    if (!ui) Main().GetLog().Warning("UIController: no UIEvents hub; the buttons will not reach the game");
    if (!game) Main().GetLog().Warning("UIController: no GameEvents hub; the screens will not follow the game");
    // Each hub is checked on its own, so when one is missing the other half is still connected and
    // the main menu still comes up.
    if (ui) {
        ui->OnButtonStartGame.Subscribe(this, &UIController::StartGame);
        ui->OnButtonPauseGame.Subscribe(this, &UIController::PauseGame);
        ui->OnButtonResumeGame.Subscribe(this, &UIController::ResumeGame);
        ui->OnButtonNextLevel.Subscribe(this, &UIController::NextLevel);
        ui->OnButtonRestartGame.Subscribe(this, &UIController::RestartGame);
        ui->OnButtonShop.Subscribe(this, &UIController::OpenShop);
        ui->OnButtonMainMenu.Subscribe(this, &UIController::OpenMainMenu);
        ui->OnButtonBuySkin.Subscribe(this, &UIController::BuySkin);
        ui->OnButtonSelectSkin.Subscribe(this, &UIController::SelectSkin);
        ui->OnButtonGetSkinByReward.Subscribe(this, &UIController::AskRewardSkin);
        ui->OnButtonAddMoneyByReward.Subscribe(this, &UIController::AskRewardMoney);
    }
    if (game) {
        game->OnLevelComplete.Subscribe(this, &UIController::WinGame);
        game->OnLevelFailed.Subscribe(this, &UIController::LoseGame);
    }

    // IsNewDay stands on the left because it also stores the day: that happens even when there is
    // no hub to wait on.
    if (IsNewDay() && game) {
        _gameEvents = game;
        game->OnLevelStart.Subscribe(this, &UIController::ShowTutorial);
    }
    // Shows the main menu and hides the other four, whatever state the prefab left them in.
    SwitchUI(UIState::MainMenu);
}

// The instance is not kept: its screens register themselves while it is being created.
void UIController::CreateScreenSet()
{
    World& world = Main().GetWorld();
    auto* scenes = world.GetSystem<SceneManager>();
    // A missing SceneManager and a failed load both end as a null prefab, so one check covers
    // them.
    std::shared_ptr<const Prefab> screens = scenes ? scenes->GetResources().LoadPrefab(kScreenSetPath) : nullptr;
    if (!screens) {
        world.GetLog().Warning("UIController: the screen set {} could not be loaded; the game runs without screens",
                               kScreenSetPath);
        // The screen references stay null after this; SwitchUI skips each of them, and the game
        // events are still raised.
        return;
    }
    Instantiate(world, *screens);
}

bool UIController::IsNewDay()
{
    int today = Main().GetWorld().Today().day;
    if (_saveData.LoadInt(SaveKeyManager::DayNumber) == today) return false;
    // Stored before the answer is given, so a day counts as new only once: with 14 stored and
    // today 15, this call returns true and leaves 15, and the next run on that day returns false.
    _saveData.SaveData(today, SaveKeyManager::DayNumber);
    return true;
}

// ---------------------------------------------------------------- screens

void UIController::SwitchUI(UIState state)
{
    int shown = static_cast<int>(state);
    // The value is used as an index below, so anything outside 0 to 4 must stop here.
    if (shown < 0 || shown > 4) return;
    // The order here and in kNames must match the UIState values: Shop is 4, so the shop screen
    // has to stay last in both.
    const std::array<BaseMenuView*, 5> screens = {_mainMenu.Get(), _inGame.Get(), _pauseMenu.Get(),
                                                  _endGameMenu.Get(), _shopMenu.Get()};
    static constexpr std::array<const char*, 5> kNames = {"main menu", "in-game", "pause", "end-game", "shop"};
    Main().GetLog().Info("UI: the {} screen", kNames[shown]);
    for (int i = 0; i < 5; ++i) {
        BaseMenuView* screen = screens[i];
        if (!screen) {
            // Bit i stands for screen i. A missing pause screen (2) sets the bit with value 4; the
            // next switch finds it set and stays quiet.
            if (!(_reportedMissing & (1u << i)))
                Main().GetLog().Warning("UIController: the screen set has no {} screen; switching the others",
                                        kNames[i]);
            _reportedMissing |= 1u << i;
            continue;
        }
        if (i == shown)
            screen->Show();
        else
            screen->Hide();
    }
    Main().GetLog().Info("UI: the {} screen is shown", kNames[shown]);
}

void UIController::StartGame()
{
    // The switch comes before the events, so whatever reacts to the level start, the tutorial
    // overlay included, finds the in-game screen already up.
    SwitchUI(UIState::InGame);
    if (GameEvents* game = GameEvents::Current) {
        game->PlayerControllerSetActive(true);
        game->LevelStart();
    }
}

void UIController::PauseGame()
{
    SwitchUI(UIState::Pause);
    if (GameEvents* game = GameEvents::Current) game->GamePaused();
}

void UIController::ResumeGame()
{
    SwitchUI(UIState::InGame);
    if (GameEvents* game = GameEvents::Current) game->GameResumed();
}

void UIController::NextLevel()
{
    // Goes to the main menu, not into play: the next level starts only when StartGame runs again.
    // RestartGame does the same.
    SwitchUI(UIState::MainMenu);
    if (GameEvents* game = GameEvents::Current) game->NextLevel();
}

void UIController::RestartGame()
{
    SwitchUI(UIState::MainMenu);
    if (GameEvents* game = GameEvents::Current) game->LevelRestart();
}

void UIController::OpenShop() { SwitchUI(UIState::Shop); }

void UIController::OpenMainMenu() { SwitchUI(UIState::MainMenu); }

void UIController::WinGame()
{
    SwitchUI(UIState::EndGame);
    // A win and a loss share one screen; the flag tells it which of the two to present.
    if (EndGameMenuView* end = _endGameMenu.Get()) end->ActivateState(true);
}

void UIController::LoseGame()
{
    SwitchUI(UIState::EndGame);
    if (EndGameMenuView* end = _endGameMenu.Get()) end->ActivateState(false);
}

// ---------------------------------------------------------------- money, skins, rewards

void UIController::BuySkin(PlayerSkinUIView& skin)
{
    // Only the price is passed on; the skin is neither selected nor marked as bought here.
    if (GameEvents* game = GameEvents::Current) game->RemoveMoney(skin.Price());
}

void UIController::SelectSkin(PlayerSkinUIView& skin)
{
    // The skin is identified by the name of its object, so renaming that object changes what the
    // listeners receive.
    if (GameEvents* game = GameEvents::Current) game->SelectSkin(skin.GetGameObject().Name());
}

void UIController::AskRewardSkin(PlayerSkinUIView& skin)
{
    // The model carries the reward along with the request; the controller keeps no pointer to it.
    if (GameEvents* game = GameEvents::Current) game->AskingRewardedVideo(std::make_shared<SkinRewardModel>(skin));
}

void UIController::AskRewardMoney()
{
    if (GameEvents* game = GameEvents::Current) game->AskingRewardedVideo(std::make_shared<MoneyRewardModel>());
}

// ---------------------------------------------------------------- the daily tutorial

void UIController::ShowTutorial()
{
    TutorialUIView* tutorial = _tutorial.Get();
    if (!tutorial) return;  // stays armed for the next level start
    InputEvents* input = InputEvents::current;
    // Without touches nothing could close it again, so it is not opened at all.
    if (input)
        tutorial->Show();
    else
        Main().GetLog().Warning("UIController: no InputEvents hub; the tutorial is skipped");
    // Reached whether the overlay was opened or skipped, so later level starts do not bring it up
    // again. It uses the hub remembered in Initialize, as Current may be a different one by now.
    if (GameEvents* game = _gameEvents.Get()) game->OnLevelStart.Unsubscribe(this, &UIController::ShowTutorial);
    if (input) {
        // Remembered so that CloseTutorial can unsubscribe from this same hub.
        _inputEvents = input;
        input->OnTouchBeganEvent.Subscribe(this, &UIController::CloseTutorial);
    }
}

// Any touch will do, wherever it lands. The handler then takes itself off, so later touches in
// play no longer reach it.
void UIController::CloseTutorial(Vector2 /*position*/)
{
    if (TutorialUIView* tutorial = _tutorial.Get()) tutorial->Hide();
    if (InputEvents* input = _inputEvents.Get()) input->OnTouchBeganEvent.Unsubscribe(this, &UIController::CloseTutorial);
}

ControllerEntry UIControllerEntry()
{
    // The lambda captures nothing: the main controller and the player are read from the setup when
    // the entry is called, not when it is made.
    return {[](ControllerSetup& setup) -> std::unique_ptr<BaseController> {
        return std::make_unique<UIController>(setup.Main(), setup.Player());
    }};
}
