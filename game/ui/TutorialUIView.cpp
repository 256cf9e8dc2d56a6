/*
 * Finds the UI controller on waking, once, and registers the overlay there, so that ShowTutorial
 * and CloseTutorial can reach its panel.
 */
#include "game/ui/TutorialUIView.h"

#include "engine/scene/Fields.h"
#include "game/ui/UIController.h"

void TutorialUIView::Describe(Fields& f) { f.Add("_panel", &TutorialUIView::_panel); }

void TutorialUIView::FindMyController()
{
    if (!_controller) _controller = LookUpController();
    if (_controller) _controller->AddView(*this);
}

void TutorialUIView::Awake()
{
    FindMyController();
    Expect(_panel.IsSet(), "_panel");
}
