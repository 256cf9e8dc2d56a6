#pragma once
// Display: the surface the Renderer draws the frame onto: a window's drawable or an off-screen
// context's framebuffer, with a current GL context. Implemented by the platform (engine/app).
// Sizes are in pixels; rectangles have their origin at the bottom-left corner.

struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const PixelRect&) const = default;
};

class Display {
public:
    virtual ~Display() = default;
    // The drawable size in pixels (with high-DPI scaling, larger than the window in points).
    virtual int DrawableWidth() const = 0;
    virtual int DrawableHeight() const = 0;
    // The part of the drawable not covered by notches or system bars; the whole drawable here.
    virtual PixelRect SafeArea() const { return {0, 0, DrawableWidth(), DrawableHeight()}; }
    // The GL framebuffer that shows on screen (0 for a window).
    virtual unsigned Framebuffer() const { return 0; }
};
