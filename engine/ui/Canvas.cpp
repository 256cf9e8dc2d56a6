/*
 * Works out how many screen pixels one canvas unit covers, and registers the canvas with the
 * UISystem from Awake until OnDestroy. ScaleFactorFor chooses between the two free functions by
 * scale mode.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/World.h"
#include "engine/scene/Fields.h"
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <cmath>

float CanvasScaleFactor(Vector2 screen, Vector2 reference, float matchWidthOrHeight)
{
    // Negated comparisons also catch NaN, which x <= 0 would let through.
    if (!(screen.x > 0.0f) || !(screen.y > 0.0f) || !(reference.x > 0.0f) || !(reference.y > 0.0f)) return 0.0f;
    float match = math::Clamp01(matchWidthOrHeight);
    // Blending in log space makes 0.5 the geometric mean, so doubling the width and halving the
    // height leaves the scale unchanged, as a blend of two ratios should.
    float logWidth = std::log2(screen.x / reference.x);
    float logHeight = std::log2(screen.y / reference.y);
    // For a 2160x1920 screen and a 1080x1920 reference the logs are 1 and 0; match 0.5 gives
    // 2^0.5, about 1.41.
    return std::exp2(math::Lerp(logWidth, logHeight, match));
}

float CanvasExpandScaleFactor(Vector2 screen, Vector2 reference)
{
    if (!(screen.x > 0.0f) || !(screen.y > 0.0f) || !(reference.x > 0.0f) || !(reference.y > 0.0f)) return 0.0f;
    // The same sizes give min(2, 1) = 1: the larger ratio would push the height off the screen.
    return std::min(screen.x / reference.x, screen.y / reference.y);
}

float Canvas::ScaleFactorFor(Vector2 screen, Vector2 reference) const
{
    if (_scaleMode == CanvasScaleMode::Expand) return CanvasExpandScaleFactor(screen, reference);
    // Describe exposes the field without the setter's clamp. Clamping is left to
    // CanvasScaleFactor; NaN or infinity becomes 0, matching the width.
    float match = std::isfinite(_matchWidthOrHeight) ? _matchWidthOrHeight : 0.0f;
    return CanvasScaleFactor(screen, reference, match);
}

void Canvas::Describe(Fields& f)
{
    f.Add("_scaleMode", &Canvas::_scaleMode, {"MatchWidthOrHeight", "Expand"});
    f.Add("_referenceResolution", &Canvas::_referenceResolution);
    f.Add("_matchWidthOrHeight", &Canvas::_matchWidthOrHeight);
    f.Add("_sortingOrder", &Canvas::_sortingOrder);
}

void Canvas::Awake()
{
    if (auto* ui = GetWorld().GetSystem<UISystem>()) ui->AddCanvas(*this);
}

void Canvas::OnDestroy()
{
    if (auto* ui = GetWorld().GetSystem<UISystem>()) ui->RemoveCanvas(*this);
}
