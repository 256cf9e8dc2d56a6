#pragma once
// Button: a clickable element. A click is a press and a release inside the same button, by mouse
// or by touch (see UISystem); it runs the click listeners in the order they were added. Listeners
// added or removed while a click runs take effect from the next click, and a listener may safely
// remove every listener, itself included. A button that is not interactable, disabled or on an
// inactive object takes no clicks; when not interactable its target image is drawn in grey.
//
// Touch-friendly by default: the area that takes touches is grown to at least 48 dp (144 canvas
// units, the reference canvas being 360 dp wide) in each direction, about the button's centre.
//
// A button may carry an id ("play", "next_level" ...): a name for code and tools that find it,
// which stays when the caption changes or is translated.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class Fields;
class UIImage;

class Button : public Component {
public:
    using Listener = std::function<void()>;
    static constexpr float kCanvasUnitsPerDp = 3.0f;
    static constexpr float kMinTouchDp = 48.0f;

    static void Describe(Fields& f);

    void AddListener(Listener listener);
    void RemoveAllListeners();
    size_t ListenerCount() const { return _listeners ? _listeners->size() : 0; }

    // What a pointer click does: runs the listeners, if the button can be clicked now.
    void Click();
    const std::string& Id() const { return _id; }
    void SetId(std::string id) { _id = std::move(id); }
    bool CanBeClicked() const { return _interactable && IsActiveAndEnabled(); }

    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable);

    // The image that shows the button's state; by default (or after setting nullptr) the UIImage
    // on the same object.
    UIImage* TargetImage() const;
    void SetTargetImage(UIImage* image);

    // Whether a pointer is holding the button down (and is over it).
    bool IsPressed() const { return _pressed; }
    // Smallest area, in canvas units, that takes touches.
    Vector2 MinTouchSize() const { return _minTouchSize; }
    void SetMinTouchSize(Vector2 size) { _minTouchSize = size; }

    Vector4 NormalColor() const { return _normalColor; }
    Vector4 PressedColor() const { return _pressedColor; }
    Vector4 DisabledColor() const { return _disabledColor; }

    // Tints the target image for the current state.
    void ApplyVisualState();

    void Awake() override;

private:
    friend class UISystem;
    void SetPressed(bool pressed);

    std::string _id;
    bool _interactable = true;
    Ref<UIImage> _targetImage;
    Vector4 _normalColor{1.0f};
    Vector4 _pressedColor{0.8f, 0.8f, 0.8f, 1.0f};
    Vector4 _disabledColor{0.85f, 0.85f, 0.85f, 0.7f};
    Vector2 _minTouchSize{kMinTouchDp * kCanvasUnitsPerDp, kMinTouchDp * kCanvasUnitsPerDp};

    // Shared with a click in progress, which keeps calling the list it started with.
    std::shared_ptr<std::vector<Listener>> _listeners;
    bool _pressed = false;
};
