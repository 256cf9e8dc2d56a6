/*
 * Computes an element's rectangle from its parent's and names the stored fields for Fields. Place
 * depends on its arguments alone, so it works without a component.
 */
#include "engine/ui/RectTransform.h"

#include "engine/scene/Fields.h"

void RectTransform::Describe(Fields& f)
{
    f.Add("_anchorMin", &RectTransform::_anchorMin);
    f.Add("_anchorMax", &RectTransform::_anchorMax);
    f.Add("_pivot", &RectTransform::_pivot);
    f.Add("_anchoredPosition", &RectTransform::_anchoredPosition);
    f.Add("_sizeDelta", &RectTransform::_sizeDelta);
}

void RectTransform::Stretch()
{
    _anchorMin = Vector2(0.0f);
    _anchorMax = Vector2(1.0f);
    _anchoredPosition = Vector2(0.0f);
    _sizeDelta = Vector2(0.0f);
}

UIRect RectTransform::Place(const UIRect& parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                            Vector2 anchoredPosition, Vector2 sizeDelta, Vector2 parentScale, Vector2 ownScale)
{
    Vector2 areaMin = parent.Min() + anchorMin * parent.Size();
    Vector2 areaMax = parent.Min() + anchorMax * parent.Size();
    Vector2 area = areaMax - areaMin;
    Vector2 size = area + sizeDelta * parentScale;
    Vector2 pivotAt = areaMin + area * pivot + anchoredPosition * parentScale;
    // Scaled after the pivot point is fixed, so the element grows about its pivot. In a 400 x 200
    // parent at the origin, centred anchors and pivot, a size delta of 100 x 100 and scale 2 give
    // size 200 x 200 and min (100, 0).
    size *= ownScale;
    // A size below zero (offsets larger than the area) is an empty element, not an inverted one.
    size = glm::max(size, Vector2(0.0f));
    Vector2 min = pivotAt - size * pivot;
    return {min.x, min.y, size.x, size.y};
}
