/*
 * Switches a virtual camera between a live priority and its own by comparing camera names with the
 * object's name. Start gathers what SetActiveCamera needs and subscribes; OnDestroy undoes the
 * subscription.
 */
#include "game/camera/VirtualCameraView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/VirtualCamera.h"
#include "game/core/GameEvents.h"

void VirtualCameraView::Start()
{
    _startPosition = GetTransform().Position();
    _camera = GetGameObject().GetComponent<VirtualCamera>();
    // The scene's priority is read before subscribing, so no camera name can overwrite it first.
    if (VirtualCamera* camera = _camera.Get())
        _basePriority = camera->Priority();
    else
        GetLog().Warning("VirtualCameraView on '{}': the object has no VirtualCamera", GetGameObject().Name());
    _hub = GameEvents::Current;
    if (GameEvents* hub = _hub.Get())
        hub->OnSettingActiveCamera.Subscribe(this, &VirtualCameraView::SetActiveCamera);
    else
        GetLog().Warning("VirtualCameraView on '{}': there is no GameEvents hub; it will not answer to camera names",
                         GetGameObject().Name());
}

void VirtualCameraView::OnDestroy()
{
    // Uses the remembered hub, since Current may point at another one by now.
    if (GameEvents* hub = _hub.Get()) hub->OnSettingActiveCamera.Unsubscribe(this, &VirtualCameraView::SetActiveCamera);
    _hub.Reset();
}

void VirtualCameraView::SetActiveCamera(const std::string& name)
{
    VirtualCamera* camera = _camera.Get();
    if (!camera) return;
    // With a scene priority of 10, a matching name gives 100 and any other name gives 10 again.
    camera->SetPriority(GetGameObject().Name() == name ? kLivePriority : _basePriority);
}
