#pragma once
// UIBatch: the vertices of one UI frame cut into draw calls, one per run of pieces (an element's
// picture, or its text) that share a shader and a picture. Each kind of piece has a shader of its
// own, so a plain panel pays for nothing that a glyph or a rounded shape needs; on the software
// renderer the per-pixel work is most of the UI's cost. To keep the calls few, a piece is moved
// ahead into an earlier call of its kind when nothing it overlaps lies in between: what overlaps
// is still drawn in the order of the elements, so the picture is the same.
// Building it needs no GL, so what the UI would draw can be checked without a window. Buffers are
// kept between frames; building allocates nothing once they have grown.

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
    Vector4 params;    // kind; shapes: corner radius (px), glyphs: outline depth
};

// The shader a draw call uses: what its pieces need per pixel.
enum class UIShader : int {
    Plain = 0,     // a rectangle of one colour
    Picture,       // a rectangle showing a picture
    Glyph,         // distance-field letters from the glyph atlas
    Shape,         // a rounded rectangle, circle, ring or pie of one colour
    PictureShape,  // the same cut out of a picture
};
inline constexpr int kUIShaderCount = 5;

struct UIDrawCall {
    UIShader shader = UIShader::Plain;
    Texture* texture = nullptr;  // the picture, for the shaders that show one
    uint64_t textureStamp = 0;   // what the picture showed when the batch was built
    bool grey = false;           // drawn in shades of grey (a disabled control)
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
    // Whether drawing this batch gives exactly the picture `other` gave: the same vertices, the
    // same calls and pictures whose content has not changed since.
    bool DrawsTheSameAs(const UIBatch& other) const;

private:
    // The quads of one element's picture or text: vertices [firstVertex, firstVertex + 4 * quads).
    struct Piece {
        UIShader shader;
        Texture* texture;
        bool grey;
        uint32_t firstVertex;
        uint32_t quads;
        Vector2 min, max;  // screen pixels covered
        int layer;         // draw calls this piece must come after
        bool SameCall(const Piece& o) const { return shader == o.shader && texture == o.texture && grey == o.grey; }
    };

    void Clear();
    void AddImage(const UIElement& e);
    void AddText(const UIElement& e, UISystem& ui);
    void BeginPiece(UIShader shader, Texture* texture, bool grey);
    void EndPiece();
    // One quad from its lower-left to its upper-right corner; uv and the shape's local position
    // likewise.
    void Quad(Vector2 min, Vector2 max, Vector2 uvMin, Vector2 uvMax, const Vector4& color, const Vector4& outline,
              Vector2 localMin, Vector2 localMax, Vector2 half, const Vector4& params);
    void Order();

    std::vector<UIVertex> _vertices;
    std::vector<uint32_t> _indices;
    std::vector<UIDrawCall> _calls;
    std::vector<Piece> _pieces;
    std::vector<uint32_t> _order;
};

// The last element that hides everything drawn before it: an opaque rectangle of plain colour over
// the whole `width` x `height` pixels. Elements.size() when there is none.
size_t LastScreenCover(const std::vector<UIElement>& elements, float width, float height);
