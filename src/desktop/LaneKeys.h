#pragma once

#include "engine/Geometry.h"

#include <SDL_keycode.h>

#include <array>

namespace engine {
class Engine;
} // namespace engine

namespace desktop {

/// D F J K, the keys that play the four lanes on a computer: each is a finger on the judge line of its lane. While
/// the game takes typed text, because a text field has the focus, they are letters and no fingers. A key that went
/// down as a finger comes up as one even when a field took the focus meanwhile, so that no finger stays down.
class LaneKeys {
public:
    explicit LaneKeys(engine::Engine& engine) : _engine(engine) {}

    /// True when the key went to the game as a finger; any other key is the caller's to deliver.
    bool handle(SDL_Keycode key, bool down, bool typing);

private:
    engine::Vec2 lanePoint(int lane) const;

    engine::Engine& _engine;
    std::array<bool, 4> _held{};
};

} // namespace desktop
