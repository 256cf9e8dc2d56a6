/*
 * Reads, writes and flips pictures held as tightly packed RGBA bytes, four per pixel, row after
 * row. File errors are logged as warnings and reported through the return value: false from
 * saving, a default Image from loading.
 */
#include "engine/render/Image.h"

#include "engine/core/Log.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

Rgba8 Image::At(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width || y >= height || rgba.size() < size_t(width) * size_t(height) * 4) return {};
    // In a picture 4 wide, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
    const uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Image::FlipRows()
{
    if (Empty()) return;
    size_t row = size_t(width) * 4;
    std::vector<uint8_t> tmp(row);
    // With an odd height the middle row stays put: 5 rows swap 0 with 4 and 1 with 3.
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
        uint8_t* a = &rgba[size_t(top) * row];
        uint8_t* b = &rgba[size_t(bottom) * row];
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
}

bool SavePng(const Image& image, const std::string& path, Log& log)
{
    if (image.Empty() || image.rgba.size() != size_t(image.width) * size_t(image.height) * 4) {
        log.Warning("Cannot write the picture {}: it is empty", path);
        return false;
    }
    // Written beside the target and renamed once complete, so a failed write leaves an existing
    // picture at `path` as it was.
    std::string temp = path + ".tmp";
    if (!stbi_write_png(temp.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
        log.Warning("Cannot write the picture {}", path);
        std::remove(temp.c_str());
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        log.Warning("Cannot write the picture {}: {}", path, ec.message());
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

Image LoadImageFile(const std::string& path, Log& log)
{
    Image image;
    int w = 0, h = 0, channels = 0;
    // The last argument makes stb deliver four channels whatever the file holds, which the size of
    // the copy below relies on.
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!data) {
        const char* why = stbi_failure_reason();
        log.Warning("Cannot read the picture {}: {}", path, why ? why : "unknown error");
        return image;
    }
    image.width = w;
    image.height = h;
    image.rgba.assign(data, data + size_t(w) * size_t(h) * 4);
    stbi_image_free(data);
    return image;
}
