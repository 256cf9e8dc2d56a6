#pragma once
// EndGameMenuView: the screen after a level. A won level offers the next level, the level money
// and the bonus button (the level money times four for watching a rewarded video); a lost one
// offers only a restart. The level-money label is fed every frame (OnGetCurrentMoney). Once the
// bonus has been paid (OnRewardMoney) its button hides until the next won level, so the bonus can
// be taken once per win. Two optional decorations (a ribbon behind the header, say) show for a win
// and for a loss respectively.

#include "engine/core/Ref.h"
#include "game/ui/BaseMenuView.h"

class Button;
class Fields;
class GameObject;
class Text;
class UIEvents;
class UIImage;

class EndGameMenuView final : public BaseMenuView {
public:
    static constexpr const char* kCompleteHeader = "Complete!";
    static constexpr const char* kLoseHeader = "Lose :(";

    static void Describe(Fields& f);

    void FindMyController();
    void Show() override { ShowPanel(_panel); }
    void Hide() override { HidePanel(_panel); }
    // Dresses the screen for a won (true) or lost (false) level.
    void ActivateState(bool isLevelComplete);

    void Awake() override;

private:
    void SetMoneyText(int value);
    void AskingEndLevelReward();
    void OnAdShowedDisableButton();

    Ref<GameObject> _panel;
    Ref<Text> _headerText;
    Ref<Button> _nextLevelButton;
    Ref<Button> _restartButton;
    Ref<UIImage> _moneyIcon;
    Ref<Text> _moneyText;
    Ref<Button> _scaleMoneyButton;
    Ref<GameObject> _wonLook;
    Ref<GameObject> _lostLook;
    UIController* _controller = nullptr;

    Ref<UIEvents> _hub;  // the hub the bonus button raises on, current at creation
};
