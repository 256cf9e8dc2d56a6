#pragma once
// Where the light's shadow map lies for one view (internal to engine/render): an orthographic box
// in the light's frame around the part of the view that can show shadows.

#include "engine/core/Math.h"
#include "engine/render/SceneView.h"

class Light;

struct ShadowFit {
    bool on = false;               // the light casts shadows that can be seen
    Matrix4 lightViewProj{1.0f};   // draws the map
    Matrix4 lookup{1.0f};          // world to map coordinates (0..1, inside a clear border texel)
    float far = 0.0f;              // how far in front of the camera shadows reach
    float texelWorld = 0.0f;       // the size of one map texel in the world
    int size = 0;                  // texels per side
    Vector3 direction{0.0f, -1.0f, 0.0f};      // the way the light travels
    Frustum receivers{Matrix4(1.0f)};          // the part of the view that shows shadows
};

// `bandLow`..`bandHigh`: the heights the drawn shapes took up (empty when low >= high); only that
// slice of the view can hold a shadow, so the map is fitted around it.
ShadowFit FitShadowMap(const ViewRequest& view, const ViewFrame& frame, const Light* light, float bandLow,
                       float bandHigh);
