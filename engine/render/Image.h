#pragma once
// Image: RGBA8 pixels in memory, rows from the top down (as in picture files). Used to read back
// what was drawn (screenshots, tests) and to write PNG files.

#include <cstdint>
#include <string>
#include <vector>

class Log;

struct Rgba8 {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba8&) const = default;
};

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4 bytes, top row first

    bool Empty() const { return width <= 0 || height <= 0 || rgba.empty(); }
    // x from the left, y from the top. Outside the picture: all zero.
    Rgba8 At(int x, int y) const;
    // Flips the rows in place (GL reads bottom row first).
    void FlipRows();
};

// Writes a PNG (through a temporary file, so a failed write never leaves half a picture).
// False on failure, with the reason in the log.
bool SavePng(const Image& image, const std::string& path, Log& log);
// Reads a PNG or any picture stb_image knows as RGBA8. Empty image on failure, reason in the log.
Image LoadImageFile(const std::string& path, Log& log);
