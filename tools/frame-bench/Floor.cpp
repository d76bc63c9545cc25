/*
 * Draws a fixed, simple scene straight through SDL and times it, as a yardstick for the game's
 * frames. The constructor borrows the renderer that the window already has and makes two textures
 * on it; each call of `frame` then builds the quads anew, draws them over the background and
 * presents. Only the frame counter changes between calls, and it moves the tiles. The window's
 * renderer must outlive this object, whose destructor destroys the textures.
 */
#include "Floor.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace bench {
namespace {

/// A texture of the given size filled by `pixel(x, y)`, in premultiplied ARGB.
template <class Pixel>
SDL_Texture* makeTexture(SDL_Renderer* renderer, int width, int height, Pixel pixel) {
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[static_cast<size_t>(y) * width + x] = pixel(x, y);
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!texture)
        throw std::runtime_error(std::string("cannot make the floor's texture: ") + SDL_GetError());
    // The pitch is in bytes, so a row of 96 pixels is 384.
    SDL_UpdateTexture(texture, nullptr, pixels.data(), width * static_cast<int>(sizeof(uint32_t)));
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return texture;
}

} // namespace

Floor::Floor(SDL_Window* window) : _renderer(window ? SDL_GetRenderer(window) : nullptr) {
    if (!_renderer)
        throw std::runtime_error("the floor needs the window's renderer");
    SDL_GetRendererOutputSize(_renderer, &_width, &_height);
    _background = makeTexture(_renderer, _width, _height, [&](int x, int y) {
        // Red goes from 40 at the top to 119 in the last row: at a height of 1280, row 640 gives
        // 40 + 80 * 640 / 1280 = 80. Green stays below 60, so no channel spills into its neighbour
        // when shifted.
        const auto red = static_cast<uint32_t>(40 + 80 * y / _height);
        const auto green = static_cast<uint32_t>(60 * x / _width);
        return 0xff000000u | red << 16 | green << 8 | 120u;
    });
    // The background is opaque and copied; the tiles have soft round edges and blend.
    SDL_SetTextureBlendMode(_background, SDL_BLENDMODE_NONE);
    const int side = static_cast<int>(quadSize);
    _tile = makeTexture(_renderer, side, side, [&](int x, int y) {
        const float dx = static_cast<float>(x) - side / 2.f, dy = static_cast<float>(y) - side / 2.f;
        // With a side of 96 the tile is solid up to 47 pixels from its centre and gone at 48, with
        // the edge fading in between.
        const float fade = std::clamp(side / 2.f - std::sqrt(dx * dx + dy * dy), 0.f, 1.f);
        const auto alpha = static_cast<uint32_t>(fade * 255);
        return alpha << 24 | alpha << 16 | alpha << 8 | alpha;
    });
    SDL_SetTextureBlendMode(_tile, SDL_BLENDMODE_BLEND);
}

Floor::~Floor() {
    SDL_DestroyTexture(_tile);
    SDL_DestroyTexture(_background);
}

double Floor::frame() {
    const auto begun = std::chrono::steady_clock::now();
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    const SDL_Color colour{255, 255, 255, 255};
    for (int quad = 0; quad < quadCount; ++quad) {
        // Spread over the window and moving down, as tiles do.
        const float x = static_cast<float>((quad % 6) * (_width / 6));
        // In a window of 720 by 1280, quad 13 stands at x = 1 * 120 and, when `_frames` is 10, at
        // y = 2 * 120 + 80 = 320. The remainder by 1184 sends a tile back to the top before its
        // lower edge leaves the window.
        const float y =
            std::fmod(static_cast<float>((quad / 6) * 120 + _frames * 8), static_cast<float>(_height - quadSize));
        const int first = static_cast<int>(vertices.size());
        vertices.push_back({{x, y}, colour, {0, 0}});
        vertices.push_back({{x + quadSize, y}, colour, {1, 0}});
        vertices.push_back({{x + quadSize, y + quadSize}, colour, {1, 1}});
        vertices.push_back({{x, y + quadSize}, colour, {0, 1}});
        // Two triangles share the diagonal from the first corner to the third; the second quad
        // gives 4, 5, 6 and 4, 6, 7.
        indices.insert(indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
    }
    ++_frames;
    // The renderer is shared with the game's display, and a clip left on it would cut this frame.
    SDL_RenderSetClipRect(_renderer, nullptr);
    SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
    SDL_RenderClear(_renderer);
    SDL_RenderCopy(_renderer, _background, nullptr, nullptr);
    SDL_RenderGeometry(_renderer, _tile, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                       static_cast<int>(indices.size()));
    SDL_RenderPresent(_renderer);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count();
}

} // namespace bench
