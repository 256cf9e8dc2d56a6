#pragma once
// Text layout: turns a UTF-8 string into glyphs placed on lines inside a box, with wrapping at
// spaces (a word wider than the box is broken between letters), explicit line breaks, and the nine
// alignments. Units are the caller's (canvas units for UI text); y grows upwards and the origin is
// the box's lower-left corner. A TextLayout keeps its buffers, so laying out again into the same
// object allocates nothing once it has seen text as long.

#include "engine/core/Math.h"

#include <string_view>
#include <vector>

class Font;

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

struct TextSettings {
    float fontSize = 48.0f;
    float lineSpacing = 1.0f;  // times the font's line height
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    Vector2 box{0.0f, 0.0f};  // the label's size: the wrap width and the frame for alignment
};

struct PlacedGlyph {
    int glyph = 0;     // a glyph of the font, or kBoxGlyph
    Vector2 pen{};     // pen position on the baseline
    int line = 0;
};

struct TextLine {
    float width = 0.0f;      // without trailing spaces
    float baseline = 0.0f;   // y of the baseline
    float left = 0.0f;       // x where the line starts after alignment
    int firstGlyph = 0;
    int glyphCount = 0;
};

class TextLayout {
public:
    void Build(const Font& font, std::string_view text, const TextSettings& settings);

    const std::vector<PlacedGlyph>& Glyphs() const { return _glyphs; }
    const std::vector<TextLine>& Lines() const { return _lines; }
    // Width of the widest line and height from the first line's ascent to the last one's descent.
    Vector2 Size() const { return _size; }
    // How many glyphs had to be drawn as a box.
    int MissingGlyphs() const { return _missing; }

private:
    struct Item {
        int glyph;
        float advance;
        bool space;
        bool breakAfter;  // an explicit line break follows
    };
    void BreakLines(const Font& font, const TextSettings& settings);
    float Kern(const Font& font, int a, int b, float size) const;

    std::vector<Item> _items;
    std::vector<std::pair<int, int>> _ranges;  // item ranges of the lines
    std::vector<PlacedGlyph> _glyphs;
    std::vector<TextLine> _lines;
    Vector2 _size{0.0f};
    int _missing = 0;
};

// The width of `text` on one line (explicit breaks start new lines: the widest one counts).
float MeasureTextWidth(const Font& font, std::string_view text, float fontSize);
