#pragma once
// SettingsMenuView: the settings panel, laid over the main menu or the pause screen. Its open
// buttons (one on each of those screens) show it, its close button hides it; the switches on it
// are SettingSwitch buttons. It is no screen state of the UI controller: what lies under it stays
// as it was, and its dim backdrop takes the touches meant for it. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <vector>

class Button;
class Fields;
class GameObject;

class SettingsMenuView final : public Component {
public:
    static void Describe(Fields& f);

    void Show();
    void Hide();

    void Awake() override;

private:
    Ref<GameObject> _panel;
    std::vector<Ref<Button>> _openButtons;
    Ref<Button> _closeButton;
};
