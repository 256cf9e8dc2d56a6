/*
 * Turns laid-out UI elements into vertices, indices and draw calls. Build walks the elements in
 * order; AddImage and AddText open pieces and fill them with quads, and EndPiece drops a piece
 * that stayed empty. Order runs last, because it needs the bounds of the finished pieces to layer
 * and sort them, and it alone writes the indices and calls. Vertex positions are screen pixels:
 * images start from screenRect, while text is laid out in canvas units and scaled glyph by glyph.
 */
#include "engine/ui/UIBatch.h"

#include "engine/core/World.h"
#include "engine/render/Texture.h"
#include "engine/ui/Font.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UILayoutPass.h"
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
// Packs the per-vertex parameters: the kind as a float in x, the corner radius in y and the
// outline depth in z.
Vector4 Params(UIVertexKind kind, float a, float b)
{
    return {static_cast<float>(kind), a, b, 0.0f};
}

// The largest rectangle of the sprite's aspect inside `r`, centred.
UIRect Fit(const UIRect& r, Vector2 spriteSize)
{
    // Written as negated comparisons so that a NaN size also returns the rectangle unchanged
    // instead of reaching the divisions.
    if (!(spriteSize.x > 0.0f) || !(spriteSize.y > 0.0f) || r.IsEmpty()) return r;
    float aspect = spriteSize.x / spriteSize.y;
    Vector2 size = r.Size();
    // A 200x100 rectangle with a square sprite has ratio 2 against aspect 1, so the width shrinks
    // to 100 and the height stays.
    if (size.x / size.y > aspect)
        size.x = size.y * aspect;
    else
        size.y = size.x / aspect;
    Vector2 min = r.Center() - size * 0.5f;
    return {min.x, min.y, size.x, size.y};
}

// Two borders that together exceed the length they sit on shrink in proportion.
void FitBorders(float& a, float& b, float length)
{
    // With 0 as the first argument std::max also turns a NaN border into 0.
    a = std::max(0.0f, a);
    b = std::max(0.0f, b);
    // Borders 30 and 10 on a length of 20 give k = 0.5 and become 15 and 5, which meet exactly and
    // leave no middle.
    if (a + b > length && a + b > 0.0f) {
        float k = length / (a + b);
        a *= k;
        b *= k;
    }
}
}  // namespace

void UIBatch::Clear()
{
    _vertices.clear();
    _indices.clear();
    _calls.clear();
    _pieces.clear();
}

// Searches from the back, so the first match is the last cover. Build must start at that element,
// not after it, since the cover itself is still drawn. The "none" result is no valid start for
// Build: its loop would add nothing.
size_t LastScreenCover(const std::vector<UIElement>& elements, float width, float height)
{
    for (size_t i = elements.size(); i-- > 0;) {
        const UIElement& e = elements[i];
        const UIImage* image = e.image;
        // Any sprite rules the image out, because a picture may have transparent pixels even when
        // the tint is opaque.
        if (!image || image->Shape() != ImageShape::Rectangle || image->GetSprite()) continue;
        if (!(image->DrawColor().a >= 1.0f)) continue;
        const UIRect& r = e.screenRect;
        if (r.x <= 0.0f && r.y <= 0.0f && r.x + r.width >= width && r.y + r.height >= height) return i;
    }
    return elements.size();
}

void UIBatch::Build(const std::vector<UIElement>& elements, UISystem& ui, size_t first)
{
    // A glyph that does not fit empties the atlas, which voids the glyph places used so far in
    // this frame: build again against the fresh atlas.
    for (int attempt = 0; attempt < 2; ++attempt) {
        Clear();
        uint32_t generation = ui.Atlas().Generation();
        for (size_t i = first; i < elements.size(); ++i) {
            const UIElement& e = elements[i];
            // Picture before text, so an element's label lies over its own background.
            if (e.image) {
                AddImage(e);
                EndPiece();
            }
            if (e.text) {
                AddText(e, ui);
                EndPiece();
            }
        }
        if (ui.Atlas().Generation() == generation) break;
    }
    Order();
}

bool UIBatch::DrawsTheSameAs(const UIBatch& other) const
{
    // Compares bytes, not values: 0.0 and -0.0 count as different, which at worst reports a change
    // where none shows. UIVertex consists of floats alone, so no padding bytes disturb the result.
    auto sameBytes = [](const auto& a, const auto& b) {
        return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(a[0])) == 0);
    };
    if (_calls.size() != other._calls.size() || !sameBytes(_vertices, other._vertices) ||
        !sameBytes(_indices, other._indices))
        return false;
    for (size_t i = 0; i < _calls.size(); ++i) {
        const UIDrawCall& a = _calls[i];
        const UIDrawCall& b = other._calls[i];
        if (a.shader != b.shader || a.texture != b.texture || a.textureStamp != b.textureStamp || a.grey != b.grey ||
            a.firstIndex != b.firstIndex || a.indexCount != b.indexCount)
            return false;
    }
    return true;
}

void UIBatch::BeginPiece(UIShader shader, Texture* texture, bool grey)
{
    // The bounds start inverted, at plus and minus infinity, so the first quad's corners replace
    // them. Quad adds to the last piece, so a piece has to be begun before any quad.
    _pieces.push_back({shader, texture, grey, static_cast<uint32_t>(_vertices.size()), 0, Vector2(INFINITY),
                       Vector2(-INFINITY), 0});
}

void UIBatch::EndPiece()
{
    // Also called when AddImage or AddText returned before beginning a piece. The last piece is
    // then an earlier one that has quads, and it stays.
    if (!_pieces.empty() && _pieces.back().quads == 0) _pieces.pop_back();
}

namespace {
bool Overlap(Vector2 aMin, Vector2 aMax, Vector2 bMin, Vector2 bMax)
{
    // Strict comparisons: boxes that merely share an edge, such as 0..10 and 10..20, do not
    // overlap and may share a layer.
    return aMin.x < bMax.x && bMin.x < aMax.x && aMin.y < bMax.y && bMin.y < aMax.y;
}
}  // namespace

void UIBatch::Order()
{
    // A piece's layer: past every earlier piece it overlaps, one further for those that need
    // another call. Pieces of one layer that need different calls never overlap, so drawing the
    // layers in turn, each grouped by call, shows what drawing the pieces in order shows.
    const size_t n = _pieces.size();
    _order.clear();
    for (size_t i = 0; i < n; ++i) {
        Piece& p = _pieces[i];
        for (size_t j = 0; j < i; ++j) {
            const Piece& q = _pieces[j];
            if (!Overlap(p.min, p.max, q.min, q.max)) continue;
            // Two separate panels, each with a label on top, come as panel, label, panel, label
            // and get layers 0, 1, 0, 1. If the panels share a shader and picture, that makes two
            // calls instead of four.
            int after = q.layer + (q.SameCall(p) ? 0 : 1);
            p.layer = std::max(p.layer, after);
        }
        _order.push_back(static_cast<uint32_t>(i));
    }
    std::sort(_order.begin(), _order.end(), [&](uint32_t a, uint32_t b) {
        const Piece& p = _pieces[a];
        const Piece& q = _pieces[b];
        if (p.layer != q.layer) return p.layer < q.layer;
        if (p.shader != q.shader) return p.shader < q.shader;
        // The built-in < gives no dependable order for unrelated pointers; std::less does, and
        // std::sort needs one.
        if (p.texture != q.texture) return std::less<const Texture*>()(p.texture, q.texture);
        if (p.grey != q.grey) return q.grey;
        // Overlapping pieces that share a call can be in the same layer, so the element order has
        // to decide between them.
        return a < b;
    });
    for (uint32_t i : _order) {
        const Piece& p = _pieces[i];
        const UIDrawCall* last = _calls.empty() ? nullptr : &_calls.back();
        // Layers are not compared here: when one layer ends with the kind of piece the next begins
        // with, both go into one call.
        if (!last || last->shader != p.shader || last->texture != p.texture || last->grey != p.grey)
            _calls.push_back({p.shader, p.texture, p.texture ? p.texture->ContentStamp() : 0, p.grey,
                              static_cast<uint32_t>(_indices.size()), 0});
        for (uint32_t k = 0; k < p.quads; ++k) {
            // For the second quad of a piece starting at vertex 8, base is 12 and the two
            // triangles are 12, 13, 14 and 12, 14, 15. This relies on Quad adding its four corners
            // in order around the edge.
            uint32_t base = p.firstVertex + 4 * k;
            for (uint32_t corner : {0u, 1u, 2u, 0u, 2u, 3u}) _indices.push_back(base + corner);
        }
        _calls.back().indexCount += 6 * p.quads;
    }
}

void UIBatch::Quad(Vector2 min, Vector2 max, Vector2 uvMin, Vector2 uvMax, const Vector4& color,
                   const Vector4& outline, Vector2 localMin, Vector2 localMax, Vector2 half, const Vector4& params)
{
    auto vertex = [&](float x, float y, float u, float v, float lx, float ly) {
        _vertices.push_back({{x, y}, {u, v}, color, outline, {lx, ly, half.x, half.y}, params});
    };
    vertex(min.x, min.y, uvMin.x, uvMin.y, localMin.x, localMin.y);
    vertex(max.x, min.y, uvMax.x, uvMin.y, localMax.x, localMin.y);
    vertex(max.x, max.y, uvMax.x, uvMax.y, localMax.x, localMax.y);
    vertex(min.x, max.y, uvMin.x, uvMax.y, localMin.x, localMax.y);
    Piece& piece = _pieces.back();
    ++piece.quads;
    // Sorts the corners first, so the bounds hold even for a quad whose min and max are swapped.
    // Order relies on these bounds to keep overlapping pieces in sequence.
    piece.min = glm::min(piece.min, glm::min(min, max));
    piece.max = glm::max(piece.max, glm::max(min, max));
}

void UIBatch::AddImage(const UIElement& e)
{
    const UIImage& image = *e.image;
    UIRect rect = e.screenRect;
    Vector4 color = image.DrawColor();
    if (rect.IsEmpty() || !(color.a > 0.0f)) return;
    const bool grey = image.DrawnGrey();
    // Pieces and draw calls keep the texture as a raw pointer and own nothing, so the texture must
    // outlive the use of the batch.
    const Sprite* sprite = image.GetSprite().get();
    Texture* texture = sprite ? sprite->GetTexture().get() : nullptr;
    Vector2 spriteSize = sprite ? sprite->Size() : Vector2(0.0f);
    const Vector4 none(0.0f);
    const bool shaped = image.Shape() != ImageShape::Rectangle;
    // The shader follows from the texture, not the sprite: a sprite without a texture is drawn in
    // plain colour.
    BeginPiece(shaped ? (texture ? UIShader::PictureShape : UIShader::Shape)
                      : (texture ? UIShader::Picture : UIShader::Plain),
               texture, grey);

    if (texture && image.PreserveAspect()) rect = Fit(rect, spriteSize);

    if (shaped) {
        Vector2 half = rect.Size() * 0.5f;
        float shortest = std::min(half.x, half.y);
        float radius = shortest;
        if (image.Shape() == ImageShape::Circle) {
            // A circle uses the shorter side both ways: in a 100x60 rectangle its radius is 30
            // around the centre.
            half = Vector2(shortest);
        } else {
            float r = image.CornerRadius() * e.scaleFactor;
            radius = std::isfinite(r) ? std::clamp(r, 0.0f, shortest) : 0.0f;
        }
        // One pixel more on every side, so the smoothed edge is not cut off by the quad.
        Vector2 centre = rect.Center();
        Vector2 min = centre - half - Vector2(1.0f);
        Vector2 max = centre + half + Vector2(1.0f);
        Vector2 size = rect.Size();
        // Coordinates are relative to the whole rectangle, so a shape cuts the picture out rather
        // than squeezing it. They pass 0 and 1 slightly where the quad's extra pixel lies outside
        // the rectangle.
        Vector2 uvMin = (min - rect.Min()) / size;
        Vector2 uvMax = (max - rect.Min()) / size;
        // Shapes have no outline colour, so the outline slot carries the ring width and the fill.
        float ring = image.RingWidth() * e.scaleFactor;
        float fill = image.FillAmount();
        // The piece has already begun; left without quads, it is removed by EndPiece in Build.
        if (!(fill > 0.0f)) return;
        const Vector4 cut(std::isfinite(ring) && ring > 0.0f ? ring : 0.0f, std::min(fill, 1.0f), 0.0f, 0.0f);
        const Vector4 shapeParams = Params(UIVertexKind::Shape, radius, 0.0f);
        // Past the rounded corners and a pixel in from the straight edges a whole shape is solid:
        // that middle is drawn as a plain rectangle, which costs far less per pixel.
        const Vector2 inner = half - Vector2(radius + 1.0f);
        // A ring or a pie needs the shape shader throughout. A circle ends here too, since its
        // inner size is the radius minus the radius plus 1, that is -1.
        if (cut.x > 0.0f || cut.y < 1.0f || !(inner.x > 0.0f) || !(inner.y > 0.0f)) {
            Quad(min, max, uvMin, uvMax, color, cut, min - centre, max - centre, half, shapeParams);
            return;
        }
        // Cut lines across each axis: the quad's edge, a pixel inside the shape's edge, the corners'
        // inner edge; then the same on the far side. Neighbouring quads share exact corners.
        const float xs[6] = {min.x, centre.x - half.x + 1.0f, centre.x - inner.x,
                             centre.x + inner.x, centre.x + half.x - 1.0f, max.x};
        // With a half height of 50 and a radius of 20 the inner half is 29, and the lines lie at
        // -51, -49, -29, 29, 49 and 51 from the centre.
        const float ys[6] = {min.y, centre.y - half.y + 1.0f, centre.y - inner.y,
                             centre.y + inner.y, centre.y + half.y - 1.0f, max.y};
        // Draws the area between two cut lines on each axis, given as indices into xs and ys.
        // Texture and local coordinates come from the position, so picture and shape run on across
        // the seams.
        auto part = [&](int x0, int y0, int x1, int y1, const Vector4& params) {
            Vector2 a(xs[x0], ys[y0]), b(xs[x1], ys[y1]);
            if (!(b.x > a.x) || !(b.y > a.y)) return;
            Quad(a, b, (a - rect.Min()) / size, (b - rect.Min()) / size, color, cut, a - centre, b - centre, half,
                 params);
        };
        // The corners and the edge strips: the shape's own shader.
        part(0, 0, 2, 2, shapeParams);
        part(3, 0, 5, 2, shapeParams);
        part(0, 3, 2, 5, shapeParams);
        part(3, 3, 5, 5, shapeParams);
        part(2, 0, 3, 1, shapeParams);
        part(2, 4, 3, 5, shapeParams);
        part(0, 2, 1, 3, shapeParams);
        part(4, 2, 5, 3, shapeParams);
        // The solid middle: a cross of plain rectangles.
        EndPiece();
        // The edge piece's bounds span the whole shape, so Order treats the middle as overlapping
        // it and puts it in a later layer, although the quads only touch.
        BeginPiece(texture ? UIShader::Picture : UIShader::Plain, texture, grey);
        const Vector4 plainParams = Params(UIVertexKind::Picture, 0.0f, 0.0f);
        part(2, 1, 3, 4, plainParams);
        part(1, 2, 2, 3, plainParams);
        part(3, 2, 4, 3, plainParams);
        return;
    }

    Vector4 border = image.SliceBorder();
    bool sliced = texture && image.Type() == ImageType::Sliced && spriteSize.x > 0.0f && spriteSize.y > 0.0f &&
                  (border.x > 0.0f || border.y > 0.0f || border.z > 0.0f || border.w > 0.0f);
    Vector4 params = Params(UIVertexKind::Picture, 0.0f, 0.0f);
    if (!sliced) {
        // The whole picture is stretched over the rectangle; the local position and half size
        // matter to shapes alone and stay zero.
        Quad(rect.Min(), rect.Max(), Vector2(0.0f), Vector2(1.0f), color, none, Vector2(0.0f), Vector2(0.0f),
             Vector2(0.0f), params);
        return;
    }
    // Nine quads: the corners keep their size, the edges stretch one way, the middle both.
    float left = border.x * e.scaleFactor, bottom = border.y * e.scaleFactor;
    float right = border.z * e.scaleFactor, top = border.w * e.scaleFactor;
    // Only the screen sizes shrink. The texture cuts below keep the full borders, so in a narrow
    // rectangle the corners are scaled down, not cropped.
    FitBorders(left, right, rect.width);
    FitBorders(bottom, top, rect.height);
    const float xs[4] = {rect.x, rect.x + left, rect.x + rect.width - right, rect.x + rect.width};
    const float ys[4] = {rect.y, rect.y + bottom, rect.y + rect.height - top, rect.y + rect.height};
    // A border of 30 on a sprite 120 pixels wide cuts the texture at 0.25, and at a scale factor
    // of 2 it covers 60 screen pixels.
    const float us[4] = {0.0f, border.x / spriteSize.x, 1.0f - border.z / spriteSize.x, 1.0f};
    const float vs[4] = {0.0f, border.y / spriteSize.y, 1.0f - border.w / spriteSize.y, 1.0f};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            // A border of 0, or two borders that fill the length, leaves a row or column without
            // size.
            if (xs[col + 1] <= xs[col] || ys[row + 1] <= ys[row]) continue;
            Quad({xs[col], ys[row]}, {xs[col + 1], ys[row + 1]}, {us[col], vs[row]}, {us[col + 1], vs[row + 1]},
                 color, none, Vector2(0.0f), Vector2(0.0f), Vector2(0.0f), params);
        }
}

void UIBatch::AddText(const UIElement& e, UISystem& ui)
{
    Text& text = *e.text;
    if (text.GetText().empty()) return;
    const Font* font = ui.GetFont(text.Style());
    if (!font) return;
    Vector4 color = text.Color();
    if (!(color.a > 0.0f)) return;
    // The layout gets the canvas-unit rectangle, so line breaks are decided before the screen
    // scale is applied.
    const TextLayout& layout = text.LayoutFor(*font, e.rect.Size());
    const float fontSize = text.Settings(e.rect.Size()).fontSize;
    if (!(fontSize > 0.0f)) return;

    GlyphAtlas& atlas = ui.Atlas();
    Log& log = ui.GetWorld().GetLog();
    const float scale = e.scaleFactor;
    const Vector2 origin = e.rect.Min();
    const Vector2 atlasSize(static_cast<float>(atlas.Width()), static_cast<float>(atlas.Height()));

    float outlineWidth = text.OutlineWidth();
    float depth = 0.0f;
    Vector4 outline = text.OutlineColor();
    // Width over font size gives ems (4 at size 40 is 0.1), which DistancePerEm turns into
    // distance-field units. The cap keeps the depth at least 0.05 below the edge value.
    if (std::isfinite(outlineWidth) && outlineWidth > 0.0f && outline.a > 0.0f)
        depth = std::min(outlineWidth / fontSize * GlyphAtlas::DistancePerEm(), GlyphAtlas::kEdgeValue - 0.05f);
    const Vector4 params = Params(UIVertexKind::Glyph, 0.0f, depth);

    BeginPiece(UIShader::Glyph, nullptr, false);
    for (const PlacedGlyph& placed : layout.Glyphs()) {
        // This lookup may empty the atlas and so change the generation that Build compares after
        // the pass.
        const AtlasGlyph* g = atlas.Find(*font, placed.glyph, log);
        if (!g) continue;
        // Pen and glyph offset are added in canvas units and scaled last: origin 10, pen 5 and an
        // offset of 0.1 em at size 40 give 19, or 38 pixels at scale 2.
        Vector2 min = (origin + placed.pen + g->offsetEm * fontSize) * scale;
        Vector2 max = min + g->sizeEm * fontSize * scale;
        // Atlas rows run from the top, and the texture keeps row 0 at v = 0.
        Vector2 uvMin(static_cast<float>(g->x) / atlasSize.x, static_cast<float>(g->y + g->height) / atlasSize.y);
        // The lower corner takes the larger v: a glyph at row 20, 30 rows high, in an atlas of 100
        // rows runs from v = 0.5 at the bottom to 0.2 at the top.
        Vector2 uvMax(static_cast<float>(g->x + g->width) / atlasSize.x, static_cast<float>(g->y) / atlasSize.y);
        Quad(min, max, uvMin, uvMax, color, outline, Vector2(0.0f), Vector2(0.0f), Vector2(0.0f), params);
    }
}
