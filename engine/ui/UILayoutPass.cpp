/*
 * Flattens the object trees of the active canvases into one list of elements with their
 * rectangles, and answers pointer queries from it. Run sets each canvas's scale and rectangles,
 * then Visit descends, handing rectangle, scale and owning button to the children. Parents precede
 * children in the list, so a later element lies on top and HitTest searches backwards. Queries see
 * the state of the last Run.
 */
#include "engine/ui/UILayoutPass.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"

#include <cmath>

namespace {
// Treats a disabled component as absent, so the element neither draws nor hits through it.
template <class T>
T* Enabled(const GameObject& object)
{
    T* c = object.GetComponent<T>();
    return c && c->Enabled() ? c : nullptr;
}

bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
}  // namespace

void UILayoutPass::Run(std::span<Canvas* const> canvases, Vector2 screenSize, const UIRect& safeArea, Log& log)
{
    _elements.clear();
    for (Canvas* canvas : canvases) {
        GameObject& root = canvas->GetGameObject();
        if (root.IsDestroyed() || !canvas->IsActiveAndEnabled()) continue;

        Vector2 reference = canvas->_referenceResolution;
        // The negated comparisons catch NaN as well as zero and negative sizes; Finite then rules
        // out infinity.
        if (!(reference.x > 0.0f) || !(reference.y > 0.0f) || !Finite(reference)) {
            if (!_warnedReference) {
                log.Warning("UI: canvas '{}' has an unusable reference resolution; using 1080x1920", root.Name());
                _warnedReference = true;
            }
            reference = Vector2(1080.0f, 1920.0f);
        }
        float scale = canvas->ScaleFactorFor(screenSize, reference);
        canvas->_scaleFactor = scale;
        if (!(scale > 0.0f)) {
            // No screen to draw on (a minimised window): nothing is laid out or hit.
            canvas->_rect = canvas->_safeRect = UIRect{};
            continue;
        }
        // Dividing by the scale gives canvas units: a 2160x3840 screen at scale 2 becomes
        // 1080x1920.
        canvas->_rect = {0.0f, 0.0f, screenSize.x / scale, screenSize.y / scale};
        canvas->_safeRect = safeArea.Scaled(1.0f / scale);

        Visit(root, canvas->_rect, Vector2(1.0f), -1, *canvas);
    }
}

void UILayoutPass::Visit(GameObject& object, const UIRect& parentRect, Vector2 parentScale, int buttonElement,
                         Canvas& canvas)
{
    // Returning here leaves out the whole subtree, not just this object.
    if (!object.ActiveSelf() || object.IsDestroyed()) return;

    UIElement e;
    e.object = &object;
    e.canvas = &canvas;
    e.scaleFactor = canvas._scaleFactor;
    e.rectTransform = object.GetComponent<RectTransform>();
    e.image = Enabled<UIImage>(object);
    e.text = Enabled<Text>(object);
    e.button = Enabled<Button>(object);

    bool isRoot = &object == &canvas.GetGameObject();
    Vector2 scale = parentScale;
    if (isRoot) {
        e.rect = canvas._rect;  // a canvas always covers the whole screen
    } else if (Enabled<SafeArea>(object)) {
        // Taken from the canvas, whatever the parent's rectangle; the object's own scale is not
        // applied, and children inherit the parent's.
        e.rect = canvas._safeRect;
    } else if (e.rectTransform) {
        const RectTransform& rt = *e.rectTransform;
        Vector3 local = object.GetTransform().LocalScale();
        Vector2 own(local.x, local.y);
        if (!Finite(own)) own = Vector2(1.0f);
        e.rect = RectTransform::Place(parentRect, rt._anchorMin, rt._anchorMax, rt._pivot, rt._anchoredPosition,
                                      rt._sizeDelta, parentScale, own);
        // Scales multiply down the tree: 2 under a parent of 0.5 gives children 1.
        scale = parentScale * own;
    } else {
        e.rect = parentRect;
    }
    e.screenRect = e.rect.Scaled(e.scaleFactor);
    if (e.rectTransform) {
        e.rectTransform->_rect = e.rect;
        e.rectTransform->_screenRect = e.screenRect;
    }

    int index = static_cast<int>(_elements.size());
    if (e.button) {
        // Passed by value, so it reaches descendants but not siblings, and a nested button
        // replaces it for its own subtree. An index stays valid while _elements grows during the
        // recursion; a pointer might not.
        buttonElement = index;
        e.button->ApplyVisualState();
    }
    e.buttonElement = buttonElement;
    e.hitTarget = e.button || (e.image && e.image->RaycastTarget()) || (e.text && e.text->RaycastTarget());
    e.hitRect = e.screenRect;
    // The touch size is in canvas units, hence the scale. Only the hit area changes; the drawn
    // rectangle stays.
    if (e.button) e.hitRect = e.screenRect.GrownTo(e.button->MinTouchSize() * e.scaleFactor);
    _elements.push_back(e);

    UIRect rect = e.rect;
    for (GameObject* child : object.Children()) Visit(*child, rect, scale, buttonElement, canvas);
}

int UILayoutPass::HitTest(Vector2 screenPoint) const
{
    for (size_t i = _elements.size(); i-- > 0;) {
        const UIElement& e = _elements[i];
        // A target without a button still ends the search, and so shields what lies beneath it.
        if (e.hitTarget && e.hitRect.Contains(screenPoint)) return static_cast<int>(i);
    }
    return -1;
}

Button* UILayoutPass::ButtonAt(Vector2 screenPoint) const
{
    int hit = HitTest(screenPoint);
    if (hit < 0) return nullptr;
    // A hit on a button's label or icon leads to the button through the inherited index.
    int owner = _elements[static_cast<size_t>(hit)].buttonElement;
    if (owner < 0) return nullptr;
    Button* button = _elements[static_cast<size_t>(owner)].button;
    // A button that cannot be clicked yields null; the search does not go on to a button
    // underneath.
    return button && button->CanBeClicked() ? button : nullptr;
}
