/*
 * Builds a complete set of engine devices on a fresh temporary folder, whose `resources` part is
 * made at once and which is deleted with the object. The devices refer to this object's own
 * members, so it must outlive whatever uses them.
 */
#include "TestDevices.h"

#include <fstream>
#include <random>

namespace support {

TestDevices::TestDevices(const std::string& prefix, engine::JavaHost* javaHost) {
    std::random_device entropy;
    // The random number keeps test processes that run side by side out of each other's folders.
    folder = std::filesystem::temp_directory_path() / (prefix + std::to_string(entropy()));
    std::filesystem::create_directories(folder / "resources");
    devices.reset(new engine::Devices{clock,
                                      display,
                                      typesetter,
                                      speaker,
                                      storage,
                                      network,
                                      javaHost ? *javaHost : java,
                                      {(folder / "resources").string()},
                                      (folder / "data").string(),
                                      "en_GB"});
}

TestDevices::~TestDevices() {
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

void TestDevices::writeResource(const std::string& name, const std::string& bytes) const {
    const std::filesystem::path path = folder / "resources" / name;
    // A name may contain folders, such as "ui/a.png"; they are made first, since opening a file
    // does not create them.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Everything but the network is shared with `devices`, so both sets act on the same clock, storage
// and folders.
engine::Devices TestDevices::onNetwork(engine::Network& other) const {
    return {devices->clock, devices->display, devices->typesetter,      devices->speaker,        devices->storage,
            other,          devices->java,    devices->resourceFolders, devices->writableFolder, devices->locale};
}

} // namespace support
