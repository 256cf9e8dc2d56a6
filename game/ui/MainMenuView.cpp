/*
 * Joins the main menu to the UI controller, then pairs each button with the UIEvents member for
 * its click; the screen itself decides nothing about what follows.
 */
#include "game/ui/MainMenuView.h"

#include "engine/scene/Fields.h"
#include "engine/ui/Button.h"
#include "game/ui/ButtonWiring.h"
#include "game/ui/UIController.h"

void MainMenuView::Describe(Fields& f)
{
    f.Add("_panel", &MainMenuView::_panel);
    f.Add("_startButton", &MainMenuView::_startButton);
    f.Add("_shopButton", &MainMenuView::_shopButton);
}

void MainMenuView::FindMyController()
{
    // A repeated call reuses the pointer already found, but calls AddView again.
    if (!_controller) _controller = LookUpController();
    if (_controller) _controller->AddView(*this);
}

void MainMenuView::Awake()
{
    FindMyController();
    Expect(_panel.IsSet(), "_panel");
    ButtonWiring hub(*this);
    hub.Raise(_startButton, "_startButton", &UIEvents::ButtonStartGame);
    hub.Raise(_shopButton, "_shopButton", &UIEvents::ButtonShop);
}
