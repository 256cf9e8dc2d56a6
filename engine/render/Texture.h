#pragma once
// Texture: an RGBA8 picture on the GPU, made from pixels or a picture file, or the colour of a
// RenderTexture.
//
// Pixels are handed in top row first (as picture files and font rasterisers give them); on the
// GPU the texture follows GL's convention, so texture coordinate (0, 0) is the BOTTOM-left corner
// of the picture, for files and render targets alike.
//
// A texture keeps a copy of its pixels and uploads them on the first GlId() call made while a GL
// context exists (and again if the context was replaced), so textures can be made in headless
// runs and before the window opens. Destroying a texture never calls GL without a context.
// Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Log;
struct Image;

class Texture {
public:
    enum class Filter { Linear, Nearest };

    // `rgba` holds width * height * 4 bytes, top row first. Sizes below 1 give a 1x1 white texture.
    static std::shared_ptr<Texture> FromPixels(int width, int height, const uint8_t* rgba,
                                               Filter filter = Filter::Linear);
    static std::shared_ptr<Texture> FromImage(const Image& image, Filter filter = Filter::Linear);
    // A missing or broken file leaves a warning in `log` and gives a 1x1 white placeholder.
    static std::shared_ptr<Texture> FromPngFile(const std::string& path, Log& log,
                                                Filter filter = Filter::Linear);
    // A single colour (placeholders, plain UI panels).
    static std::shared_ptr<Texture> White();

    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int Width() const { return _width; }
    int Height() const { return _height; }
    // True when a file could not be read and this is the white stand-in.
    bool IsPlaceholder() const { return _placeholder; }
    Filter GetFilter() const { return _filter; }

    // Replaces the whole picture (top row first); uploaded again on the next GlId().
    void SetPixels(int width, int height, const uint8_t* rgba);
    // The pixels as kept in memory, BOTTOM row first (GL order). Empty for a render target.
    const std::vector<uint8_t>& Pixels() const { return _pixels; }

    // The GL texture name, uploading first when needed. 0 when no GL context exists.
    unsigned GlId();
    // Changes whenever what the texture shows may have changed (new pixels, a render target bound
    // for drawing); no two textures ever share a value, so (texture, stamp) names one picture.
    uint64_t ContentStamp() const { return _contentStamp; }

private:
    friend class RenderTexture;
    struct Private {};

public:
    Texture(Private, int width, int height, Filter filter);

private:
    void Release();
    void MarkChanged();

    int _width = 1;
    int _height = 1;
    Filter _filter = Filter::Linear;
    bool _placeholder = false;
    bool _renderTarget = false;  // storage only; the pixels live on the GPU
    bool _dirty = true;
    std::vector<uint8_t> _pixels;
    unsigned _id = 0;
    uint64_t _generation = 0;
    uint64_t _contentStamp = 0;
};
