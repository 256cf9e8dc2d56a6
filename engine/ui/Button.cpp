/*
 * Runs the listeners of a click and shows the button's state as a tint on an image.
 * SetInteractable, SetPressed and SetTargetImage end in ApplyVisualState, which picks one of three
 * colours. The listener list is shared with a running click, so adding or removing listeners swaps
 * or drops the list instead of editing the one being walked.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/scene/Fields.h"
#include "engine/ui/UIImage.h"

void Button::Describe(Fields& f)
{
    f.Add("_id", &Button::_id);
    f.Add("_interactable", &Button::_interactable);
    f.Add("_targetImage", &Button::_targetImage);
    f.Add("_normalColor", &Button::_normalColor);
    f.Add("_pressedColor", &Button::_pressedColor);
    f.Add("_disabledColor", &Button::_disabledColor);
    f.Add("_minTouchSize", &Button::_minTouchSize);
}

void Button::Awake() { ApplyVisualState(); }

UIImage* Button::TargetImage() const { return _targetImage.Get(); }

void Button::AddListener(Listener listener)
{
    // Calling an empty std::function throws, so one is never stored.
    if (!listener) return;
    if (!_listeners)
        _listeners = std::make_shared<std::vector<Listener>>();
    else if (_listeners.use_count() > 1)
        _listeners = std::make_shared<std::vector<Listener>>(*_listeners);
    _listeners->push_back(std::move(listener));
}

void Button::RemoveAllListeners()
{
    // A click in progress keeps its own reference; the listeners it runs stay alive until it ends.
    _listeners.reset();
}

void Button::Click()
{
    if (!CanBeClicked() || !_listeners) return;
    // Raises the use count to 2, which makes AddListener copy the list rather than push into the
    // vector this loop is reading.
    std::shared_ptr<const std::vector<Listener>> running = _listeners;
    for (const Listener& listener : *running) listener();
}

void Button::SetInteractable(bool interactable)
{
    if (interactable == _interactable) return;
    _interactable = interactable;
    // Without this, a button turned off while held would show the pressed colour when turned on
    // again.
    if (!interactable) _pressed = false;
    ApplyVisualState();
}

void Button::SetTargetImage(UIImage* image)
{
    if (UIImage* old = _targetImage.Get(); old && old != image) old->SetStateTint(Vector4(1.0f), false);
    _targetImage = image;
    ApplyVisualState();
}

void Button::SetPressed(bool pressed)
{
    if (pressed == _pressed) return;
    _pressed = pressed;
    ApplyVisualState();
}

void Button::ApplyVisualState()
{
    // Never given a target: the object's own image, which code may add after the button.
    if (!_targetImage.IsSet()) _targetImage = GetGameObject().GetComponent<UIImage>();
    UIImage* image = _targetImage.Get();
    if (!image) return;
    // Being not interactable outranks being pressed.
    if (!_interactable)
        image->SetStateTint(_disabledColor, true);
    else if (_pressed)
        image->SetStateTint(_pressedColor, false);
    else
        image->SetStateTint(_normalColor, false);
}
