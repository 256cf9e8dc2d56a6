#pragma once
// Canvas: the root of a screen-space UI. Its children are laid out in canvas units on a canvas
// that scales from a reference resolution (portrait 1080x1920) to the screen, matching the
// screen's width, its height or a blend of the two, or (the expand mode) so the whole reference
// rectangle fits on the screen: the canvas then grows past it in width on wide screens and in
// height on tall ones, and nothing laid out for the reference shape leaves the screen. Several canvases draw in order of their
// sorting order (then in the order they were created); inside one, draw order follows the
// hierarchy, parents before children, siblings in order. A canvas inside another canvas's tree is
// laid out as an ordinary element of the outer one.
//
// The canvas registers with the UISystem while it exists; without one it is inert.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UIRect.h"

class Fields;

// Screen pixels per canvas unit for a screen of `screen` pixels: the width ratio (match 0), the
// height ratio (match 1), or their geometric blend in between. 0 for an empty screen or reference.
float CanvasScaleFactor(Vector2 screen, Vector2 reference, float matchWidthOrHeight);

enum class CanvasScaleMode { MatchWidthOrHeight, Expand };
// Screen pixels per canvas unit in the expand mode: the smaller of the two ratios.
float CanvasExpandScaleFactor(Vector2 screen, Vector2 reference);

class Canvas : public Component {
public:
    static void Describe(Fields& f);

    Vector2 ReferenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(Vector2 resolution) { _referenceResolution = resolution; }
    // 0: keep the reference width across the screen (the usual choice for portrait phones);
    // 1: keep the reference height; in between: a blend.
    float MatchWidthOrHeight() const { return _matchWidthOrHeight; }
    void SetMatchWidthOrHeight(float match) { _matchWidthOrHeight = math::Clamp01(match); }
    CanvasScaleMode ScaleMode() const { return _scaleMode; }
    void SetScaleMode(CanvasScaleMode mode) { _scaleMode = mode; }
    // Screen pixels per canvas unit on a screen of `screen` pixels, by this canvas's settings.
    float ScaleFactorFor(Vector2 screen, Vector2 reference) const;
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }

    // As of the last layout pass: screen pixels per canvas unit, the whole canvas (origin at its
    // lower-left corner) and the safe area, both in canvas units.
    float ScaleFactor() const { return _scaleFactor; }
    UIRect Rect() const { return _rect; }
    UIRect SafeRect() const { return _safeRect; }

    void Awake() override;
    void OnDestroy() override;

private:
    friend class UILayoutPass;

    Vector2 _referenceResolution{1080.0f, 1920.0f};
    float _matchWidthOrHeight = 0.0f;
    CanvasScaleMode _scaleMode = CanvasScaleMode::MatchWidthOrHeight;
    int _sortingOrder = 0;

    float _scaleFactor = 1.0f;
    UIRect _rect;
    UIRect _safeRect;
};
