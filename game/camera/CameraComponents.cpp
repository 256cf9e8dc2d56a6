/*
 * Adds both camera components to the registry, each under a string equal to its class name.
 */
#include "game/camera/CameraComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/camera/CameraView.h"
#include "game/camera/VirtualCameraView.h"

void RegisterCameraComponents(ComponentRegistry& registry)
{
    registry.Register<CameraView>("CameraView");
    registry.Register<VirtualCameraView>("VirtualCameraView");
}
