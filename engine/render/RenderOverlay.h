#pragma once
// RenderOverlay: something that draws itself on top of the 3D scene with its own GL code (the UI).
//
// Register with Renderer::AddOverlay; the Renderer calls DrawOverlay once per drawn frame (unless
// the whole frame repeats the one before, see RepeatsLastFrame), after
// the 3D scene, in registration order, with the GL context current, the frame's framebuffer bound
// and the viewport covering it. Size is in pixels, origin bottom-left.
// State on entry: depth test, depth writes, face culling, blending and scissor are off; no
// program, vertex array or texture is bound. An overlay may change any state; the Renderer sets
// what it needs again before it next draws.
// Lifetime: the overlay must be removed (RemoveOverlay) before it is destroyed. A Component that
// is an overlay is dropped by the Renderer when the World destroys it, as a safety net.
// Never called in frames where nothing is drawn (no GL context). Main thread only.

class RenderOverlay {
public:
    virtual ~RenderOverlay() = default;
    virtual void DrawOverlay(int framebufferWidth, int framebufferHeight) = 0;
    // True when this frame's overlay hides every pixel under it (an opaque panel over the whole
    // screen). Asked once per drawn frame, before anything is drawn; the Renderer then leaves the
    // 3D scene and the overlays registered before this one undrawn.
    virtual bool HidesWhatIsBelow(int /*framebufferWidth*/, int /*framebufferHeight*/) { return false; }
    // True when this frame's overlay would draw exactly the pixels it drew the frame before. Asked
    // after HidesWhatIsBelow, before anything is drawn, of the overlays that draw; when the scene
    // and all of them repeat the frame before, the Renderer shows the frame kept from then and
    // calls no DrawOverlay.
    virtual bool RepeatsLastFrame(int /*framebufferWidth*/, int /*framebufferHeight*/) { return false; }
};
