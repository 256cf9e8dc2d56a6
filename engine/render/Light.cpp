/*
 * Keeps a directional light on the Renderer's list for as long as it is enabled, and names its
 * tunable fields for scenes.
 */
#include "engine/render/Light.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Fields.h"

void Light::Describe(Fields& f)
{
    f.Add("_color", &Light::_color);
    f.Add("_intensity", &Light::_intensity);
    f.Add("_shadows", &Light::_shadows);
    f.Add("_shadowStrength", &Light::_shadowStrength);
    f.Add("_shadowDistance", &Light::_shadowDistance);
    f.Add("_shadowResolution", &Light::_shadowResolution);
}

int Light::ShadowResolution() const
{
    // Doubles from 256 until the wanted size is reached: 1024 stays 1024, 1500 becomes 2048, and
    // zero or less gives 256.
    int r = 256;
    while (r < _shadowResolution && r < 4096) r *= 2;
    return r;
}

Vector3 Light::Direction() const { return math::Normalized(GetTransform().Forward()); }

void Light::OnEnable()
{
    if (auto* r = GetWorld().GetSystem<Renderer>()) r->Add(*this);
}

void Light::OnDisable()
{
    if (auto* r = GetWorld().GetSystem<Renderer>()) r->Remove(*this);
}
