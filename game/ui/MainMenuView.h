#pragma once
// MainMenuView: the main menu, with the start button and the shop button. It registers with the
// UI controller and wires its buttons when the screen set is created.

#include "engine/core/Ref.h"
#include "game/ui/BaseMenuView.h"

class Button;
class Fields;
class GameObject;

class MainMenuView final : public BaseMenuView {
public:
    static void Describe(Fields& f);

    // Looks the UI controller up once, then registers this screen with it.
    void FindMyController();
    void Show() override { ShowPanel(_panel); }
    void Hide() override { HidePanel(_panel); }

    void Awake() override;

private:
    Ref<GameObject> _panel;
    Ref<Button> _startButton;
    Ref<Button> _shopButton;
    UIController* _controller = nullptr;  // the controller outlives every screen
};
