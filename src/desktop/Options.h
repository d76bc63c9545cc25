#pragma once

#include "engine/Geometry.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace desktop {

struct Options {
    /// The window's size in pixels; none lets the program choose one that fits the screen.
    std::optional<engine::Size> size;
    std::string dataFolder;
    /// Searched before the built resources.
    std::string resourceFolder;

    // The host's settings of the game; an empty one takes what the desktop has of its own.
    /// Where song audio is fetched from; without it the desktop serves the songs built beside the game.
    std::string songHost;
    /// The world-time service; without it the desktop answers the game itself.
    std::string worldTimeHost;
    /// What the desktop's own world-time answer starts from, in seconds since 1970, in place of the computer's
    /// clock.
    std::optional<int64_t> worldTime;
    /// The terms of service and the privacy policy; without them the short pages among the resources.
    std::string termsUrl;
    std::string privacyUrl;
    /// The audio output delay in milliseconds that the host reports, in place of the sound device's.
    std::optional<int> audioDelay;
};

/// Reads the command line. When the program should end at once (help, version or a bad option), `exitCode` says
/// how, and what to say has been printed.
struct ParsedOptions {
    Options options;
    std::optional<int> exitCode;
};

ParsedOptions parseOptions(int count, char** words);

/// Under the XDG data folder.
std::string defaultDataFolder();

} // namespace desktop
