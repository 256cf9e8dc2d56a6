/*
 * Puts a shape on the Renderer's draw list while it is enabled and names its fields for scenes.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Fields.h"

void MeshRenderer::Describe(Fields& f)
{
    // The names stand in the order of PrimitiveShape's values; keep both lists in step.
    f.Add("_mesh", &MeshRenderer::_mesh, {"Box", "Sphere", "Capsule", "Cylinder", "Plane"});
    f.Add("_color", &MeshRenderer::_color);
    f.Add("_emissive", &MeshRenderer::_emissive);
    f.Add("_castShadows", &MeshRenderer::_castShadows);
}

void MeshRenderer::OnEnable()
{
    if (auto* r = GetWorld().GetSystem<Renderer>()) r->Add(*this);
}

void MeshRenderer::OnDisable()
{
    if (auto* r = GetWorld().GetSystem<Renderer>()) r->Remove(*this);
}
