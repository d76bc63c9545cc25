/*
 * Keeps a stack of clips above the whole frame, each cut to the one below; `popClip` pairs only
 * with a `pushClip` that returned true.
 */
#include "engine/Renderer.h"

namespace engine {

void Renderer::beginFrame(Colour clear, Size frame) {
    _clips.assign(1, Rect{0, 0, frame.width, frame.height});
    _display.beginFrame(clear);
}

bool Renderer::pushClip(const Rect& pixels) {
    const Rect clip = _clips.back().intersection(pixels);
    if (clip.isEmpty())
        return false;
    _clips.push_back(clip);
    _display.setClip(clip);
    return true;
}

void Renderer::popClip() {
    _clips.pop_back();
    _display.setClip(_clips.back());
}

} // namespace engine
