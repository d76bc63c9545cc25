#pragma once

#include "engine/Geometry.h"
#include "engine/Textures.h"

#include <memory>
#include <string>

namespace engine {
class Node;
}

namespace ui::greyed {

/// Whether the node is drawn without colour: it or a UI object above it is greyed.
bool shows(const engine::Node& node);
/// The colour without its hue, a little dimmed, so that greyed white text reads as grey.
engine::Colour colour(engine::Colour colour);
/// The resource picture without colour, made once and shared while anyone holds it; null when the picture cannot be
/// read, which the texture cache has already reported.
std::shared_ptr<const engine::Picture> picture(const std::string& resource);

/// What a node draws its picture with: the picture and its tint, or where the node shows greyed, the greyed tint
/// and the greyed picture of `resource`, which is made once into `greyCache`; the caller empties the cache when it
/// takes another picture. The greyed picture falls back to `picture` where it cannot be made.
struct Look {
    engine::Colour tint;
    const engine::Picture* picture;
};
Look look(const engine::Node& node, engine::Colour tint, const engine::Picture& picture, const std::string& resource,
          std::shared_ptr<const engine::Picture>& greyCache);

} // namespace ui::greyed
