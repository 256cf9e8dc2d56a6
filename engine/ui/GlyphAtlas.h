#pragma once
// GlyphAtlas: one 8-bit bitmap holding signed-distance images of the glyphs that text has used,
// packed in shelves. Every glyph is made once at a fixed size and scaled when drawn, so a label of
// any size, and its outline, come from the same image. When the bitmap is full it starts over
// (Generation() changes) and the glyphs that are still drawn are made again.
// Main thread only; the renderer uploads the rows that changed.

#include "engine/core/Math.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

class Font;
class Log;

struct AtlasGlyph {
    // Texel rectangle in the bitmap (rows from the top).
    int x = 0, y = 0, width = 0, height = 0;
    // Placement of the image relative to the pen, in em units.
    Vector2 offsetEm{0.0f};
    Vector2 sizeEm{0.0f};
};

class GlyphAtlas {
public:
    static constexpr float kPixelsPerEm = 48.0f;
    static constexpr int kPadding = 6;

    explicit GlyphAtlas(int width = 1024, int height = 1024);

    // The glyph's place in the atlas, made now if needed; nullptr when it leaves no ink or no
    // longer fits even in an empty atlas.
    const AtlasGlyph* Find(const Font& font, int glyph, Log& log);

    int Width() const { return _width; }
    int Height() const { return _height; }
    const std::vector<uint8_t>& Pixels() const { return _pixels; }
    // Changes whenever the atlas was emptied; glyph places from before are void.
    uint32_t Generation() const { return _generation; }
    // Rows written since the last MarkUploaded (empty when first > last).
    int DirtyFirstRow() const { return _dirtyFirst; }
    int DirtyLastRow() const { return _dirtyLast; }
    void MarkUploaded();
    size_t GlyphCount() const { return _glyphs.size(); }

    // The distance-field value on the outline and how much it falls per em away from it.
    static constexpr float kEdgeValue = 128.0f / 255.0f;
    static constexpr float DistancePerEm() { return (128.0f / kPadding) * kPixelsPerEm / 255.0f; }

private:
    void Clear();
    bool Place(int w, int h, int& x, int& y);

    int _width;
    int _height;
    std::vector<uint8_t> _pixels;
    std::unordered_map<uint64_t, AtlasGlyph> _glyphs;
    std::unordered_map<uint64_t, bool> _blank;
    int _shelfY = 0;
    int _shelfHeight = 0;
    int _cursorX = 0;
    uint32_t _generation = 1;
    int _dirtyFirst = 0;
    int _dirtyLast = -1;
    bool _warnedFull = false;
};
