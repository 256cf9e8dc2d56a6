#pragma once
// CameraView: the camera rig, the scene object the camera controller moves onto the object it
// pursues late in every frame. The virtual cameras hang below it (or follow it) and frame the
// scene from there. Of its settings only the pursued object is used by the follow; the others are
// carried for the scene data.

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/core/BaseObjectView.h"

class Fields;

class CameraView : public BaseObjectView {
public:
    static void Describe(Fields& f);

    GameObject* PursuedObject() const { return _pursuedObject.Get(); }
    float StopChangingDistance() const { return _stopChangingDistance; }
    float Smooth() const { return _smooth; }
    bool ObjectChanging() const { return _objectChanging; }
    bool IsRotate() const { return _cameraRotate; }

    // Follows `obj` from now on, and notes that the pursued object changed.
    void SetPursuedObject(GameObject* obj);
    void SetObjectChangingState(bool value) { _objectChanging = value; }

private:
    Ref<GameObject> _pursuedObject;
    float _stopChangingDistance = 1.0f;
    float _smooth = 0.9f;
    bool _objectChanging = false;
    bool _cameraRotate = false;
};
