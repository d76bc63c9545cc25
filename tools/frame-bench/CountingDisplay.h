#pragma once

#include "engine/devices/Display.h"

#include <chrono>
#include <cstdint>

namespace bench {

/// Passes everything on to a display and counts what the game draws: the quads of the last frame and the area that
/// they cover, in frames, so that a slow frame can be told from a crowded one.
class CountingDisplay final : public engine::Display {
public:
    explicit CountingDisplay(engine::Display& display) : _display(display) {}

    bool isOpen() const override { return _display.isOpen(); }
    void open(const std::string& name, engine::Size frameSize, const engine::SurfaceFormat& format) override {
        _display.open(name, frameSize, format);
    }
    engine::Size frameSize() const override { return _display.frameSize(); }
    engine::Bitmap decode(std::string_view file) override { return _display.decode(file); }
    std::unique_ptr<engine::Texture> createTexture(engine::Bitmap bitmap) override {
        const Timer timer(_uploading);
        ++_textures;
        return _display.createTexture(std::move(bitmap));
    }
    void beginFrame(engine::Colour clear) override {
        _quads = 0;
        _area = 0;
        _display.beginFrame(clear);
    }
    void setClip(const engine::Rect& pixels) override { _display.setClip(pixels); }
    void draw(const engine::Quad& quad) override {
        ++_quads;
        const engine::Size frame = _display.frameSize();
        const engine::Rect box = quad.placement.bounds({0, 0, 1, 1});
        _area += box.width * box.height / (frame.width * frame.height);
        const Timer timer(_drawing);
        _display.draw(quad);
    }
    void endFrame() override {
        {
            const Timer timer(_presenting);
            _display.endFrame();
        }
        _lastQuads = _quads;
        _lastArea = _area;
    }
    void setTextInput(bool on) override { _display.setTextInput(on); }

    /// Of the last frame that ended.
    int quads() const { return _lastQuads; }
    double area() const { return _lastArea; }

    /// Since the display was made: textures made, and the seconds spent making them, in `draw` and in `endFrame`.
    int textures() const { return _textures; }
    double uploading() const { return _uploading; }
    double drawing() const { return _drawing; }
    double presenting() const { return _presenting; }

private:
    /// Adds the seconds of its life to a sum.
    class Timer {
    public:
        explicit Timer(double& sum) : _sum(sum), _begun(std::chrono::steady_clock::now()) {}
        ~Timer() { _sum += std::chrono::duration<double>(std::chrono::steady_clock::now() - _begun).count(); }

    private:
        double& _sum;
        std::chrono::steady_clock::time_point _begun;
    };

    engine::Display& _display;
    int _textures = 0;
    double _uploading = 0;
    double _drawing = 0;
    double _presenting = 0;
    int _quads = 0;
    double _area = 0;
    int _lastQuads = 0;
    double _lastArea = 0;
};

} // namespace bench
