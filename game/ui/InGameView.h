#pragma once
// InGameView: the overlay while a level runs: the bank and the pause button. The bank label is fed
// every frame by the coin controller (OnGetBank), whether the overlay is visible or not.

#include "engine/core/Ref.h"
#include "game/ui/BaseMenuView.h"

class Button;
class Fields;
class GameObject;
class Text;

class InGameView final : public BaseMenuView {
public:
    static void Describe(Fields& f);

    void FindMyController();
    void Show() override { ShowPanel(_panel); }
    void Hide() override { HidePanel(_panel); }

    void Awake() override;

private:
    // Shows the bank ("{0}": a plain decimal integer, with a minus sign when negative).
    void UpdateMoneyText(int value);

    Ref<GameObject> _panel;
    Ref<Button> _pauseButton;
    Ref<Text> _moneyText;
    UIController* _controller = nullptr;
};
