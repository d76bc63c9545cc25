/*
 * Draws one picture stretched over the node's box. Both create functions go through setPicture,
 * which keeps the node's size in step with the picture.
 */
#include "engine/Sprite.h"

#include "engine/Engine.h"
#include "engine/Renderer.h"

namespace engine {

Ref<Sprite> Sprite::create(const std::string& pictureName) {
    return create(Engine::instance().textures().get(pictureName));
}

Ref<Sprite> Sprite::create(std::shared_ptr<const Picture> picture) {
    Ref<Sprite> sprite = make<Sprite>();
    sprite->setPicture(std::move(picture));
    return sprite;
}

void Sprite::setPicture(std::shared_ptr<const Picture> picture) {
    _picture = std::move(picture);
    setSize(_picture ? _picture->size : Size{});
}

void Sprite::draw(Renderer& renderer, const Affine& transform, float alpha) {
    if (!_picture || alpha <= 0)
        return;
    Rect source{0, 0, 1, 1};
    // A flip starts at the far edge and runs backwards: {0, 0, 1, 1} becomes {1, 0, -1, 1}. The
    // vertical step keeps x and width, so both flips combine.
    if (_flip.horizontally)
        source = {source.right(), source.y, -source.width, source.height};
    if (_flip.vertically)
        source = {source.x, source.bottom(), source.width, -source.height};
    Colour tint = getColour();
    tint.alpha *= alpha;
    renderer.draw({_picture->texture.get(), source, transform * Affine::onto(localBox()), tint, Blend::Normal});
}

} // namespace engine
