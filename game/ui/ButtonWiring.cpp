/*
 * Attaches click listeners that do not refer back to the wiring object: each hub listener carries
 * its own copy of the hub reference and method, so a screen can use a local ButtonWiring in Awake.
 * The hub is read once, in the constructor, and must be current by then.
 */
#include "game/ui/ButtonWiring.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"

#include <utility>

ButtonWiring::ButtonWiring(Component& screen) : _screen(screen), _hub(UIEvents::Current) {}

Button* ButtonWiring::Present(const Ref<Button>& button, const char* field)
{
    Button* b = button.Get();
    if (!b) _screen.GetLog().Warning("Screen {}: {} is not set in the screen set", _screen.GetGameObject().Name(), field);
    return b;
}

void ButtonWiring::Raise(const Ref<Button>& button, const char* field, void (UIEvents::*raise)())
{
    Button* b = Present(button, field);
    if (!b) return;
    if (!_hub) {
        // One warning per wiring object, however many of its buttons lack a hub.
        if (!_toldNoHub)
            _screen.GetLog().Warning("Screen {}: no UIEvents hub; its buttons do nothing", _screen.GetGameObject().Name());
        _toldNoHub = true;
        return;
    }
    b->AddListener([hub = _hub, raise] {
        if (UIEvents* h = hub.Get()) (h->*raise)();
    });
}

void ButtonWiring::Call(const Ref<Button>& button, const char* field, std::function<void()> handler)
{
    if (Button* b = Present(button, field)) b->AddListener(std::move(handler));
}
