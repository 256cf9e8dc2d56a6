/*
 * Keeps lists of the enabled render components and draws them once per frame. LateFrame poses the
 * main camera, steps the particles and calls DrawFrame, which renders the cameras with target
 * textures, then the main view, then the overlays. Unchanged work is saved at two levels: a kept
 * picture of the scene, for when only overlays change, and a kept picture of the whole frame. Both
 * are made on a frame that repeats the one before and are copied to the screen until something
 * changes. Drawing needs a current GL context.
 */
#include "engine/render/Renderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/GpuContext.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ReadPixels.h"
#include "engine/render/RenderOverlay.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SceneDrawer.h"
#include "engine/render/StillScene.h"
#include "engine/render/VirtualCamera.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// Keeps the order of registration, which decides the main light, camera and settings: the first
// one counts.
template <class T>
void AddOnce(std::vector<T*>& list, T* item)
{
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

// Turns the settings into plain values for one draw; the colours lose their alpha, and the fog end
// comes already corrected by FogEnd().
SceneLook ResolveLook(const RenderSettings* settings)
{
    static const RenderSettings kDefaults;  // never attached: only its values are read
    const RenderSettings& s = settings ? *settings : kDefaults;
    SceneLook look;
    look.ambient = Vector3(s.AmbientColor());
    look.skyTop = Vector3(s.SkyTop());
    look.skyBottom = Vector3(s.SkyBottom());
    look.fogColor = Vector3(s.FogColor());
    look.fogStart = s.FogStart();
    look.fogEnd = s.FogEnd();
    look.fog = s.Fog();
    return look;
}

}  // namespace

Renderer::Renderer(World& world) : _world(world), _still(std::make_unique<StillScene>())
{
    // Components that were enabled before the Renderer existed register now.
    for (const auto& object : world.Objects()) {
        // Only what is active and enabled belongs on the lists; a component switched on later adds
        // itself in OnEnable.
        if (!object->ActiveInHierarchy()) continue;
        for (const auto& c : object->Components()) {
            if (c->IsDestroyed() || !c->Enabled()) continue;
            if (auto* m = dynamic_cast<MeshRenderer*>(c.get())) Add(*m);
            if (auto* l = dynamic_cast<Light*>(c.get())) Add(*l);
            if (auto* cam = dynamic_cast<Camera*>(c.get())) Add(*cam);
            if (auto* rs = dynamic_cast<RenderSettings*>(c.get())) Add(*rs);
            if (auto* v = dynamic_cast<VirtualCamera*>(c.get())) _brain.Add(*v);
        }
    }
}

Renderer::~Renderer() = default;

// The pointer is kept, not owned: the display must outlive its use here or be replaced with null
// first.
void Renderer::SetDisplay(Display* display) { _display = display; }

// The screen needs both a display and a context; RenderNow, which draws into a texture, asks only
// for the context.
bool Renderer::CanDraw() const { return _display && gpu::HasContext(); }

int Renderer::ScreenWidth() const { return _display ? std::max(1, _display->DrawableWidth()) : _nominalWidth; }

int Renderer::ScreenHeight() const { return _display ? std::max(1, _display->DrawableHeight()) : _nominalHeight; }

void Renderer::SetNominalScreenSize(int width, int height)
{
    _nominalWidth = std::max(1, width);
    _nominalHeight = std::max(1, height);
}

PixelRect Renderer::SafeArea() const
{
    if (_display) return _display->SafeArea();
    return {0, 0, _nominalWidth, _nominalHeight};
}

void Renderer::AddOverlay(RenderOverlay* overlay)
{
    if (overlay) AddOnce(_overlays, overlay);
}

void Renderer::RemoveOverlay(RenderOverlay* overlay) { std::erase(_overlays, overlay); }

void Renderer::Add(MeshRenderer& m)
{
    // The index doubles as the mark of membership: -1 means not listed, so adding twice does
    // nothing.
    if (m.rendererIndex >= 0) return;
    m.rendererIndex = int(_meshes.size());
    _meshes.push_back(&m);
}

void Renderer::Remove(MeshRenderer& m)
{
    int i = m.rendererIndex;
    // Checks that the slot really holds this component before trusting the index.
    if (i < 0 || size_t(i) >= _meshes.size() || _meshes[size_t(i)] != &m) return;
    // The last entry fills the gap, so removal takes constant time but changes the order: taking
    // index 1 out of four moves entry 3 there. If m is itself the last, it is given its own index
    // back, which is why the reset to -1 comes at the end.
    _meshes[size_t(i)] = _meshes.back();
    _meshes[size_t(i)]->rendererIndex = i;
    _meshes.pop_back();
    m.rendererIndex = -1;
}

void Renderer::Add(Light& l) { AddOnce(_lights, &l); }
void Renderer::Remove(Light& l) { std::erase(_lights, &l); }
void Renderer::Add(Camera& c) { AddOnce(_cameras, &c); }
void Renderer::Remove(Camera& c) { std::erase(_cameras, &c); }
void Renderer::Add(RenderSettings& s) { AddOnce(_settings, &s); }
void Renderer::Remove(RenderSettings& s) { std::erase(_settings, &s); }

Light* Renderer::MainLight() const { return _lights.empty() ? nullptr : _lights.front(); }

RenderSettings* Renderer::Settings() const { return _settings.empty() ? nullptr : _settings.front(); }

Camera* Renderer::MainCamera() const
{
    // Cameras with a target texture draw off-screen and cannot be the main one.
    for (Camera* c : _cameras)
        if (!c->TargetTexture()) return c;
    return nullptr;
}

void Renderer::OnComponentDestroyed(Component& component)
{
    // Normally gone already through OnDisable; this covers a component destroyed while disabled
    // and overlays that forgot to unregister.
    if (auto* m = dynamic_cast<MeshRenderer*>(&component)) Remove(*m);
    if (auto* l = dynamic_cast<Light*>(&component)) Remove(*l);
    if (auto* c = dynamic_cast<Camera*>(&component)) Remove(*c);
    if (auto* s = dynamic_cast<RenderSettings*>(&component)) Remove(*s);
    if (auto* v = dynamic_cast<VirtualCamera*>(&component)) _brain.Remove(*v);
    // A component can be an overlay as well as one of the kinds above, so the tests are not
    // chained with else.
    if (auto* o = dynamic_cast<RenderOverlay*>(&component)) RemoveOverlay(o);
}

// The order matters: the camera is posed first and the particles are stepped next, so that the
// frame drawn last shows both as they are now.
void Renderer::LateFrame()
{
    if (Camera* main = MainCamera()) {
        Transform& t = main->GetTransform();
        CameraPose current{t.Position(), t.Rotation(), main->FieldOfView()};
        CameraPose pose;
        // Camera moves run on unscaled time and go on while the game is paused; the particles
        // below use scaled time and stand still. The shake advances only in frames where a pose is
        // given.
        if (_brain.Update(_world.GetTime().UnscaledDeltaTime(), current, main->BaseFieldOfView(), pose)) {
            t.SetPositionAndRotation(pose.position + NextShakeOffset(pose.rotation), pose.rotation);
            main->SetFieldOfViewOverride(pose.fieldOfView);
        } else {
            main->SetFieldOfViewOverride(0.0f);
        }
    }
    _particles.Update(_world.GetTime().DeltaTime());
    if (CanDraw()) DrawFrame();
}

void Renderer::Shake(float strength, float seconds)
{
    // The negated tests also turn away NaN.
    if (!(strength > 0.0f) || !(seconds > 0.0f)) return;
    // What is left of the running shake, taken linearly: strength 0.4 with half its time left
    // counts as 0.2, so a new 0.3 replaces it and a new 0.1 is ignored.
    const float now = _shakeLength > 0.0f ? _shakeStrength * _shakeLeft / _shakeLength : 0.0f;
    if (strength < now) return;
    _shakeStrength = strength;
    _shakeLength = _shakeLeft = seconds;
}

Vector3 Renderer::NextShakeOffset(const Quaternion& view)
{
    // Cleared first, so the stored offset is zero once a shake has ended.
    _shakeOffset = Vector3(0.0f);
    if (_shakeLeft <= 0.0f) return _shakeOffset;
    _shakeLeft = std::max(0.0f, _shakeLeft - _world.GetTime().DeltaTime());
    // Time left above zero means Shake() has set a positive length, so this cannot divide by zero.
    const float fade = _shakeLeft / _shakeLength;
    const float t = static_cast<float>(_world.GetTime().GameTimeExact());
    // Two incommensurate wobbles across the view, one up and down: a jolt, not a sway.
    const float x = std::sin(t * 71.0f) * 0.6f + std::sin(t * 113.0f) * 0.4f;
    const float y = std::sin(t * 89.0f + 1.3f);
    // Squaring the fade makes the shake die away quickly: at half time a quarter of the strength
    // remains. Turning it by the view keeps the motion across the screen, with no push forwards or
    // back.
    _shakeOffset = view * Vector3(x, y, 0.0f) * (_shakeStrength * fade * fade);
    return _shakeOffset;
}

// Copies what a draw needs from the camera. Framebuffer and size come from the caller, so the same
// camera can be drawn to the screen or into a texture.
static ViewRequest MakeView(const Camera& camera, unsigned framebuffer, int width, int height)
{
    ViewRequest v;
    const Transform& t = camera.GetTransform();
    v.position = t.Position();
    v.rotation = t.Rotation();
    v.fieldOfView = camera.FieldOfView();
    v.nearClip = camera.NearClip();
    v.farClip = camera.FarClip();
    v.cullingMask = camera.CullingMask();
    v.framebuffer = framebuffer;
    v.width = width;
    v.height = height;
    v.clearToSky = camera.Clear() == Camera::ClearMode::Sky;
    v.background = camera.BackgroundColor();
    return v;
}

bool Renderer::RenderNow(Camera& camera)
{
    if (!gpu::HasContext() || !camera.TargetTexture()) return false;
    if (!_drawer) _drawer = std::make_unique<SceneDrawer>(_world.GetLog());
    RenderTexture& target = *camera.TargetTexture();
    if (!target.Bind()) return false;
    // Bind() does not hand out its framebuffer's name, so GL is asked for the one now bound.
    GLint framebuffer = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    // No particles are passed here; they are given only to the main view.
    bool ok = _drawer->Draw(MakeView(camera, unsigned(framebuffer), target.Width(), target.Height()), _meshes,
                            MainLight(), ResolveLook(Settings()), _stats);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return ok;
}

void Renderer::DrawFrame()
{
    _stats = {};
    if (!_drawer) _drawer = std::make_unique<SceneDrawer>(_world.GetLog());
    // Target textures are drawn before any overlay, so an overlay that shows one has this frame's
    // picture.
    for (Camera* c : _cameras)
        if (c->TargetTexture()) RenderNow(*c);

    int width = ScreenWidth(), height = ScreenHeight();
    unsigned framebuffer = _display->Framebuffer();
    // An overlay that hides everything under it (a full-screen menu) spares the scene its pass.
    size_t firstOverlay = 0;
    // Searched from the top down, so the uppermost hiding overlay decides. The index is stored
    // plus one to let 0 mean none: with three overlays and the middle one hiding, it becomes 2,
    // then 1, and overlay 0 is left out.
    for (size_t i = _overlays.size(); i-- > 0;)
        if (_overlays[i]->HidesWhatIsBelow(width, height)) {
            firstOverlay = i + 1;
            break;
        }
    const bool hidden = firstOverlay > 0;
    if (hidden) --firstOverlay;  // the hiding one still draws
    Camera* main = hidden ? nullptr : MainCamera();
    std::optional<ViewRequest> view;
    if (main) view = MakeView(*main, framebuffer, width, height);
    const SceneLook look = ResolveLook(Settings());
    // Under a hiding overlay the scene counts as repeating, since none of it shows, and the
    // comparison is skipped. Without a camera this is false, so such frames are drawn anew each
    // time.
    const bool sceneRepeats = hidden || (view && _still->Repeats(*view, look, MainLight(), _meshes, _particles.Changes()));
    bool overlaysRepeat = sceneRepeats;
    // Stops asking at the first overlay that has changed, or at once when the scene has.
    for (size_t i = firstOverlay; overlaysRepeat && i < _overlays.size(); ++i)
        overlaysRepeat = _overlays[i]->RepeatsLastFrame(width, height);
    const bool frameRepeats = sceneRepeats && overlaysRepeat;
    // The first frame alike finds no kept picture, is drawn in full and is kept at the end; the
    // next one alike returns here. The hidden flag must match too, because a picture kept under a
    // full-screen overlay does not stand for one with the scene in view.
    if (frameRepeats && _keptFrame.hidden == hidden && ShowKeptFrame(framebuffer, width, height)) return;

    if (hidden) {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glViewport(0, 0, width, height);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (view) {
        DrawMainView(*view, look, sceneRepeats);
    } else {
        // No camera: an empty sky-coloured screen under the overlays.
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glViewport(0, 0, width, height);
        glClearColor(look.skyBottom.r, look.skyBottom.g, look.skyBottom.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
    // The state RenderOverlay promises its implementers on entry.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    // By index: an overlay may register another one while drawing.
    for (size_t i = firstOverlay; i < _overlays.size(); ++i) _overlays[i]->DrawOverlay(width, height);
    // glClear leaves the depth buffer alone while depth writes are off, so they go back on before
    // the next frame.
    glDepthMask(GL_TRUE);

    // The screen has just been drawn anew, so the older picture no longer stands for it; KeepFrame
    // makes it valid again if it succeeds.
    _keptFrame.valid = false;
    if (frameRepeats) KeepFrame(framebuffer, width, height, hidden);
}

// Copies the whole colour picture of one framebuffer onto another of the same size.
static void CopyPicture(unsigned from, unsigned to, int width, int height)
{
    glDisable(GL_SCISSOR_TEST);  // an overlay may have left it on, and it clips a copy too
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    // Equal rectangles on both sides, so pixels are copied one to one without scaling.
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, to);
}

// A render texture of the size asked for, made again when the size changed; its framebuffer, or
// 0 when it cannot be had.
static unsigned PictureFramebuffer(std::shared_ptr<RenderTexture>& picture, int width, int height)
{
    if (!picture || picture->Width() != width || picture->Height() != height)
        picture = RenderTexture::Create(width, height);
    // Binding also changes the framebuffer and viewport, so callers put their own back afterwards.
    if (!picture->Bind()) return 0;
    GLint framebuffer = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    return unsigned(framebuffer);
}

void Renderer::KeepFrame(unsigned framebuffer, int width, int height, bool hidden)
{
    // The frame repeated the one before in every part; the next one alike is this picture again.
    unsigned kept = PictureFramebuffer(_keptFrame.picture, width, height);
    if (kept) {
        CopyPicture(framebuffer, kept, width, height);
        // The statistics are stored with the picture, so a copied frame reports the same figures
        // as the drawn one.
        _keptFrame = {_keptFrame.picture, kept, gpu::ContextGeneration(), width, height, hidden, true, _stats};
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
}

bool Renderer::ShowKeptFrame(unsigned framebuffer, int width, int height)
{
    KeptPicture& k = _keptFrame;
    // A framebuffer name from an earlier context means nothing in this one, and another size would
    // not fit the screen.
    if (!k.valid || k.generation != gpu::ContextGeneration() || k.width != width || k.height != height) return false;
    CopyPicture(k.framebuffer, framebuffer, width, height);
    glViewport(0, 0, width, height);
    _stats = k.stats;
    ++_keptWholeFrames;
    return true;
}

// Puts the scene on the screen either by drawing it or by copying the kept picture. This serves
// frames where the scene stands still but an overlay changes, which the whole-frame copy cannot
// cover.
void Renderer::DrawMainView(const ViewRequest& view, const SceneLook& look, bool repeats)
{
    KeptPicture& k = _keptScene;
    if (k.generation != gpu::ContextGeneration() || k.width != view.width || k.height != view.height) k.valid = false;
    // A changed scene makes the picture out of date, and it is drawn directly below; only a repeat
    // is worth keeping.
    if (!repeats) k.valid = false;
    if (repeats && !k.valid) {
        // The second frame alike: drawn once more into a picture that stands in for the scene
        // until something in it changes.
        if (unsigned kept = PictureFramebuffer(k.picture, view.width, view.height)) {
            ViewRequest into = view;
            into.framebuffer = kept;
            // Valid only if the draw succeeded; otherwise the code below draws straight to the
            // screen.
            k.valid = _drawer->Draw(into, _meshes, MainLight(), look, _stats, &_particles);
            k.framebuffer = kept;
            k.generation = gpu::ContextGeneration();
            k.width = view.width;
            k.height = view.height;
            k.stats = _stats;
        }
        // Making the picture moved the binding and the viewport, whether or not it worked.
        glBindFramebuffer(GL_FRAMEBUFFER, view.framebuffer);
        glViewport(0, 0, view.width, view.height);
    }
    if (!k.valid) {
        _drawer->Draw(view, _meshes, MainLight(), look, _stats, &_particles);
        return;
    }
    // Also reached in the frame that has just made the picture, so that frame is counted as kept
    // too.
    CopyPicture(k.framebuffer, view.framebuffer, view.width, view.height);
    _stats = k.stats;
    ++_keptFrames;
}

// Reads whatever the display's framebuffer holds now and leaves it bound; empty without a display
// or a context.
Image Renderer::ReadScreen()
{
    if (!CanDraw()) return {};
    glBindFramebuffer(GL_FRAMEBUFFER, _display->Framebuffer());
    return ReadBoundFramebuffer(ScreenWidth(), ScreenHeight());
}
