/*
 * Finds glyph images in a shared bitmap and makes them on first use. Find looks in the map of
 * placed glyphs, then among the known blank ones, and otherwise renders the image, has Place
 * reserve room on a shelf, copies the rows and widens the dirty range. If there is no room, Clear
 * empties the bitmap and placing is tried once more. A pointer from Find therefore holds only
 * until a later Find clears the atlas, which shows as a new Generation.
 */
#include "engine/ui/GlyphAtlas.h"

#include "engine/core/Log.h"
#include "engine/ui/Font.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr int kGap = 1;  // texels between images, so filtering never bleeds a neighbour in

uint64_t Key(const Font& font, int glyph)
{
    // The glyph goes through uint32_t first: kBoxGlyph (-1) would otherwise sign-extend over the
    // font id in the upper half.
    return (static_cast<uint64_t>(font.Id()) << 32) | static_cast<uint32_t>(glyph);
}
}  // namespace

GlyphAtlas::GlyphAtlas(int width, int height)
    : _width(std::max(64, width)), _height(std::max(64, height)),
      _pixels(static_cast<size_t>(_width) * static_cast<size_t>(_height), 0)
{
    // A new bitmap counts as wholly dirty, so the first upload covers its zeroed texels too.
    _dirtyFirst = 0;
    _dirtyLast = _height - 1;
}

void GlyphAtlas::MarkUploaded()
{
    _dirtyFirst = _height;
    _dirtyLast = -1;
}

void GlyphAtlas::Clear()
{
    std::fill(_pixels.begin(), _pixels.end(), uint8_t{0});
    // _blank stays, since whether a glyph has ink does not depend on the bitmap.
    _glyphs.clear();
    _shelfY = _shelfHeight = _cursorX = 0;
    ++_generation;
    _dirtyFirst = 0;
    _dirtyLast = _height - 1;
}

bool GlyphAtlas::Place(int w, int h, int& x, int& y)
{
    if (w + kGap > _width || h + kGap > _height) return false;
    // In a row 1024 wide, images 46 wide take 47 texels each: 21 fit (987), and the next would end
    // at 1034, so it opens a new shelf.
    if (_cursorX + w + kGap > _width) {
        _shelfY += _shelfHeight;
        _shelfHeight = 0;
        _cursorX = 0;
    }
    // The cursor may already have moved to a new shelf when this fails; Find calls Clear next,
    // which resets it.
    if (_shelfY + h + kGap > _height) return false;
    x = _cursorX;
    y = _shelfY;
    _cursorX += w + kGap;
    _shelfHeight = std::max(_shelfHeight, h + kGap);
    return true;
}

const AtlasGlyph* GlyphAtlas::Find(const Font& font, int glyph, Log& log)
{
    uint64_t key = Key(font, glyph);
    if (auto it = _glyphs.find(key); it != _glyphs.end()) return &it->second;
    if (_blank.count(key)) return nullptr;

    GlyphImage image = font.RenderDistanceField(glyph, kPixelsPerEm, kPadding);
    if (image.width <= 0 || image.height <= 0) {
        _blank.emplace(key, true);
        return nullptr;
    }
    int x = 0, y = 0;
    if (!Place(image.width, image.height, x, y)) {
        if (!_warnedFull) {
            log.Info("UI: the glyph atlas is full; starting it over");
            _warnedFull = true;
        }
        Clear();
        if (!Place(image.width, image.height, x, y)) return nullptr;
    }
    for (int row = 0; row < image.height; ++row)
        std::memcpy(&_pixels[static_cast<size_t>(y + row) * static_cast<size_t>(_width) + static_cast<size_t>(x)],
                    &image.pixels[static_cast<size_t>(row) * static_cast<size_t>(image.width)],
                    static_cast<size_t>(image.width));
    _dirtyFirst = std::min(_dirtyFirst, y);
    _dirtyLast = std::max(_dirtyLast, y + image.height - 1);

    AtlasGlyph g;
    g.x = x;
    g.y = y;
    g.width = image.width;
    g.height = image.height;
    g.offsetEm = Vector2(static_cast<float>(image.left), static_cast<float>(image.bottom)) / kPixelsPerEm;
    g.sizeEm = Vector2(static_cast<float>(image.width), static_cast<float>(image.height)) / kPixelsPerEm;
    // unordered_map keeps element addresses through later insertions, so the pointer outlives a
    // rehash.
    return &_glyphs.emplace(key, g).first->second;
}
