#pragma once

#include "engine/devices/Display.h"

#include <vector>

namespace engine {

/// What a node draws with during one frame: the display and the clips that are in force.
class Renderer {
public:
    explicit Renderer(Display& display) : _display(display) {}

    Display& display() { return _display; }
    void draw(const Quad& quad) { _display.draw(quad); }

    /// Narrows the clip to `pixels`; false, with nothing pushed, when nothing would show.
    bool pushClip(const Rect& pixels);
    void popClip();

    /// Starts a frame of `frame` pixels with no clip.
    void beginFrame(Colour clear, Size frame);

private:
    Display& _display;
    std::vector<Rect> _clips;
};

} // namespace engine
