/*
 * Holds the steps that screens share. One flag guards the panel: ShowPanel and HidePanel act only
 * on a change, and since the flag starts false, a first HidePanel leaves the panel untouched.
 */
#include "game/ui/BaseMenuView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/core/MainController.h"
#include "game/ui/UIController.h"

#include <fmt/format.h>

#include <string_view>

void BaseMenuView::ShowPanel(const Ref<GameObject>& panel)
{
    if (_isShow) return;
    // An unset panel still flips the flag, so IsShow tells what was asked for, not what is
    // visible.
    if (GameObject* p = panel.Get()) p->SetActive(true);
    _isShow = true;
}

void BaseMenuView::HidePanel(const Ref<GameObject>& panel)
{
    if (!_isShow) return;
    if (GameObject* p = panel.Get()) p->SetActive(false);
    _isShow = false;
}

UIController* BaseMenuView::LookUpController() const
{
    auto* main = GetWorld().FindObjectOfType<MainController>(true);
    return main ? main->GetController<UIController>() : nullptr;
}

bool BaseMenuView::Expect(bool isSet, const char* field) const
{
    if (!isSet) GetLog().Warning("Screen {}: {} is not set in the screen set", GetGameObject().Name(), field);
    // This only reports; the caller decides whether to go on without the field.
    return isSet;
}

void BaseMenuView::ShowNumber(Text* label, int value)
{
    if (!label) return;
    // Eleven characters hold every int; the label keeps them in its small-string buffer.
    char buffer[16];
    // end.size is the untruncated length, so the view below is valid only while the text fits; the
    // longest, -2147483648, takes 11 of the 16 characters.
    auto end = fmt::format_to_n(buffer, sizeof buffer, "{0}", value);
    label->SetText(std::string_view(buffer, end.size));
}
