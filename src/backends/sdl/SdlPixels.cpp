/*
 * Converts 32-bit pixels between straight and premultiplied alpha, and copies an SDL surface into
 * an engine bitmap. The vector overloads apply the single-pixel ones in place. copy() leaves alpha
 * as it finds it, so premultiplying is a separate step for the caller.
 */
#include "backends/sdl/SdlPixels.h"

#include <cstring>

namespace backends::pixels {
namespace {

/// `value * alpha / 255`, correctly rounded, without a division.
uint32_t scale(uint32_t value, uint32_t alpha) {
    // For value 200 and alpha 128 the product is 25728; adding its own 100 and shifting gives 100,
    // the rounding of 100.39.
    const uint32_t product = value * alpha + 128;
    return (product + (product >> 8)) >> 8;
}

} // namespace

uint32_t premultiply(uint32_t straight) {
    const uint32_t alpha = straight >> 24;
    if (alpha == 255)
        return straight;
    return alpha << 24 | scale(straight >> 16 & 0xff, alpha) << 16 | scale(straight >> 8 & 0xff, alpha) << 8 |
           scale(straight & 0xff, alpha);
}

uint32_t unpremultiply(uint32_t premultiplied) {
    const uint32_t alpha = premultiplied >> 24;
    if (alpha == 255)
        return premultiplied;
    if (alpha == 0)
        return 0;
    const auto restore = [alpha](uint32_t value) {
        // Half of alpha is added to round to nearest. What eight bits lost stays lost: 200 at
        // alpha 128 became 100 and comes back as 199.
        const uint32_t straight = (value * 255 + alpha / 2) / alpha;
        // A colour greater than its alpha would spill into the next channel: 200 at alpha 100
        // gives 510, cut to 255.
        return straight > 255 ? 255 : straight;
    };
    return alpha << 24 | restore(premultiplied >> 16 & 0xff) << 16 | restore(premultiplied >> 8 & 0xff) << 8 |
           restore(premultiplied & 0xff);
}

void premultiply(std::vector<uint32_t>& pixels) {
    for (uint32_t& pixel : pixels)
        pixel = premultiply(pixel);
}

void unpremultiply(std::vector<uint32_t>& pixels) {
    for (uint32_t& pixel : pixels)
        pixel = unpremultiply(pixel);
}

engine::Bitmap copy(SDL_Surface& surface) {
    SDL_Surface* converted = &surface;
    if (surface.format->format != SDL_PIXELFORMAT_ARGB8888) {
        converted = SDL_ConvertSurfaceFormat(&surface, SDL_PIXELFORMAT_ARGB8888, 0);
        if (!converted)
            return {};
    }
    engine::Bitmap bitmap(converted->w, converted->h);
    const size_t rowBytes = static_cast<size_t>(converted->w) * sizeof(uint32_t);
    if (SDL_LockSurface(converted) == 0) {
        // Row by row, since the pitch may be wider than the pixels of a row.
        for (int row = 0; row < converted->h; ++row)
            std::memcpy(&bitmap.at(0, row), static_cast<const char*>(converted->pixels) + row * converted->pitch,
                        rowBytes);
        SDL_UnlockSurface(converted);
    } else {
        bitmap = {};
    }
    // Only a converted surface is ours to free; the caller keeps its own.
    if (converted != &surface)
        SDL_FreeSurface(converted);
    return bitmap;
}

} // namespace backends::pixels
