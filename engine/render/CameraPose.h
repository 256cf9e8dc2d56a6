#pragma once
// A camera's pose: where it is, where it looks (forward +z) and its vertical field of view.

#include "engine/core/Math.h"

struct CameraPose {
    Vector3 position{0.0f};
    Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float fieldOfView = 60.0f;
};

// From `a` (t = 0) to `b` (t = 1); the rotation takes the short way.
CameraPose Interpolate(const CameraPose& a, const CameraPose& b, float t);
