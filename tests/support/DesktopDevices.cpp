/*
 * Builds the devices for a real game run in dependency order: the data folder and its lock, then
 * the store, then a chain of networks in which each wraps the one before, and last the Java host.
 * A failed step records its reason and returns early, leaving the later pointers null. The
 * destructor takes the same chain down in reverse and can follow a construction that stopped
 * halfway.
 */
#include "DesktopDevices.h"

#include "desktop/HostSetup.h"
#include "engine/Log.h"
#include "engine/devices/Clock.h"

#include <cstdlib>

namespace support {

DesktopDevices::DesktopDevices(engine::Clock& clock, const std::filesystem::path& dataFolder,
                               std::vector<std::string> resourceFolders)
    : _clock(clock), _resourceFolders(std::move(resourceFolders)), _dataFolder(dataFolder) {
    if (_dataFolder.empty()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "velmora-game-XXXXXX").string();
        // mkdtemp replaces the X's in the buffer itself, so after success `pattern` holds the real
        // folder name.
        if (!::mkdtemp(pattern.data())) {
            _failure = "cannot make a temporary data folder";
            return;
        }
        _dataFolder = pattern;
        // Set only for a folder made here, so a folder that the caller named is never removed.
        _removesDataFolder = true;
    }
    // The lock comes before the store, so that no database is opened in a folder that another game
    // holds.
    if (!_lock.acquire(_dataFolder)) {
        _failure = _lock.failure();
        return;
    }
    _typesetter = std::make_unique<backends::PangoTypesetter>();
    _storage = std::make_unique<backends::SqliteStorage>(_dataFolder);
    if (_storage->recovery() != backends::SqliteStorage::Recovery::None)
        engine::log::error("The saved progress in " + _dataFolder.string() + " was damaged and has been set aside");
    _internet = std::make_unique<backends::CurlNetwork>();
    _worldTime = std::make_unique<desktop::WorldTimeNetwork>(*_internet, [&clock] { return clock.wallTime(); });
    _network = std::make_unique<desktop::LocalSongNetwork>(*_worldTime, VELMORA_SONG_HOST_FILES);
    HostSettings::current() = desktop::hostSettings({}, _resourceFolders);
    _java = std::make_unique<desktop::DesktopJavaHost>(desktop::DesktopJavaHost::Setup{
        .dataFolder = _dataFolder,
        .eraseData = [this] { return _storage->erase(); },
        .freeMemory = [] { return freeMemory; },
        .audioDelay = [] { return 0; },
        .timeZoneInUsa = false,
        .openPage = {},
        .videos = desktop::VideoAnswer::Watched,
        .seed = clock.randomSeed(),
    });
}

DesktopDevices::~DesktopDevices() {
    // The Java host's erase callback uses `_storage`, and each network refers to the next one
    // reset, so users go before what they use.
    _java.reset();
    _network.reset();
    _worldTime.reset();
    _internet.reset();
    _storage.reset();
    _lock.release();
    if (_removesDataFolder) {
        std::error_code ignored;
        std::filesystem::remove_all(_dataFolder, ignored);
    }
}

engine::Devices DesktopDevices::devices(engine::Display& display, engine::Speaker& speaker, engine::JavaHost& java,
                                        const std::string& locale) {
    return {_clock, display,          *_typesetter,         speaker, *_storage, *_network,
            java,   _resourceFolders, _dataFolder.string(), locale};
}

} // namespace support
