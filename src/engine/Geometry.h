#pragma once

#include <cstdint>

namespace engine {

/// A point or an offset. Everywhere in the engine y grows downwards.
struct Vec2 {
    float x = 0;
    float y = 0;

    friend bool operator==(Vec2, Vec2) = default;
    friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vec2 operator*(Vec2 a, float factor) { return {a.x * factor, a.y * factor}; }
};

struct Size {
    float width = 0;
    float height = 0;

    friend bool operator==(Size, Size) = default;
    Vec2 centre() const { return {width / 2, height / 2}; }
};

struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    friend bool operator==(const Rect&, const Rect&) = default;
    float right() const { return x + width; }
    float bottom() const { return y + height; }
    Vec2 centre() const { return {x + width / 2, y + height / 2}; }
    bool isEmpty() const { return !(width > 0 && height > 0); }
    bool contains(Vec2 point) const { return point.x >= x && point.x < right() && point.y >= y && point.y < bottom(); }
    Rect intersection(const Rect& other) const;
};

/// Maps (x, y) to (a x + c y + tx, b x + d y + ty).
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Affine translation(Vec2 offset) { return {1, 0, 0, 1, offset.x, offset.y}; }
    static Affine scaling(Vec2 factors) { return {factors.x, 0, 0, factors.y, 0, 0}; }
    /// Clockwise on the screen.
    static Affine rotation(float degrees);
    /// Maps the unit square onto `box`.
    static Affine onto(const Rect& box) { return {box.width, 0, 0, box.height, box.x, box.y}; }

    Vec2 apply(Vec2 point) const { return {a * point.x + c * point.y + tx, b * point.x + d * point.y + ty}; }
    /// The smallest upright rectangle around the mapped `box`.
    Rect bounds(const Rect& box) const;
    /// A map that flattens the plane has no inverse: the result then gives points that nothing contains.
    Affine inverse() const;
    /// Applies `inner` first.
    friend Affine operator*(const Affine& outer, const Affine& inner);
};

/// Channels from 0 to 1, not premultiplied.
struct Colour {
    float red = 1;
    float green = 1;
    float blue = 1;
    float alpha = 1;

    friend bool operator==(const Colour&, const Colour&) = default;
    static constexpr Colour fromBytes(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha = 255) {
        return {red / 255.f, green / 255.f, blue / 255.f, alpha / 255.f};
    }
};

} // namespace engine
