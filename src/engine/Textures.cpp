/*
 * Caches decoded pictures by name and shares them with their users. Failures are not cached, so a
 * later request for the name tries the file again.
 */
#include "engine/Textures.h"

#include "engine/Files.h"
#include "engine/Log.h"

#include <iterator>

namespace engine {

std::shared_ptr<const Picture> Textures::get(const std::string& name) {
    if (const auto found = _pictures.find(name); found != _pictures.end())
        return found->second;
    const std::optional<std::string> bytes = _files.read(name);
    if (!bytes) {
        log::warnOnce("Missing picture " + name);
        return nullptr;
    }
    Bitmap bitmap = _display.decode(*bytes);
    if (bitmap.isEmpty()) {
        log::warnOnce("Damaged picture " + name);
        return nullptr;
    }
    std::shared_ptr<const Picture> picture = make(std::move(bitmap));
    if (picture)
        _pictures.emplace(name, picture);
    return picture;
}

std::shared_ptr<const Picture> Textures::make(Bitmap bitmap) {
    // The size must be taken before the bitmap is moved into the texture.
    const Size size{static_cast<float>(bitmap.width), static_cast<float>(bitmap.height)};
    std::unique_ptr<Texture> texture = _display.createTexture(std::move(bitmap));
    if (!texture)
        return nullptr;
    return std::make_shared<Picture>(Picture{std::move(texture), size});
}

void Textures::purgeUnused() {
    // A count of 1 means the cache's own pointer is the last owner, so pictures still in use stay
    // cached.
    std::erase_if(_pictures, [](const auto& entry) { return entry.second.use_count() == 1; });
}

} // namespace engine
