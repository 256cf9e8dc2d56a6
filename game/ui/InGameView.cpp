/*
 * Awake does the joining up: it registers the screen with the UI controller, wires the pause
 * button and subscribes the bank label. After that the screen only reacts, to Show and Hide and to
 * the bank event.
 */
#include "game/ui/InGameView.h"

#include "engine/core/Log.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/GameEvents.h"
#include "game/ui/ButtonWiring.h"
#include "game/ui/UIController.h"

void InGameView::Describe(Fields& f)
{
    f.Add("_panel", &InGameView::_panel);
    f.Add("_pauseButton", &InGameView::_pauseButton);
    f.Add("_moneyText", &InGameView::_moneyText);
}

void InGameView::FindMyController()
{
    // Kept once found; until then each call looks again.
    if (!_controller) _controller = LookUpController();
    if (_controller) _controller->AddView(*this);
}

void InGameView::Awake()
{
    FindMyController();
    Expect(_panel.IsSet(), "_panel");
    Expect(_moneyText.IsSet(), "_moneyText");
    ButtonWiring hub(*this);
    hub.Raise(_pauseButton, "_pauseButton", &UIEvents::ButtonPauseGame);
    if (GameEvents* events = GameEvents::Current)
        events->OnGetBank.Subscribe(this, &InGameView::UpdateMoneyText);
    else
        GetLog().Warning("Screen {}: no GameEvents hub; the bank is not shown", GetGameObject().Name());
}

// ShowNumber ignores an unset label, so the feed can keep running after Awake has warned about it.
void InGameView::UpdateMoneyText(int value) { ShowNumber(_moneyText.Get(), value); }
