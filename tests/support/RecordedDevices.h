#pragma once

#include "FixedTypesetter.h"
#include "RecordingDevices.h"
#include "VirtualClock.h"

#include "engine/devices/Devices.h"

#include <filesystem>
#include <memory>
#include <string>

namespace support {

/// The engine's devices, recording what the game does, on a fresh temporary folder that holds both the resources,
/// below `resources/`, and the data. The owner removes the folder.
struct RecordedDevices {
    /// The folder's name begins with `prefix`.
    explicit RecordedDevices(const std::string& prefix);

    /// A resource file, made or replaced.
    void writeResource(const std::string& name, const std::string& bytes) const;

    std::filesystem::path folder;
    VirtualClock clock;
    RecordingDisplay display;
    FixedTypesetter typesetter;
    RecordingSpeaker speaker;
    MemoryStorage storage;
    ScriptedNetwork network;
    RecordingJavaHost java;
    std::unique_ptr<engine::Devices> devices;
};

} // namespace support
