/*
 * Pairs a colour Texture with a framebuffer and a depth buffer that are made in Bind(), the step
 * that drawing and reading both go through. The GL names are stored with the generation of the
 * context that made them, and are used or deleted only while that generation is current.
 */
#include "engine/render/RenderTexture.h"

#include "engine/render/GpuContext.h"
#include "engine/render/ReadPixels.h"
#include "engine/render/Texture.h"

#include <epoxy/gl.h>

#include <algorithm>

RenderTexture::RenderTexture(Private, int width, int height)
    : _width(std::clamp(width, 1, kMaxSide)), _height(std::clamp(height, 1, kMaxSide))
{
    _colour = std::make_shared<Texture>(Texture::Private{}, _width, _height, Texture::Filter::Linear);
    _colour->_renderTarget = true;
}

std::shared_ptr<RenderTexture> RenderTexture::Create(int width, int height)
{
    return std::make_shared<RenderTexture>(Private{}, width, height);
}

RenderTexture::~RenderTexture() { Release(); }

void RenderTexture::Release()
{
    // In a newer context the same numbers may belong to other objects, so names from an old one
    // are just forgotten.
    if (gpu::HasContext() && _generation == gpu::ContextGeneration()) {
        if (_framebuffer) glDeleteFramebuffers(1, &_framebuffer);
        if (_depth) glDeleteRenderbuffers(1, &_depth);
    }
    _framebuffer = _depth = 0;
}

bool RenderTexture::Bind()
{
    if (!gpu::HasContext()) return false;
    // Names of a lost context are dropped here, which makes the block below build new ones.
    if (_framebuffer && _generation != gpu::ContextGeneration()) _framebuffer = _depth = 0;
    if (!_framebuffer) {
        unsigned colour = _colour->GlId();
        glGenFramebuffers(1, &_framebuffer);
        glGenRenderbuffers(1, &_depth);
        _generation = gpu::ContextGeneration();
        glBindRenderbuffer(GL_RENDERBUFFER, _depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, _width, _height);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depth);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    }
    // On failure framebuffer 0 is bound, so a caller that ignores the result does not draw into an
    // incomplete one.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return false;
    }
    glViewport(0, 0, _width, _height);
    // Whoever binds it may draw: what it shows counts as changed.
    _colour->MarkChanged();
    return true;
}

// Since it goes through Bind(), reading also counts the colour as changed, sets the viewport to
// this picture's size and ends with framebuffer 0 bound.
Image RenderTexture::ReadPixels()
{
    if (!Bind()) return {};
    Image image = ReadBoundFramebuffer(_width, _height);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return image;
}
