/*
 * Turns UTF-8 text into positioned glyphs and lines inside a box whose y runs up. Build first
 * decodes the text into items, then BreakLines splits them into index ranges, and finally Build
 * measures and places the glyphs of each range. The stages share _items and _ranges, so their
 * order is fixed. MeasureTextWidth runs the same process without wrapping.
 */
#include "engine/ui/TextLayout.h"

#include "engine/ui/Font.h"
#include "engine/ui/Utf8.h"

#include <algorithm>

namespace {
// Means "no neighbour to kern with"; it differs from kBoxGlyph (-1), which is drawn.
constexpr int kNoGlyph = -2;
// Widths are sums of floats: a line that fits exactly must not wrap because of rounding.
constexpr float kFitTolerance = 0.01f;
// A tab is a fixed four spaces wide and does not align to tab stops.
constexpr float kTabSpaces = 4.0f;

enum class Kind { Glyph, Space, Newline };

// Both helpers rely on the anchors being numbered row by row: 7 is column 1, row 2, so lower
// centre.
int Column(TextAnchor a) { return static_cast<int>(a) % 3; }  // 0 left, 1 centre, 2 right
int Row(TextAnchor a) { return static_cast<int>(a) / 3; }     // 0 upper, 1 middle, 2 lower
}  // namespace

float TextLayout::Kern(const Font& font, int a, int b, float size) const
{
    if (a == kNoGlyph || b == kNoGlyph) return 0.0f;
    return font.Kerning(a, b, size);
}

void TextLayout::Build(const Font& font, std::string_view text, const TextSettings& settings)
{
    _items.clear();
    _glyphs.clear();
    _lines.clear();
    _missing = 0;
    const float size = std::max(0.0f, settings.fontSize);

    const int spaceGlyph = font.GlyphFor(U' ');
    const float spaceAdvance = font.Advance(spaceGlyph, size);
    // There is no increment here because utf8::Next moves pos past what it read.
    for (size_t pos = 0; pos < text.size();) {
        char32_t cp = utf8::Next(text, pos);
        // Dropped, so that CR LF makes a single line break.
        if (cp == U'\r') continue;
        if (cp == U'\n') {
            // The values are glyph, advance, space and breakAfter; a newline has no width and is
            // never placed.
            _items.push_back({kNoGlyph, 0.0f, false, true});
        } else if (cp == U' ') {
            _items.push_back({spaceGlyph, spaceAdvance, true, false});
        } else if (cp == U'\t') {
            _items.push_back({spaceGlyph, spaceAdvance * kTabSpaces, true, false});
        } else {
            int glyph = font.GlyphFor(cp);
            if (glyph == kBoxGlyph) ++_missing;
            _items.push_back({glyph, font.Advance(glyph, size), false, false});
        }
    }

    BreakLines(font, settings);

    const float ascent = font.Ascent(size);
    const float descent = font.Descent(size);
    const float lineStep = font.LineHeight(size) * settings.lineSpacing;
    const int lineCount = static_cast<int>(_ranges.size());
    // With ascent 45, descent -11 and a line step of 56, three lines make 56 + 2 * 56 = 168.
    // BreakLines yields at least one range, even for empty text, so lineCount - 1 is not negative.
    const float blockHeight = (ascent - descent) + lineStep * static_cast<float>(lineCount - 1);

    float top;  // y of the block's top edge
    // For a block of 168 in a box 300 high, the top is at 300, 234 or 168; the last puts the
    // block's bottom at 0.
    switch (Row(settings.alignment)) {
    case 0: top = settings.box.y; break;
    case 1: top = settings.box.y * 0.5f + blockHeight * 0.5f; break;
    default: top = blockHeight; break;
    }

    float widest = 0.0f;
    for (int l = 0; l < lineCount; ++l) {
        auto [begin, end] = _ranges[static_cast<size_t>(l)];
        // Width without trailing spaces.
        float pen = 0.0f, width = 0.0f;
        int prev = kNoGlyph;
        for (int i = begin; i < end; ++i) {
            const Item& it = _items[static_cast<size_t>(i)];
            // Spaces move the pen but not width, so trailing ones do not shift centred or
            // right-aligned lines; they also end kerning between the glyphs around them.
            if (it.space) {
                pen += it.advance;
                prev = kNoGlyph;
                continue;
            }
            pen += Kern(font, prev, it.glyph, size) + it.advance;
            width = pen;
            prev = it.glyph;
        }
        widest = std::max(widest, width);

        TextLine line;
        line.width = width;
        line.baseline = top - ascent - lineStep * static_cast<float>(l);
        switch (Column(settings.alignment)) {
        case 0: line.left = 0.0f; break;
        case 1: line.left = (settings.box.x - width) * 0.5f; break;
        default: line.left = settings.box.x - width; break;
        }
        line.firstGlyph = static_cast<int>(_glyphs.size());

        // Second walk, now that width has fixed the left edge. It must add the same advances and
        // kerning as the first, or the glyphs would not match the measured width.
        pen = line.left;
        prev = kNoGlyph;
        for (int i = begin; i < end; ++i) {
            const Item& it = _items[static_cast<size_t>(i)];
            if (it.space) {
                pen += it.advance;
                prev = kNoGlyph;
                continue;
            }
            pen += Kern(font, prev, it.glyph, size);
            // A blank glyph still advances the pen below, but gets no entry.
            if (!font.IsBlank(it.glyph)) _glyphs.push_back({it.glyph, {pen, line.baseline}, l});
            pen += it.advance;
            prev = it.glyph;
        }
        line.glyphCount = static_cast<int>(_glyphs.size()) - line.firstGlyph;
        _lines.push_back(line);
    }
    _size = {widest, blockHeight};
}

// Fills each line greedily. With advances of 10, no kerning and a box 35 wide, "aa bb" reaches 40
// at the first b, so the break falls at the space: ranges [0, 2) and [3, 5), with the space in
// neither.
void TextLayout::BreakLines(const Font& font, const TextSettings& settings)
{
    _ranges.clear();
    const float size = std::max(0.0f, settings.fontSize);
    const bool wrapping = settings.wrap && settings.box.x > 0.0f;
    const float maxWidth = settings.box.x + kFitTolerance;
    const int n = static_cast<int>(_items.size());

    int start = 0;
    // The <= gives text ending in a newline a last, empty line; when no break is found, next is n
    // + 1 and the loop stops.
    while (start <= n) {
        float width = 0.0f;
        int prev = kNoGlyph;
        int lastSpace = -1;           // a space after some ink on this line: a place to break
        bool inkBefore = false;       // a glyph precedes the current item on this line
        int end = n, next = n + 1;
        for (int i = start; i < n; ++i) {
            const Item& it = _items[static_cast<size_t>(i)];
            if (it.breakAfter) {
                end = i;
                next = i + 1;
                break;
            }
            if (it.space) {
                // Leading spaces offer no break, which would leave a line without ink.
                if (inkBefore) lastSpace = i;
                width += it.advance;
                prev = kNoGlyph;
                continue;
            }
            float w = width + Kern(font, prev, it.glyph, size) + it.advance;
            // Requiring earlier ink puts at least one glyph on a line, so the loop advances even
            // when the box is narrower than one glyph.
            if (wrapping && inkBefore && w > maxWidth) {
                if (lastSpace >= 0) {
                    end = lastSpace;
                    next = lastSpace + 1;
                    while (next < n && _items[static_cast<size_t>(next)].space) ++next;
                } else {
                    end = i;  // one word wider than the box: break between letters
                    next = i;
                }
                break;
            }
            width = w;
            prev = it.glyph;
            inkBefore = true;
        }
        _ranges.emplace_back(start, end);
        start = next;
    }
}

// Returns the width of the widest line without its trailing spaces; newlines still split the text
// with wrapping off. A full layout is built on each call.
float MeasureTextWidth(const Font& font, std::string_view text, float fontSize)
{
    TextLayout layout;
    TextSettings settings;
    settings.fontSize = fontSize;
    settings.wrap = false;
    layout.Build(font, text, settings);
    return layout.Size().x;
}
