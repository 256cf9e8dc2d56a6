#pragma once
// Registers the render room's scene components (MeshRenderer, Light, Camera, RenderSettings,
// VirtualCamera) under their type names.

class ComponentRegistry;

void RegisterRenderComponents(ComponentRegistry& registry);
