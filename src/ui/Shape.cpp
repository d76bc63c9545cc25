/*
 * Draws a shape in one of two ways, chosen anew for each frame from a snapshot that `look()` takes
 * of the settings. That snapshot holds clamped sizes and greyed colours, so the setters can store
 * what they are given. Square-cornered rectangles go out as untextured quads. The rest go through
 * `paint()`, which works out each pixel's cover from its distance to the edge, and the resulting
 * picture is kept until a new snapshot or density differs from the one it was painted for.
 */
#include "ui/Shape.h"

#include "ui/Alignment.h"
#include "ui/Element.h"
#include "ui/Greyed.h"

#include "engine/Engine.h"
#include "engine/Renderer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ui {
namespace {

// Stands for a fill or stroke that is not there. `look()` puts it in for a stroke that would not
// show, so two invisible strokes of different colour compare equal and cause no repaint.
constexpr engine::Colour clear{1, 1, 1, 0};
/// Larger pictures are painted at a lower density; no screen needs more.
constexpr float largestSide = 4096;

bool hasStroke(const Shape::Look& look) {
    return look.strokeWidth > 0 && look.stroke.alpha > 0;
}

/// How far `point`, in pixels from the centre, lies outside the edge; negative inside.
float distanceOutside(const Shape::Look& look, engine::Vec2 point, engine::Vec2 half, float radius) {
    if (look.kind == Shape::Kind::Ellipse) {
        // The ellipse's equation divided by the length of its gradient: close to the true distance near the edge,
        // which is all that smoothing needs.
        const float across = point.x / (half.x * half.x), down = point.y / (half.y * half.y);
        // With half axes 10 and 5, the point (12, 0) gives a value of 0.44 and a gradient of 0.24,
        // so about 1.83 where the true distance is 2.
        const float gradient = 2 * std::sqrt(across * across + down * down);
        const float value = point.x * across + point.y * down - 1;
        // At the centre the gradient is zero and the division would fail; the nearest edge there
        // is the shorter half axis away.
        return gradient > 1e-6f ? value / gradient : -std::min(half.x, half.y);
    }
    // Measures from the rectangle shrunk by the radius, whose corners are the centres of the
    // rounding. With halves of 10 and a radius of 4, the point (10, 10) gives x = y = 4, a length
    // of 5.66 and so 1.66 outside.
    const float x = std::abs(point.x) - (half.x - radius), y = std::abs(point.y) - (half.y - radius);
    const float outside = std::hypot(std::max(x, 0.f), std::max(y, 0.f));
    // Only one of the first two terms is ever non-zero: the length counts beyond the shrunk
    // rectangle, the larger of x and y within it.
    return outside + std::min(std::max(x, y), 0.f) - radius;
}

// Expects colours already multiplied by alpha, and puts alpha in the top byte. Adding 0.5 before
// the cast rounds to the nearest byte, so 0.5 becomes 128.
uint32_t pack(float red, float green, float blue, float alpha) {
    const auto byte = [](float value) { return static_cast<uint32_t>(std::clamp(value, 0.f, 1.f) * 255 + 0.5f); };
    return byte(alpha) << 24 | byte(red) << 16 | byte(green) << 8 | byte(blue);
}

} // namespace

engine::Ref<Shape> Shape::create(Kind kind) {
    auto shape = engine::make<Shape>();
    shape->setKind(kind);
    return shape;
}

engine::Ref<Object> Shape::build(Element& element) {
    auto shape = engine::make<Shape>();
    // The index is cast straight to `Kind`, so the names must stay in the order of the enum.
    if (const auto kind = readChoice(element, "type", {"rect", "ellipse"}))
        shape->setKind(static_cast<Kind>(*kind));
    shape->setFill(element.colour("fill").value_or(clear));
    const auto stroke = element.colour("stroke");
    const float width = element.number("stroke-width", 1);
    if (stroke)
        shape->setStroke(*stroke, width);
    shape->setRadius(element.number("radius", 0));
    return shape;
}

void Shape::setStroke(engine::Colour colour, float width) {
    _stroke = colour;
    _strokeWidth = width;
}

Shape::Look Shape::look() const {
    Look look{_kind, getSize(), _radius, getColour(), _stroke, _strokeWidth};
    // Clamped here rather than in the setter, because the size may change later: a radius of 50 on
    // a 100 x 40 box counts as 20, and as more once the box grows.
    look.radius = std::clamp(look.radius, 0.f, std::min(look.size.width, look.size.height) / 2);
    look.strokeWidth = std::clamp(look.strokeWidth, 0.f, std::min(look.size.width, look.size.height) / 2);
    // Comes after the clamp, so that a stroke whose width was clamped to nothing is cleared too.
    if (!hasStroke(look)) {
        look.stroke = clear;
        look.strokeWidth = 0;
    }
    if (greyed::shows(*this)) {
        look.fill = greyed::colour(look.fill);
        look.stroke = greyed::colour(look.stroke);
    }
    return look;
}

void Shape::draw(engine::Renderer& renderer, const engine::Affine& transform, float alpha) {
    const Look wanted = look();
    if (alpha <= 0 || wanted.size.width <= 0 || wanted.size.height <= 0)
        return;
    if (wanted.kind == Kind::Rect && wanted.radius <= 0)
        drawPlain(renderer, transform, wanted, alpha);
    else
        drawPainted(renderer, transform, wanted, alpha);
}

void Shape::drawPlain(engine::Renderer& renderer, const engine::Affine& transform, const Look& look, float alpha) {
    const auto quad = [&](engine::Rect box, engine::Colour colour) {
        colour.alpha *= alpha;
        if (colour.alpha > 0 && !box.isEmpty())
            renderer.draw({nullptr, {0, 0, 1, 1}, transform * engine::Affine::onto(box), colour});
    };
    const float width = look.size.width, height = look.size.height, edge = look.strokeWidth;
    // The stroke lies inside the box and the fill inside the stroke, so a see-through colour never doubles.
    quad({edge, edge, width - 2 * edge, height - 2 * edge}, look.fill);
    // The four strips share no pixel: top and bottom run the full width, the sides fit between
    // them. On a 100 x 40 box with a stroke of 2, each side starts at 2 and is 36 high.
    if (edge <= 0)
        return;
    quad({0, 0, width, edge}, look.stroke);
    quad({0, height - edge, width, edge}, look.stroke);
    quad({0, edge, edge, height - 2 * edge}, look.stroke);
    quad({width - edge, edge, edge, height - 2 * edge}, look.stroke);
}

void Shape::drawPainted(engine::Renderer& renderer, const engine::Affine& transform, const Look& look, float alpha) {
    // Pixels to a design pixel, as the frame shows this shape.
    float density = std::sqrt(std::abs(transform.a * transform.d - transform.b * transform.c));
    // The root of the determinant is the mean scale of both axes, whatever the rotation. The cap
    // then holds the longer side of the picture to `largestSide` pixels.
    density = std::min(density, largestSide / std::max(look.size.width, look.size.height));
    // Written as a negation so that NaN is turned away along with zero.
    if (!(density > 0))
        return;
    // Without a stroke the picture is a white mask and the fill is its tint, so a changing fill paints nothing.
    const bool mask = !hasStroke(look);
    Look painted = look;
    if (mask)
        painted.fill = engine::Colour{};
    // A change of density up to 1% reuses the picture slightly scaled. It is measured against the
    // density last painted, not the last frame's, so a slow zoom still adds up to a repaint.
    if (!_picture || !(painted == _painted) || std::abs(density - _paintedDensity) > 0.01f * _paintedDensity) {
        const int width = std::max(1, static_cast<int>(std::ceil(look.size.width * density)));
        const int height = std::max(1, static_cast<int>(std::ceil(look.size.height * density)));
        _picture = engine::Engine::instance().textures().make(paint(painted, width, height));
        _painted = painted;
        _paintedDensity = density;
    }
    if (!_picture)
        return;
    // With a stroke, both colours are already in the picture, so the tint is white and carries
    // only the alpha.
    engine::Colour tint = mask ? look.fill : engine::Colour{};
    tint.alpha *= alpha;
    renderer.draw({_picture->texture.get(), {0, 0, 1, 1}, transform * engine::Affine::onto(localBox()), tint});
}

engine::Bitmap Shape::paint(const Look& look, int width, int height) {
    engine::Bitmap bitmap(width, height);
    if (width <= 0 || height <= 0 || !(look.size.width > 0 && look.size.height > 0))
        return bitmap;
    const engine::Vec2 scale{width / look.size.width, height / look.size.height};
    // Rounding the pixel size up can make the two scales differ a little; radius and stroke use
    // their geometric mean.
    const float density = std::sqrt(scale.x * scale.y);
    const engine::Vec2 half{width / 2.f, height / 2.f};
    const float radius = std::min(look.radius * density, std::min(half.x, half.y));
    const float stroke = look.strokeWidth * density;
    // The stroke's inner edge: the rectangle's edge moved in, or an ellipse smaller by the stroke on each axis, as
    // the estimate of an ellipse's distance holds only near its edge.
    const engine::Vec2 innerHalf{half.x - stroke, half.y - stroke};
    const auto innerDistance = [&](engine::Vec2 point, float outside) {
        if (look.kind == Shape::Kind::Rect)
            return outside + stroke;
        // The stroke covers the whole ellipse, and an infinite distance leaves the fill no part of
        // any pixel.
        if (innerHalf.x <= 0 || innerHalf.y <= 0)
            return std::numeric_limits<float>::infinity();
        return distanceOutside(look, point, innerHalf, 0);
    };
    const engine::Colour& fill = look.fill;
    const engine::Colour& edge = look.stroke;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const engine::Vec2 point{x + 0.5f - half.x, y + 0.5f - half.y};
            const float distance = distanceOutside(look, point, half, radius);
            // A pixel whose centre lies on the edge is half covered, and the cover reaches 0 or 1
            // half a pixel to either side.
            const float outer = std::clamp(0.5f - distance, 0.f, 1.f);
            const float inner = stroke > 0 ? std::clamp(0.5f - innerDistance(point, distance), 0.f, 1.f) : outer;
            // The stroke gets what the fill leaves of the shape's cover. With `outer` 1 and
            // `inner` 0.25, opaque colours mix as a quarter fill and three quarters stroke, and
            // the alpha stays 1.
            const float fillPart = fill.alpha * inner, edgePart = edge.alpha * (outer - inner);
            bitmap.at(x, y) =
                pack(fill.red * fillPart + edge.red * edgePart, fill.green * fillPart + edge.green * edgePart,
                     fill.blue * fillPart + edge.blue * edgePart, fillPart + edgePart);
        }
    return bitmap;
}

} // namespace ui
