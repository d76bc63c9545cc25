#pragma once

#include "desktop/Options.h"

namespace desktop {

/// The game on this computer: the devices for real, the engine on them, and the window's loop.
class DesktopGame {
public:
    explicit DesktopGame(Options options) : _options(std::move(options)) {}

    /// Plays until the window is closed; the exit status. What stops the game before it starts is said in one line.
    int run();

private:
    Options _options;
};

} // namespace desktop
