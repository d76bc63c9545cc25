#pragma once

#include "engine/Geometry.h"
#include "engine/devices/Bitmap.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {

/// Pixels that a display can draw. It must be destroyed before that display, and may be destroyed mid-frame.
class Texture {
public:
    virtual ~Texture() = default;
};

enum class Blend { Normal, Add };

struct Quad {
    /// Null draws plain `tint`.
    const Texture* texture = nullptr;
    /// The part of the texture to draw, in fractions of its size, sampled smoothly.
    Rect source{0, 0, 1, 1};
    /// Maps the unit square to pixels of the frame.
    Affine placement;
    Colour tint;
    Blend blend = Blend::Normal;
};

/// Bits a pixel that the application asks for; a display may give more, or leave out what it never uses.
struct SurfaceFormat {
    int red = 8, green = 8, blue = 8, alpha = 0, depth = 0, stencil = 0, samples = 0;
};

class Display {
public:
    virtual ~Display() = default;

    virtual bool isOpen() const = 0;
    /// Makes the view. A failure is logged and leaves the display closed.
    virtual void open(const std::string& name, Size frameSize, const SurfaceFormat& format) = 0;
    /// In pixels; it changes when the window is resized.
    virtual Size frameSize() const = 0;

    /// Reads a PNG or JPEG file's bytes. A damaged one gives an empty bitmap, and the caller reports it.
    virtual Bitmap decode(std::string_view file) = 0;
    /// Null when the bitmap is empty or the display cannot hold it.
    virtual std::unique_ptr<Texture> createTexture(Bitmap bitmap) = 0;

    /// Clears the frame and lifts the clip.
    virtual void beginFrame(Colour clear) = 0;
    /// Limits what follows to `pixels`, which is never empty.
    virtual void setClip(const Rect& pixels) = 0;
    virtual void draw(const Quad& quad) = 0;
    virtual void endFrame() = 0;

    /// While on, keys are text: a phone shows its keyboard.
    virtual void setTextInput(bool on) = 0;
};

} // namespace engine
