#pragma once

#include <string>
#include <vector>

namespace engine {

class Clock;
class Display;
class JavaHost;
class Network;
class Speaker;
class Storage;
class Typesetter;

/// Everything that the engine knows of the outside. The host owns the devices, and they outlive the engine.
struct Devices {
    Clock& clock;
    Display& display;
    Typesetter& typesetter;
    Speaker& speaker;
    Storage& storage;
    Network& network;
    JavaHost& java;

    /// Folders of packaged resources, searched in order.
    std::vector<std::string> resourceFolders;
    std::string writableFolder;
    /// As in "en_US" or "zh_TW".
    std::string locale;
};

} // namespace engine
