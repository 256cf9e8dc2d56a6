#pragma once
// UIRenderer: draws a laid-out UI frame with GL: one vertex buffer, a shader for each kind of piece
// (see UIBatch), one draw call per run of pieces sharing a shader and a picture.
//
// Most frames of a menu draw exactly what the frame before drew. Once a frame repeats the one
// before it, the UI is drawn once more into a picture of its own (colours premultiplied by their
// cover, over nothing) and from then on, while it stays the same, only that picture is laid over
// the scene, on the screen tiles the UI touches: a copy per pixel instead of every piece's shading.
// A UI that changes every frame (an animation) is drawn directly, as before, and pays only the
// comparison.
//
// GL objects follow the current context (gpu::ContextGeneration) and are made again when it
// changes; without a context nothing is drawn. Main thread only.

#include "engine/render/ShaderProgram.h"
#include "engine/core/Math.h"
#include "engine/ui/UIBatch.h"

#include <cstdint>
#include <memory>
#include <vector>

class RenderTexture;
class Texture;
class UISystem;
struct UIElement;

class UIRenderer {
public:
    explicit UIRenderer(UISystem& ui);
    ~UIRenderer();
    UIRenderer(const UIRenderer&) = delete;
    UIRenderer& operator=(const UIRenderer&) = delete;

    void Draw(const std::vector<UIElement>& elements, int framebufferWidth, int framebufferHeight);
    // Draw in two steps: the frame's pieces gathered (no GL), answering whether they draw exactly
    // what the frame before drew; then drawn. A frame may be prepared and never drawn (the
    // Renderer showed the whole frame kept from before).
    bool Prepare(const std::vector<UIElement>& elements, int framebufferWidth, int framebufferHeight);
    void DrawPrepared();
    bool Repeats() const { return _repeats; }
    const UIBatch& LastBatch() const { return _batch; }
    // Whether the last frame was laid over the scene from the kept picture (or not drawn at all,
    // as the Renderer showed the whole frame kept from before).
    bool LastDrawnFromPicture() const { return _lastFromPicture; }

private:
    bool EnsureGpuObjects();
    bool BuildProgram(UIShader shader, bool grey, ShaderProgram& program);
    void UploadAtlas();
    void Release();
    void ForgetGpuObjects();
    // The batch, with the GL state it needs, into the framebuffer bound now.
    void DrawBatch(int framebufferWidth, int framebufferHeight);
    // --- the kept picture ---
    bool EnsurePicture(int width, int height);
    // The screen tiles the batch touches as rectangles that do not overlap, for laying the
    // picture over the scene.
    void BuildPictureQuads(int width, int height);
    void DrawPicture(int framebufferWidth, int framebufferHeight);

    UISystem& _ui;
    UIBatch _batch;
    UIBatch _previous;  // the frame before, to tell a frame that repeats it
    std::shared_ptr<Texture> _white;
    uint64_t _generation = 0;
    // Per UIShader, in colour then in grey.
    static constexpr int kProgramCount = 2 * kUIShaderCount;
    ShaderProgram _programs[kProgramCount];
    int _screenUniforms[kProgramCount] = {};
    ShaderProgram _pictureProgram;
    int _pictureScreenUniform = -1;
    unsigned _vao = 0;
    unsigned _vbo = 0;
    unsigned _ebo = 0;
    unsigned _atlasTexture = 0;
    uint32_t _atlasGeneration = 0;
    size_t _vboBytes = 0;
    size_t _eboBytes = 0;
    bool _failed = false;

    // What the previous frame drew besides its batch.
    struct FrameKey {
        int width = 0, height = 0;
        bool clear = false;
        Vector4 clearColor{0.0f};
        uint32_t atlasGeneration = 0;
        bool operator==(const FrameKey&) const = default;
    };
    FrameKey _previousKey;
    bool _havePrevious = false;
    std::shared_ptr<RenderTexture> _picture;
    bool _pictureValid = false;
    bool _pictureOpaque = false;  // under a clear cover: the picture replaces the whole screen
    Vector4 _pictureClearColor{0.0f};
    bool _lastFromPicture = false;
    bool _repeats = false;  // the prepared frame draws what the frame before drew
    unsigned _pictureVao = 0, _pictureVbo = 0, _pictureEbo = 0;
    std::vector<UIVertex> _pictureVertices;
    std::vector<uint32_t> _pictureIndices;
    std::vector<uint8_t> _touchedTiles;
};
