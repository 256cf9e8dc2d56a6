/*
 * Connects the open and close buttons to Show and Hide, which switch the panel object on and off.
 * Awake leaves the panel in the state it finds it in.
 */
#include "game/ui/SettingsMenuView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Button.h"

void SettingsMenuView::Describe(Fields& f)
{
    f.Add("_panel", &SettingsMenuView::_panel);
    f.Add("_openButtons", &SettingsMenuView::_openButtons);
    f.Add("_closeButton", &SettingsMenuView::_closeButton);
}

void SettingsMenuView::Awake()
{
    if (!_panel.IsSet()) GetLog().Warning("Screen {}: _panel is not set; the settings cannot be shown", GetGameObject().Name());
    // All open buttons do the same thing, and an entry that is not set is skipped.
    for (const Ref<Button>& open : _openButtons)
        if (Button* b = open.Get()) b->AddListener([this] { Show(); });
    if (Button* close = _closeButton.Get()) close->AddListener([this] { Hide(); });
}

void SettingsMenuView::Show()
{
    if (GameObject* panel = _panel.Get()) panel->SetActive(true);
}

void SettingsMenuView::Hide()
{
    if (GameObject* panel = _panel.Get()) panel->SetActive(false);
}
