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

} // namespace ui::greyed
