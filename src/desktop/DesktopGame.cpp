/*
 * Starts the game in a fixed order: resources are checked, the data folder is locked, the window
 * opens, and then the devices are built and handed to the engine. They are locals of one function,
 * so they are destroyed in reverse order, and several of them call into earlier ones. A failure
 * before the engine starts ends with status 1.
 */
#include "desktop/DesktopGame.h"

#include "desktop/Browser.h"
#include "desktop/DesktopJavaHost.h"
#include "desktop/DesktopLoop.h"
#include "desktop/HostSetup.h"
#include "desktop/LocalSongNetwork.h"
#include "desktop/Machine.h"
#include "desktop/WorldTimeNetwork.h"

#include "backends/curl/CurlNetwork.h"
#include "backends/pango/PangoTypesetter.h"
#include "backends/sdl/SdlDisplay.h"
#include "backends/sdl/SdlSpeaker.h"
#include "backends/sqlite/DataFolderLock.h"
#include "backends/sqlite/SqliteStorage.h"
#include "backends/system/SystemClock.h"
#include "game/core/GameApplication.h"

#include "engine/Engine.h"
#include "engine/Log.h"

#include <SDL.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>

namespace desktop {
namespace {

/// "en_US" from the environment's locale, as a phone reports it.
std::string systemLocale() {
    // A null locale only asks for the current one, which `run` has already taken from the
    // environment.
    const char* chosen = std::setlocale(LC_MESSAGES, nullptr);
    std::string locale = chosen ? chosen : "";
    // "C" has one letter, so it counts as no choice and the first variable with a value is taken,
    // in this order.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(name); locale.size() < 2 && value && *value)
            locale = value;
    // "de_DE.UTF-8" becomes "de_DE"; without a dot or an at sign the whole text stays.
    locale = locale.substr(0, locale.find_first_of(".@"));
    return locale.size() < 2 || locale == "C" || locale == "POSIX" ? "en_US" : locale;
}

/// A 9:16 window that fits the screen, unless the player chose a size.
engine::Size windowSize(const Options& options) {
    if (options.size)
        return *options.size;
    SDL_Rect usable{0, 0, 720, 1280};
    if (SDL_WasInit(SDL_INIT_VIDEO) || SDL_InitSubSystem(SDL_INIT_VIDEO) == 0)
        SDL_GetDisplayUsableBounds(0, &usable);
    // A usable height of 1055 gives 949.5, cut to 949, and a width of 533.8, rounded to 534.
    const float height = std::min(1280.f, std::floor(usable.h * 0.9f));
    return {std::round(height * 9 / 16), height};
}

/// The seconds since 1970 that the desktop's world-time service tells: the computer's clock, or the time the player
/// gave, running on from the start.
std::function<int64_t()> worldClock(const engine::Clock& clock, std::optional<int64_t> start) {
    if (!start)
        return [&clock] { return clock.wallTime(); };
    // Counts on the steady clock, so setting the computer's clock meanwhile changes nothing: a
    // start of 1000 reads 1002 after 2.7 seconds. The clock is held by reference and must outlive
    // the function.
    return [&clock, start = *start, began = clock.now()] {
        return start + static_cast<int64_t>(std::floor(clock.now() - began));
    };
}

} // namespace

int DesktopGame::run() {
    std::setlocale(LC_ALL, "");
    const std::vector<std::string> resources = resourceFolders(_options.resourceFolder);
    if (!holdsResources(resources)) {
        std::fprintf(stderr, "error: the game's resources are missing from %s; ./play builds them\n",
                     VELMORA_RESOURCES);
        return 1;
    }

    // Declared before the storage, so that it is destroyed only after the storage is.
    backends::DataFolderLock lock;
    if (!lock.acquire(_options.dataFolder)) {
        std::fprintf(stderr, "error: %s\n", lock.failure().c_str());
        return 1;
    }

    HostSettings::current() = hostSettings(_options, resources);

    backends::SdlDisplay display = backends::SdlDisplay::window();
    // This application is a temporary that only tells its surface format; the one that runs is
    // made at the engine's start.
    display.open("Velmora Music", windowSize(_options), GameApplication().surfaceFormat());
    if (!display.isOpen()) {
        std::fprintf(stderr, "error: no display to open the game's window on\n");
        return 1;
    }

    backends::SystemClock clock;
    backends::PangoTypesetter typesetter;
    backends::SdlSpeaker speaker;
    backends::SqliteStorage storage(_options.dataFolder);
    if (storage.recovery() != backends::SqliteStorage::Recovery::None)
        engine::log::error(storage.recovery() == backends::SqliteStorage::Recovery::FromSpare
                               ? "The saved progress was damaged; it was set aside and the copy from the last good "
                                 "start is used"
                               : "The saved progress was damaged; it was set aside and the game starts afresh");
    backends::CurlNetwork internet;
    WorldTimeNetwork worldTime(internet, worldClock(clock, _options.worldTime));
    LocalSongNetwork network(worldTime, VELMORA_SONG_HOST_FILES);
    Browser browser;
    // The callbacks hold the storage, the speaker and the browser by reference, so those must be
    // declared before this host. A delay given in the options wins over the speaker's, which is
    // turned from seconds into milliseconds: 0.042 becomes 42.
    DesktopJavaHost java({
        .dataFolder = _options.dataFolder,
        .eraseData = [&storage] { return storage.erase(); },
        .freeMemory = [] { return machine::availableMemory(); },
        .audioDelay =
            [&] { return _options.audioDelay.value_or(static_cast<int>(std::lround(speaker.outputDelay() * 1000))); },
        .timeZoneInUsa = machine::isTimeZoneInUsa(),
        .openPage = [&browser](const std::string& url) { browser.open(url); },
        .videos = VideoAnswer::Card,
        .seed = clock.randomSeed(),
    });
    engine::Devices devices{clock, display,   typesetter,          speaker,       storage, network,
                            java,  resources, _options.dataFolder, systemLocale()};

    int status = 0;
    if (engine::Engine::start(devices, std::make_unique<GameApplication>()))
        DesktopLoop(engine::Engine::instance(), clock, display.sdlWindow()).run();
    else
        status = 1;
    // Runs after a failed start too, and before the devices above are destroyed.
    engine::Engine::shutdown();
    return status;
}

} // namespace desktop
