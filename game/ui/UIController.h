#pragma once
// UIController: owns the game's screens. On Initialize it creates the screen set (the resource
// "UIPrefabs/Ui"), whose screens register with it and subscribe their own handlers first; then it
// turns button presses (UIEvents) into game events (GameEvents), shows the end screen when a level
// is won or lost, asks the ad side for rewarded videos, and opens the tutorial overlay at the first
// level start of a run that began on a new day (a day of the month other than the stored one).
//
// SwitchUI shows exactly one of the five state screens; the state is whatever it showed last. A
// screen set that lacks one of them still switches the others (each missing screen is reported
// once). The controller never touches the time scale: the level flow reacts to the events it
// raises. Created once by the main controller, it lives for the whole run. Main thread only.

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/core/BaseController.h"
#include "game/core/ControllerList.h"
#include "game/core/SaveDataRepo.h"
#include "game/ui/UIState.h"

class BaseMenuView;
class EndGameMenuView;
class GameEvents;
class GameObject;
class InGameView;
class InputEvents;
class MainMenuView;
class PauseMenuView;
class PlayerSkinUIView;
class ShopMenuView;
class TutorialUIView;

class UIController final : public BaseController, public IExecute {
public:
    static constexpr const char* kScreenSetPath = "UIPrefabs/Ui";

    // `player`: the player character's object (may be null); the shop finds the skins in its tree.
    UIController(MainController& main, GameObject* player);

    void Initialize() override;
    void Execute() override {}

    GameObject* Player() const;

    // Each stores the screen for its type, replacing an earlier one.
    void AddView(MainMenuView& view);
    void AddView(InGameView& view);
    void AddView(PauseMenuView& view);
    void AddView(EndGameMenuView& view);
    void AddView(TutorialUIView& view);
    void AddView(ShopMenuView& view);

    // The registered screens (null while missing).
    MainMenuView* MainMenu() const;
    InGameView* InGame() const;
    PauseMenuView* PauseMenu() const;
    EndGameMenuView* EndGameMenu() const;
    ShopMenuView* ShopMenu() const;
    TutorialUIView* Tutorial() const;

    // The handlers of the two reward buttons.
    void AskRewardSkin(PlayerSkinUIView& skin);
    void AskRewardMoney();

private:
    void CreateScreenSet();
    void SwitchUI(UIState state);
    bool IsNewDay();
    void ShowTutorial();
    void CloseTutorial(Vector2 position);

    void StartGame();
    void PauseGame();
    void ResumeGame();
    void NextLevel();
    void RestartGame();
    void OpenShop();
    void OpenMainMenu();
    void BuySkin(PlayerSkinUIView& skin);
    void SelectSkin(PlayerSkinUIView& skin);
    void WinGame();
    void LoseGame();

    Ref<MainMenuView> _mainMenu;
    Ref<InGameView> _inGame;
    Ref<PauseMenuView> _pauseMenu;
    Ref<EndGameMenuView> _endGameMenu;
    Ref<ShopMenuView> _shopMenu;
    Ref<TutorialUIView> _tutorial;
    Ref<GameObject> _player;
    SaveDataRepo _saveData;

    // The hubs the tutorial handlers were subscribed on, so they come off the same ones.
    Ref<GameEvents> _gameEvents;
    Ref<InputEvents> _inputEvents;
    unsigned _reportedMissing = 0;  // one bit per state screen already reported missing
};

// The main controller's entry: constructed with the player character.
ControllerEntry UIControllerEntry();
