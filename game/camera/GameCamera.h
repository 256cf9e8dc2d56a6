#pragma once
// The public header of game/camera: the camera controller, the rig and the virtual-camera views.

#include "game/camera/CameraComponents.h"
#include "game/camera/CameraController.h"
#include "game/camera/CameraView.h"
#include "game/camera/VirtualCameraView.h"
