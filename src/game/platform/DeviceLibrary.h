#pragma once

#include "game/core/Property.h"

#include "engine/Object.h"
#include "engine/Singletons.h"

#include <cstdint>
#include <string>

/// The game's side of the host's device queries. Each operation is one static call of the Java class; a method
/// that the host lacks is logged and gives 0.
class DeviceLibrary : public engine::Object {
    PROPERTY(std::string, JavaClassName)

public:
    static DeviceLibrary* getInstance();

    /// Lets the host prepare its device queries.
    void init();
    /// Free device memory as the host measures it.
    int64_t getMemoryFree();

private:
    friend DeviceLibrary* engine::single<DeviceLibrary>();

    DeviceLibrary();
};
