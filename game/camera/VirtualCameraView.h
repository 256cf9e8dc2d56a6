#pragma once
// VirtualCameraView: makes the virtual camera on its object answer to camera names. From its first
// frame it listens to GameEvents' OnSettingActiveCamera; a name equal to its object's name (exact,
// case-sensitive) lifts the camera's priority to 100, any other name puts it back to the priority
// the scene gave it. It stops listening when it is destroyed (with its scene), and a name raised
// before its first frame does not reach it.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <string>

class Fields;
class GameEvents;
class VirtualCamera;

class VirtualCameraView : public Component {
public:
    static constexpr int kLivePriority = 100;

    // Everything it keeps is read on its first frame.
    static void Describe(Fields&) {}

    void SetActiveCamera(const std::string& name);

    int BasePriority() const { return _basePriority; }
    const Vector3& StartPosition() const { return _startPosition; }

    void Start() override;
    void OnDestroy() override;

private:
    Ref<VirtualCamera> _camera;
    int _basePriority = 0;
    Vector3 _startPosition{0.0f};
    Ref<GameEvents> _hub;  // the hub it subscribed to, which may stop being the current one
};
