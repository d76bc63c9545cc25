#pragma once

#include "engine/Geometry.h"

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
