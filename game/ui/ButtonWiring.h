#pragma once
// ButtonWiring: connects a screen's buttons while the screen is being created. Buttons that raise
// a UIEvents event raise it on the hub that is current at that moment (held weakly: a hub that is
// gone makes the button do nothing). A button the screen set left empty is reported and skipped.

#include "engine/core/Ref.h"
#include "game/core/UIEvents.h"

#include <functional>

class Button;
class Component;

class ButtonWiring {
public:
    explicit ButtonWiring(Component& screen);

    // On click: the hub's raising method.
    void Raise(const Ref<Button>& button, const char* field, void (UIEvents::*raise)());
    // On click: the screen's own handler.
    void Call(const Ref<Button>& button, const char* field, std::function<void()> handler);

    UIEvents* Hub() const { return _hub.Get(); }

private:
    Button* Present(const Ref<Button>& button, const char* field);

    Component& _screen;
    Ref<UIEvents> _hub;
    bool _toldNoHub = false;
};
