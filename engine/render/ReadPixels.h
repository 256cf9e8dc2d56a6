#pragma once
// Reads the colour of the bound framebuffer into an Image (top row first). Needs a GL context.

#include "engine/render/Image.h"

Image ReadBoundFramebuffer(int width, int height);
