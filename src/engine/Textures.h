#pragma once

#include "engine/Geometry.h"
#include "engine/devices/Display.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace engine {

class Files;

/// A texture with the size of the picture it was made from.
struct Picture {
    std::unique_ptr<Texture> texture;
    /// In pixels of the source.
    Size size;
};

/// Loads each picture once. A missing or damaged picture is logged once, by name, and gives null.
class Textures {
public:
    Textures(Display& display, const Files& files) : _display(display), _files(files) {}

    std::shared_ptr<const Picture> get(const std::string& name);
    /// A picture made by code, such as a set text, kept only by its users.
    std::shared_ptr<const Picture> make(Bitmap bitmap);
    /// Forgets the pictures that no one else holds.
    void purgeUnused();
    void clear() { _pictures.clear(); }

private:
    Display& _display;
    const Files& _files;
    std::unordered_map<std::string, std::shared_ptr<const Picture>> _pictures;
};

} // namespace engine
