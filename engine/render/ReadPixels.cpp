/*
 * Copies pixels from the bound framebuffer's lower left corner into memory; a size of zero or less
 * gives an empty Image without touching GL.
 */
#include "engine/render/ReadPixels.h"

#include <epoxy/gl.h>

Image ReadBoundFramebuffer(int width, int height)
{
    Image image;
    if (width <= 0 || height <= 0) return image;
    image.width = width;
    image.height = height;
    image.rgba.resize(size_t(width) * size_t(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    image.FlipRows();
    return image;
}
