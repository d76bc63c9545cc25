#pragma once

#include "ui/Object.h"

#include "engine/Textures.h"

#include <memory>
#include <optional>
#include <string>

namespace ui {

/// A picture item of a package drawn over the box, tinted by the object's colour. A picture with nine-slice edges
/// keeps its corners at their size, one picture pixel to a design pixel, and stretches the rest; a box smaller than
/// two corners scales them down to fit.
class Image : public Object {
public:
    static engine::Ref<Image> create(const std::string& resource = {}, std::optional<engine::Rect> nine = {});
    /// `<image src= colour= flip=>`: sized to its picture unless the element gives a box.
    static engine::Ref<Object> build(Element& element);

    /// A resource picture and its edges (left, top, right, bottom) in pixels of the picture; an empty name shows
    /// nothing. A missing picture is reported once by the texture cache and shows nothing.
    void setPicture(const std::string& resource, std::optional<engine::Rect> nine = std::nullopt);
    const std::string& getPicture() const { return _resource; }
    const std::optional<engine::Rect>& getNine() const { return _nine; }
    void setFlip(bool horizontally, bool vertically);

    void draw(engine::Renderer& renderer, const engine::Affine& transform, float alpha) override;

private:
    std::string _resource;
    std::shared_ptr<const engine::Picture> _picture;
    std::shared_ptr<const engine::Picture> _greyPicture;
    std::optional<engine::Rect> _nine;
    bool _flipX = false;
    bool _flipY = false;
};

} // namespace ui
