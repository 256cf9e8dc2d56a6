#include "engine/render/SceneDrawer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"
#include "engine/render/GpuContext.h"
#include "engine/render/Light.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shaders.h"

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// How far behind the visible region (towards the light) shapes still cast into it.
constexpr float kCasterReach = 60.0f;
// Round shapes whose radius on screen is below this many pixels are drawn in their light form.
constexpr float kLightDetailPixels = 24.0f;
// The sky's grid over the screen.
constexpr int kSkyColumns = 6;
constexpr int kSkyRows = 24;

void SetUniform(const ShaderProgram& p, const char* name, const Vector3& v)
{
    glUniform3f(p.Uniform(name), v.x, v.y, v.z);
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
    _lit.Abandon();
    _litPlain.Abandon();
    _shadow.Abandon();
    _sky.Abandon();
    _meshes = {};
    _instanceBuffer = 0;
    _instanceCapacity = 0;
    _emptyVao = 0;
    _shadowFramebuffer = _shadowTexture = 0;
    _shadowSize = 0;
}

void SceneDrawer::Release()
{
    _lit.Release();
    _litPlain.Release();
    _shadow.Release();
    _sky.Release();
    for (GpuMesh& m : _meshes) {
        if (m.vao) glDeleteVertexArrays(1, &m.vao);
        if (m.vertices) glDeleteBuffers(1, &m.vertices);
        if (m.indices) glDeleteBuffers(1, &m.indices);
    }
    if (_instanceBuffer) glDeleteBuffers(1, &_instanceBuffer);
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
    if (_lit.Id()) return true;

    bool ok = _lit.Build("lit", shaders::kLitVertex, shaders::kLitFragment, _log) &&
              _litPlain.Build("lit without shadows", shaders::kLitVertex, shaders::kLitFragment, _log,
                              "#define NO_SHADOWS\n") &&
              _shadow.Build("shadow", shaders::kShadowVertex, shaders::kShadowFragment, _log) &&
              _sky.Build("sky", shaders::kSkyVertex, shaders::kSkyFragment, _log);
    if (!ok) {
        _log.Warning("The renderer cannot build its shaders; nothing will be drawn");
        _failed = true;
        return false;
    }

    glGenBuffers(1, &_instanceBuffer);
    glGenVertexArrays(1, &_emptyVao);
    for (int s = 0; s < kMeshCount; ++s) {
        MeshData data = BuildPrimitive(static_cast<PrimitiveShape>(s / 2), s % 2 ? MeshDetail::Light : MeshDetail::Full);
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
    }
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return true;
}

void SceneDrawer::EnsureShadowMap(int size)
{
    if (_shadowTexture && _shadowSize == size) return;
    if (!_shadowTexture) {
        glGenTextures(1, &_shadowTexture);
        glGenFramebuffers(1, &_shadowFramebuffer);
    }
    _shadowSize = size;
    glBindTexture(GL_TEXTURE_2D, _shadowTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, _shadowFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, _shadowTexture, 0);
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void SceneDrawer::DrawBatch(int mesh, size_t firstInstance, size_t count)
{
    if (count == 0) return;
    const GpuMesh& m = _meshes[size_t(mesh)];
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    const char* base = reinterpret_cast<const char*>(firstInstance * sizeof(Instance));
    for (GLuint c = 0; c < 4; ++c)
        glVertexAttribPointer(2 + c, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), base + c * 4 * sizeof(float));
    glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), base + offsetof(Instance, color));
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), base + offsetof(Instance, emissive));
    glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_SHORT, nullptr, GLsizei(count));
}

bool SceneDrawer::Draw(const ViewRequest& view, const std::vector<MeshRenderer*>& meshes, const Light* light,
                       const SceneLook& look, RenderStats& stats)
{
    if (!EnsureResources()) return false;

    float aspect = float(view.width) / float(view.height > 0 ? view.height : 1);
    float tanHalf = std::tan(0.5f * view.fieldOfView * math::kDeg2Rad);
    Matrix4 viewMatrix = ViewMatrixFromPose(view.position, view.rotation);
    Matrix4 proj = glm::perspective(view.fieldOfView * math::kDeg2Rad, aspect, view.nearClip, view.farClip);
    Matrix4 viewProj = proj * viewMatrix;
    Frustum cameraFrustum(viewProj);

    // --- fit the shadow map around the part of the view that gets shadows ---
    bool shadows = light && light->Shadows() && light->ShadowStrength() > 0.0f && light->Intensity() > 0.0f;
    Matrix4 lightViewProj(1.0f);
    Matrix4 shadowLookup(1.0f);
    float shadowFar = std::min(view.farClip, light ? light->ShadowDistance() : 0.0f);
    float texelWorld = 0.0f;
    int shadowSize = light ? light->ShadowResolution() : 0;
    if (shadows) {
        Vector3 corners[8];
        int n = 0;
        for (float d : {view.nearClip, shadowFar}) {
            float hh = d * tanHalf, hw = hh * aspect;
            for (float sx : {-1.0f, 1.0f})
                for (float sy : {-1.0f, 1.0f}) corners[n++] = view.position + view.rotation * Vector3(sx * hw, sy * hh, d);
        }
        // Only the part of the slice where shapes stand (as of the last frame) can show a shadow:
        // cut the slice to that height band before fitting the map around it.
        Vector3 points[8 + 24];
        int count = 0;
        if (_bandLow < _bandHigh) {
            static const int kEdges[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3},
                                              {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
            for (const Vector3& c : corners)
                if (c.y >= _bandLow && c.y <= _bandHigh) points[count++] = c;
            for (const auto& e : kEdges) {
                const Vector3& a = corners[e[0]];
                const Vector3& b = corners[e[1]];
                for (float y : {_bandLow, _bandHigh}) {
                    if ((a.y - y) * (b.y - y) >= 0.0f || a.y == b.y) continue;
                    points[count++] = a + (b - a) * ((y - a.y) / (b.y - a.y));
                }
            }
        }
        if (count == 0) {
            for (const Vector3& c : corners) points[count++] = c;
        }

        // A box in the light's frame around that part of the view. Its size is rounded up and its
        // centre moved in whole texels, so a camera that only travels (as a follow camera does)
        // sees steady shadow edges.
        Vector3 dir = light->Direction();
        Quaternion lightRot = math::LookRotation(dir, std::abs(dir.y) > 0.99f ? Vector3(0, 0, 1) : Vector3(0, 1, 0));
        Quaternion toLight = glm::inverse(lightRot);
        Vector3 lo(1e30f), hi(-1e30f);
        for (int i = 0; i < count; ++i) {
            Vector3 l = toLight * points[i];
            lo = glm::min(lo, l);
            hi = glm::max(hi, l);
        }
        float extentX = std::ceil((hi.x - lo.x) + 0.5f), extentY = std::ceil((hi.y - lo.y) + 0.5f);
        float texelX = extentX / float(shadowSize), texelY = extentY / float(shadowSize);
        texelWorld = std::max(texelX, texelY);
        Vector3 eyeLocal(std::floor(0.5f * (lo.x + hi.x) / texelX) * texelX,
                         std::floor(0.5f * (lo.y + hi.y) / texelY) * texelY, lo.z - kCasterReach);
        Vector3 eye = lightRot * eyeLocal;
        lightViewProj = glm::ortho(-0.5f * extentX, 0.5f * extentX, -0.5f * extentY, 0.5f * extentY, 0.0f,
                                   hi.z - lo.z + kCasterReach) *
                        ViewMatrixFromPose(eye, lightRot);
        // The lit pass reads the map in 0..1 coordinates, inside a border of one clear texel.
        float inner = float(shadowSize - 2) / float(shadowSize);
        shadowLookup = glm::translate(Matrix4(1.0f), Vector3(0.5f, 0.5f, 0.5f)) *
                       glm::scale(Matrix4(1.0f), Vector3(0.5f * inner, 0.5f * inner, 0.5f)) * lightViewProj;
    }
    Frustum lightFrustum(lightViewProj);

    // --- gather the instances ---
    // Room for every shape in every list up front, so a camera that comes upon more shapes than
    // before does not make the lists grow mid-level.
    if (_upload.capacity() < 2 * meshes.size()) {
        for (auto& v : _opaque) v.reserve(meshes.size());
        for (auto& v : _casters) v.reserve(meshes.size());
        _transparent.reserve(meshes.size());
        _upload.reserve(2 * meshes.size());
    }
    for (auto& v : _opaque) v.clear();
    for (auto& v : _casters) v.clear();
    _transparent.clear();
    int casters = 0;
    // Shapes smaller than this on screen (radius in pixels) take their light form.
    const float lightBelow = kLightDetailPixels * 2.0f * tanHalf / float(view.height > 0 ? view.height : 1);
    const float drawFar = look.fog ? std::min(view.farClip, look.fogEnd) : view.farClip;
    float bandLow = 1e30f, bandHigh = -1e30f;
    for (MeshRenderer* m : meshes) {
        const GameObject& object = m->GetGameObject();
        if (((static_cast<unsigned>(view.cullingMask) >> object.Layer()) & 1u) == 0) continue;
        Matrix4 model = m->GetTransform().LocalToWorldMatrix();
        Vector3 centre(model[3]);
        float scale = std::max({glm::length(Vector3(model[0])), glm::length(Vector3(model[1])),
                                glm::length(Vector3(model[2]))});
        float radius = PrimitiveBoundingRadius(m->Shape()) * scale;
        Instance inst;
        std::memcpy(inst.model, glm::value_ptr(model), sizeof(inst.model));
        const Vector4& c = m->Color();
        const Vector4& e = m->Emissive();
        inst.color[0] = c.r, inst.color[1] = c.g, inst.color[2] = c.b, inst.color[3] = math::Clamp01(c.a);
        inst.emissive[0] = e.r, inst.emissive[1] = e.g, inst.emissive[2] = e.b, inst.emissive[3] = 1.0f;
        int shape = std::clamp(static_cast<int>(m->Shape()), 0, kPrimitiveShapeCount - 1);
        bool seeThrough = inst.color[3] < 0.999f;
        if (shadows && m->CastsShadows() && inst.color[3] >= 0.5f && lightFrustum.Intersects(centre, radius)) {
            _casters[size_t(shape * 2 + 1)].push_back(inst);  // shadows are soft: the light form will do
            ++casters;
        }
        float distance = glm::length(centre - view.position);
        if (distance - radius > drawFar) continue;  // wholly in the fog
        if (!cameraFrustum.Intersects(centre, radius)) continue;
        // How far the shape reaches up and down: its box's half height in the world.
        static const Vector3 kHalfSize[kPrimitiveShapeCount] = {
            {0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, {0.5f, 1.0f, 0.5f}, {0.5f, 1.0f, 0.5f}, {5.0f, 0.0f, 5.0f}};
        const Vector3& half = kHalfSize[shape];
        float reach = std::abs(model[0].y) * half.x + std::abs(model[1].y) * half.y + std::abs(model[2].y) * half.z;
        bandLow = std::min(bandLow, centre.y - reach);
        bandHigh = std::max(bandHigh, centre.y + reach);
        int mesh = shape * 2 + (radius < lightBelow * distance ? 1 : 0);
        if (seeThrough)
            _transparent.push_back({distance, mesh, inst});
        else
            _opaque[size_t(mesh)].push_back({distance, mesh, inst});
    }
    _bandLow = bandLow - 0.1f;
    _bandHigh = bandHigh + 0.1f;
    // Near to far, so hidden pixels are skipped by the depth test before they are shaded.
    for (auto& v : _opaque)
        std::sort(v.begin(), v.end(), [](const Placed& a, const Placed& b) { return a.distance < b.distance; });
    std::sort(_transparent.begin(), _transparent.end(),
              [](const Placed& a, const Placed& b) { return a.distance > b.distance; });

    // --- one upload: opaque batches, shadow batches, see-through shapes ---
    _upload.clear();
    std::array<size_t, kMeshCount> opaqueAt{}, casterAt{};
    for (int s = 0; s < kMeshCount; ++s) {
        opaqueAt[size_t(s)] = _upload.size();
        for (const Placed& p : _opaque[size_t(s)]) _upload.push_back(p.instance);
    }
    for (int s = 0; s < kMeshCount; ++s) {
        casterAt[size_t(s)] = _upload.size();
        _upload.insert(_upload.end(), _casters[size_t(s)].begin(), _casters[size_t(s)].end());
    }
    size_t transparentAt = _upload.size();
    for (const Placed& t : _transparent) _upload.push_back(t.instance);

    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    size_t bytes = _upload.size() * sizeof(Instance);
    if (bytes > _instanceCapacity) _instanceCapacity = std::max(bytes, _instanceCapacity * 2);
    if (_instanceCapacity == 0) _instanceCapacity = 64 * sizeof(Instance);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(_instanceCapacity), nullptr, GL_STREAM_DRAW);  // orphan
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), _upload.data());

    // The shapes are wound counter-clockwise in the scene's frame; the mirrored view turns that
    // clockwise on screen.
    glFrontFace(GL_CW);
    // Whatever an overlay (or anyone) left behind.
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);

    // --- shadow map ---
    if (shadows) {
        EnsureShadowMap(shadowSize);
        glBindFramebuffer(GL_FRAMEBUFFER, _shadowFramebuffer);
        glViewport(0, 0, shadowSize, shadowSize);
        glClear(GL_DEPTH_BUFFER_BIT);
        glViewport(1, 1, shadowSize - 2, shadowSize - 2);  // the border stays clear
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        // The faces turned away from the light are enough for closed shapes, and half the work.
        glEnable(GL_CULL_FACE);
        glCullFace(GL_FRONT);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.5f, 3.0f);
        glUseProgram(_shadow.Id());
        glUniformMatrix4fv(_shadow.Uniform("uLightViewProj"), 1, GL_FALSE, glm::value_ptr(lightViewProj));
        for (int s = 0; s < kMeshCount; ++s) {
            DrawBatch(s, casterAt[size_t(s)], _casters[size_t(s)].size());
            if (!_casters[size_t(s)].empty()) ++stats.drawCalls;
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    }

    // --- the view ---
    glBindFramebuffer(GL_FRAMEBUFFER, view.framebuffer);
    glViewport(0, 0, view.width, view.height);
    if (view.clearToSky)
        glClearColor(look.fogColor.r, look.fogColor.g, look.fogColor.b, 1.0f);
    else
        glClearColor(view.background.r, view.background.g, view.background.b, view.background.a);
    // The sky is drawn over every pixel the shapes leave, so only a picture without it needs its
    // colour cleared.
    glClear(view.clearToSky ? GL_DEPTH_BUFFER_BIT : (GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT));
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);

    Vector3 lightColor(0.0f);
    Vector3 lightDir(0.0f, -1.0f, 0.0f);
    if (light) {
        lightColor = Vector3(light->Color()) * light->Intensity();
        lightDir = light->Direction();
    }
    const ShaderProgram& lit = shadows ? _lit : _litPlain;
    glUseProgram(lit.Id());
    glUniformMatrix4fv(lit.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniformMatrix4fv(lit.Uniform("uLightViewProj"), 1, GL_FALSE, glm::value_ptr(shadowLookup));
    glUniform1f(lit.Uniform("uNormalBias"), texelWorld * 2.5f);
    SetUniform(lit, "uLightDir", lightDir);
    SetUniform(lit, "uLightColor", lightColor);
    SetUniform(lit, "uAmbient", look.ambient);
    SetUniform(lit, "uSkyTop", look.skyTop);
    SetUniform(lit, "uCameraPos", view.position);
    SetUniform(lit, "uCameraForward", view.rotation * Vector3(0.0f, 0.0f, 1.0f));
    glUniform1f(lit.Uniform("uShadowStrength"), shadows ? light->ShadowStrength() : 0.0f);
    glUniform2f(lit.Uniform("uShadowFade"), shadowFar * 0.8f, shadowFar);
    float texel = shadowSize > 0 ? 1.0f / float(shadowSize) : 0.0f;
    glUniform2f(lit.Uniform("uShadowTexel"), texel, texel);
    SetUniform(lit, "uFogColor", look.fogColor);
    if (look.fog)
        glUniform2f(lit.Uniform("uFogRange"), look.fogStart, 1.0f / (look.fogEnd - look.fogStart));
    else
        glUniform2f(lit.Uniform("uFogRange"), 0.0f, 0.0f);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadows ? _shadowTexture : 0);
    glUniform1i(lit.Uniform("uShadowMap"), 0);

    // The ground (planes) last: most of it is hidden behind what stands on it.
    for (int s = 0; s < kMeshCount; ++s) {
        size_t count = _opaque[size_t(s)].size();
        DrawBatch(s, opaqueAt[size_t(s)], count);
        if (count) {
            ++stats.drawCalls;
            stats.instances += int(count);
            stats.triangles += int(count) * _meshes[size_t(s)].indexCount / 3;
        }
    }

    // The sky fills what the shapes left, at the far plane.
    if (view.clearToSky) {
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        glUseProgram(_sky.Id());
        Matrix4 inv = glm::inverse(viewProj);
        glUniformMatrix4fv(_sky.Uniform("uInvViewProj"), 1, GL_FALSE, glm::value_ptr(inv));
        SetUniform(_sky, "uCameraPos", view.position);
        SetUniform(_sky, "uSkyTop", look.skyTop);
        SetUniform(_sky, "uSkyBottom", look.skyBottom);
        SetUniform(_sky, "uFogColor", look.fogColor);
        glUniform1f(_sky.Uniform("uFogOn"), look.fog ? 1.0f : 0.0f);
        glUniform2f(_sky.Uniform("uGrid"), float(kSkyColumns), float(kSkyRows));
        glBindVertexArray(_emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, kSkyColumns * kSkyRows * 6);
        ++stats.drawCalls;
        glEnable(GL_CULL_FACE);
    }

    if (!_transparent.empty()) {
        glUseProgram(lit.Id());
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        glDepthFunc(GL_LESS);
        for (size_t i = 0; i < _transparent.size(); ++i) {
            DrawBatch(_transparent[i].mesh, transparentAt + i, 1);
            ++stats.drawCalls;
            ++stats.instances;
            stats.triangles += _meshes[size_t(_transparent[i].mesh)].indexCount / 3;
        }
        glDisable(GL_BLEND);
    }

    // Leave the state the overlays are promised.
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(0);
    stats.shadowCasters += casters;
    return true;
}
