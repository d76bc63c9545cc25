#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

/// Rows of 0xAARRGGBB pixels from the top, without padding, the colours premultiplied by alpha.
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    Bitmap() = default;
    Bitmap(int columns, int rows) : width(columns), height(rows), pixels(static_cast<size_t>(columns) * rows) {}

    bool isEmpty() const { return pixels.empty(); }
    uint32_t& at(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

} // namespace engine
