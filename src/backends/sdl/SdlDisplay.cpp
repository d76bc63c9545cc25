#include "backends/sdl/SdlDisplay.h"

#include "backends/sdl/SdlPixels.h"
#include "engine/Log.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace backends {
namespace {

class SdlTexture final : public engine::Texture {
public:
    SdlTexture(SdlDisplay& display, SDL_Texture* texture, bool opaque)
        : _display(display), _texture(texture), _opaque(opaque) {}
    SdlTexture(const SdlTexture&) = delete;
    SdlTexture& operator=(const SdlTexture&) = delete;

    ~SdlTexture() override {
        _display.forget(_texture);
        SDL_DestroyTexture(_texture);
    }

    SDL_Texture* sdl() const { return _texture; }
    bool isOpaque() const { return _opaque; }

private:
    SdlDisplay& _display;
    SDL_Texture* _texture;
    bool _opaque;
};

uint8_t toByte(float channel) {
    if (!(channel > 0))
        return 0;
    return channel < 1 ? static_cast<uint8_t>(channel * 255 + 0.5f) : 255;
}

/// A frame size in whole pixels, rounded up; zero when there is none.
int wholePixels(float length) {
    return length >= 1 && length < 1e6f ? static_cast<int>(std::ceil(length)) : 0;
}

bool isOpaque(const engine::Bitmap& bitmap) {
    return std::all_of(bitmap.pixels.begin(), bitmap.pixels.end(), [](uint32_t pixel) { return pixel >= 0xff000000; });
}

/// Whether the quad's edges are upright, its texture turned by a quarter or not.
bool isUpright(const engine::Affine& place) {
    return (place.b == 0 && place.c == 0) || (place.a == 0 && place.d == 0);
}

/// The pixels whose centres an upright quad covers, as an accelerated renderer fills them.
SDL_Rect coveredPixels(const engine::Affine& place) {
    const engine::Rect box = place.bounds({0, 0, 1, 1});
    const auto edge = [](float position) {
        // Far beyond any frame, and nothing for a position that is not a number.
        constexpr float limit = 1 << 24;
        return static_cast<int>(position < limit ? (position > -limit ? std::ceil(position - 0.5f) : -limit) : limit);
    };
    const int left = edge(box.x);
    const int top = edge(box.y);
    return {left, top, edge(box.right()) - left, edge(box.bottom()) - top};
}

/// Moves the corners of a quad so that SDL's software renderer covers the pixels that an accelerated one would.
/// False when it covers none.
bool fitSoftware(engine::Affine& place, bool textured) {
    if (place.b == 0 && place.c == 0) {
        const SDL_Rect pixels = coveredPixels(place);
        if (pixels.w <= 0 || pixels.h <= 0)
            return false;
        place.tx = static_cast<float>(place.a < 0 ? pixels.x + pixels.w : pixels.x);
        place.a = static_cast<float>(place.a < 0 ? -pixels.w : pixels.w);
        place.ty = static_cast<float>(place.d < 0 ? pixels.y + pixels.h : pixels.y);
        place.d = static_cast<float>(place.d < 0 ? -pixels.h : pixels.h);
        return true;
    }
    // SDL cuts the corners of a turned quad down to whole pixels; this makes that the nearest.
    place.tx += 0.5f;
    place.ty += 0.5f;
    // SDL draws an upright rectangle with its texture upright, which a quarter turn is not.
    if (textured && place.a == 0 && place.d == 0)
        place.a = place.d = 1e-3f;
    return true;
}

/// How far beyond the frame a quad's corners may lie as they are. SDL's software renderer counts a quad's pixels
/// and texels in integers that overflow some thousands of pixels out, and then draws nothing or reads outside the
/// texture.
constexpr float reach = 2048;

/// Cuts a quad that reaches farther than `reach` beyond a frame of `size` down to the part that can show, with the
/// same mapping and so the same pixels, and its source to match. False when no part of it can show.
bool cutToFrame(engine::Affine& place, engine::Rect& source, engine::Size size) {
    const engine::Rect box = place.bounds({0, 0, 1, 1});
    if (box.x >= -reach && box.y >= -reach && box.right() <= size.width + reach && box.bottom() <= size.height + reach)
        return true;
    const float determinant = place.a * place.d - place.b * place.c;
    if (!std::isfinite(determinant) || determinant == 0)
        return false;
    // The frame, a little larger so that the cut edges stay out of view, in the quad's own unit square.
    constexpr float margin = 8;
    const engine::Rect seen =
        place.inverse().bounds({-margin, -margin, size.width + 2 * margin, size.height + 2 * margin});
    const float left = std::max(seen.x, 0.f);
    const float top = std::max(seen.y, 0.f);
    const float right = std::min(seen.right(), 1.f);
    const float bottom = std::min(seen.bottom(), 1.f);
    if (!(left < right && top < bottom))
        return false;
    place = place * engine::Affine::onto({left, top, right - left, bottom - top});
    source = {source.x + left * source.width, source.y + top * source.height, (right - left) * source.width,
              (bottom - top) * source.height};
    return true;
}

/// Whether the box lies wholly outside the area, so that it holds no pixel centre of it; false for a box that is not
/// a number.
bool isOutside(const engine::Rect& box, const engine::Rect& area) {
    return box.right() <= area.x || box.bottom() <= area.y || box.x >= area.right() || box.y >= area.bottom();
}

/// How many pieces a side a turned textured quad is cut into for SDL's software renderer, which multiplies the
/// area of a triangle in pixels by the texture's size in integers: past about 2^29 that overflows, and it reads
/// outside the texture. Each piece stays within half of that.
int piecesASide(const engine::Affine& place, SDL_Texture* texture) {
    int width = 0;
    int height = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &width, &height);
    constexpr double safe = 1 << 28;
    const double load = std::abs(static_cast<double>(place.a) * place.d - static_cast<double>(place.b) * place.c) *
                        std::max(width, height);
    return load > safe ? static_cast<int>(std::ceil(std::sqrt(load / safe))) : 1;
}

constexpr int indicesPerQuad = 6;
constexpr int cornersPerQuad = 4;

} // namespace

SdlDisplay::~SdlDisplay() {
    close();
    if (_videoStarted)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlDisplay::close() {
    if (_renderer)
        SDL_DestroyRenderer(_renderer);
    if (_window)
        SDL_DestroyWindow(_window);
    if (_surface)
        SDL_FreeSurface(_surface);
    _renderer = nullptr;
    _window = nullptr;
    _surface = nullptr;
}

void SdlDisplay::open(const std::string& name, engine::Size frameSize, const engine::SurfaceFormat&) {
    if (isOpen()) {
        engine::log::error("The display \"" + name + "\" is already open");
        return;
    }
    const int width = wholePixels(frameSize.width);
    const int height = wholePixels(frameSize.height);
    if (width == 0 || height == 0) {
        engine::log::error(
            engine::format("Cannot open a display of %g x %g pixels", frameSize.width, frameSize.height));
        return;
    }
    if (!(_kind == Kind::Window ? openWindow(name, width, height) : openOffscreen(width, height))) {
        close();
        return;
    }
    if (!prepareDrawing()) {
        engine::log::error(std::string("Cannot prepare drawing: ") + SDL_GetError());
        close();
    }
}

bool SdlDisplay::openWindow(const std::string& name, int width, int height) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        engine::log::error(std::string("Cannot start SDL's video: ") + SDL_GetError());
        return false;
    }
    _videoStarted = true;
    _window = SDL_CreateWindow(name.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_RESIZABLE);
    if (!_window) {
        engine::log::error(std::string("Cannot open a window: ") + SDL_GetError());
        return false;
    }
    // No vsync: the game paces itself.
    _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_ACCELERATED);
    if (!_renderer)
        _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
    if (!_renderer) {
        engine::log::error(std::string("Cannot draw in a window: ") + SDL_GetError());
        return false;
    }
    return true;
}

bool SdlDisplay::openOffscreen(int width, int height) {
    _surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (_surface)
        _renderer = SDL_CreateSoftwareRenderer(_surface);
    if (!_renderer) {
        engine::log::error(std::string("Cannot draw offscreen: ") + SDL_GetError());
        return false;
    }
    return true;
}

bool SdlDisplay::prepareDrawing() {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(_renderer, &info) != 0)
        return false;
    _maxTextureWidth = info.max_texture_width;
    _maxTextureHeight = info.max_texture_height;
    _software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    const SDL_BlendMode normal =
        SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                                   SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    const SDL_BlendMode add =
        SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD,
                                   SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD);
    // SDL tells whether a renderer blends that way only when asked to.
    _premultiplied =
        SDL_SetRenderDrawBlendMode(_renderer, normal) == 0 && SDL_SetRenderDrawBlendMode(_renderer, add) == 0;
    if (_premultiplied) {
        _normal = normal;
        _add = add;
    }
    return true;
}

engine::Size SdlDisplay::frameSize() const {
    int width = 0;
    int height = 0;
    if (_renderer)
        SDL_GetRendererOutputSize(_renderer, &width, &height);
    return {static_cast<float>(width), static_cast<float>(height)};
}

engine::Bitmap SdlDisplay::decode(std::string_view file) {
    if (file.size() > INT_MAX)
        return {};
    SDL_RWops* stream = SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()));
    if (!stream)
        return {};
    SDL_Surface* surface = IMG_Load_RW(stream, 1);
    if (!surface)
        return {};
    engine::Bitmap bitmap = pixels::copy(*surface);
    SDL_FreeSurface(surface);
    pixels::premultiply(bitmap.pixels);
    return bitmap;
}

std::unique_ptr<engine::Texture> SdlDisplay::createTexture(engine::Bitmap bitmap) {
    if (!_renderer || bitmap.isEmpty())
        return nullptr;
    if ((_maxTextureWidth > 0 && bitmap.width > _maxTextureWidth) ||
        (_maxTextureHeight > 0 && bitmap.height > _maxTextureHeight))
        return nullptr;
    SDL_Texture* texture =
        SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, bitmap.width, bitmap.height);
    if (!texture) {
        engine::log::error(
            engine::format("Cannot make a texture of %d x %d pixels: %s", bitmap.width, bitmap.height, SDL_GetError()));
        return nullptr;
    }
    const bool opaque = isOpaque(bitmap);
    if (!_premultiplied)
        pixels::unpremultiply(bitmap.pixels);
    SDL_UpdateTexture(texture, nullptr, bitmap.pixels.data(), bitmap.width * static_cast<int>(sizeof(uint32_t)));
    SDL_SetTextureBlendMode(texture, _normal);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return std::make_unique<SdlTexture>(*this, texture, opaque);
}

void SdlDisplay::beginFrame(engine::Colour clear) {
    if (!_renderer)
        return;
    _inFrame = true;
    _opaque = clear.alpha >= 1;
    _vertices.clear();
    SDL_RenderSetClipRect(_renderer, nullptr);
    const engine::Size size = frameSize();
    _clip = {0, 0, size.width, size.height};
    const float alpha = std::clamp(clear.alpha, 0.f, 1.f);
    SDL_SetRenderDrawColor(_renderer, toByte(clear.red * alpha), toByte(clear.green * alpha),
                           toByte(clear.blue * alpha), toByte(alpha));
    SDL_RenderClear(_renderer);
}

void SdlDisplay::setClip(const engine::Rect& pixels) {
    if (!_renderer)
        return;
    flush();
    const int left = static_cast<int>(std::floor(pixels.x));
    const int top = static_cast<int>(std::floor(pixels.y));
    const SDL_Rect clip{left, top, static_cast<int>(std::ceil(pixels.right())) - left,
                        static_cast<int>(std::ceil(pixels.bottom())) - top};
    SDL_RenderSetClipRect(_renderer, &clip);
    const engine::Size size = frameSize();
    _clip = engine::Rect{static_cast<float>(clip.x), static_cast<float>(clip.y), static_cast<float>(clip.w),
                         static_cast<float>(clip.h)}
                .intersection({0, 0, size.width, size.height});
}

void SdlDisplay::draw(const engine::Quad& quad) {
    if (!_renderer || !(quad.tint.alpha > 0))
        return;
    const auto* texture = static_cast<const SdlTexture*>(quad.texture);
    engine::Affine place = quad.placement;
    // A quad wholly outside the clip covers no pixel's centre; left out, it neither costs vertices nor breaks a batch.
    if (isOutside(place.bounds({0, 0, 1, 1}), _clip))
        return;
    engine::Rect source = quad.source;
    if (_software && !cutToFrame(place, source, frameSize()))
        return;
    if (_software && !texture && isUpright(place)) {
        fillSoftware(coveredPixels(place), quad);
        return;
    }
    if (_software && !fitSoftware(place, texture))
        return;
    batch(texture ? texture->sdl() : nullptr, blendMode(quad, texture && texture->isOpaque()));

    const engine::Colour& tint = quad.tint;
    const float weight = _premultiplied ? std::min(tint.alpha, 1.f) : 1.f;
    const SDL_Color colour{toByte(tint.red * weight), toByte(tint.green * weight), toByte(tint.blue * weight),
                           toByte(tint.alpha)};
    const int pieces = _software && texture && !isUpright(place) ? piecesASide(place, texture->sdl()) : 1;
    const float piece = 1.f / static_cast<float>(pieces);
    for (int row = 0; row < pieces; ++row)
        for (int column = 0; column < pieces; ++column) {
            const engine::Rect part{static_cast<float>(column) * piece, static_cast<float>(row) * piece, piece, piece};
            addCorners(place * engine::Affine::onto(part),
                       {source.x + part.x * source.width, source.y + part.y * source.height, part.width * source.width,
                        part.height * source.height},
                       colour);
        }
}

void SdlDisplay::addCorners(const engine::Affine& place, const engine::Rect& source, SDL_Color colour) {
    // SDL refuses a whole batch for one coordinate outside the texture.
    const float left = std::clamp(source.x, 0.f, 1.f);
    const float top = std::clamp(source.y, 0.f, 1.f);
    const float right = std::clamp(source.right(), 0.f, 1.f);
    const float bottom = std::clamp(source.bottom(), 0.f, 1.f);
    const SDL_FPoint origin{place.tx, place.ty};
    const SDL_FPoint across{place.tx + place.a, place.ty + place.b};
    const SDL_FPoint down{place.tx + place.c, place.ty + place.d};
    const SDL_FPoint opposite{across.x + place.c, across.y + place.d};
    _vertices.push_back({origin, colour, {left, top}});
    _vertices.push_back({across, colour, {right, top}});
    _vertices.push_back({opposite, colour, {right, bottom}});
    _vertices.push_back({down, colour, {left, bottom}});
}

SDL_BlendMode SdlDisplay::blendMode(const engine::Quad& quad, bool opaqueTexture) const {
    if (quad.blend == engine::Blend::Add)
        return _add;
    // Blending an opaque texture at full alpha gives its own colours, and every renderer copies one much faster than
    // it blends it.
    if (opaqueTexture && quad.tint.alpha >= 1)
        return SDL_BLENDMODE_NONE;
    return _normal;
}

void SdlDisplay::fillSoftware(const SDL_Rect& pixels, const engine::Quad& quad) {
    // Plain geometry that SDL's software renderer finds upright is always blended normally, and slowly.
    if (pixels.w <= 0 || pixels.h <= 0)
        return;
    flush();
    const SDL_BlendMode blend = quad.blend == engine::Blend::Add ? SDL_BLENDMODE_ADD
                                : quad.tint.alpha >= 1           ? SDL_BLENDMODE_NONE
                                                                 : SDL_BLENDMODE_BLEND;
    SDL_SetRenderDrawBlendMode(_renderer, blend);
    SDL_SetRenderDrawColor(_renderer, toByte(quad.tint.red), toByte(quad.tint.green), toByte(quad.tint.blue),
                           toByte(quad.tint.alpha));
    SDL_RenderFillRect(_renderer, &pixels);
}

void SdlDisplay::batch(SDL_Texture* texture, SDL_BlendMode blend) {
    if (texture == _batchTexture && blend == _batchBlend)
        return;
    flush();
    _batchTexture = texture;
    _batchBlend = blend;
}

void SdlDisplay::flush() {
    if (_vertices.empty())
        return;
    const int quads = static_cast<int>(_vertices.size()) / cornersPerQuad;
    for (int quad = static_cast<int>(_indices.size()) / indicesPerQuad; quad < quads; ++quad) {
        const int first = quad * cornersPerQuad;
        _indices.insert(_indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
    }
    if (_batchTexture)
        SDL_SetTextureBlendMode(_batchTexture, _batchBlend);
    else
        SDL_SetRenderDrawBlendMode(_renderer, _batchBlend);
    if (SDL_RenderGeometry(_renderer, _batchTexture, _vertices.data(), static_cast<int>(_vertices.size()),
                           _indices.data(), quads * indicesPerQuad) != 0 &&
        !_drawFailed) {
        _drawFailed = true;
        engine::log::error(std::string("Cannot draw: ") + SDL_GetError());
    }
    _vertices.clear();
}

void SdlDisplay::forget(SDL_Texture* texture) {
    if (texture != _batchTexture)
        return;
    flush();
    _batchTexture = nullptr;
}

void SdlDisplay::endFrame() {
    if (!_renderer)
        return;
    flush();
    _inFrame = false;
    _finishedFrame = true;
    if (_window) {
        _keptFrame = _keepFrames ? readTarget() : engine::Bitmap();
        SDL_RenderPresent(_renderer);
    } else {
        SDL_RenderFlush(_renderer);
    }
}

engine::Bitmap SdlDisplay::readTarget() const {
    if (_surface)
        return pixels::copy(*_surface);
    const engine::Size size = frameSize();
    engine::Bitmap frame(static_cast<int>(size.width), static_cast<int>(size.height));
    if (frame.isEmpty() || SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, frame.pixels.data(),
                                                frame.width * static_cast<int>(sizeof(uint32_t))) != 0)
        return {};
    return frame;
}

engine::Bitmap SdlDisplay::readFrame() const {
    if (_inFrame) {
        engine::log::error("A frame can be read only between frames");
        return {};
    }
    if (!_finishedFrame)
        return {};
    engine::Bitmap frame = _surface ? readTarget() : _keptFrame;
    // Blending keeps an opaque frame opaque, but SDL's software blending loses a little alpha, and a window may have
    // none to read.
    if (_opaque)
        for (uint32_t& pixel : frame.pixels)
            pixel |= 0xff000000;
    return frame;
}

bool SdlDisplay::savePng(const std::string& path) const {
    engine::Bitmap frame = readFrame();
    if (frame.isEmpty()) {
        engine::log::error("No frame to save in " + path);
        return false;
    }
    pixels::unpremultiply(frame.pixels);
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(frame.pixels.data(), frame.width, frame.height, 32,
                                           frame.width * static_cast<int>(sizeof(uint32_t)), SDL_PIXELFORMAT_ARGB8888);
    const bool saved = surface && IMG_SavePNG(surface, path.c_str()) == 0;
    if (!saved)
        engine::log::error("Cannot save " + path + ": " + SDL_GetError());
    SDL_FreeSurface(surface);
    return saved;
}

void SdlDisplay::setTextInput(bool on) {
    if (!_window)
        return;
    if (on)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

} // namespace backends
