#pragma once

#include "engine/Node.h"
#include "engine/Textures.h"

namespace engine {

/// Draws a picture, or a part of it, over the node's box, tinted by its colour.
class Sprite : public Node {
public:
    /// Sized to the picture; a missing picture leaves an empty sprite of size 0.
    static Ref<Sprite> create(const std::string& pictureName);
    static Ref<Sprite> create(std::shared_ptr<const Picture> picture);

    void setPicture(std::shared_ptr<const Picture> picture);
    const std::shared_ptr<const Picture>& getPicture() const { return _picture; }
    /// The part shown, in fractions of the picture.
    void setSourceRect(const Rect& fractions) { _source = fractions; }
    void setBlend(Blend blend) { _blend = blend; }
    void setFlip(bool horizontally, bool vertically) { _flip = {horizontally, vertically}; }

    void draw(Renderer& renderer, const Affine& transform, float alpha) override;

private:
    std::shared_ptr<const Picture> _picture;
    Rect _source{0, 0, 1, 1};
    Blend _blend = Blend::Normal;
    struct {
        bool horizontally = false, vertically = false;
    } _flip;
};

} // namespace engine
