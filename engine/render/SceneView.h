#pragma once
// What one view of the scene asks for (internal to engine/render): where the camera stands and
// where the picture goes, the look of the scene, and the camera's matrices worked out once.

#include "engine/core/Math.h"
#include "engine/render/Frustum.h"

// The look of the scene, resolved from RenderSettings or the defaults.
struct SceneLook {
    Vector3 ambient;
    Vector3 skyTop;
    Vector3 skyBottom;
    Vector3 fogColor;
    float fogStart = 0.0f;
    float fogEnd = 1.0f;
    bool fog = false;
};

struct ViewRequest {
    Vector3 position{0.0f};
    Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float fieldOfView = 60.0f;
    float nearClip = 0.3f;
    float farClip = 200.0f;
    int cullingMask = -1;
    unsigned framebuffer = 0;
    int width = 1;
    int height = 1;
    bool clearToSky = true;
    Vector4 background{0.0f};
};

// The camera of a view: its projection and the frustum shapes are culled against.
struct ViewFrame {
    explicit ViewFrame(const ViewRequest& view);

    float aspect;
    float tanHalfFov;  // tangent of half the vertical field of view
    Matrix4 viewProj;
    Frustum frustum;
};
