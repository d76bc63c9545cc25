#pragma once

#include "engine/devices/Bitmap.h"

#include <SDL_surface.h>

#include <cstdint>
#include <vector>

/// Conversions between SDL's surfaces and the engine's premultiplied bitmaps.
namespace backends::pixels {

/// 0xAARRGGBB, each colour times alpha, rounded.
uint32_t premultiply(uint32_t straight);
/// The inverse of `premultiply` as far as eight bits allow; a transparent pixel comes out all zero.
uint32_t unpremultiply(uint32_t premultiplied);

void premultiply(std::vector<uint32_t>& pixels);
void unpremultiply(std::vector<uint32_t>& pixels);

/// The surface's pixels as 0xAARRGGBB, converted from any format but not premultiplied by this. Empty when SDL cannot
/// convert it.
engine::Bitmap copy(SDL_Surface& surface);

} // namespace backends::pixels
