#pragma once

#include "engine/Node.h"
#include "engine/Textures.h"

namespace engine {

/// Draws a picture over the node's box, tinted by its colour.
class Sprite : public Node {
public:
    /// Sized to the picture; a missing picture leaves an empty sprite of size 0.
    static Ref<Sprite> create(const std::string& pictureName);
    static Ref<Sprite> create(std::shared_ptr<const Picture> picture);

    void setPicture(std::shared_ptr<const Picture> picture);
    const std::shared_ptr<const Picture>& getPicture() const { return _picture; }
    void setFlip(bool horizontally, bool vertically) { _flip = {horizontally, vertically}; }

    void draw(Renderer& renderer, const Affine& transform, float alpha) override;

private:
    std::shared_ptr<const Picture> _picture;
    struct {
        bool horizontally = false, vertically = false;
    } _flip;
};

} // namespace engine
