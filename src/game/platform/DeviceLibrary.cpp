/*
 * Forwards the device calls to static methods of one Java class, whose name the constructor stores
 * in JNI form, with slashes.
 */
#include "game/platform/DeviceLibrary.h"

#include "engine/JavaCalls.h"

DeviceLibrary* DeviceLibrary::getInstance() {
    return engine::single<DeviceLibrary>();
}

DeviceLibrary::DeviceLibrary() {
    _JavaClassName = "com/velmora/game/DeviceLibrary";
}

void DeviceLibrary::init() {
    engine::callStaticMethod(_JavaClassName, "init");
}

int64_t DeviceLibrary::getMemoryFree() {
    return engine::callStaticMethod<int64_t>(_JavaClassName, "getMemoryFree");
}
