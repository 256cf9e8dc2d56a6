#pragma once
// UIBatch: the vertices of one UI frame, in draw order, cut into draw calls wherever the picture
// changes. Building it needs no GL, so what the UI would draw can be checked without a window.
// Buffers are kept between frames; building allocates nothing once they have grown.

#include "engine/core/Math.h"

#include <cstdint>
#include <vector>

class GlyphAtlas;
class Log;
class Texture;
class UISystem;
struct UIElement;

// How the fragment shader treats a vertex.
enum class UIVertexKind : int { Picture = 0, Glyph = 1, Shape = 2 };

struct UIVertex {
    Vector2 position;  // screen pixels
    Vector2 uv;        // picture or atlas coordinates
    Vector4 color;
    Vector4 outline;   // glyphs: outline colour; shapes: ring width (px), fill amount (0..1)
    Vector4 shape;     // shapes: position relative to the centre, half size (pixels)
    Vector4 params;    // kind; shapes: corner radius (px), glyphs: outline depth; grey (0 or 1)
};

struct UIDrawCall {
    Texture* texture = nullptr;  // nullptr: plain white
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

class UIBatch {
public:
    // From `first` on: what comes before it is hidden (see LastScreenCover).
    void Build(const std::vector<UIElement>& elements, UISystem& ui, size_t first = 0);

    const std::vector<UIVertex>& Vertices() const { return _vertices; }
    const std::vector<uint32_t>& Indices() const { return _indices; }
    const std::vector<UIDrawCall>& DrawCalls() const { return _calls; }

private:
    void Clear();
    void AddImage(const UIElement& e);
    void AddText(const UIElement& e, UISystem& ui);
    // One quad from its lower-left to its upper-right corner; uv and the shape's local position
    // likewise. Glyph quads take whichever picture is bound (the atlas has its own unit).
    void Quad(Vector2 min, Vector2 max, Vector2 uvMin, Vector2 uvMax, const Vector4& color, const Vector4& outline,
              Vector2 localMin, Vector2 localMax, Vector2 half, const Vector4& params);
    void UseTexture(Texture* texture);
    void UseAnyTexture();

    std::vector<UIVertex> _vertices;
    std::vector<uint32_t> _indices;
    std::vector<UIDrawCall> _calls;
};

// The last element that hides everything drawn before it: an opaque rectangle of plain colour over
// the whole `width` x `height` pixels. Elements.size() when there is none.
size_t LastScreenCover(const std::vector<UIElement>& elements, float width, float height);
