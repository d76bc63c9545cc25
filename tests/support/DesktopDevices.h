#pragma once

#include "backends/curl/CurlNetwork.h"
#include "backends/pango/PangoTypesetter.h"
#include "backends/sqlite/DataFolderLock.h"
#include "backends/sqlite/SqliteStorage.h"
#include "desktop/DesktopJavaHost.h"
#include "desktop/LocalSongNetwork.h"
#include "desktop/WorldTimeNetwork.h"
#include "engine/devices/Devices.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace support {

/// The desktop's devices for the real game run by a program of its own, on the clock that it is given: a data folder
/// locked against a second game, Pango's text, SQLite's store, the desktop's network and its stand-in for the Java
/// host, with the settings that the desktop gives the game. The display and the speaker are the owner's. The world
/// time is the clock's wall time and the songs that do not come with the game are served from those built beside it.
/// The device is outside the USA, with no audio delay and `freeMemory` MiB free, and rewarded videos are watched
/// until the host is told otherwise. The engine must be shut down before this ends.
class DesktopDevices {
public:
    /// With no `dataFolder`, a fresh temporary one, removed with this. `resourceFolders` are searched in order.
    DesktopDevices(engine::Clock& clock, const std::filesystem::path& dataFolder,
                   std::vector<std::string> resourceFolders);
    ~DesktopDevices();
    DesktopDevices(const DesktopDevices&) = delete;
    DesktopDevices& operator=(const DesktopDevices&) = delete;

    /// Why the game cannot run on these devices, such as another game holding the data folder; empty when it can.
    /// Nothing else may be asked of devices that failed.
    const std::string& failure() const { return _failure; }

    /// The engine's devices, with the Java calls going to `java`, which may pass them on to `this->java()`.
    engine::Devices devices(engine::Display& display, engine::Speaker& speaker, engine::JavaHost& java,
                            const std::string& locale);

    const std::filesystem::path& dataFolder() const { return _dataFolder; }
    desktop::DesktopJavaHost& java() { return *_java; }

    static constexpr int64_t freeMemory = 4096;

private:
    engine::Clock& _clock;
    std::vector<std::string> _resourceFolders;
    std::filesystem::path _dataFolder;
    bool _removesDataFolder = false;
    std::string _failure;
    backends::DataFolderLock _lock;
    std::unique_ptr<backends::PangoTypesetter> _typesetter;
    std::unique_ptr<backends::SqliteStorage> _storage;
    std::unique_ptr<backends::CurlNetwork> _internet;
    std::unique_ptr<desktop::WorldTimeNetwork> _worldTime;
    std::unique_ptr<desktop::LocalSongNetwork> _network;
    std::unique_ptr<desktop::DesktopJavaHost> _java;
};

} // namespace support
