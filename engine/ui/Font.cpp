/*
 * Turns the bytes of a font file into a Font and answers glyph, metric and image questions through
 * stb_truetype. Load reads the file and hands over to FromBytes, which returns an object only
 * after its checks have passed, so the const methods can use the face without testing it again.
 * GlyphFor turns code points into glyph numbers for the other methods. A missing glyph becomes
 * kBoxGlyph, which stb_truetype does not know, so the methods that take a glyph handle it before
 * they call the library.
 */
#include "engine/ui/Font.h"

#include "engine/core/Log.h"

#include <stb_truetype.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <fstream>
#include <iterator>

struct Font::Face {
    stbtt_fontinfo info{};
};

namespace {
// Starts at 1, so the 0 that Text keeps as its initial layout font matches no loaded font; atomic
// so that loads on several threads get different numbers.
std::atomic<uint32_t> g_nextFontId{1};
}

// Defined here because the header only declares Face, and unique_ptr needs the complete type to
// delete it.
Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::string& path, Log& log)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        log.Warning("UI: cannot open the font file {}; text in this font is not drawn", path);
        return nullptr;
    }
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return FromBytes(std::move(bytes), path, log);
}

std::shared_ptr<Font> Font::FromBytes(std::vector<unsigned char> bytes, std::string name, Log& log)
{
    // The smallest table directory stb_truetype can walk; anything shorter is not a font.
    if (bytes.size() < 12) {
        log.Warning("UI: {} is not a TrueType font (too short); text in this font is not drawn", name);
        return nullptr;
    }
    // The constructor is private, so make_shared could not call it.
    std::shared_ptr<Font> font(new Font());
    // The bytes move into the font before stb_truetype sees them: stbtt_fontinfo keeps a pointer
    // into this buffer, so _bytes must not change or be freed while the face is in use.
    font->_bytes = std::move(bytes);
    font->_name = std::move(name);
    font->_face = std::make_unique<Face>();
    stbtt_fontinfo& info = font->_face->info;
    // Index 0 picks the first font of a collection; a negative offset means the data is no
    // recognised font.
    int offset = stbtt_GetFontOffsetForIndex(font->_bytes.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&info, font->_bytes.data(), offset) || info.numGlyphs <= 0) {
        log.Warning("UI: {} is not a TrueType font; text in this font is not drawn", font->_name);
        return nullptr;
    }
    float perEm = stbtt_ScaleForMappingEmToPixels(&info, 1.0f);
    // Written as a negated comparison so that NaN fails too.
    if (!(perEm > 0.0f) || !std::isfinite(perEm)) {
        log.Warning("UI: {} has no usable em size; text in this font is not drawn", font->_name);
        return nullptr;
    }
    font->_emScale = perEm;
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
    font->_ascent = static_cast<float>(ascent);
    font->_descent = static_cast<float>(descent);
    font->_lineGap = static_cast<float>(lineGap);
    // Taken after the last check, so a rejected font uses up no number.
    font->_id = g_nextFontId++;
    for (int c = 0; c < 128; ++c) {
        // stb_truetype reports a missing character as glyph 0, which is stored as kBoxGlyph here
        // and in GlyphFor.
        int glyph = stbtt_FindGlyphIndex(&info, c);
        font->_asciiGlyphs[c] = glyph == 0 ? kBoxGlyph : glyph;
    }
    return font;
}

int Font::GlyphFor(char32_t codepoint) const
{
    // char32_t is unsigned, so this one comparison keeps the index within 0 to 127.
    if (codepoint < 128) return _asciiGlyphs[codepoint];
    int glyph = stbtt_FindGlyphIndex(&_face->info, static_cast<int>(codepoint));
    return glyph == 0 ? kBoxGlyph : glyph;
}

namespace {
// The box stands in for a missing glyph: about as tall as a capital and a little narrower.
constexpr float kBoxAdvanceEm = 0.6f;
}  // namespace

float Font::Advance(int glyph, float emSize) const
{
    // At an em size of 50 the box advances 30 units.
    if (glyph == kBoxGlyph) return kBoxAdvanceEm * emSize;
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&_face->info, glyph, &advance, &bearing);
    return static_cast<float>(advance) * ScaleFor(emSize);
}

float Font::Kerning(int left, int right, float emSize) const
{
    if (left == kBoxGlyph || right == kBoxGlyph) return 0.0f;
    return static_cast<float>(stbtt_GetGlyphKernAdvance(&_face->info, left, right)) * ScaleFor(emSize);
}

bool Font::IsBlank(int glyph) const
{
    // The box has ink although it is no glyph of the font, so it counts as not blank.
    return glyph != kBoxGlyph && stbtt_IsGlyphEmpty(&_face->info, glyph);
}

GlyphImage Font::RenderDistanceField(int glyph, float pixelsPerEm, int padding) const
{
    GlyphImage image;
    // At least 1, because the next line divides by it; a padding of 6 gives a falloff of 21.33,
    // which takes the value from 128 to 0 six pixels outside the outline.
    padding = std::max(1, padding);
    const float falloff = 128.0f / static_cast<float>(padding);
    if (glyph == kBoxGlyph) {
        // A hollow rectangle drawn as its own distance field: outer 0.5 x 0.7 em, strokes 0.07 em.
        float w = 0.5f * pixelsPerEm, h = 0.7f * pixelsPerEm, stroke = std::max(1.0f, 0.07f * pixelsPerEm);
        // At 48 pixels per em and padding 6 the box is 24 x 33.6, so the image is 36 x 46 pixels.
        int iw = static_cast<int>(std::ceil(w)) + 2 * padding;
        int ih = static_cast<int>(std::ceil(h)) + 2 * padding;
        image.width = iw;
        image.height = ih;
        image.left = static_cast<int>(std::round(0.05f * pixelsPerEm)) - padding;
        image.bottom = -padding;
        image.pixels.resize(static_cast<size_t>(iw) * static_cast<size_t>(ih));
        for (int row = 0; row < ih; ++row) {
            for (int col = 0; col < iw; ++col) {
                float px = static_cast<float>(col) + 0.5f - static_cast<float>(padding);
                // Rows run from the top while y runs up, so the row is flipped; the last row's
                // centre lies at 0.5 - padding, below the baseline.
                float py = static_cast<float>(ih - 1 - row) + 0.5f - static_cast<float>(padding);
                // Distance to the frame: inside the outer box and outside the inner one.
                float cx = px - w * 0.5f, cy = py - h * 0.5f;
                auto boxDistance = [](float x, float y, float hx, float hy) {
                    // Signed distance to a centred rectangle with half sizes hx and hy: the first
                    // term below counts outside it, the second, negative one inside.
                    float dx = std::abs(x) - hx, dy = std::abs(y) - hy;
                    float ox = std::max(dx, 0.0f), oy = std::max(dy, 0.0f);
                    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(dx, dy), 0.0f);
                };
                float outer = boxDistance(cx, cy, w * 0.5f, h * 0.5f);
                float inner = boxDistance(cx, cy, w * 0.5f - stroke, h * 0.5f - stroke);
                float d = std::max(outer, -inner);  // positive outside the frame
                // One pixel outside the frame at a falloff of 21.33 gives 106.67, stored as 106;
                // the clamp keeps far pixels within a byte.
                float v = 128.0f - d * falloff;
                image.pixels[static_cast<size_t>(row) * static_cast<size_t>(iw) + static_cast<size_t>(col)] =
                    static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f));
            }
        }
        return image;
    }
    int w = 0, h = 0, xoff = 0, yoff = 0;
    float scale = pixelsPerEm * _emScale;
    unsigned char* sdf = stbtt_GetGlyphSDF(&_face->info, scale, glyph, padding, 128, falloff, &w, &h, &xoff, &yoff);
    if (!sdf) return image;  // a blank glyph
    image.width = w;
    image.height = h;
    image.left = xoff;
    // With yoff -40 and a height of 46, bottom is -6.
    image.bottom = -(yoff + h);  // stb measures down from the baseline to the top row
    // Copied so that the library's buffer can be freed at once.
    image.pixels.assign(sdf, sdf + static_cast<size_t>(w) * static_cast<size_t>(h));
    stbtt_FreeSDF(sdf, nullptr);
    return image;
}
