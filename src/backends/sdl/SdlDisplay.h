#pragma once

#include "engine/devices/Display.h"

#include <SDL_blendmode.h>
#include <SDL_render.h>

#include <string>
#include <vector>

namespace backends {

/// The display on SDL2's renderer, either in a window or in memory with no video subsystem at all.
///
/// The format asked for in `open` is not needed: quads use no depth, stencil or multisampling, and every frame has
/// eight bits a channel. An accelerated renderer gets the textures as they are and blends them premultiplied. SDL's
/// software renderer, which draws offscreen, cannot: there textures are kept unpremultiplied and drawn with SDL's
/// plain blend modes, which comes to the same colours but for smoothly sampled edges. It also fills only whole pixels,
/// samples turned textures at the nearest texel, and clips a stretched texture to whole texels. Upright quads cover
/// the same pixels as on an accelerated renderer; a turned one may differ by a pixel at its edges.
class SdlDisplay final : public engine::Display {
public:
    enum class Kind {
        /// A resizable window, created by `open`. SDL's video subsystem is started then, and stopped with the display.
        Window,
        /// Draws into memory, for tests and the headless driver; needs no video device.
        Offscreen,
    };

    explicit SdlDisplay(Kind kind) : _kind(kind) {}
    static SdlDisplay window() { return SdlDisplay(Kind::Window); }
    static SdlDisplay offscreen() { return SdlDisplay(Kind::Offscreen); }

    SdlDisplay(const SdlDisplay&) = delete;
    SdlDisplay& operator=(const SdlDisplay&) = delete;
    /// Every texture must be gone by then.
    ~SdlDisplay() override;

    bool isOpen() const override { return _renderer != nullptr; }
    void open(const std::string& name, engine::Size frameSize, const engine::SurfaceFormat& format) override;
    engine::Size frameSize() const override;

    engine::Bitmap decode(std::string_view file) override;
    std::unique_ptr<engine::Texture> createTexture(engine::Bitmap bitmap) override;

    void beginFrame(engine::Colour clear) override;
    void setClip(const engine::Rect& pixels) override;
    void draw(const engine::Quad& quad) override;
    void endFrame() override;

    void setTextInput(bool on) override;

    /// Null unless this is an open window; for the desktop program's events and resizing.
    SDL_Window* sdlWindow() const { return _window; }

    /// A window reads its frames back before presenting them while this is on, which costs time. An offscreen
    /// display always has its frame.
    void keepFrames(bool on) { _keepFrames = on; }
    /// The last frame that `endFrame` finished, empty before the first or when a window does not keep them. Asked
    /// for during a frame, it logs that and gives an empty bitmap.
    engine::Bitmap readFrame() const;
    /// Writes `readFrame()` as a PNG file, unpremultiplied; logs a failure.
    bool savePng(const std::string& path) const;

    /// Called by a texture of this display as it goes, so that no draw waiting in the batch uses it.
    void forget(SDL_Texture* texture);

private:
    bool openWindow(const std::string& name, int width, int height);
    bool openOffscreen(int width, int height);
    bool prepareDrawing();
    void close();
    SDL_BlendMode blendMode(const engine::Quad& quad, bool opaqueTexture) const;
    void fillSoftware(const SDL_Rect& pixels, const engine::Quad& quad);
    /// Starts a new batch unless the last one has the same texture and blending.
    void batch(SDL_Texture* texture, SDL_BlendMode blend);
    /// Adds the corners of one quad to the batch.
    void addCorners(const engine::Affine& place, const engine::Rect& source, SDL_Color colour);
    void flush();
    engine::Bitmap readTarget() const;

    Kind _kind;
    bool _videoStarted = false;
    SDL_Window* _window = nullptr;
    SDL_Surface* _surface = nullptr;
    SDL_Renderer* _renderer = nullptr;
    bool _software = false;
    int _maxTextureWidth = 0;
    int _maxTextureHeight = 0;

    /// Whether textures and vertex colours are premultiplied, and the blend modes that go with that.
    bool _premultiplied = false;
    SDL_BlendMode _normal = SDL_BLENDMODE_BLEND;
    SDL_BlendMode _add = SDL_BLENDMODE_ADD;

    /// Consecutive quads of one texture and blend, drawn in one call.
    std::vector<SDL_Vertex> _vertices;
    std::vector<int> _indices;
    SDL_Texture* _batchTexture = nullptr;
    SDL_BlendMode _batchBlend = SDL_BLENDMODE_NONE;
    bool _drawFailed = false;

    /// The pixels that the frame's clip lets through.
    engine::Rect _clip{-1e9f, -1e9f, 2e9f, 2e9f};
    bool _inFrame = false;
    /// Whether the frame was cleared to an opaque colour.
    bool _opaque = false;
    bool _finishedFrame = false;
    bool _keepFrames = false;
    engine::Bitmap _keptFrame;
};

} // namespace backends
