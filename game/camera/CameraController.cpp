/*
 * Keeps a camera rig on top of the object it pursues and turns level events into camera names. The
 * pursued object is stored on the rig, not here, so without a rig there is nothing to follow.
 * Camera names go out through the GameEvents hub, where each subscribed VirtualCameraView compares
 * them with its own object's name.
 */
#include "game/camera/CameraController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/core/GameEvents.h"
#include "game/core/MainController.h"

CameraController::CameraController(MainController& main) : BaseController(main) {}

void CameraController::SetCamera(CameraView* camera)
{
    if (!_camera) _camera = camera;
}

void CameraController::SetPursuedObject(GameObject* obj)
{
    if (CameraView* rig = _camera.Get()) rig->SetPursuedObject(obj);
}

void CameraController::SetCameraChanging()
{
    if (CameraView* rig = _camera.Get()) rig->SetObjectChangingState(true);
}

void CameraController::Initialize()
{
    GameEvents* hub = GameEvents::Current;
    if (!hub) return;
    hub->OnLevelStart.Subscribe(this, &CameraController::ActivateBaseCamera);
    hub->OnNextLevel.Subscribe(this, &CameraController::ActivateStartPositionCamera);
    hub->OnLevelRestart.Subscribe(this, &CameraController::ActivateStartPositionCamera);
}

void CameraController::LateExecute()
{
    CameraView* rig = _camera.Get();
    if (!rig) return;
    GameObject* pursued = rig->PursuedObject();
    if (!pursued) return;
    // Copies the position outright, with no offset or smoothing; the rig's rotation is left alone.
    rig->SetPosition(pursued->GetTransform().Position());
}

void CameraController::ActivateBaseCamera()
{
    // Reads Current at the time of the raise, so the name goes to the newest hub even if the
    // subscription was made on an earlier one.
    if (GameEvents::Current) GameEvents::Current->SetActiveCamera(kBaseCamera);
}

void CameraController::ActivateStartPositionCamera()
{
    if (GameEvents::Current) GameEvents::Current->SetActiveCamera(kStartPositionCamera);
}

std::unique_ptr<CameraController> MakeCameraController(MainController& main, GameObject* rig, GameObject* pursued)
{
    auto controller = std::make_unique<CameraController>(main);
    if (rig) {
        if (auto* view = rig->GetComponent<CameraView>())
            controller->SetCamera(view);
        else
            main.GetLog().Warning("CameraController: the camera rig '{}' has no CameraView; the camera will not follow",
                                  rig->Name());
    }
    // Must follow SetCamera, because without a rig the object is silently dropped. A null object
    // is passed on too and replaces any target the rig already had.
    controller->SetPursuedObject(pursued);
    return controller;
}

ControllerEntry CameraControllerEntry()
{
    return {[](ControllerSetup& setup) -> std::unique_ptr<BaseController> {
        return MakeCameraController(setup.Main(), setup.CameraRig(), setup.Player());
    }};
}
