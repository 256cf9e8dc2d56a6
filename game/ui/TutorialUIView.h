#pragma once
// TutorialUIView: the overlay that shows how to play (drag to run, double tap for slow time). The
// UI controller opens it at the first level start of a new day and closes it at the next touch; it
// registers and toggles its panel like the state screens, but no screen switch touches it.

#include "engine/core/Ref.h"
#include "game/ui/BaseMenuView.h"

class Fields;
class GameObject;

class TutorialUIView final : public BaseMenuView {
public:
    static void Describe(Fields& f);

    void FindMyController();
    void Show() override { ShowPanel(_panel); }
    void Hide() override { HidePanel(_panel); }

    void Awake() override;

private:
    Ref<GameObject> _panel;
    UIController* _controller = nullptr;
};
