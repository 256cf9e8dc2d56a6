#pragma once
// SceneDrawer: the GL side of the Renderer (internal to engine/render). Draws one view in steps:
// fit the light's shadow map around the view, gather the shapes and cull them, upload their
// instances at once, then the passes: the shadow map, the opaque shapes instanced by kind, the sky
// behind them, see-through shapes back to front, and last the feedback specks (when given). Keeps its buffers between frames, so a
// running level allocates nothing. Needs a current GL context; re-creates its GL objects when the
// context changed.

#include "engine/core/Math.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/ScenePrograms.h"
#include "engine/render/SceneView.h"
#include "engine/render/ShadowFit.h"

#include <array>
#include <cstdint>
#include <vector>

class Light;
class Log;
class ParticlePool;
struct RenderStats;

class SceneDrawer {
public:
    explicit SceneDrawer(Log& log);
    ~SceneDrawer();
    SceneDrawer(const SceneDrawer&) = delete;
    SceneDrawer& operator=(const SceneDrawer&) = delete;

    // False when the GL programs cannot be built (logged once). `particles` may be null.
    bool Draw(const ViewRequest& view, const std::vector<MeshRenderer*>& meshes, const Light* light,
              const SceneLook& look, RenderStats& stats, const ParticlePool* particles = nullptr);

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
    // Each shape in its levels of detail: mesh index = shape * kMeshDetailCount + detail.
    static constexpr int kMeshCount = kPrimitiveShapeCount * kMeshDetailCount;
    // The opaque shapes in one batch per mesh, the small ones and those past the shadows' reach
    // (their shadow looked up per vertex) apart from the others, and the ground's slabs in
    // batches of their own, drawn last: what stands on the ground hides much of it, and a hidden
    // pixel costs nothing. The far ground's slabs need no shadow map.
    static constexpr int kSmallBatches = 0;
    static constexpr int kShapeBatches = kMeshCount;
    static constexpr int kGroundBatch = 2 * kMeshCount;
    static constexpr int kFarGroundBatch = 2 * kMeshCount + 1;
    static constexpr int kOpaqueBatches = 2 * kMeshCount + 2;

    bool EnsureResources();
    void Abandon();
    void Release();
    void EnsureShadowMap(int size);

    // --- the steps of a view, in order ---
    // Sorts the shapes of the view into the opaque and see-through lists and the shadow batch, and
    // notes the height band they take up for the next frame's shadow fit. Returns the number of
    // casters.
    int GatherAndCull(const ViewRequest& view, const ViewFrame& frame, const ShadowFit& shadow,
                      const std::vector<MeshRenderer*>& meshes, const SceneLook& look);
    // Opaque near to far, see-through far to near.
    void SortByDistance();
    // One buffer for every list, remembering where each batch starts; the shadow batch in its own.
    void UploadInstances();
    void ResetDrawState();
    void DrawShadowPass(const ShadowFit& shadow, RenderStats& stats);
    void BeginViewPass(const ViewRequest& view, const SceneLook& look);
    void SetLitUniforms(const LitProgram& lit, const ViewRequest& view, const ViewFrame& frame,
                        const ShadowFit& shadow, const Light* light, const SceneLook& look);
    // Each group of batches with its program: the small shapes, the others, the ground's blocks
    // near and far.
    struct OpaquePrograms {
        const LitProgram& small;
        const LitProgram& shapes;
        const LitProgram& ground;
        const LitProgram& farGround;
    };
    void DrawOpaquePass(const OpaquePrograms& programs, RenderStats& stats);
    void DrawSkyPass(const ViewRequest& view, const ViewFrame& frame, const SceneLook& look, RenderStats& stats);
    void DrawTransparentPass(const LitProgram& lit, RenderStats& stats);
    void DrawParticlePass(const ParticlePool& particles, const ViewRequest& view, const ViewFrame& frame,
                          const SceneLook& look, RenderStats& stats);
    // Leaves the state the overlays are promised.
    void RestoreOverlayState();

    void DrawBatch(int mesh, size_t firstInstance, size_t count);
    static int MeshIndex(int shape, MeshDetail detail) { return shape * kMeshDetailCount + int(detail); }
    // Puts a caster's triangles, moved into the world, in the shadow batch.
    void AddCaster(int mesh, const Matrix4& model);

    Log& _log;
    uint64_t _generation = 0;
    bool _failed = false;
    // The shapes and the ground's blocks, each with and without shadows; the small shapes'
    // shadows per vertex.
    LitProgram _lit, _litPlain, _ground, _groundPlain, _small;
    ShadowProgram _shadow;
    SkyProgram _sky;
    ParticleProgram _particles;
    unsigned _particleVao = 0, _particleBuffer = 0;
    bool _particlesPrimed = false;  // the pass has been drawn once in this context
    std::array<GpuMesh, kMeshCount> _meshes{};
    unsigned _instanceBuffer = 0;
    size_t _instanceCapacity = 0;
    unsigned _emptyVao = 0;
    unsigned _shadowFramebuffer = 0, _shadowTexture = 0;
    int _shadowSize = 0;
    // The height band the drawn shapes took up last frame; the shadow map only needs to cover it.
    float _bandLow = 0.0f, _bandHigh = 0.0f;

    // Scratch, kept between frames.
    std::array<std::vector<Placed>, kOpaqueBatches> _opaque;
    // The shadow casters as one batch of triangles in world space: drawn in one call, where an
    // instanced call costs the software renderer a set-up for every instance.
    std::vector<Vector3> _shadowVertices;
    std::vector<uint32_t> _shadowIndices;
    unsigned _shadowVao = 0, _shadowVertexBuffer = 0, _shadowIndexBuffer = 0;
    size_t _shadowVertexCapacity = 0, _shadowIndexCapacity = 0;
    // Each mesh's positions and triangles, kept on this side for the shadow batch.
    std::array<std::vector<Vector3>, kMeshCount> _meshPositions;
    std::array<std::vector<uint16_t>, kMeshCount> _meshIndices;
    std::vector<Placed> _transparent;
    std::vector<Instance> _upload;
    // Where each list starts in the uploaded buffer.
    std::array<size_t, kOpaqueBatches> _opaqueAt{};
    size_t _transparentAt = 0;
};
