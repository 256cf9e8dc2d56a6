#pragma once
// Registers the camera room's scene components (CameraView, VirtualCameraView).

class ComponentRegistry;

void RegisterCameraComponents(ComponentRegistry& registry);
