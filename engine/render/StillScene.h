#pragma once
// StillScene (internal to engine/render): tells whether the main view would draw exactly what it
// drew the frame before: the same camera, look and light, the same shapes in the same places and
// colours, and the feedback specks where they were. A paused level behind its menu is such a
// scene; its picture can then be kept and shown again instead of drawn again. Keeps its lists
// between frames, so it allocates nothing once they have grown. Main thread only.

#include "engine/core/Math.h"
#include "engine/render/SceneView.h"

#include <cstdint>
#include <vector>

class Light;
class MeshRenderer;

class StillScene {
public:
    // Notes this frame's view and answers whether it repeats the one noted before.
    bool Repeats(const ViewRequest& view, const SceneLook& look, const Light* light,
                 const std::vector<MeshRenderer*>& meshes, uint64_t specksChanges);

private:
    struct ShapeStamp {
        const MeshRenderer* mesh = nullptr;
        Matrix4 model{1.0f};
        Vector4 color{0.0f};
        Vector4 emissive{0.0f};
        int shape = 0;
        int layer = 0;
        bool castsShadows = false;
        bool operator==(const ShapeStamp&) const = default;
    };
    struct ViewStamp {
        Vector3 position{0.0f};
        Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
        Vector4 fieldNearFarMask{0.0f};
        int width = 0, height = 0;
        unsigned framebuffer = 0;
        bool clearToSky = false;
        Vector4 background{0.0f};
        Vector3 ambient{0.0f}, skyTop{0.0f}, skyBottom{0.0f}, fogColor{0.0f};
        Vector3 fog{0.0f};  // start, end, on
        const Light* light = nullptr;
        Vector4 lightColor{0.0f};
        Vector3 lightDirection{0.0f};
        Vector4 lightShadow{0.0f};  // on, strength, distance, resolution
        uint64_t specksChanges = 0;
        bool operator==(const ViewStamp&) const = default;
    };

    ViewStamp _view, _previousView;
    std::vector<ShapeStamp> _shapes, _previousShapes;
    bool _havePrevious = false;
};
