/*
 * Decides how a node is drawn when it or a UI object above it is greyed. `look` asks `shows` first
 * and returns the tint and picture untouched if nothing is greyed; otherwise it takes the colour
 * out of both. Greyed pictures are shared by resource name.
 */
#include "ui/Greyed.h"

#include "ui/Object.h"

#include "engine/Engine.h"
#include "engine/Singletons.h"

#include <unordered_map>

namespace ui::greyed {
namespace {

// The weights add up to 1, so white stays 1 and a grey keeps its value.
float luminance(float red, float green, float blue) {
    return 0.299f * red + 0.587f * green + 0.114f * blue;
}

/// Premultiplied pixels stay premultiplied: the luminance of premultiplied channels is the premultiplied luminance.
void removeColour(engine::Bitmap& bitmap) {
    for (uint32_t& pixel : bitmap.pixels) {
        const float red = static_cast<float>(pixel >> 16 & 0xFF);
        const float green = static_cast<float>(pixel >> 8 & 0xFF);
        const float blue = static_cast<float>(pixel & 0xFF);
        // Adding 0.5 rounds to the nearest: pure red gives 76.245, stored as 76.
        const auto grey = static_cast<uint32_t>(luminance(red, green, blue) + 0.5f);
        pixel = (pixel & 0xFF000000u) | grey << 16 | grey << 8 | grey;
    }
}

/// The greyed pictures of one run of the game, by resource; each lives while something draws it.
struct Made {
    // Weak, so the map itself keeps no picture alive.
    std::unordered_map<std::string, std::weak_ptr<const engine::Picture>> pictures;
};

} // namespace

bool shows(const engine::Node& node) {
    for (const engine::Node* each = &node; each; each = each->getParent())
        if (const auto* object = dynamic_cast<const Object*>(each); object && object->isGrayed())
            return true;
    return false;
}

engine::Colour colour(engine::Colour colour) {
    // Squeezes 0..1 into 0.2..0.8: black becomes 0.2 and white 0.8.
    const float grey = 0.2f + 0.6f * luminance(colour.red, colour.green, colour.blue);
    return {grey, grey, grey, colour.alpha};
}

std::shared_ptr<const engine::Picture> picture(const std::string& resource) {
    auto& made = engine::single<Made>()->pictures;
    // An unknown resource gets an empty entry here, whose lock fails like that of a released
    // picture, so both are made below.
    if (auto known = made[resource].lock())
        return known;
    engine::Engine& engine = engine::Engine::instance();
    const std::optional<std::string> bytes = engine.files().read(resource);
    if (!bytes)
        return nullptr;
    engine::Bitmap bitmap = engine.devices().display.decode(*bytes);
    if (bitmap.isEmpty())
        return nullptr;
    removeColour(bitmap);
    std::shared_ptr<const engine::Picture> picture = engine.textures().make(std::move(bitmap));
    made[resource] = picture;
    return picture;
}

Look look(const engine::Node& node, engine::Colour tint, const engine::Picture& picture, const std::string& resource,
          std::shared_ptr<const engine::Picture>& greyCache) {
    if (!shows(node))
        return {tint, &picture};
    // The caller's cache is what keeps the picture alive between draws; the pointer returned below
    // is good only as long as its holder.
    if (!greyCache)
        greyCache = greyed::picture(resource);
    return {colour(tint), greyCache ? greyCache.get() : &picture};
}

} // namespace ui::greyed
