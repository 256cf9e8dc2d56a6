#include "engine/ui/UIRenderer.h"

#include "engine/core/World.h"
#include "engine/render/GpuContext.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Texture.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIShaders.h"
#include "engine/ui/UISystem.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>
#include <string>

UIRenderer::UIRenderer(UISystem& ui) : _ui(ui), _white(Texture::White()) {}

UIRenderer::~UIRenderer() { Release(); }

void UIRenderer::Release()
{
    if (gpu::HasContext() && _generation == gpu::ContextGeneration()) {
        for (ShaderProgram& program : _programs) program.Release();
        if (_vao) glDeleteVertexArrays(1, &_vao);
        if (_vbo) glDeleteBuffers(1, &_vbo);
        if (_ebo) glDeleteBuffers(1, &_ebo);
        if (_atlasTexture) glDeleteTextures(1, &_atlasTexture);
    }
    for (ShaderProgram& program : _programs) program.Abandon();
    _vao = _vbo = _ebo = _atlasTexture = 0;
    _vboBytes = _eboBytes = 0;
    _atlasGeneration = 0;
}

bool UIRenderer::EnsureGpuObjects()
{
    if (!gpu::HasContext()) return false;
    if (_generation != gpu::ContextGeneration()) {
        // The old context took its objects with it.
        for (ShaderProgram& program : _programs) program.Abandon();
        _vao = _vbo = _ebo = _atlasTexture = 0;
        _vboBytes = _eboBytes = 0;
        _atlasGeneration = 0;
        _failed = false;
        _generation = gpu::ContextGeneration();
    }
    if (_failed) return false;
    if (_vao) return true;

    for (int i = 0; i < kProgramCount; ++i) {
        if (!BuildProgram(static_cast<UIShader>(i % kUIShaderCount), i >= kUIShaderCount, _programs[i])) {
            _ui.GetWorld().GetLog().Warning("UI: the shaders cannot be built; the UI is not drawn");
            _failed = true;
            return false;
        }
        _screenUniforms[i] = _programs[i].Location("uScreen");
    }

    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_vbo);
    glGenBuffers(1, &_ebo);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ebo);
    auto attribute = [](GLuint index, GLint size, size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(UIVertex), reinterpret_cast<const void*>(offset));
    };
    attribute(0, 2, offsetof(UIVertex, position));
    attribute(1, 2, offsetof(UIVertex, uv));
    attribute(2, 4, offsetof(UIVertex, color));
    attribute(3, 4, offsetof(UIVertex, outline));
    attribute(4, 4, offsetof(UIVertex, shape));
    attribute(5, 4, offsetof(UIVertex, params));
    glBindVertexArray(0);

    glGenTextures(1, &_atlasTexture);
    glBindTexture(GL_TEXTURE_2D, _atlasTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    return true;
}

bool UIRenderer::BuildProgram(UIShader shader, bool grey, ShaderProgram& program)
{
    static constexpr const char* kDefines[kUIShaderCount] = {
        "#define GLYPH 0\n#define SHAPE 0\n#define PICTURE 0\n",  // Plain
        "#define GLYPH 0\n#define SHAPE 0\n#define PICTURE 1\n",  // Picture
        "#define GLYPH 1\n#define SHAPE 0\n#define PICTURE 0\n",  // Glyph
        "#define GLYPH 0\n#define SHAPE 1\n#define PICTURE 0\n",  // Shape
        "#define GLYPH 0\n#define SHAPE 1\n#define PICTURE 1\n",  // PictureShape
    };
    std::string defines = kDefines[static_cast<int>(shader)];
    defines += grey ? "#define GREY 1\n" : "#define GREY 0\n";
    if (!program.Build("UI", ui_shaders::kVertex, ui_shaders::kFragment, _ui.GetWorld().GetLog(), defines.c_str()))
        return false;
    glUseProgram(program.Id());
    // A shader without one of the pictures has no such sampler (location -1): nothing is set.
    glUniform1i(program.Location("uPicture"), 0);
    glUniform1i(program.Location("uAtlas"), 1);
    return true;
}

void UIRenderer::UploadAtlas()
{
    GlyphAtlas& atlas = _ui.Atlas();
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, _atlasTexture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (_atlasGeneration == 0) {
        // First upload in this context: the whole bitmap, whatever was written before.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.Width(), atlas.Height(), 0, GL_RED, GL_UNSIGNED_BYTE,
                     atlas.Pixels().data());
    } else if (atlas.DirtyFirstRow() <= atlas.DirtyLastRow()) {
        int first = atlas.DirtyFirstRow();
        int rows = atlas.DirtyLastRow() - first + 1;
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, first, atlas.Width(), rows, GL_RED, GL_UNSIGNED_BYTE,
                        atlas.Pixels().data() + static_cast<size_t>(first) * static_cast<size_t>(atlas.Width()));
    }
    _atlasGeneration = atlas.Generation();
    atlas.MarkUploaded();
}

void UIRenderer::Draw(const std::vector<UIElement>& elements, int framebufferWidth, int framebufferHeight)
{
    // What an opaque full-screen panel hides is not drawn at all, and the panel itself, one colour
    // over every pixel, is a clear: no fragment of it needs shading.
    size_t cover = LastScreenCover(elements, float(framebufferWidth), float(framebufferHeight));
    bool clearCover = cover < elements.size() && !elements[cover].image->DrawnGrey() && !elements[cover].text;
    _batch.Build(elements, _ui, cover < elements.size() ? cover + (clearCover ? 1 : 0) : 0);
    if (framebufferWidth <= 0 || framebufferHeight <= 0) return;
    if (clearCover && gpu::HasContext()) {
        Vector4 c = elements[cover].image->DrawColor();
        glClearColor(c.r, c.g, c.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    if (_batch.Indices().empty()) return;
    if (!EnsureGpuObjects()) return;

    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    UploadAtlas();

    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ebo);
    size_t vertexBytes = _batch.Vertices().size() * sizeof(UIVertex);
    size_t indexBytes = _batch.Indices().size() * sizeof(uint32_t);
    // Grow the buffers by doubling and refill them in place, so steady frames reallocate nothing.
    if (vertexBytes > _vboBytes) {
        _vboBytes = std::max(vertexBytes, _vboBytes * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vboBytes), nullptr, GL_DYNAMIC_DRAW);
    }
    if (indexBytes > _eboBytes) {
        _eboBytes = std::max(indexBytes, _eboBytes * 2);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(_eboBytes), nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertexBytes), _batch.Vertices().data());
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(indexBytes), _batch.Indices().data());

    // The screen size goes to each program once per frame, before its first call.
    bool sized[kProgramCount] = {};
    int bound = -1;
    const Texture* boundTexture = nullptr;
    glActiveTexture(GL_TEXTURE0);
    for (const UIDrawCall& call : _batch.DrawCalls()) {
        if (call.indexCount == 0) continue;
        const int shader = static_cast<int>(call.shader) + (call.grey ? kUIShaderCount : 0);
        if (shader != bound) {
            glUseProgram(_programs[shader].Id());
            bound = shader;
            if (!sized[shader]) {
                glUniform2f(_screenUniforms[shader], static_cast<float>(framebufferWidth),
                            static_cast<float>(framebufferHeight));
                sized[shader] = true;
            }
        }
        if (call.shader == UIShader::Picture || call.shader == UIShader::PictureShape) {
            Texture* texture = call.texture ? call.texture : _white.get();
            if (texture != boundTexture) {
                glBindTexture(GL_TEXTURE_2D, texture->GlId());
                boundTexture = texture;
            }
        }
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(call.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(static_cast<size_t>(call.firstIndex) * sizeof(uint32_t)));
    }

    glBindVertexArray(0);
    glUseProgram(0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}
