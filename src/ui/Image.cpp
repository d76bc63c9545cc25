/*
 * Draws a picture over the object's box in up to nine pieces. Markup enters through build, which
 * resolves the name with findPicture, and code enters through create; both hand the result to
 * setPicture, which fetches the texture and drops the grey version of the one before. At draw time
 * slice cuts the two axes independently, and draw crosses the column stretches with the row
 * stretches, so flips and tight boxes are settled per axis before the loop.
 */
#include "ui/Image.h"

#include "ui/Alignment.h"
#include "ui/Element.h"
#include "ui/Greyed.h"
#include "ui/Package.h"

#include "engine/Engine.h"
#include "engine/Renderer.h"

#include <algorithm>
#include <array>

namespace ui {
namespace {

/// Three stretches along one axis, in fractions of the picture and in design pixels of the box. A flipped axis
/// takes its stretches from the far end, and mirrors each.
struct Slices {
    std::array<float, 4> source;
    std::array<float, 4> target;
};

// A picture 30 wide with edges 10 and 5, flipped in a box of 100, swaps its edges to 5 and 10: the
// target is 0, 5, 90, 100 and the source 1, 25/30, 10/30, 0.
Slices slice(float picture, float startEdge, float endEdge, float box, bool flipped) {
    if (flipped)
        std::swap(startEdge, endEdge);
    // Corners that do not fit the box shrink together, keeping their proportion.
    const float corners = startEdge + endEdge;
    // Edges 10 and 30 in a box of 20 give 0.5, so the corners take 5 and 15 and the middle has no
    // length.
    const float fit = corners > box && corners > 0 ? box / corners : 1;
    Slices slices;
    slices.target = {0, startEdge * fit, box - endEdge * fit, box};
    slices.source = {0, startEdge / picture, 1 - endEdge / picture, 1};
    if (flipped)
        for (float& edge : slices.source)
            edge = 1 - edge;
    return slices;
}

// The name splits at its first slash: "a/b/c" is item "b/c" of package "a", and a name without a
// slash belongs to the element's own package.
std::optional<Package::Picture> findPicture(Element& element, const std::string& source) {
    const size_t slash = source.find('/');
    const Package* package =
        slash == std::string::npos ? &element.package() : Package::getByName(source.substr(0, slash));
    const std::string item = slash == std::string::npos ? source : source.substr(slash + 1);
    std::optional<Package::Picture> picture = package ? package->picture(item) : std::nullopt;
    if (!picture)
        element.fault("unknown picture '" + source + "'");
    return picture;
}

} // namespace

engine::Ref<Image> Image::create(const std::string& resource, std::optional<engine::Rect> nine) {
    auto image = engine::make<Image>();
    image->setPicture(resource, nine);
    return image;
}

engine::Ref<Object> Image::build(Element& element) {
    auto image = engine::make<Image>();
    if (const auto source = element.text("src"))
        if (const auto picture = findPicture(element, *source))
            image->setPicture(picture->path, picture->nine);
    if (const auto tint = element.colour("colour"))
        image->setTint(*tint);
    if (const auto flip = readChoice(element, "flip", {"none", "h", "v", "both"}))
        image->setFlip(*flip == 1 || *flip == 3, *flip == 2 || *flip == 3);
    return image;
}

void Image::setPicture(const std::string& resource, std::optional<engine::Rect> nine) {
    _resource = resource;
    _nine = nine;
    _picture = resource.empty() ? nullptr : engine::Engine::instance().textures().get(resource);
    _greyPicture.reset();
    // A size that was set earlier stays, so a later picture is stretched to the box of the first.
    if (_picture && getSize() == engine::Size{})
        setSize(_picture->size);
}

void Image::setFlip(bool horizontally, bool vertically) {
    _flipX = horizontally;
    _flipY = vertically;
}

void Image::draw(engine::Renderer& renderer, const engine::Affine& transform, float alpha) {
    const engine::Size size = getSize();
    if (!_picture || alpha <= 0 || !(size.width > 0 && size.height > 0))
        return;
    auto [tint, picture] = greyed::look(*this, getColour(), *_picture, _resource, _greyPicture);
    tint.alpha *= alpha;
    // The width and height of this rect carry the right and bottom edges. Without edges the outer
    // stretches are zero long and the middle one covers the box.
    const engine::Rect nine = _nine.value_or(engine::Rect{});
    const Slices columns = slice(picture->size.width, nine.x, nine.width, size.width, _flipX);
    const Slices rows = slice(picture->size.height, nine.y, nine.height, size.height, _flipY);
    for (size_t row = 0; row < 3; ++row)
        for (size_t column = 0; column < 3; ++column) {
            const engine::Rect box{columns.target[column], rows.target[row],
                                   columns.target[column + 1] - columns.target[column],
                                   rows.target[row + 1] - rows.target[row]};
            // The target decides what is skipped, because a flipped source has a negative width or
            // height.
            if (box.isEmpty())
                continue;
            const engine::Rect source{columns.source[column], rows.source[row],
                                      columns.source[column + 1] - columns.source[column],
                                      rows.source[row + 1] - rows.source[row]};
            renderer.draw({picture->texture.get(), source, transform * engine::Affine::onto(box), tint});
        }
}

} // namespace ui
