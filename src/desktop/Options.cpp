/*
 * Turns the command line into an Options value, or into an exit code when the program should end.
 * The options write straight into the result while CLI11 parses, and the check functions return an
 * empty string to accept a value or the message to show. The window size is the exception: it is
 * read as text and converted after parsing, and its failure is thrown as a parser error so that it
 * ends the same way.
 */
#include "desktop/Options.h"

#include "desktop/Browser.h"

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
    // The pattern alone lets 10 to 99999 through, so the range is checked here: 720x1280 passes,
    // while 63x1280 and 720x16385 give none. Its limit of five digits also keeps std::stof from
    // throwing.
    if (width < 64 || height < 64 || width > 16384 || height > 16384)
        return std::nullopt;
    return engine::Size{width, height};
}

/// A web address with nothing after its host but a path.
std::string webHost(const std::string& text) {
    static const std::regex pattern(R"(https?://[^\s/?#]+(/[^\s?#]*)?)");
    return std::regex_match(text, pattern) ? std::string()
                                           : "expected an address as https://host.example, got '" + text + "'";
}

std::string page(const std::string& text) {
    return Browser::isOpenable(text) ? std::string() : "expected an http, https or file address, got '" + text + "'";
}

} // namespace

std::string defaultDataFolder() {
    // A relative XDG_DATA_HOME is passed over; an unset or empty HOME gives way to the current
    // folder.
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
    // Set before the option is added, because capture_default_str takes the value of that moment
    // for the help text.
    parsed.options.dataFolder = defaultDataFolder();
    app.add_option("--size", size, "The window's size in pixels, as 720x1280");
    app.add_option("--data", parsed.options.dataFolder, "Where the player's progress is kept")->capture_default_str();
    app.add_option("--resources", parsed.options.resourceFolder,
                   "A folder of resources searched before the built ones");
    Options& options = parsed.options;
    app.add_option("--song-host", options.songHost,
                   "Where song audio is fetched from, as https://songs.example.net; without it the songs that do "
                   "not come with the game are served from the ones built beside it")
        ->type_name("URL")
        ->check(webHost);
    // Kept so that --world-time can exclude it: giving both is a parse error.
    CLI::Option* worldTimeHost =
        app.add_option("--world-time-host", options.worldTimeHost,
                       "The world-time service of the battle pass; without it the game asks this computer's clock")
            ->type_name("URL")
            ->check(webHost);
    app.add_option("--world-time", options.worldTime,
                   "The time that this computer's answer to the game starts from, in seconds since 1970")
        ->type_name("UNIX_SECONDS")
        ->check(CLI::NonNegativeNumber)
        ->excludes(worldTimeHost);
    app.add_option("--terms-url", options.termsUrl,
                   "The terms of service; by default the page that comes with the game")
        ->type_name("URL")
        ->check(page);
    app.add_option("--privacy-url", options.privacyUrl,
                   "The privacy policy; by default the page that comes with the game")
        ->type_name("URL")
        ->check(page);
    app.add_option("--audio-delay", options.audioDelay,
                   "The audio output delay in milliseconds that the game allows for, in place of the sound device's")
        ->type_name("MS")
        ->check(CLI::Range(0, 2000));
    try {
        app.parse(count, words);
        if (!size.empty() && !(parsed.options.size = parseSize(size)))
            throw CLI::ValidationError("--size", "expected WIDTHxHEIGHT, as 720x1280, got '" + size + "'");
    } catch (const CLI::ParseError& error) {
        // Help and version requests arrive here as exceptions too; exit prints what each calls for
        // and returns 0 for those two.
        parsed.exitCode = app.exit(error);
    }
    return parsed;
}

} // namespace desktop
