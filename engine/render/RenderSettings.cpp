/*
 * Enters a scene's look on the Renderer's list while it is enabled.
 */
#include "engine/render/RenderSettings.h"

#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Fields.h"

void RenderSettings::Describe(Fields& f)
{
    // These point at the members themselves, past the getters; FogEnd() still holds the end at
    // least 0.01 beyond the start when it is read.
    f.Add("_ambientColor", &RenderSettings::_ambientColor);
    f.Add("_skyTop", &RenderSettings::_skyTop);
    f.Add("_skyBottom", &RenderSettings::_skyBottom);
    f.Add("_fog", &RenderSettings::_fog);
    f.Add("_fogColor", &RenderSettings::_fogColor);
    f.Add("_fogStart", &RenderSettings::_fogStart);
    f.Add("_fogEnd", &RenderSettings::_fogEnd);
}

void RenderSettings::OnEnable()
{
    if (auto* r = GetWorld().GetSystem<Renderer>()) r->Add(*this);
}

void RenderSettings::OnDisable()
{
    if (auto* r = GetWorld().GetSystem<Renderer>()) r->Remove(*this);
}
