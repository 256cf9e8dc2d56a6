#pragma once
// Small helpers for tests that look at rendered pictures.

#include "engine/render/Image.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace picture {

// Whether a pixel is within `tolerance` of the colour 0xRRGGBB in each channel.
inline bool NearRgb(Rgba8 p, unsigned rgb, int tolerance = 12)
{
    return std::abs(p.r - int(rgb >> 16 & 0xFF)) <= tolerance && std::abs(p.g - int(rgb >> 8 & 0xFF)) <= tolerance &&
           std::abs(p.b - int(rgb & 0xFF)) <= tolerance;
}

// The largest difference in any colour channel between two pictures of the same size.
inline int MaxDifference(const Image& a, const Image& b)
{
    int most = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            Rgba8 p = a.At(x, y), q = b.At(x, y);
            most = std::max({most, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
        }
    return most;
}

// How many pixels show a colour, and where their middle is (rows from the top).
struct Blob {
    int count = 0;
    float x = 0, y = 0;
};

// The characters' default shirt: a strong orange.
inline Blob Shirt(const Image& image)
{
    Blob b;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            Rgba8 p = image.At(x, y);
            if (p.r > 120 && p.r > p.g + 50 && p.r > p.b + 70) {
                ++b.count;
                b.x += float(x);
                b.y += float(y);
            }
        }
    if (b.count) b.x /= float(b.count), b.y /= float(b.count);
    return b;
}

// Frames of the same size side by side in one picture, for looking at a motion at a glance.
inline Image Sheet(const std::vector<Image>& frames)
{
    Image sheet;
    if (frames.empty()) return sheet;
    const int w = frames.front().width, h = frames.front().height;
    sheet.width = w * int(frames.size());
    sheet.height = h;
    sheet.rgba.assign(size_t(sheet.width) * size_t(sheet.height) * 4, 255);
    for (size_t i = 0; i < frames.size(); ++i)
        for (int y = 0; y < h; ++y)
            std::copy_n(&frames[i].rgba[size_t(y * w) * 4], w * 4,
                        &sheet.rgba[(size_t(y) * size_t(sheet.width) + i * size_t(w)) * 4]);
    return sheet;
}

}  // namespace picture
