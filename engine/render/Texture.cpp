/*
 * Keeps a picture in memory and brings it to the GPU only when its GL name is asked for. The
 * factories all end in SetPixels, which stores the flipped rows, sets the dirty flag and takes a
 * new content stamp. GlId() then creates the GL texture if needed and uploads while the flag is
 * set. The stored context generation tells whether the GL name still belongs to the current
 * context.
 */
#include "engine/render/Texture.h"

#include "engine/core/Log.h"
#include "engine/render/GpuContext.h"
#include "engine/render/Image.h"

#include <epoxy/gl.h>

#include <cstring>

namespace {

// Copies top-first rows into bottom-first order.
void CopyFlipped(std::vector<uint8_t>& out, int width, int height, const uint8_t* rgba)
{
    // With height 3, source row 0 lands in row 2, row 1 stays and row 2 lands in row 0.
    size_t row = size_t(width) * 4;
    out.resize(row * size_t(height));
    for (int y = 0; y < height; ++y) std::memcpy(&out[size_t(height - 1 - y) * row], rgba + size_t(y) * row, row);
}

const uint8_t kWhite[4] = {255, 255, 255, 255};

uint64_t gLastContentStamp = 0;  // main thread only, as every texture is

}  // namespace

Texture::Texture(Private, int width, int height, Filter filter)
    : _width(width < 1 ? 1 : width), _height(height < 1 ? 1 : height), _filter(filter)
{
    MarkChanged();
}

// Counts up before storing, so the first stamp is 1 and each later one is larger, whichever
// texture takes it.
void Texture::MarkChanged() { _contentStamp = ++gLastContentStamp; }

Texture::~Texture() { Release(); }

std::shared_ptr<Texture> Texture::FromPixels(int width, int height, const uint8_t* rgba, Filter filter)
{
    auto t = std::make_shared<Texture>(Private{}, 1, 1, filter);
    t->SetPixels(width, height, rgba);
    return t;
}

std::shared_ptr<Texture> Texture::FromImage(const Image& image, Filter filter)
{
    if (image.Empty()) return FromPixels(1, 1, kWhite, filter);
    return FromPixels(image.width, image.height, image.rgba.data(), filter);
}

std::shared_ptr<Texture> Texture::FromPngFile(const std::string& path, Log& log, Filter filter)
{
    Image image = LoadImageFile(path, log);
    auto t = FromImage(image, filter);
    t->_placeholder = image.Empty();
    return t;
}

std::shared_ptr<Texture> Texture::White() { return FromPixels(1, 1, kWhite); }

void Texture::SetPixels(int width, int height, const uint8_t* rgba)
{
    // Bad sizes or null pixels become one white texel, so the copy below has at least one row to
    // read.
    if (width < 1 || height < 1 || !rgba) {
        width = height = 1;
        rgba = kWhite;
    }
    _width = width;
    _height = height;
    CopyFlipped(_pixels, width, height, rgba);
    _dirty = true;
    MarkChanged();
}

unsigned Texture::GlId()
{
    if (!gpu::HasContext()) return 0;
    // The old name is dropped without a delete, because in the new context the same number could
    // name another texture.
    if (_id && _generation != gpu::ContextGeneration()) _id = 0;  // that context took it along
    bool fresh = _id == 0;
    if (fresh) {
        glGenTextures(1, &_id);
        _generation = gpu::ContextGeneration();
        // A new name has no storage yet, so the kept pixels must go up again even if they did not
        // change.
        _dirty = true;
    }
    if (!_dirty) return _id;
    GLint previous = 0;
    // The caller's binding is put back after the upload, so asking for a name in the middle of
    // drawing does not change what is bound.
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glBindTexture(GL_TEXTURE_2D, _id);
    GLint filter = _filter == Filter::Linear ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // With a null pointer GL allocates the storage and leaves its contents undefined.
    const void* data = _renderTarget || _pixels.empty() ? nullptr : _pixels.data();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, _width, _height, 0, GL_RGBA, GL_UNSIGNED_BYTE, data);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    _dirty = false;
    return _id;
}

void Texture::Release()
{
    // Deletes only in the context that made the name.
    if (_id && gpu::HasContext() && _generation == gpu::ContextGeneration()) glDeleteTextures(1, &_id);
    _id = 0;
}
