#include "engine/render/SceneDrawer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/GpuContext.h"
#include "engine/render/ParticlePool.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/Renderer.h"

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <utility>

namespace {

// Round shapes whose radius on screen is below this many pixels are drawn in their light form.
constexpr float kLightDetailPixels = 24.0f;
// Round shapes whose round side is narrower than this many pixels (as a radius) take their least
// form; in the shadow map, those narrower than this many texels.
constexpr float kLeastDetailPixels = 4.0f;
constexpr float kLeastDetailTexels = 3.0f;

// Shapes smaller than this (the radius around them, in world units) take their shadow per
// vertex: their faces are small, and the pixels of a crowd of runners then cost little.
constexpr float kSmallRadius = 0.6f;

// How far along the light a caster's shadow is followed, at most.
constexpr float kShadowReach = 60.0f;

// Whether a shape's shadow can fall on what the view shows with shadows: the shape swept along
// the light down to the lowest height anything is drawn at meets that part of the view.
bool CastsIntoView(const ShadowFit& shadow, const Vector3& centre, float radius, float lowest)
{
    float down = -shadow.direction.y;
    float reach = kShadowReach;
    if (down > 0.05f) reach = std::clamp((centre.y + radius - lowest) / down, 0.0f, kShadowReach);
    return shadow.receivers.IntersectsSwept(centre, centre + shadow.direction * reach, radius);
}

// A wide, flat, level box: a piece of the ground, drawn with the ground's pattern.
bool IsGroundSlab(PrimitiveShape shape, const Matrix4& model, const Vector3& axes)
{
    return shape == PrimitiveShape::Box && axes.y < 0.6f && axes.x > 2.5f && axes.z > 1.5f &&
           std::abs(model[1].y) > 0.9f * axes.y;
}


}  // namespace

SceneDrawer::SceneDrawer(Log& log) : _log(log) {}

SceneDrawer::~SceneDrawer()
{
    if (gpu::HasContext() && _generation == gpu::ContextGeneration())
        Release();
    else
        Abandon();
}

void SceneDrawer::Abandon()
{
    for (LitProgram* lit : {&_lit, &_litPlain, &_ground, &_groundPlain, &_small}) lit->program.Abandon();
    _shadow.program.Abandon();
    _sky.program.Abandon();
    _particles.program.Abandon();
    _particleVao = _particleBuffer = 0;
    _particlesPrimed = false;
    _meshes = {};
    _instanceBuffer = 0;
    _instanceCapacity = 0;
    _shadowVao = _shadowVertexBuffer = _shadowIndexBuffer = 0;
    _shadowVertexCapacity = _shadowIndexCapacity = 0;
    _emptyVao = 0;
    _shadowFramebuffer = _shadowTexture = 0;
    _shadowSize = 0;
}

void SceneDrawer::Release()
{
    for (LitProgram* lit : {&_lit, &_litPlain, &_ground, &_groundPlain, &_small}) lit->program.Release();
    _shadow.program.Release();
    _sky.program.Release();
    _particles.program.Release();
    if (_particleVao) glDeleteVertexArrays(1, &_particleVao);
    if (_particleBuffer) glDeleteBuffers(1, &_particleBuffer);
    for (GpuMesh& m : _meshes) {
        if (m.vao) glDeleteVertexArrays(1, &m.vao);
        if (m.vertices) glDeleteBuffers(1, &m.vertices);
        if (m.indices) glDeleteBuffers(1, &m.indices);
    }
    if (_instanceBuffer) glDeleteBuffers(1, &_instanceBuffer);
    if (_shadowVao) glDeleteVertexArrays(1, &_shadowVao);
    if (_shadowVertexBuffer) glDeleteBuffers(1, &_shadowVertexBuffer);
    if (_shadowIndexBuffer) glDeleteBuffers(1, &_shadowIndexBuffer);
    if (_emptyVao) glDeleteVertexArrays(1, &_emptyVao);
    if (_shadowFramebuffer) glDeleteFramebuffers(1, &_shadowFramebuffer);
    if (_shadowTexture) glDeleteTextures(1, &_shadowTexture);
    Abandon();
}

bool SceneDrawer::EnsureResources()
{
    if (!gpu::HasContext()) return false;
    if (_generation != gpu::ContextGeneration()) {
        Abandon();  // whatever we had went with the old context
        _failed = false;
        _generation = gpu::ContextGeneration();
    }
    if (_failed) return false;
    if (_lit.program.Id()) return true;

    bool ok = _lit.Build("lit", _log) && _litPlain.Build("lit without shadows", _log, "#define NO_SHADOWS\n") &&
              _ground.Build("ground", _log, "#define GROUND\n") &&
              _groundPlain.Build("ground without shadows", _log, "#define GROUND\n#define NO_SHADOWS\n") &&
              _small.Build("small shapes", _log, "#define VERTEX_SHADOW\n") &&
              _shadow.Build(_log) && _sky.Build(_log) && _particles.Build(_log);
    if (!ok) {
        _log.Warning("The renderer cannot build its shaders; nothing will be drawn");
        _failed = true;
        return false;
    }

    glGenBuffers(1, &_instanceBuffer);
    glGenVertexArrays(1, &_emptyVao);
    // The specks' buffer holds the whole pool, so a frame only rewrites what is alive.
    glGenVertexArrays(1, &_particleVao);
    glGenBuffers(1, &_particleBuffer);
    glBindVertexArray(_particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, _particleBuffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(ParticlePool::kCapacity * sizeof(ParticlePool::Instance)), nullptr,
                 GL_DYNAMIC_DRAW);
    for (GLuint a = 0; a < 2; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
        glVertexAttribPointer(a, 4, GL_FLOAT, GL_FALSE, sizeof(ParticlePool::Instance),
                              reinterpret_cast<const void*>(a * 4 * sizeof(float)));
    }
    glGenVertexArrays(1, &_shadowVao);
    glGenBuffers(1, &_shadowVertexBuffer);
    glGenBuffers(1, &_shadowIndexBuffer);
    glBindVertexArray(_shadowVao);
    glBindBuffer(GL_ARRAY_BUFFER, _shadowVertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _shadowIndexBuffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vector3), nullptr);
    for (int s = 0; s < kMeshCount; ++s) {
        MeshData data =
            BuildPrimitive(static_cast<PrimitiveShape>(s / kMeshDetailCount), static_cast<MeshDetail>(s % kMeshDetailCount));
        GpuMesh& m = _meshes[size_t(s)];
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vertices);
        glGenBuffers(1, &m.indices);
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.vertices.size() * sizeof(MeshVertex)), data.vertices.data(),
                     GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data.indices.size() * sizeof(uint16_t)), data.indices.data(),
                     GL_STATIC_DRAW);
        for (GLuint a = 2; a <= 7; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
        m.indexCount = int(data.indices.size());
        _meshPositions[size_t(s)].clear();
        for (const MeshVertex& v : data.vertices) _meshPositions[size_t(s)].push_back(v.position);
        _meshIndices[size_t(s)] = std::move(data.indices);
    }
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return true;
}

bool SceneDrawer::Draw(const ViewRequest& view, const std::vector<MeshRenderer*>& meshes, const Light* light,
                       const SceneLook& look, RenderStats& stats, const ParticlePool* particles)
{
    if (!EnsureResources()) return false;

    ViewFrame frame(view);
    ShadowFit shadow = FitShadowMap(view, frame, light, _bandLow, _bandHigh);
    int casters = GatherAndCull(view, frame, shadow, meshes, look);
    SortByDistance();
    UploadInstances();

    ResetDrawState();
    if (shadow.on) DrawShadowPass(shadow, stats);
    BeginViewPass(view, look);
    const LitProgram& lit = shadow.on ? _lit : _litPlain;
    const LitProgram& small = shadow.on ? _small : _litPlain;
    const LitProgram& ground = shadow.on ? _ground : _groundPlain;
    const LitProgram& farGround = _groundPlain;
    for (const LitProgram* p : {&small, &ground, &farGround, &lit}) SetLitUniforms(*p, view, frame, shadow, light, look);
    DrawOpaquePass({small, lit, ground, farGround}, stats);
    if (view.clearToSky) DrawSkyPass(view, frame, look, stats);
    DrawTransparentPass(lit, stats);
    // Drawn once before the first speck is alive too: the driver builds its code for the pass on
    // first use, and that belongs to the level's first frame rather than to the first kick.
    if (particles && (particles->Count() > 0 || !_particlesPrimed))
        DrawParticlePass(*particles, view, frame, look, stats);
    RestoreOverlayState();

    stats.shadowCasters += casters;
    return true;
}

int SceneDrawer::GatherAndCull(const ViewRequest& view, const ViewFrame& frame, const ShadowFit& shadow,
                               const std::vector<MeshRenderer*>& meshes, const SceneLook& look)
{
    // Room for every shape in every list up front, so a camera that comes upon more shapes than
    // before does not make the lists grow mid-level.
    if (_upload.capacity() < meshes.size()) {
        for (auto& v : _opaque) v.reserve(meshes.size());
        _transparent.reserve(meshes.size());
        _upload.reserve(meshes.size());
        // Every shape in its light form, the most a caster takes.
        size_t vertices = 0, indices = 0;
        for (int s = 0; s < kPrimitiveShapeCount; ++s) {
            size_t light = size_t(MeshIndex(s, MeshDetail::Light));
            vertices = std::max(vertices, _meshPositions[light].size());
            indices = std::max(indices, _meshIndices[light].size());
        }
        _shadowVertices.reserve(vertices * meshes.size());
        _shadowIndices.reserve(indices * meshes.size());
    }
    for (auto& v : _opaque) v.clear();
    _transparent.clear();
    _shadowVertices.clear();
    _shadowIndices.clear();

    Frustum lightFrustum(shadow.lightViewProj);
    int casters = 0;
    // Shapes smaller than this on screen (radius in pixels) take their light form.
    const float pixel = 2.0f * frame.tanHalfFov / float(view.height > 0 ? view.height : 1);  // at distance 1
    const float lightBelow = kLightDetailPixels * pixel;
    const float leastBelow = kLeastDetailPixels * pixel;
    const float drawFar = look.fog ? std::min(view.farClip, look.fogEnd) : view.farClip;
    float bandLow = 1e30f, bandHigh = -1e30f;
    // Last frame's lowest drawn shape: nothing below it can take a shadow.
    const float reachLow = _bandLow < _bandHigh ? _bandLow : -1e30f;
    // Wholly deeper in the view than shadows reach, where they have faded out: such a shape looks
    // the same without reading the shadow map per pixel.
    const Vector3 forward = view.rotation * Vector3(0.0f, 0.0f, 1.0f);
    auto pastShadows = [&](const Vector3& centre, float radius) {
        return glm::dot(centre - view.position, forward) - radius > shadow.far;
    };
    for (MeshRenderer* m : meshes) {
        const GameObject& object = m->GetGameObject();
        if (((static_cast<unsigned>(view.cullingMask) >> object.Layer()) & 1u) == 0) continue;
        Matrix4 model = m->GetTransform().LocalToWorldMatrix();
        Vector3 centre(model[3]);
        const Vector3 axes(glm::length(Vector3(model[0])), glm::length(Vector3(model[1])),
                           glm::length(Vector3(model[2])));
        const float scale = std::max({axes.x, axes.y, axes.z});
        const float radius = PrimitiveBoundingRadius(m->Shape()) * scale;
        Instance inst;
        std::memcpy(inst.model, glm::value_ptr(model), sizeof(inst.model));
        const Vector4& c = m->Color();
        const Vector4& e = m->Emissive();
        inst.color[0] = c.r, inst.color[1] = c.g, inst.color[2] = c.b, inst.color[3] = math::Clamp01(c.a);
        inst.emissive[0] = e.r, inst.emissive[1] = e.g, inst.emissive[2] = e.b, inst.emissive[3] = 1.0f;
        int shape = std::clamp(static_cast<int>(m->Shape()), 0, kPrimitiveShapeCount - 1);
        // How thick the shape is around its round side (the facets show there): capsules and
        // cylinders are round about their long axis, spheres every way.
        const float roundRadius = 0.5f * (m->Shape() == PrimitiveShape::Sphere ? scale : std::max(axes.x, axes.z));
        bool seeThrough = inst.color[3] < 0.999f;
        if (shadow.on && m->CastsShadows() && inst.color[3] >= 0.5f && lightFrustum.Intersects(centre, radius) &&
            CastsIntoView(shadow, centre, radius, reachLow)) {
            // Shadows are soft: the light form will do, and the least one for the thin parts.
            bool thin = roundRadius < kLeastDetailTexels * shadow.texelWorld;
            AddCaster(MeshIndex(shape, thin ? MeshDetail::Least : MeshDetail::Light), model);
            ++casters;
        }
        float distance = glm::length(centre - view.position);
        if (distance - radius > drawFar) continue;  // wholly in the fog
        if (!frame.frustum.Intersects(centre, radius)) continue;
        // How far the shape reaches up and down: its box's half height in the world.
        static const Vector3 kHalfSize[kPrimitiveShapeCount] = {
            {0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, {0.5f, 1.0f, 0.5f}, {0.5f, 1.0f, 0.5f}, {5.0f, 0.0f, 5.0f}};
        const Vector3& half = kHalfSize[shape];
        float reach = std::abs(model[0].y) * half.x + std::abs(model[1].y) * half.y + std::abs(model[2].y) * half.z;
        bandLow = std::min(bandLow, centre.y - reach);
        bandHigh = std::max(bandHigh, centre.y + reach);
        MeshDetail detail = roundRadius < leastBelow * distance ? MeshDetail::Least
                            : radius < lightBelow * distance    ? MeshDetail::Light
                                                                : MeshDetail::Full;
        int mesh = MeshIndex(shape, detail);
        if (seeThrough)
            _transparent.push_back({distance, mesh, inst});
        else if (IsGroundSlab(m->Shape(), model, axes))
            _opaque[pastShadows(centre, radius) ? kFarGroundBatch : kGroundBatch].push_back({distance, mesh, inst});
        else if (radius < kSmallRadius || pastShadows(centre, radius))
            _opaque[size_t(kSmallBatches + mesh)].push_back({distance, mesh, inst});
        else
            _opaque[size_t(kShapeBatches + mesh)].push_back({distance, mesh, inst});
    }
    _bandLow = bandLow - 0.1f;
    _bandHigh = bandHigh + 0.1f;
    return casters;
}

void SceneDrawer::AddCaster(int mesh, const Matrix4& model)
{
    const auto first = static_cast<uint32_t>(_shadowVertices.size());
    for (const Vector3& p : _meshPositions[size_t(mesh)]) _shadowVertices.push_back(Vector3(model * Vector4(p, 1.0f)));
    for (uint16_t i : _meshIndices[size_t(mesh)]) _shadowIndices.push_back(first + i);
}

void SceneDrawer::SortByDistance()
{
    // Near to far, so hidden pixels are skipped by the depth test before they are shaded.
    for (auto& v : _opaque)
        std::sort(v.begin(), v.end(), [](const Placed& a, const Placed& b) { return a.distance < b.distance; });
    std::sort(_transparent.begin(), _transparent.end(),
              [](const Placed& a, const Placed& b) { return a.distance > b.distance; });
}

void SceneDrawer::UploadInstances()
{
    // Opaque batches, then see-through shapes.
    _upload.clear();
    for (int s = 0; s < kOpaqueBatches; ++s) {
        _opaqueAt[size_t(s)] = _upload.size();
        for (const Placed& p : _opaque[size_t(s)]) _upload.push_back(p.instance);
    }
    _transparentAt = _upload.size();
    for (const Placed& t : _transparent) _upload.push_back(t.instance);

    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    size_t bytes = _upload.size() * sizeof(Instance);
    if (bytes > _instanceCapacity) _instanceCapacity = std::max(bytes, _instanceCapacity * 2);
    if (_instanceCapacity == 0) _instanceCapacity = 64 * sizeof(Instance);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(_instanceCapacity), nullptr, GL_STREAM_DRAW);  // orphan
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), _upload.data());

    if (_shadowIndices.empty()) return;
    // Orphaned and refilled like the instances; the index buffer belongs to the batch's array.
    glBindVertexArray(_shadowVao);
    auto refill = [](GLenum target, size_t bytes, size_t& capacity, const void* data) {
        if (bytes > capacity) capacity = std::max(bytes, capacity * 2);
        glBufferData(target, GLsizeiptr(capacity), nullptr, GL_STREAM_DRAW);
        glBufferSubData(target, 0, GLsizeiptr(bytes), data);
    };
    glBindBuffer(GL_ARRAY_BUFFER, _shadowVertexBuffer);
    refill(GL_ARRAY_BUFFER, _shadowVertices.size() * sizeof(Vector3), _shadowVertexCapacity, _shadowVertices.data());
    refill(GL_ELEMENT_ARRAY_BUFFER, _shadowIndices.size() * sizeof(uint32_t), _shadowIndexCapacity,
           _shadowIndices.data());
    glBindVertexArray(0);
}
