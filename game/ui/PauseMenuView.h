/*
 * Declares a screen whose Show and Hide act on _panel alone, while Awake does the registering and
 * wiring.
 */
#pragma once
// PauseMenuView: the pause screen with its resume button.

#include "engine/core/Ref.h"
#include "game/ui/BaseMenuView.h"

class Button;
class Fields;
class GameObject;

class PauseMenuView final : public BaseMenuView {
public:
    static void Describe(Fields& f);

    void FindMyController();
    void Show() override { ShowPanel(_panel); }
    void Hide() override { HidePanel(_panel); }

    void Awake() override;

private:
    Ref<GameObject> _panel;
    Ref<Button> _buttonResume;
    // Null until a lookup in FindMyController succeeds, then kept.
    UIController* _controller = nullptr;
};
