#include "desktop/Options.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>
#include <regex>

namespace desktop {
namespace {

std::optional<engine::Size> parseSize(const std::string& text) {
    static const std::regex pattern(R"((\d{2,5})x(\d{2,5}))");
    std::smatch parts;
    if (!std::regex_match(text, parts, pattern))
        return std::nullopt;
    const float width = std::stof(parts[1]);
    const float height = std::stof(parts[2]);
    if (width < 64 || height < 64 || width > 16384 || height > 16384)
        return std::nullopt;
    return engine::Size{width, height};
}

} // namespace

std::string defaultDataFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        return std::string(xdg) + "/velmora-music";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.local/share/velmora-music";
}

ParsedOptions parseOptions(int count, char** words) {
    CLI::App app("Velmora Music: tap the falling tiles in time with the music.", "velmora");
    app.set_version_flag("--version", std::string("Velmora Music ") + VELMORA_VERSION);
    ParsedOptions parsed;
    std::string size;
    parsed.options.dataFolder = defaultDataFolder();
    app.add_option("--size", size, "The window's size in pixels, as 720x1280");
    app.add_option("--data", parsed.options.dataFolder, "Where the player's progress is kept")->capture_default_str();
    app.add_option("--resources", parsed.options.resourceFolder,
                   "A folder of resources searched before the built ones");
    try {
        app.parse(count, words);
        if (!size.empty() && !(parsed.options.size = parseSize(size)))
            throw CLI::ValidationError("--size", "expected WIDTHxHEIGHT, as 720x1280, got '" + size + "'");
    } catch (const CLI::ParseError& error) {
        parsed.exitCode = app.exit(error);
    }
    return parsed;
}

} // namespace desktop
