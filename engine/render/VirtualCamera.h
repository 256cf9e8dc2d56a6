#pragma once
// VirtualCamera: one framing the main camera can take. The enabled virtual camera with the highest
// priority is live and poses the main camera; on a tie the one raised most recently wins (raised:
// enabled, or its priority set higher). When the live camera changes, the main camera blends from
// where it is to the new one over the new camera's blend time.
//
// The pose: the object's own position, or the follow target's position plus `_followOffset`
// (world axes) when a follow target is set; the object's own rotation, or a look at the look-at
// target when one is set. A field of view above 0 overrides the camera's own.
// Priorities are read at the camera update in the Renderer's LateFrame, so a priority written
// during a frame takes effect at that frame's camera update.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/CameraPose.h"

#include <cstdint>

class Fields;

class VirtualCamera : public Component {
public:
    static void Describe(Fields& f);

    int Priority() const { return _priority; }
    // A higher value counts as a raise (for ties).
    void SetPriority(int priority);
    GameObject* Follow() const { return _follow.Get(); }
    void SetFollow(GameObject* target) { _follow = target; }
    const Vector3& FollowOffset() const { return _followOffset; }
    void SetFollowOffset(const Vector3& offset) { _followOffset = offset; }
    GameObject* LookAt() const { return _lookAt.Get(); }
    void SetLookAt(GameObject* target) { _lookAt = target; }
    // Seconds of the blend when this camera goes live; 0 cuts.
    float BlendTime() const { return _blendTime > 0.0f ? _blendTime : 0.0f; }
    void SetBlendTime(float seconds) { _blendTime = seconds; }
    float FieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees) { _fieldOfView = degrees; }

    // Where this camera wants the main camera; `fallbackFov` when it sets no field of view.
    CameraPose ComputePose(float fallbackFov) const;

    // Order of the last raise; the brain breaks ties with it.
    uint64_t RaiseStamp() const { return _raiseStamp; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class CameraBrain;

    int _priority = 10;
    Ref<GameObject> _follow;
    Vector3 _followOffset{0.0f};
    Ref<GameObject> _lookAt;
    float _blendTime = 1.0f;
    float _fieldOfView = 0.0f;
    uint64_t _raiseStamp = 0;
};
