/*
 * Enters this folder's component types in the registry, each under its class name as a string; a
 * new type that should be registered along with them needs its own line here.
 */
#include "engine/render/RegisterRenderComponents.h"

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/VirtualCamera.h"
#include "engine/scene/ComponentRegistry.h"

void RegisterRenderComponents(ComponentRegistry& registry)
{
    registry.Register<MeshRenderer>("MeshRenderer");
    registry.Register<Light>("Light");
    registry.Register<Camera>("Camera");
    registry.Register<RenderSettings>("RenderSettings");
    registry.Register<VirtualCamera>("VirtualCamera");
}
