/*
 * Awake joins the screen to the UI controller, its buttons and the game events; ActivateState
 * picks the won or lost look, while Show and Hide deal with the panel alone. The bonus is a round
 * trip: the button raises a request on the UI hub, and the reward event hides the button until
 * ActivateState shows it for another win.
 */
#include "game/ui/EndGameMenuView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/core/GameEvents.h"
#include "game/ui/ButtonWiring.h"
#include "game/ui/UIController.h"

namespace {
// Switches the whole object that carries the component, and skips an unset reference.
template <class T>
void SetObjectActive(const Ref<T>& component, bool active)
{
    if (T* c = component.Get()) c->GetGameObject().SetActive(active);
}
}  // namespace

void EndGameMenuView::Describe(Fields& f)
{
    f.Add("_panel", &EndGameMenuView::_panel);
    f.Add("_headerText", &EndGameMenuView::_headerText);
    f.Add("_nextLevelButton", &EndGameMenuView::_nextLevelButton);
    f.Add("_restartButton", &EndGameMenuView::_restartButton);
    f.Add("_moneyIcon", &EndGameMenuView::_moneyIcon);
    f.Add("_moneyText", &EndGameMenuView::_moneyText);
    f.Add("_scaleMoneyButton", &EndGameMenuView::_scaleMoneyButton);
    f.Add("_wonLook", &EndGameMenuView::_wonLook);
    f.Add("_lostLook", &EndGameMenuView::_lostLook);
}

void EndGameMenuView::FindMyController()
{
    // A controller once found is kept, but AddView runs on each call that has one.
    if (!_controller) _controller = LookUpController();
    if (_controller) _controller->AddView(*this);
}

void EndGameMenuView::Awake()
{
    FindMyController();
    // These checks only log; the screen goes on without the missing parts, because each use tests
    // its reference again.
    Expect(_panel.IsSet(), "_panel");
    Expect(_headerText.IsSet(), "_headerText");
    Expect(_moneyIcon.IsSet(), "_moneyIcon");
    Expect(_moneyText.IsSet(), "_moneyText");

    ButtonWiring wiring(*this);
    // The same hub the wired buttons use, kept so the bonus handler can check for listeners before
    // raising.
    _hub = wiring.Hub();
    wiring.Raise(_nextLevelButton, "_nextLevelButton", &UIEvents::ButtonNextLevel);
    wiring.Raise(_restartButton, "_restartButton", &UIEvents::ButtonRestartGame);
    // The listener holds a reference it must resolve at the click, not a bare pointer, so a click
    // after the screen is gone does nothing.
    wiring.Call(_scaleMoneyButton, "_scaleMoneyButton", [self = Ref<EndGameMenuView>(this)] {
        if (EndGameMenuView* s = self.Get()) s->AskingEndLevelReward();
    });

    if (GameEvents* events = GameEvents::Current) {
        events->OnGetCurrentMoney.Subscribe(this, &EndGameMenuView::SetMoneyText);
        events->OnRewardMoney.Subscribe(this, &EndGameMenuView::OnAdShowedDisableButton);
    } else {
        GetLog().Warning("Screen {}: no GameEvents hub; the level money is not shown", GetGameObject().Name());
    }
}

void EndGameMenuView::ActivateState(bool isLevelComplete)
{
    SetObjectActive(_nextLevelButton, isLevelComplete);
    SetObjectActive(_restartButton, !isLevelComplete);
    if (Text* header = _headerText.Get()) header->SetText(isLevelComplete ? kCompleteHeader : kLoseHeader);
    SetObjectActive(_moneyIcon, isLevelComplete);
    SetObjectActive(_moneyText, isLevelComplete);
    // Brings the bonus button back if a paid bonus hid it on an earlier win.
    SetObjectActive(_scaleMoneyButton, isLevelComplete);
    if (GameObject* won = _wonLook.Get()) won->SetActive(isLevelComplete);
    if (GameObject* lost = _lostLook.Get()) lost->SetActive(!isLevelComplete);
}

void EndGameMenuView::SetMoneyText(int value) { ShowNumber(_moneyText.Get(), value); }

void EndGameMenuView::AskingEndLevelReward()
{
    UIEvents* hub = _hub.Get();
    // The request is raised only when something listens for it.
    if (hub && hub->OnButtonAddMoneyByReward.Count() > 0) hub->ButtonAddMoneyByReward();
}

// The coin controller subscribed to the same event earlier, so the bonus is already paid here.
void EndGameMenuView::OnAdShowedDisableButton() { SetObjectActive(_scaleMoneyButton, false); }
