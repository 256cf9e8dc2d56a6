#pragma once
// BaseMenuView: the base of every screen in the screen set (the five state screens and the
// tutorial overlay). A screen owns one panel, the root object of everything it shows, and shows or
// hides it when the UI controller asks; showing a shown screen or hiding a hidden one does nothing.
// Every screen starts hidden, so the screen set must hold its panels inactive.
//
// The helpers below are what every screen does the same way: toggling the panel, looking up the UI
// controller through the main controller, and reporting a field the screen set left empty. The shop
// screen (another room) builds on them too.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class GameObject;
class Text;
class UIController;
class World;

class BaseMenuView : public Component {
public:
    virtual void Hide() = 0;
    virtual void Show() = 0;

protected:
    BaseMenuView() = default;

    bool IsShow() const { return _isShow; }
    void SetIsShow(bool isShow) { _isShow = isShow; }

    // Show(): activates the panel once and marks the screen shown. Hide(): the reverse.
    void ShowPanel(const Ref<GameObject>& panel);
    void HidePanel(const Ref<GameObject>& panel);

    // The UI controller of the main controller in this world, or null when either is missing.
    UIController* LookUpController() const;

    // Logs that the screen set left `field` of this screen empty; returns whether it is set.
    bool Expect(bool isSet, const char* field) const;

    // Shows a whole number on a label without allocating (labels fed every frame).
    static void ShowNumber(Text* label, int value);

private:
    bool _isShow = false;
};
