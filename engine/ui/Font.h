#pragma once
// Font: a TrueType face loaded through stb_truetype, with the metrics that text layout needs and
// signed-distance glyph images for the glyph atlas. Sizes are em sizes in whatever unit the caller
// lays out in (canvas units for UI text). Immutable after loading; share it freely.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Log;

// A glyph the font does not have is drawn as this box instead.
inline constexpr int kBoxGlyph = -1;

// A signed-distance image of one glyph: 128 on the outline, larger inside. The offsets place its
// lower-left corner relative to the pen position on the baseline, in the pixels it was made at.
struct GlyphImage {
    int width = 0;
    int height = 0;
    int left = 0;    // from the pen to the image's left edge
    int bottom = 0;  // from the baseline to the image's bottom edge (y up)
    std::vector<uint8_t> pixels;  // rows from the top
};

class Font {
public:
    // Reads a .ttf file; on failure logs why and returns nullptr.
    static std::shared_ptr<Font> Load(const std::string& path, Log& log);
    // Takes font file bytes; returns nullptr (and logs) when they are not a usable font.
    static std::shared_ptr<Font> FromBytes(std::vector<unsigned char> bytes, std::string name, Log& log);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& Name() const { return _name; }
    // A process-wide number that tells fonts apart in caches.
    uint32_t Id() const { return _id; }

    // Font units to layout units for an em size.
    float ScaleFor(float emSize) const { return emSize * _emScale; }
    float Ascent(float emSize) const { return _ascent * ScaleFor(emSize); }
    float Descent(float emSize) const { return _descent * ScaleFor(emSize); }  // negative
    // Baseline to baseline.
    float LineHeight(float emSize) const { return (_ascent - _descent + _lineGap) * ScaleFor(emSize); }

    // The glyph for a code point, or kBoxGlyph when the font has none.
    int GlyphFor(char32_t codepoint) const;
    float Advance(int glyph, float emSize) const;
    float Kerning(int left, int right, float emSize) const;
    // True for glyphs that leave no ink (the space); they get no quad.
    bool IsBlank(int glyph) const;

    // A signed-distance image of the glyph at `pixelsPerEm`, with `padding` pixels of distance
    // field around the ink. The distance falls by 128/padding per pixel away from the outline.
    GlyphImage RenderDistanceField(int glyph, float pixelsPerEm, int padding) const;

private:
    Font() = default;
    struct Face;
    std::unique_ptr<Face> _face;
    std::vector<unsigned char> _bytes;
    std::string _name;
    uint32_t _id = 0;
    float _emScale = 0.0f;  // font units per em, inverted
    float _ascent = 0.0f;
    float _descent = 0.0f;
    float _lineGap = 0.0f;
    int _asciiGlyphs[128] = {};
};
