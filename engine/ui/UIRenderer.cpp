/*
 * Turns a laid-out list of elements into GL draws in two steps that must run in order. Prepare
 * gathers the pieces into a batch without touching GL and compares batch and frame key with the
 * frame before; DrawPrepared then picks the cheapest way to show them: a plain clear, the batch
 * itself, or the kept picture. The two steps share the batch, the key and the flags saying whether
 * the frame repeats and whether the picture still matches. GL objects are made by the first draw
 * that needs them, and made again after a context change.
 */
#include "engine/ui/UIRenderer.h"

#include "engine/core/World.h"
#include "engine/render/GpuContext.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Texture.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIShaders.h"
#include "engine/ui/UISystem.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

UIRenderer::UIRenderer(UISystem& ui) : _ui(ui), _white(Texture::White()) {}

UIRenderer::~UIRenderer() { Release(); }

void UIRenderer::Release()
{
    // Names are deleted only in the context that made them. In a newer context the same numbers
    // may belong to somebody else's objects, and without a context no GL call can be made.
    if (gpu::HasContext() && _generation == gpu::ContextGeneration()) {
        for (ShaderProgram& program : _programs) program.Release();
        _pictureProgram.Release();
        unsigned arrays[] = {_vao, _pictureVao};
        unsigned buffers[] = {_vbo, _ebo, _pictureVbo, _pictureEbo};
        for (unsigned a : arrays)
            if (a) glDeleteVertexArrays(1, &a);
        for (unsigned b : buffers)
            if (b) glDeleteBuffers(1, &b);
        if (_atlasTexture) glDeleteTextures(1, &_atlasTexture);
    }
    // Runs on both paths, so a second Release finds only zero names and deletes nothing twice.
    ForgetGpuObjects();
}

// The names only; their context has them, or took them along.
void UIRenderer::ForgetGpuObjects()
{
    for (ShaderProgram& program : _programs) program.Abandon();
    _pictureProgram.Abandon();
    _vao = _vbo = _ebo = _atlasTexture = 0;
    // Zero capacities make Fill allocate storage for the next buffers; a stale size would let it
    // write into a buffer that has none.
    _vboBytes = _eboBytes = 0;
    // Zero stands for "never uploaded": UploadAtlas then sends the whole bitmap, which also gives
    // the new texture its storage.
    _atlasGeneration = 0;
    _pictureVao = _pictureVbo = _pictureEbo = 0;
    _pictureValid = false;
    // The next Prepare then cannot report a repeat, whatever its batch holds.
    _havePrevious = false;
}

bool UIRenderer::EnsureGpuObjects()
{
    if (!gpu::HasContext()) return false;
    if (_generation != gpu::ContextGeneration()) {
        // The old context took its objects with it.
        ForgetGpuObjects();
        // A build failure counts for one context only, so a new context gets a fresh try.
        _failed = false;
        _generation = gpu::ContextGeneration();
    }
    // Without this, a failed build would be tried and logged again every frame.
    if (_failed) return false;
    // The vertex array is generated only after all programs are built, so a non-zero name stands
    // for the whole set.
    if (_vao) return true;

    // The first half of the programs draws in colour, the second half in grey. With the five kinds
    // listed in BuildProgram, i = 7 gives kind 2 (Glyph) in grey. DrawBatch computes the same
    // index.
    for (int i = 0; i < kProgramCount; ++i) {
        if (!BuildProgram(static_cast<UIShader>(i % kUIShaderCount), i >= kUIShaderCount, _programs[i])) {
            _ui.GetWorld().GetLog().Warning("UI: the shaders cannot be built; the UI is not drawn");
            _failed = true;
            return false;
        }
        _screenUniforms[i] = _programs[i].Location("uScreen");
    }
    Log& log = _ui.GetWorld().GetLog();
    if (!_pictureProgram.Build("UI picture", ui_shaders::kPictureVertex, ui_shaders::kPictureFragment, log)) {
        log.Warning("UI: the shaders cannot be built; the UI is not drawn");
        _failed = true;
        return false;
    }
    // glUniform calls act on the program in use, so it is bound first. A sampler's unit stays with
    // its program and needs setting only once.
    glUseProgram(_pictureProgram.Id());
    glUniform1i(_pictureProgram.Location("uPicture"), 0);
    _pictureScreenUniform = _pictureProgram.Location("uScreen");

    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_vbo);
    glGenBuffers(1, &_ebo);
    glGenVertexArrays(1, &_pictureVao);
    glGenBuffers(1, &_pictureVbo);
    glGenBuffers(1, &_pictureEbo);
    // The order matters: the vertex array records the element buffer bound while it is bound, and
    // each attribute pointer records the array buffer bound at that moment. Both arrays use the
    // UIVertex layout, though the picture's shader reads only the position.
    auto describe = [](unsigned vao, unsigned vbo, unsigned ebo) {
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo);
        auto attribute = [](GLuint index, GLint size, size_t offset) {
            glEnableVertexAttribArray(index);
            glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(UIVertex),
                                  reinterpret_cast<const void*>(offset));
        };
        attribute(0, 2, offsetof(UIVertex, position));
        attribute(1, 2, offsetof(UIVertex, uv));
        attribute(2, 4, offsetof(UIVertex, color));
        attribute(3, 4, offsetof(UIVertex, outline));
        attribute(4, 4, offsetof(UIVertex, shape));
        attribute(5, 4, offsetof(UIVertex, params));
    };
    describe(_vao, _vbo, _ebo);
    describe(_pictureVao, _pictureVbo, _pictureEbo);
    glBindVertexArray(0);

    glGenTextures(1, &_atlasTexture);
    glBindTexture(GL_TEXTURE_2D, _atlasTexture);
    // The atlas has no mipmaps, and the default minifying filter would need them: the texture
    // would be incomplete and not sample properly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    return true;
}

bool UIRenderer::BuildProgram(UIShader shader, bool grey, ShaderProgram& program)
{
    // Indexed by the UIShader value, so the entries must stay in the order of that enum.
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
    // These units are fixed: UploadAtlas binds the atlas to unit 1, DrawBatch and DrawPicture bind
    // pictures to unit 0.
    glUniform1i(program.Location("uAtlas"), 1);
    return true;
}

// Leaves unit 1 active with the atlas bound to it. DrawBatch relies on that binding for glyphs and
// switches back to unit 0 itself.
void UIRenderer::UploadAtlas()
{
    GlyphAtlas& atlas = _ui.Atlas();
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, _atlasTexture);
    // Rows are one byte per pixel with no padding. Under the default alignment of 4, a width of
    // 510 would be read as rows of 512 bytes and the glyphs would slant.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (_atlasGeneration == 0) {
        // First upload in this context: the whole bitmap, whatever was written before.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.Width(), atlas.Height(), 0, GL_RED, GL_UNSIGNED_BYTE,
                     atlas.Pixels().data());
    } else if (atlas.DirtyFirstRow() <= atlas.DirtyLastRow()) {
        int first = atlas.DirtyFirstRow();
        // Both ends are included: dirty rows 10 to 14 make 5 rows, read from 10 * width bytes into
        // the bitmap.
        int rows = atlas.DirtyLastRow() - first + 1;
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, first, atlas.Width(), rows, GL_RED, GL_UNSIGNED_BYTE,
                        atlas.Pixels().data() + static_cast<size_t>(first) * static_cast<size_t>(atlas.Width()));
    }
    _atlasGeneration = atlas.Generation();
    atlas.MarkUploaded();
}

void UIRenderer::Draw(const std::vector<UIElement>& elements, int framebufferWidth, int framebufferHeight)
{
    Prepare(elements, framebufferWidth, framebufferHeight);
    DrawPrepared();
}

bool UIRenderer::Prepare(const std::vector<UIElement>& elements, int framebufferWidth, int framebufferHeight)
{
    // What an opaque full-screen panel hides is not drawn at all, and the panel itself, one colour
    // over every pixel, is a clear: no fragment of it needs shading.
    size_t cover = LastScreenCover(elements, float(framebufferWidth), float(framebufferHeight));
    // An index past the end means there is no cover. A clear carries one plain colour, so a cover
    // drawn in grey or holding text goes through the batch instead.
    bool clearCover = cover < elements.size() && !elements[cover].image->DrawnGrey() && !elements[cover].text;
    // Last frame's batch becomes the one to compare with, and the older one is built over.
    std::swap(_batch, _previous);
    // The last argument is the element to start from. With a cover at 4, the batch starts at 5
    // when a clear replaces it and at 4 when it must be drawn; without a cover it starts at 0.
    _batch.Build(elements, _ui, cover < elements.size() ? cover + (clearCover ? 1 : 0) : 0);

    FrameKey key{framebufferWidth, framebufferHeight, clearCover,
                 clearCover ? elements[cover].image->DrawColor() : Vector4(0.0f), _ui.Atlas().Generation()};
    const GlyphAtlas& atlas = _ui.Atlas();
    // Rows still waiting for upload mean glyph pixels may differ even where the pieces are equal.
    // They are marked uploaded only by UploadAtlas, so a frame prepared but not drawn leaves them
    // waiting.
    _repeats = _havePrevious && key == _previousKey && atlas.DirtyFirstRow() > atlas.DirtyLastRow() &&
               _batch.DrawsTheSameAs(_previous);
    _previousKey = key;
    _havePrevious = true;
    // The picture is valid only for the run of equal frames it was drawn in.
    if (!_repeats) _pictureValid = false;
    // Until drawn: a frame that is never drawn (the Renderer showed the whole frame kept from
    // before) shaded no piece either.
    _lastFromPicture = _repeats && _pictureValid;
    return _repeats;
}

// Works from what the last Prepare left behind. Before any Prepare the key's size is zero, and
// nothing is drawn.
void UIRenderer::DrawPrepared()
{
    _lastFromPicture = false;
    const FrameKey& key = _previousKey;  // this frame's, since Prepare
    const int framebufferWidth = key.width, framebufferHeight = key.height;
    const bool clearCover = key.clear, repeats = _repeats;
    if (framebufferWidth <= 0 || framebufferHeight <= 0) return;

    const bool anything = !_batch.Indices().empty();
    if (!gpu::HasContext() || (!anything && !clearCover)) return;
    // With a clear cover and no pieces above it, the clear is the whole frame and needs no GL
    // objects. The same clear still shows the cover's colour when the shaders cannot be built.
    if (!anything || !EnsureGpuObjects()) {
        if (clearCover) {
            glClearColor(key.clearColor.r, key.clearColor.g, key.clearColor.b, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        return;
    }

    // In a run of equal frames the first is drawn directly, the second fills the picture and is
    // shown from it, and later ones only copy it. EnsurePicture is tested last, so no target is
    // made for a UI that keeps changing; if it fails, the batch is drawn directly below.
    if (repeats && !_pictureValid && EnsurePicture(framebufferWidth, framebufferHeight)) {
        // The second frame alike: draw it once more, into the picture kept from now on.
        GLint screen = 0;
        // The caller's target need not be framebuffer 0, so its binding is read and put back after
        // the picture is filled.
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &screen);
        _picture->Bind();
        if (clearCover)
            glClearColor(key.clearColor.r, key.clearColor.g, key.clearColor.b, 1.0f);
        else
            glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        DrawBatch(framebufferWidth, framebufferHeight);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(screen));
        BuildPictureQuads(framebufferWidth, framebufferHeight);
        // Kept with the picture, because DrawPicture must blend or copy according to how the
        // picture was filled.
        _pictureOpaque = clearCover;
        _pictureClearColor = key.clearColor;
        _pictureValid = true;
    }
    if (_pictureValid) {
        DrawPicture(framebufferWidth, framebufferHeight);
        _lastFromPicture = true;
        return;
    }
    if (clearCover) {
        glClearColor(key.clearColor.r, key.clearColor.g, key.clearColor.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    DrawBatch(framebufferWidth, framebufferHeight);
}

namespace {
void SetOverlayState()
{
    // Every piece lies at the same depth, so draw order alone decides what is on top.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
}

void RestoreState()
{
    glBindVertexArray(0);
    glUseProgram(0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_BLEND);
    // Clearing the depth buffer obeys this mask; left off, a later depth clear would do nothing.
    // Depth test, culling and scissor test stay disabled on return.
    glDepthMask(GL_TRUE);
}

// Grows a buffer bound to `target` by doubling and refills it in place, so steady frames
// reallocate nothing.
void Fill(GLenum target, size_t& capacity, const void* data, size_t bytes)
{
    if (bytes > capacity) {
        // A capacity of 1000 bytes asked for 1200 grows to 2000; asked for 5000 it grows to 5000
        // at once.
        capacity = std::max(bytes, capacity * 2);
        glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}
}  // namespace

void UIRenderer::DrawBatch(int framebufferWidth, int framebufferHeight)
{
    SetOverlayState();
    // Alpha is added with factor one so that the target's alpha holds the true cover: a
    // half-transparent piece over nothing stores alpha 0.5, where the colour's factor would store
    // 0.25. Colour comes out multiplied by its alpha, which is the form DrawPicture blends.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    UploadAtlas();

    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ebo);
    Fill(GL_ARRAY_BUFFER, _vboBytes, _batch.Vertices().data(), _batch.Vertices().size() * sizeof(UIVertex));
    Fill(GL_ELEMENT_ARRAY_BUFFER, _eboBytes, _batch.Indices().data(), _batch.Indices().size() * sizeof(uint32_t));

    // The screen size goes to each program once per frame, before its first call.
    bool sized[kProgramCount] = {};
    // No program or texture matches these starting values, so the first call that needs one binds
    // it; later calls bind only on a change.
    int bound = -1;
    const Texture* boundTexture = nullptr;
    glActiveTexture(GL_TEXTURE0);
    for (const UIDrawCall& call : _batch.DrawCalls()) {
        if (call.indexCount == 0) continue;
        // Grey programs follow the colour ones, in the order EnsureGpuObjects built them.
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
        // Other kinds sample nothing from unit 0, so its binding stays good across them. A picture
        // piece without a texture uses the white one, as its shader multiplies the colour by what
        // is bound.
        if (call.shader == UIShader::Picture || call.shader == UIShader::PictureShape) {
            Texture* texture = call.texture ? call.texture : _white.get();
            if (texture != boundTexture) {
                glBindTexture(GL_TEXTURE_2D, texture->GlId());
                boundTexture = texture;
            }
        }
        // With an element buffer bound, the pointer is a byte offset into it: first index 6
        // becomes 24.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(call.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(static_cast<size_t>(call.firstIndex) * sizeof(uint32_t)));
    }
    RestoreState();
}

bool UIRenderer::EnsurePicture(int width, int height)
{
    if (width > RenderTexture::kMaxSide || height > RenderTexture::kMaxSide) return false;  // drawn directly
    // Replacing the picture here loses nothing in use: a new size changes the frame key, so
    // Prepare has already marked the old picture invalid.
    if (!_picture || _picture->Width() != width || _picture->Height() != height)
        _picture = RenderTexture::Create(width, height);
    GLint screen = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &screen);
    // Made on first bind; when it cannot be had, the UI is drawn directly every frame instead.
    const bool ready = _picture->Bind();
    // Put back whether or not the bind worked, since a direct draw may follow at once.
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(screen));
    return ready;
}

void UIRenderer::BuildPictureQuads(int width, int height)
{
    constexpr int kTile = 32;
    // Rounded up so that a partial tile at the edge counts: 540 pixels make 17 columns, the last
    // only 28 wide.
    const int columns = (width + kTile - 1) / kTile;
    const int rows = (height + kTile - 1) / kTile;
    _touchedTiles.assign(static_cast<size_t>(columns) * static_cast<size_t>(rows), 0);
    const std::vector<UIVertex>& vertices = _batch.Vertices();
    // Relies on the batch storing each piece as four consecutive vertices. Their bounding box is
    // used, so the order of the corners does not matter.
    for (size_t q = 0; q + 3 < vertices.size(); q += 4) {
        Vector2 min = vertices[q].position, max = min;
        for (size_t k = 1; k < 4; ++k) {
            min = glm::min(min, vertices[q + k].position);
            max = glm::max(max, vertices[q + k].position);
        }
        // A piece from x = 70 to 100 marks columns 2 to 3. One ending exactly on a tile border
        // also marks the next tile, which costs a little copying but changes no pixel.
        const int x0 = std::clamp(static_cast<int>(std::floor(min.x)) / kTile, 0, columns - 1);
        const int x1 = std::clamp(static_cast<int>(std::ceil(max.x)) / kTile, 0, columns - 1);
        const int y0 = std::clamp(static_cast<int>(std::floor(min.y)) / kTile, 0, rows - 1);
        const int y1 = std::clamp(static_cast<int>(std::ceil(max.y)) / kTile, 0, rows - 1);
        // The clamping above moves a piece lying wholly off the screen onto an edge tile; this
        // keeps it from marking one.
        if (max.x < 0.0f || max.y < 0.0f || min.x > float(width) || min.y > float(height)) continue;
        for (int y = y0; y <= y1; ++y)
            std::fill_n(_touchedTiles.begin() + y * columns + x0, x1 - x0 + 1, uint8_t(1));
    }
    // One quad per run of touched tiles along a row; the picture's texel centres land on the
    // screen's pixel centres.
    _pictureVertices.clear();
    _pictureIndices.clear();
    const Vector2 size(static_cast<float>(width), static_cast<float>(height));
    const Vector4 white(1.0f), none(0.0f);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns;) {
            if (!_touchedTiles[size_t(y * columns + x)]) {
                ++x;
                continue;
            }
            int end = x;
            while (end < columns && _touchedTiles[size_t(y * columns + end)]) ++end;
            // Tiles 2, 3 and 4 in a row become one quad from x = 64 to 160. Runs never overlap,
            // which matters when blending: a tile laid twice would show its translucent parts too
            // strongly.
            Vector2 min(float(x * kTile), float(y * kTile));
            // The last column and row are cut at the screen's edge: on a 540 pixel wide screen a
            // run ending at 544 stops at 540.
            Vector2 max = glm::min(Vector2(float(end * kTile), float((y + 1) * kTile)), size);
            const uint32_t base = static_cast<uint32_t>(_pictureVertices.size());
            for (Vector2 corner : {min, Vector2(max.x, min.y), max, Vector2(min.x, max.y)})
                _pictureVertices.push_back({corner, corner / size, white, none, none, none});
            for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) _pictureIndices.push_back(base + i);
            x = end;
        }
    glBindVertexArray(_pictureVao);
    glBindBuffer(GL_ARRAY_BUFFER, _pictureVbo);
    // Uploaded once for each filled picture and then drawn unchanged, unlike the batch's buffers,
    // which are refilled on every direct draw.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_pictureVertices.size() * sizeof(UIVertex)),
                 _pictureVertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _pictureEbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(_pictureIndices.size() * sizeof(uint32_t)),
                 _pictureIndices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
}

void UIRenderer::DrawPicture(int framebufferWidth, int framebufferHeight)
{
    if (_pictureOpaque) {
        // Under a clear cover the picture is opaque: the cover's clear, then the tiles copied.
        glClearColor(_pictureClearColor.r, _pictureClearColor.g, _pictureClearColor.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // Comes after the clear, because a cover must show even when no piece above it touches the
    // screen.
    if (_pictureIndices.empty()) return;
    // Must come before the blend choice, since it turns blending on. Multiplying by alpha again
    // here would darken translucent pieces, hence the source factor of one.
    SetOverlayState();
    // The picture holds colours already multiplied by their cover.
    if (_pictureOpaque)
        glDisable(GL_BLEND);
    else
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(_pictureProgram.Id());
    glUniform2f(_pictureScreenUniform, static_cast<float>(framebufferWidth), static_cast<float>(framebufferHeight));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _picture->GetTexture()->GlId());
    glBindVertexArray(_pictureVao);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(_pictureIndices.size()), GL_UNSIGNED_INT, nullptr);
    RestoreState();
}
