#pragma once
// UIEvents: the hub of button presses. One lives in the start scene; `Current` points at the newest
// instance. Same rules as GameEvents: synchronous, in subscription order, no allocation, main
// thread only.

#include "engine/core/Component.h"
#include "engine/core/Event.h"

class Fields;
class PlayerSkinUIView;

class UIEvents : public Component {
public:
    static UIEvents* Current;
    static void Describe(Fields&) {}

    ~UIEvents() override;
    void Awake() override;
    void OnDestroy() override;

    Event<> OnButtonStartGame;
    Event<> OnButtonShop;
    Event<> OnButtonMainMenu;
    Event<> OnButtonPauseGame;
    Event<> OnButtonResumeGame;
    Event<> OnButtonNextLevel;
    Event<> OnButtonRestartGame;
    Event<> OnButtonExitGame;
    Event<PlayerSkinUIView&> OnButtonBuySkin;
    Event<PlayerSkinUIView&> OnButtonSelectSkin;
    Event<PlayerSkinUIView&> OnButtonGetSkinByReward;
    Event<> OnButtonAddMoneyByReward;

    void ButtonStartGame() { OnButtonStartGame.Raise(); }
    void ButtonShop() { OnButtonShop.Raise(); }
    void ButtonMainMenu() { OnButtonMainMenu.Raise(); }
    void ButtonPauseGame() { OnButtonPauseGame.Raise(); }
    void ButtonResumeGame() { OnButtonResumeGame.Raise(); }
    void ButtonNextLevel() { OnButtonNextLevel.Raise(); }
    void ButtonRestartGame() { OnButtonRestartGame.Raise(); }
    void ButtonExitGame() { OnButtonExitGame.Raise(); }
    void ButtonBuySkin(PlayerSkinUIView& skin) { OnButtonBuySkin.Raise(skin); }
    void ButtonSelectSkin(PlayerSkinUIView& skin) { OnButtonSelectSkin.Raise(skin); }
    void ButtonGetSkinByReward(PlayerSkinUIView& skin) { OnButtonGetSkinByReward.Raise(skin); }
    void ButtonAddMoneyByReward() { OnButtonAddMoneyByReward.Raise(); }
};
