#pragma once
// SceneDrawer: the GL side of the Renderer (internal to engine/render). Draws one view: the shadow
// map of the light, the opaque shapes instanced by kind, the sky behind them, then see-through
// shapes back to front. Keeps its buffers between frames, so a running level allocates nothing.
// Needs a current GL context; re-creates its GL objects when the context changed.

#include "engine/core/Math.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ShaderProgram.h"

#include <array>
#include <cstdint>
#include <vector>

class Light;
class Log;
struct RenderStats;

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

class SceneDrawer {
public:
    explicit SceneDrawer(Log& log);
    ~SceneDrawer();
    SceneDrawer(const SceneDrawer&) = delete;
    SceneDrawer& operator=(const SceneDrawer&) = delete;

    // False when the GL programs cannot be built (logged once).
    bool Draw(const ViewRequest& view, const std::vector<MeshRenderer*>& meshes, const Light* light,
              const SceneLook& look, RenderStats& stats);

private:
    struct Instance {
        float model[16];
        float color[4];
        float emissive[4];
    };
    struct GpuMesh {
        unsigned vao = 0, vertices = 0, indices = 0;
        int indexCount = 0;
    };
    struct Placed {
        float distance;
        int mesh;
        Instance instance;
    };
    // Each shape in its two levels of detail: mesh index = shape * 2 + detail.
    static constexpr int kMeshCount = kPrimitiveShapeCount * 2;

    bool EnsureResources();
    void Abandon();
    void Release();
    void EnsureShadowMap(int size);
    void DrawShadowMap(const Matrix4& lightViewProj);
    void DrawBatch(int mesh, size_t firstInstance, size_t count);

    Log& _log;
    uint64_t _generation = 0;
    bool _failed = false;
    ShaderProgram _lit, _litPlain, _shadow, _sky;  // _litPlain: without shadows
    std::array<GpuMesh, kMeshCount> _meshes{};
    unsigned _instanceBuffer = 0;
    size_t _instanceCapacity = 0;
    unsigned _emptyVao = 0;
    unsigned _shadowFramebuffer = 0, _shadowTexture = 0;
    int _shadowSize = 0;
    // The height band the drawn shapes took up last frame; the shadow map only needs to cover it.
    float _bandLow = 0.0f, _bandHigh = 0.0f;

    // Scratch, kept between frames.
    std::array<std::vector<Placed>, kMeshCount> _opaque;
    std::array<std::vector<Instance>, kMeshCount> _casters;
    std::vector<Placed> _transparent;
    std::vector<Instance> _upload;
};
