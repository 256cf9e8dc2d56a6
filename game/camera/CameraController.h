#pragma once
// CameraController: moves the camera rig onto the object it pursues late in every frame (after
// every controller's Execute, so the rig stands where the player ended up in the same frame), and
// asks for the named virtual cameras: "BaseVirtualCamera" when a level starts, "Start Position
// Camera" for the next level and for a restart.

#include "engine/core/Ref.h"
#include "game/camera/CameraView.h"
#include "game/core/BaseController.h"
#include "game/core/ControllerList.h"

#include <memory>

class GameObject;

class CameraController final : public BaseController, public IExecute, public ILateExecute {
public:
    static constexpr const char* kBaseCamera = "BaseVirtualCamera";
    static constexpr const char* kStartPositionCamera = "Start Position Camera";

    explicit CameraController(MainController& main);

    // Keeps the first rig it is given; a second one is ignored.
    void SetCamera(CameraView* camera);
    void SetPursuedObject(GameObject* obj);
    void SetCameraChanging();
    CameraView* Camera() const { return _camera.Get(); }

    void Initialize() override;
    void Execute() override {}
    void LateExecute() override;

private:
    void ActivateBaseCamera();
    void ActivateStartPositionCamera();

    Ref<CameraView> _camera;
};

// Builds the controller as the main controller needs it: constructed (and so registered), given
// the rig's CameraView, then the object to follow. A rig without a CameraView is logged.
std::unique_ptr<CameraController> MakeCameraController(MainController& main, GameObject* rig, GameObject* pursued);

// The main controller's entry: MakeCameraController with the scene's rig and the player character.
ControllerEntry CameraControllerEntry();
