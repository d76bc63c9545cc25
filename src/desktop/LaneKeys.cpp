/*
 * Turns presses of four keys into engine touches. `_held` records which lanes have a finger down,
 * so a touch up is sent only after its touch down.
 */
#include "desktop/LaneKeys.h"

#include "engine/Engine.h"

#include <algorithm>

namespace desktop {
namespace {

// The lanes use the ids 100 to 103, one each, so that several can be held together.
constexpr int laneKeyFinger = 100;
/// The judge line, as a share of the design height.
constexpr float judgeLine = 0.65f;
constexpr std::array<SDL_Keycode, 4> laneKeys = {SDLK_d, SDLK_f, SDLK_j, SDLK_k};

} // namespace

bool LaneKeys::handle(SDL_Keycode key, bool down, bool typing) {
    const auto found = std::ranges::find(laneKeys, key);
    if (found == laneKeys.end())
        return false;
    const auto lane = static_cast<size_t>(found - laneKeys.begin());
    if (down) {
        // A repeated key-down of a held key must not start a second touch.
        if (typing || _held[lane])
            return false;
        _held[lane] = true;
        _engine.touchDown(laneKeyFinger + static_cast<int>(lane), lanePoint(static_cast<int>(lane)));
        return true;
    }
    if (!_held[lane])
        return false;
    _held[lane] = false;
    _engine.touchUp(laneKeyFinger + static_cast<int>(lane), lanePoint(static_cast<int>(lane)));
    return true;
}

engine::Vec2 LaneKeys::lanePoint(int lane) const {
    const engine::Size design = _engine.designResolution();
    // The middle of the lane: lane 2 of a design 800 wide gives 2.5 * 800 / 4 = 500, before the
    // change to pixels.
    return _engine.designToPixels().apply({(lane + 0.5f) * design.width / 4, design.height * judgeLine});
}

} // namespace desktop
