#pragma once
// UILayoutPass: one walk over the canvases that computes every element's rectangle, in canvas
// units and in screen pixels, and lists the elements in draw order. Hit tests and drawing both
// read this list, so what takes a touch is exactly what is drawn on top.
//
// Inactive objects and everything below them are left out, as are destroyed ones. The element
// list keeps its storage between passes, so a pass allocates nothing once it has seen as many
// elements. Main thread only.

#include "engine/core/Math.h"
#include "engine/ui/UIRect.h"

#include <span>
#include <vector>

class Button;
class Canvas;
class GameObject;
class Log;
class RectTransform;
class Text;
class UIImage;

struct UIElement {
    GameObject* object = nullptr;
    Canvas* canvas = nullptr;
    RectTransform* rectTransform = nullptr;  // nullptr: the element fills its parent
    UIImage* image = nullptr;                // enabled components only
    Text* text = nullptr;
    Button* button = nullptr;
    UIRect rect;        // canvas units
    UIRect screenRect;  // screen pixels
    float scaleFactor = 1.0f;  // screen pixels per canvas unit
    int buttonElement = -1;    // the element whose button this element belongs to (self or an ancestor)
    bool hitTarget = false;    // takes pointer hits
    UIRect hitRect;            // screen pixels; grown to the minimum touch size for buttons
};

class UILayoutPass {
public:
    // `canvases` in draw order. The screen and its safe area are in pixels.
    void Run(std::span<Canvas* const> canvases, Vector2 screenSize, const UIRect& safeArea, Log& log);

    const std::vector<UIElement>& Elements() const { return _elements; }
    // The topmost element that takes hits at a screen point, or -1.
    int HitTest(Vector2 screenPoint) const;
    // The button a press at this point goes to: the one the topmost hit element belongs to. A
    // button that cannot be clicked, or an element that belongs to none, catches the press itself
    // (nullptr), so nothing below it is pressed either.
    Button* ButtonAt(Vector2 screenPoint) const;

private:
    void Visit(GameObject& object, const UIRect& parentRect, Vector2 parentScale, int buttonElement, Canvas& canvas);

    std::vector<UIElement> _elements;
    bool _warnedReference = false;
};
