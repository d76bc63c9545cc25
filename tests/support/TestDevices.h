#pragma once

#include "FixedTypesetter.h"
#include "RecordingDevices.h"
#include "VirtualClock.h"

#include "engine/devices/Devices.h"

#include <filesystem>
#include <memory>
#include <string>

namespace support {

/// The engine's devices of the recording kind, a set for a test, on a fresh temporary folder that holds both the
/// resources, below `resources/`, and the data. The folder goes with the object.
struct TestDevices {
    /// The folder's name begins with `prefix`. The game's Java calls go to `javaHost` when one is given, which must
    /// outlive this, and to the recording `java` otherwise.
    explicit TestDevices(const std::string& prefix, engine::JavaHost* javaHost = nullptr);
    ~TestDevices();
    TestDevices(const TestDevices&) = delete;
    TestDevices& operator=(const TestDevices&) = delete;

    /// A resource file, made or replaced.
    void writeResource(const std::string& name, const std::string& bytes) const;

    /// The same devices and folders on another network, such as the real one; `other` must outlive the copy.
    engine::Devices onNetwork(engine::Network& other) const;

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
