#pragma once
// RenderTexture: an off-screen picture that a Camera renders into (Camera::SetTargetTexture) and
// that a Texture shows (GetTexture(), e.g. in a UI image). Colour RGBA8 plus a depth buffer.
//
// Like Texture it can be made without a GL context; the GPU side is created on first use and
// re-created if the context changed. Main thread only.

#include <cstdint>
#include <memory>

#include "engine/render/Image.h"

class Texture;

class RenderTexture {
public:
    // Sizes are clamped to [1, kMaxSide].
    static constexpr int kMaxSide = 4096;
    static std::shared_ptr<RenderTexture> Create(int width, int height);
    ~RenderTexture();
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    int Width() const { return _width; }
    int Height() const { return _height; }
    // The colour buffer, to show what was rendered.
    const std::shared_ptr<Texture>& GetTexture() const { return _colour; }

    // Binds the framebuffer for drawing (creating it when needed) and sets the viewport to the
    // whole picture. False when no GL context exists or the framebuffer is incomplete.
    bool Bind();
    // What was rendered, top row first; empty without a GL context.
    Image ReadPixels();

private:
    struct Private {};

public:
    RenderTexture(Private, int width, int height);

private:
    void Release();

    int _width;
    int _height;
    std::shared_ptr<Texture> _colour;
    unsigned _framebuffer = 0;
    unsigned _depth = 0;
    uint64_t _generation = 0;
};
