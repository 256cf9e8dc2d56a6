// The GL passes of a SceneDrawer view: the shadow map, the opaque shapes, the sky and the
// see-through shapes, over the instances UploadInstances put in the buffer.

#include "engine/render/Light.h"
#include "engine/render/ParticlePool.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneDrawer.h"

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

namespace {

// The sky's grid over the screen.
constexpr int kSkyColumns = 6;
// The sky's colour changes with the height of the view direction, so the grid is finer in rows
// than in columns.
constexpr int kSkyRows = 24;

void SetVector(int location, const Vector3& v) { glUniform3f(location, v.x, v.y, v.z); }

// The fog's colour, and where it starts with how fast it thickens (a zero range: no fog).
void SetFog(int colorLocation, int rangeLocation, const SceneLook& look)
{
    SetVector(colorLocation, look.fogColor);
    // The shaders work out (depth - x) * y, clamped to 0..1. Fog from 20 to 120 gives (20, 0.01),
    // so depth 70 is half fogged; a zero y keeps the result at 0 for every depth. With fog on,
    // fogEnd must differ from fogStart.
    if (look.fog)
        glUniform2f(rangeLocation, look.fogStart, 1.0f / (look.fogEnd - look.fogStart));
    else
        glUniform2f(rangeLocation, 0.0f, 0.0f);
}

}  // namespace

// Keeps the same texture and framebuffer names for good and only reallocates the storage when the
// size changes. Leaves framebuffer 0 bound, so callers bind their target afterwards.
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
    // A sampler2DShadow needs the compare mode: a lookup returns the result of the comparison, 1
    // where the given depth is no farther than the stored one, and linear filtering blends
    // neighbouring results.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, _shadowFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, _shadowTexture, 0);
    // There is no colour attachment, so the framebuffer must be told to write and read none;
    // desktop GL 3.3 can otherwise hold it incomplete. The setting stays with this framebuffer.
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Draws `count` neighbouring instances of the uploaded buffer, starting at firstInstance. The
// instance attributes are pointed at the batch anew each time, since GL 3.3 and GLES 3.0 have no
// draw call with a first instance.
void SceneDrawer::DrawBatch(int mesh, size_t firstInstance, size_t count)
{
    if (count == 0) return;
    const GpuMesh& m = _meshes[size_t(mesh)];
    glBindVertexArray(m.vao);
    // The attribute pointers take the buffer bound at the time of the call and are kept in the
    // bound vertex array, so both must be bound first.
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    // A byte offset into the bound buffer, not an address: an Instance is 24 floats, 96 bytes, so
    // instance 10 starts at 960.
    const char* base = reinterpret_cast<const char*>(firstInstance * sizeof(Instance));
    // A matrix takes four attribute slots, one per column: locations 2 to 5, 16 bytes apart.
    for (GLuint c = 0; c < 4; ++c)
        glVertexAttribPointer(2 + c, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), base + c * 4 * sizeof(float));
    glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), base + offsetof(Instance, color));
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), base + offsetof(Instance, emissive));
    glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_SHORT, nullptr, GLsizei(count));
}

void SceneDrawer::ResetDrawState()
{
    // The shapes are wound counter-clockwise in the scene's frame; the mirrored view turns that
    // clockwise on screen.
    glFrontFace(GL_CW);
    // Whatever an overlay (or anyone) left behind.
    glDisable(GL_BLEND);
    // The scissor, like the colour and depth masks below, also limits glClear, so this must run
    // before the passes clear their targets.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
}

void SceneDrawer::DrawShadowPass(const ShadowFit& shadow, RenderStats& stats)
{
    // Comes before the bind below, because making or resizing the map leaves framebuffer 0 bound.
    EnsureShadowMap(shadow.size);
    glBindFramebuffer(GL_FRAMEBUFFER, _shadowFramebuffer);
    glViewport(0, 0, shadow.size, shadow.size);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Lookups past the map are clamped to its edge, where they find the cleared depth and count as
    // lit. Without the border, a caster at the edge would smear its shadow outwards. A size of
    // 1024 leaves 1022 texels to draw in.
    glViewport(1, 1, shadow.size - 2, shadow.size - 2);  // the border stays clear
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    // The faces turned away from the light are enough for closed shapes, and half the work.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth away from the light, more on steep faces, against surfaces shadowing
    // themselves.
    glPolygonOffset(1.5f, 3.0f);
    glUseProgram(_shadow.program.Id());
    glUniformMatrix4fv(_shadow.lightViewProj, 1, GL_FALSE, glm::value_ptr(shadow.lightViewProj));
    // With no casters the map has still been cleared, so no shadow of an earlier frame stays in
    // it.
    if (!_shadowIndices.empty()) {
        glBindVertexArray(_shadowVao);
        // The indices are 32 bits wide, unlike the meshes' own, because all casters share one
        // vertex list.
        glDrawElements(GL_TRIANGLES, GLsizei(_shadowIndices.size()), GL_UNSIGNED_INT, nullptr);
        ++stats.drawCalls;
        stats.shadowTriangles += int(_shadowIndices.size() / 3);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

void SceneDrawer::BeginViewPass(const ViewRequest& view, const SceneLook& look)
{
    glBindFramebuffer(GL_FRAMEBUFFER, view.framebuffer);
    glViewport(0, 0, view.width, view.height);
    if (view.clearToSky)
        glClearColor(look.fogColor.r, look.fogColor.g, look.fogColor.b, 1.0f);
    else
        glClearColor(view.background.r, view.background.g, view.background.b, view.background.a);
    // The sky is drawn over every pixel the shapes leave, so only a picture without it needs its
    // colour cleared.
    glClear(view.clearToSky ? GL_DEPTH_BUFFER_BIT : (GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT));
    // The shadow pass culls front faces, so the view sets its own culling after it.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
}

void SceneDrawer::SetLitUniforms(const LitProgram& lit, const ViewRequest& view, const ViewFrame& frame,
                                 const ShadowFit& shadow, const Light* light, const SceneLook& look)
{
    Vector3 lightColor(0.0f);
    Vector3 lightDir(0.0f, -1.0f, 0.0f);
    // Without a light its colour stays black, which leaves the ambient light, the glow and the
    // sky's rim.
    if (light) {
        lightColor = Vector3(light->Color()) * light->Intensity();
        lightDir = light->Direction();
    }
    // Uniforms are stored in the program in use, so each lit program of a view needs its own call
    // before it draws.
    glUseProgram(lit.program.Id());
    glUniformMatrix4fv(lit.viewProj, 1, GL_FALSE, glm::value_ptr(frame.viewProj));
    glUniformMatrix4fv(lit.lightViewProj, 1, GL_FALSE, glm::value_ptr(shadow.lookup));
    // The vertex shader moves the lookup this far along the normal: with texels 0.04 wide, 0.1
    // units.
    glUniform1f(lit.normalBias, shadow.texelWorld * 2.5f);
    SetVector(lit.lightDir, lightDir);
    SetVector(lit.lightColor, lightColor);
    SetVector(lit.ambient, look.ambient);
    SetVector(lit.skyTop, look.skyTop);
    SetVector(lit.cameraPos, view.position);
    SetVector(lit.cameraForward, view.rotation * Vector3(0.0f, 0.0f, 1.0f));
    // shadow.on must only be set together with a light, which is read here without a further
    // check.
    glUniform1f(lit.shadowStrength, shadow.on ? light->ShadowStrength() : 0.0f);
    // Where shadows start to fade, and how fast they go.
    glUniform2f(lit.shadowFade, shadow.far * 0.8f, shadow.far > 0.0f ? 1.0f / (shadow.far * 0.2f) : 0.0f);
    float texel = shadow.size > 0 ? 1.0f / float(shadow.size) : 0.0f;
    glUniform2f(lit.shadowTexel, texel, texel);
    SetFog(lit.fogColor, lit.fogRange, look);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadow.on ? _shadowTexture : 0);
    glUniform1i(lit.shadowMap, 0);
}

void SceneDrawer::DrawOpaquePass(const OpaquePrograms& programs, RenderStats& stats)
{
    // The ground (planes, then the slabs) last: most of it is hidden behind what stands on it.
    for (int b = 0; b < kOpaqueBatches; ++b) {
        // The small and the other shapes use the same mesh order, so the remainder finds the mesh:
        // were kMeshCount 12, batches 3 and 15 would both draw mesh 3. Both ground batches draw
        // the full box.
        const int mesh = b >= kGroundBatch ? MeshIndex(int(PrimitiveShape::Box), MeshDetail::Full) : b % kMeshCount;
        if (b == kSmallBatches) glUseProgram(programs.small.program.Id());
        if (b == kShapeBatches) glUseProgram(programs.shapes.program.Id());
        if (b == kGroundBatch) glUseProgram(programs.ground.program.Id());
        if (b == kFarGroundBatch) glUseProgram(programs.farGround.program.Id());
        size_t count = _opaque[size_t(b)].size();
        // Start and count must describe the same lists, so _opaque may not change between the
        // upload and this pass.
        DrawBatch(mesh, _opaqueAt[size_t(b)], count);
        if (count) {
            ++stats.drawCalls;
            stats.instances += int(count);
            stats.triangles += int(count) * _meshes[size_t(mesh)].indexCount / 3;
        }
    }
}

void SceneDrawer::DrawSkyPass(const ViewRequest& view, const ViewFrame& frame, const SceneLook& look,
                              RenderStats& stats)
{
    // The sky fills what the shapes left, at the far plane.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    // The grid's triangles run counter-clockwise on screen, which ResetDrawState made the back
    // side; culling would drop them.
    glDisable(GL_CULL_FACE);
    glUseProgram(_sky.program.Id());
    Matrix4 inv = glm::inverse(frame.viewProj);
    glUniformMatrix4fv(_sky.invViewProj, 1, GL_FALSE, glm::value_ptr(inv));
    SetVector(_sky.cameraPos, view.position);
    SetVector(_sky.skyTop, look.skyTop);
    SetVector(_sky.skyBottom, look.skyBottom);
    SetVector(_sky.fogColor, look.fogColor);
    glUniform1f(_sky.fogOn, look.fog ? 1.0f : 0.0f);
    glUniform2f(_sky.grid, float(kSkyColumns), float(kSkyRows));
    // The vertex shader makes its corners from gl_VertexID, so no attributes are needed, but a
    // core profile still wants a vertex array bound.
    glBindVertexArray(_emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, kSkyColumns * kSkyRows * 6);
    ++stats.drawCalls;
    glEnable(GL_CULL_FACE);
}

void SceneDrawer::DrawTransparentPass(const LitProgram& lit, RenderStats& stats)
{
    if (_transparent.empty()) return;
    glUseProgram(lit.program.Id());
    glEnable(GL_BLEND);
    // Alpha has its own factors so a see-through shape does not thin out an opaque picture: 0.5
    // over 1 gives 0.5 + 1 * 0.5 = 1, where the colour's factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Still tested against the opaque shapes' depth, but writing none, so a see-through shape does
    // not hide what is drawn after it.
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_LESS);
    for (size_t i = 0; i < _transparent.size(); ++i) {
        // One call per shape keeps the order back to front across different meshes. Entry i must
        // sit at _transparentAt + i, so the sorting has to come before the upload.
        DrawBatch(_transparent[i].mesh, _transparentAt + i, 1);
        ++stats.drawCalls;
        ++stats.instances;
        stats.triangles += _meshes[size_t(_transparent[i].mesh)].indexCount / 3;
    }
    glDisable(GL_BLEND);
}

void SceneDrawer::DrawParticlePass(const ParticlePool& particles, const ViewRequest& view, const ViewFrame& frame,
                                   const SceneLook& look, RenderStats& stats)
{
    const int count = particles.Count();
    glBindBuffer(GL_ARRAY_BUFFER, _particleBuffer);
    if (count > 0) {
        // This call cannot grow a buffer, so the storage must already hold `count` instances.
        glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(size_t(count) * sizeof(ParticlePool::Instance)),
                        particles.Instances());
    } else {
        // The priming draw: one speck of no size and no colour, which covers no pixel.
        static constexpr ParticlePool::Instance kNothing{};
        glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(sizeof kNothing), &kNothing);
    }
    _particlesPrimed = true;
    glUseProgram(_particles.program.Id());
    glUniformMatrix4fv(_particles.viewProj, 1, GL_FALSE, glm::value_ptr(frame.viewProj));
    SetVector(_particles.cameraRight, view.rotation * Vector3(1.0f, 0.0f, 0.0f));
    SetVector(_particles.cameraUp, view.rotation * Vector3(0.0f, 1.0f, 0.0f));
    SetVector(_particles.cameraPos, view.position);
    SetVector(_particles.cameraForward, view.rotation * Vector3(0.0f, 0.0f, 1.0f));
    SetFog(_particles.fogColor, _particles.fogRange, look);
    // Over the scene, behind nothing they should be behind, and writing no depth.
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_LESS);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(_particleVao);
    // At least one instance is drawn, so the priming draw really reaches GL; the statistics then
    // count the call but no instance.
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, GLsizei(count > 0 ? count : 1));
    ++stats.drawCalls;
    stats.instances += count;
    stats.triangles += 2 * count;
    glDisable(GL_BLEND);
}

void SceneDrawer::RestoreOverlayState()
{
    // The sky, see-through and speck passes leave depth writes off, and a later depth clear would
    // have no effect.
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(0);
}
