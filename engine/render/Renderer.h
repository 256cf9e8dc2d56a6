#pragma once
// Renderer: the engine system that draws the world. In the World's LateFrame it first updates the
// virtual cameras (which pose the main camera), then, when it has a Display with a GL context,
// draws: the shadow map of the directional light, every camera that renders into a RenderTexture,
// the main camera onto the display with the feedback specks, and last the overlays (the UI) in
// registration order.
// Without a Display it draws nothing and needs no GL at all, so headless logic runs work as is.
//
// Scene components (MeshRenderer, Light, Camera, VirtualCamera, RenderSettings) register
// themselves while they are enabled (those enabled before the Renderer was added are taken in when
// it is made). Main thread only.

#include "engine/core/WorldSystem.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/Display.h"
#include "engine/render/Image.h"
#include "engine/render/ParticlePool.h"

#include <cstdint>

#include <memory>
#include <vector>

class World;
class Camera;
class Light;
class MeshRenderer;
class RenderSettings;
class RenderOverlay;
class RenderTexture;
class StillScene;
struct SceneLook;
struct ViewRequest;
class SceneDrawer;

struct RenderStats {
    int drawCalls = 0;
    int instances = 0;
    int triangles = 0;
    int shadowCasters = 0;
    int shadowTriangles = 0;
};

class Renderer final : public WorldSystem {
public:
    explicit Renderer(World& world);
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // --- where the frame goes ---
    // nullptr: draw nothing. The display must outlive the Renderer or be unset first.
    void SetDisplay(Display* display);
    Display* GetDisplay() const { return _display; }
    // A display and a current GL context.
    bool CanDraw() const;
    // The drawable size in pixels. Without a display: the nominal size (540x960 unless set), so
    // layout and input mapping behave the same in headless runs.
    int ScreenWidth() const;
    int ScreenHeight() const;
    void SetNominalScreenSize(int width, int height);
    // The safe area of the screen in pixels (origin bottom-left); the whole screen here.
    PixelRect SafeArea() const;

    // --- overlays (the UI) ---
    // Appended to the list; adding the same overlay twice keeps one entry.
    void AddOverlay(RenderOverlay* overlay);
    void RemoveOverlay(RenderOverlay* overlay);
    size_t OverlayCount() const { return _overlays.size(); }

    // --- feedback ---
    // The specks drawn over the main camera's view; they move and age on game time in LateFrame.
    ParticlePool& Particles() { return _particles; }
    // Shakes the main camera for `seconds` of game time, by up to `strength` units, dying away.
    // Only a camera posed by the virtual cameras shakes (the shake is laid over their pose each
    // frame). A stronger or longer shake replaces a weaker one still running.
    void Shake(float strength, float seconds);
    // The main camera's offset from its pose this frame (zero when still).
    Vector3 ShakeOffset() const { return _shakeOffset; }

    // --- cameras ---
    CameraBrain& Brain() { return _brain; }
    const CameraBrain& Brain() const { return _brain; }
    // The camera that draws onto the display: the first enabled Camera without a target texture.
    Camera* MainCamera() const;
    // Draws one camera into its target texture now (shop pictures and the like). False when
    // nothing can be drawn or the camera has no target.
    bool RenderNow(Camera& camera);

    // What the display shows for the frame drawn last (before it is presented), top row first.
    // Empty when nothing can be drawn.
    Image ReadScreen();

    const RenderStats& Stats() const { return _stats; }
    // Frames whose scene was shown from the picture kept of it, as it had not changed, and frames
    // shown whole from the picture kept of the frame before, as neither the scene nor any overlay
    // had changed (both count up).
    int64_t KeptSceneFrames() const { return _keptFrames; }
    int64_t KeptWholeFrames() const { return _keptWholeFrames; }

    // --- used by the components ---
    void Add(MeshRenderer& m);
    void Remove(MeshRenderer& m);
    void Add(Light& l);
    void Remove(Light& l);
    void Add(Camera& c);
    void Remove(Camera& c);
    void Add(RenderSettings& s);
    void Remove(RenderSettings& s);
    const std::vector<MeshRenderer*>& MeshRenderers() const { return _meshes; }
    // The first enabled directional light, if any.
    Light* MainLight() const;
    // The settings of the scene, or nullptr for the built-in defaults.
    RenderSettings* Settings() const;

    // --- WorldSystem ---
    void LateFrame() override;
    void OnComponentDestroyed(Component& component) override;

private:
    void DrawFrame();
    // The main camera onto the display; a scene that repeats the frame before is shown from the
    // picture kept of it instead of drawn again.
    void DrawMainView(const ViewRequest& view, const SceneLook& look, bool repeats);
    void KeepFrame(unsigned framebuffer, int width, int height, bool hidden);
    bool ShowKeptFrame(unsigned framebuffer, int width, int height);
    Vector3 NextShakeOffset(const Quaternion& view);

    World& _world;
    Display* _display = nullptr;
    int _nominalWidth = 540;
    int _nominalHeight = 960;
    CameraBrain _brain;
    std::vector<RenderOverlay*> _overlays;
    std::vector<MeshRenderer*> _meshes;
    std::vector<Light*> _lights;
    std::vector<Camera*> _cameras;
    std::vector<RenderSettings*> _settings;
    std::unique_ptr<SceneDrawer> _drawer;
    RenderStats _stats;
    std::unique_ptr<StillScene> _still;
    // A picture kept of the scene, or of the whole frame, while it does not change.
    struct KeptPicture {
        std::shared_ptr<RenderTexture> picture;
        unsigned framebuffer = 0;
        uint64_t generation = 0;
        int width = 0, height = 0;
        bool hidden = false;  // the frame's scene was hidden under an overlay
        bool valid = false;
        RenderStats stats;
    };
    KeptPicture _keptScene, _keptFrame;
    int64_t _keptFrames = 0;
    int64_t _keptWholeFrames = 0;
    ParticlePool _particles;
    float _shakeStrength = 0.0f, _shakeLength = 0.0f, _shakeLeft = 0.0f;
    Vector3 _shakeOffset{0.0f};
};
