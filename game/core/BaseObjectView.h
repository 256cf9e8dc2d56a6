#pragma once
// BaseObjectView: the base of most of the game's scene components ("views"). It adds world-space
// shortcuts over the component's own transform (GetTransform() comes from Component).

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class BaseObjectView : public Component {
public:
    Vector3 Position() const;
    void SetPosition(const Vector3& position);
    Quaternion Rotation() const;
    void SetRotation(const Quaternion& rotation);
};
