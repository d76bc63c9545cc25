/*
 * Computes overlaps of rectangles, and builds, combines and inverts affine maps.
 */
#include "engine/Geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace engine {

Rect Rect::intersection(const Rect& other) const {
    const float left = std::max(x, other.x);
    const float top = std::max(y, other.y);
    // Clamping at zero makes rectangles that do not meet give an empty one: spans 0 to 10 and 15
    // to 20 start at 15 with width max(0, 10 - 15) = 0.
    return {left, top, std::max(0.f, std::min(right(), other.right()) - left),
            std::max(0.f, std::min(bottom(), other.bottom()) - top)};
}

Affine Affine::rotation(float degrees) {
    const float radians = degrees * std::numbers::pi_v<float> / 180;
    const float cosine = std::cos(radians);
    const float sine = std::sin(radians);
    return {cosine, sine, -sine, cosine, 0, 0};
}

Rect Affine::bounds(const Rect& box) const {
    // An affine map takes centre to centre, so only the extents are left to find. A 4 by 2 box
    // turned by 90 degrees gets width |0 * 4| + |-1 * 2| = 2 and height 4.
    const Vec2 centre = apply(box.centre());
    const float width = std::abs(a * box.width) + std::abs(c * box.height);
    const float height = std::abs(b * box.width) + std::abs(d * box.height);
    return {centre.x - width / 2, centre.y - height / 2, width, height};
}

Affine Affine::inverse() const {
    const float determinant = a * d - b * c;
    if (determinant == 0) {
        // With zero factors, any finite point maps to infinity, which lies beyond the right edge
        // of a finite rectangle.
        constexpr float nowhere = std::numeric_limits<float>::infinity();
        return {0, 0, 0, 0, nowhere, nowhere};
    }
    return {d / determinant,
            -b / determinant,
            -c / determinant,
            a / determinant,
            (c * ty - d * tx) / determinant,
            (b * tx - a * ty) / determinant};
}

Affine operator*(const Affine& outer, const Affine& inner) {
    const Vec2 origin = outer.apply({inner.tx, inner.ty});
    return {outer.a * inner.a + outer.c * inner.b,
            outer.b * inner.a + outer.d * inner.b,
            outer.a * inner.c + outer.c * inner.d,
            outer.b * inner.c + outer.d * inner.d,
            origin.x,
            origin.y};
}

} // namespace engine
