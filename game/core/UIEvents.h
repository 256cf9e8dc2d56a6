#pragma once
// UIEvents: the hub of button presses. One lives in the start scene; `Current` points at the newest
// instance. Same rules as GameEvents: synchronous, in subscription order, no allocation, one store
// transaction per raise, main thread only.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/core/BatchedRaise.h"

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

    void ButtonStartGame() { _raise(OnButtonStartGame); }
    void ButtonShop() { _raise(OnButtonShop); }
    void ButtonMainMenu() { _raise(OnButtonMainMenu); }
    void ButtonPauseGame() { _raise(OnButtonPauseGame); }
    void ButtonResumeGame() { _raise(OnButtonResumeGame); }
    void ButtonNextLevel() { _raise(OnButtonNextLevel); }
    void ButtonRestartGame() { _raise(OnButtonRestartGame); }
    void ButtonExitGame() { _raise(OnButtonExitGame); }
    void ButtonBuySkin(PlayerSkinUIView& skin) { _raise(OnButtonBuySkin, skin); }
    void ButtonSelectSkin(PlayerSkinUIView& skin) { _raise(OnButtonSelectSkin, skin); }
    void ButtonGetSkinByReward(PlayerSkinUIView& skin) { _raise(OnButtonGetSkinByReward, skin); }
    void ButtonAddMoneyByReward() { _raise(OnButtonAddMoneyByReward); }

private:
    BatchedRaise _raise;
};
