#pragma once
// RectTransform: where a UI element sits inside its parent's rectangle. The anchors (fractions of
// the parent, min and max) mark a reference area in the parent; the size delta is added to the
// area's size, and the anchored position places the pivot relative to the reference point inside
// that area. Equal anchors give a fixed-size element pinned to a point of the parent; anchors
// (0,0)-(1,1) with a zero size delta fill it. The object's local scale (x, y) scales the element
// about its pivot, children included. Offsets are in canvas units.
//
// An object under a canvas without a RectTransform fills its parent.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UIRect.h"

class Fields;

class RectTransform : public Component {
public:
    static void Describe(Fields& f);

    // The element's rectangle inside `parent` (both in the same units). `parentScale` is the scale
    // the parent's own offsets were multiplied by; the element's offsets are multiplied by it too.
    static UIRect Place(const UIRect& parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                        Vector2 anchoredPosition, Vector2 sizeDelta, Vector2 parentScale = Vector2(1.0f),
                        Vector2 ownScale = Vector2(1.0f));

    Vector2 AnchorMin() const { return _anchorMin; }
    Vector2 AnchorMax() const { return _anchorMax; }
    Vector2 Pivot() const { return _pivot; }
    Vector2 AnchoredPosition() const { return _anchoredPosition; }
    Vector2 SizeDelta() const { return _sizeDelta; }
    void SetAnchorMin(Vector2 v) { _anchorMin = v; }
    void SetAnchorMax(Vector2 v) { _anchorMax = v; }
    void SetAnchors(Vector2 min, Vector2 max)
    {
        _anchorMin = min;
        _anchorMax = max;
    }
    void SetPivot(Vector2 v) { _pivot = v; }
    void SetAnchoredPosition(Vector2 v) { _anchoredPosition = v; }
    void SetSizeDelta(Vector2 v) { _sizeDelta = v; }
    // Anchors (0,0)-(1,1), no offsets: the element covers its parent.
    void Stretch();

    // As of the last layout pass (UISystem::Layout runs one at the start of each frame and before
    // drawing): the rectangle in canvas units and in screen pixels. Empty while not laid out.
    UIRect Rect() const { return _rect; }
    UIRect ScreenRect() const { return _screenRect; }

private:
    friend class UILayoutPass;

    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    Vector2 _anchoredPosition{0.0f, 0.0f};
    Vector2 _sizeDelta{100.0f, 100.0f};

    UIRect _rect;
    UIRect _screenRect;
};
