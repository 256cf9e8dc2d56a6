/*
 * Joins the pause screen to the UI controller and pairs its one button with the resume event.
 */
#include "game/ui/PauseMenuView.h"

#include "engine/scene/Fields.h"
#include "engine/ui/Button.h"
#include "game/ui/ButtonWiring.h"
#include "game/ui/UIController.h"

void PauseMenuView::Describe(Fields& f)
{
    f.Add("_panel", &PauseMenuView::_panel);
    f.Add("_buttonResume", &PauseMenuView::_buttonResume);
}

void PauseMenuView::FindMyController()
{
    if (!_controller) _controller = LookUpController();
    // Without a controller the screen stays unregistered, yet Awake still goes on to wire the
    // button.
    if (_controller) _controller->AddView(*this);
}

void PauseMenuView::Awake()
{
    FindMyController();
    Expect(_panel.IsSet(), "_panel");
    ButtonWiring hub(*this);
    hub.Raise(_buttonResume, "_buttonResume", &UIEvents::ButtonResumeGame);
}
