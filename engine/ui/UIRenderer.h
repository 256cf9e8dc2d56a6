#pragma once
// UIRenderer: draws a laid-out UI frame with GL: one vertex buffer, a shader for each kind of piece
// (see UIBatch), one draw call per run of pieces sharing a shader and a picture.
// GL objects follow the current context (gpu::ContextGeneration) and are made again when it
// changes; without a context nothing is drawn. Main thread only.

#include "engine/render/ShaderProgram.h"
#include "engine/ui/UIBatch.h"

#include <cstdint>
#include <memory>
#include <vector>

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
    const UIBatch& LastBatch() const { return _batch; }

private:
    bool EnsureGpuObjects();
    bool BuildProgram(UIShader shader, bool grey, ShaderProgram& program);
    void UploadAtlas();
    void Release();

    UISystem& _ui;
    UIBatch _batch;
    std::shared_ptr<Texture> _white;
    uint64_t _generation = 0;
    // Per UIShader, in colour then in grey.
    static constexpr int kProgramCount = 2 * kUIShaderCount;
    ShaderProgram _programs[kProgramCount];
    int _screenUniforms[kProgramCount] = {};
    unsigned _vao = 0;
    unsigned _vbo = 0;
    unsigned _ebo = 0;
    unsigned _atlasTexture = 0;
    uint32_t _atlasGeneration = 0;
    size_t _vboBytes = 0;
    size_t _eboBytes = 0;
    bool _failed = false;
};
