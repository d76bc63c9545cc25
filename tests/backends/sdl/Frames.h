/*
 * Makes simple bitmaps and quads for display tests, and compares frames with the pixels they
 * should hold. Pixels are premultiplied 0xAARRGGBB values. The checks return an AssertionResult
 * that names the wrong pixels, for a test to wrap in its own expectation. `drawMirroredAndTurned`
 * and `mirroredAndTurnedAreRight` belong together: the boxes of one are listed by position and
 * colour in the other, so they must change as a pair.
 */
#pragma once

#include "engine/Log.h"
#include "engine/devices/Bitmap.h"
#include "engine/devices/Display.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

/// Pixels as tests of a display check them.
namespace frames {

// Each part must lie in 0 to 255, as a larger one would spill into its neighbour. Opaque red is
// 0xffff0000.
constexpr uint32_t argb(uint32_t alpha, uint32_t red, uint32_t green, uint32_t blue) {
    return alpha << 24 | red << 16 | green << 8 | blue;
}

// Counts from the lowest byte: 0 is blue, 1 green, 2 red and 3 alpha.
inline int channel(uint32_t pixel, int index) {
    return static_cast<int>(pixel >> (8 * index) & 0xff);
}

// The tolerance applies to each channel separately and includes its own value: with 2, a channel
// may be off by 2 but not by 3.
inline bool near(uint32_t actual, uint32_t expected, int tolerance) {
    for (int index = 0; index < 4; ++index)
        if (std::abs(channel(actual, index) - channel(expected, index)) > tolerance)
            return false;
    return true;
}

inline std::string hex(uint32_t pixel) {
    return engine::format("%08x", pixel);
}

/// A pixel's value, or none where either is right.
using Expected = std::optional<uint32_t>;

/// Compares every pixel of the frame, and names the first few that differ.
inline testing::AssertionResult frameIs(const engine::Bitmap& frame,
                                        const std::function<Expected(int x, int y)>& expected, int tolerance = 0) {
    if (frame.isEmpty())
        return testing::AssertionFailure() << "the frame is empty";
    // Increased last in the condition below, so only pixels that have an expectation and miss it
    // count. All of them are counted, but only the first five are described.
    int wrong = 0;
    std::string examples;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x)
            if (const Expected pixel = expected(x, y);
                pixel && !near(frame.at(x, y), *pixel, tolerance) && ++wrong <= 5)
                examples +=
                    engine::format(" (%d, %d) is %s, not %s;", x, y, hex(frame.at(x, y)).c_str(), hex(*pixel).c_str());
    if (wrong == 0)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << wrong << " pixels differ:" << examples;
}

// The value is stored as given, so a translucent colour must already be multiplied by its alpha.
inline engine::Bitmap filled(int width, int height, uint32_t premultiplied) {
    engine::Bitmap bitmap(width, height);
    std::fill(bitmap.pixels.begin(), bitmap.pixels.end(), premultiplied);
    return bitmap;
}

inline engine::Quad plain(const engine::Rect& box, engine::Colour tint, engine::Blend blend = engine::Blend::Normal) {
    return {.placement = engine::Affine::onto(box), .tint = tint, .blend = blend};
}

/// Red, green, blue and white quarters of 4 x 4 texels.
inline engine::Bitmap quarters() {
    engine::Bitmap bitmap(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            bitmap.at(x, y) = y < 4 ? (x < 4 ? argb(255, 255, 0, 0) : argb(255, 0, 255, 0))
                                    : (x < 4 ? argb(255, 0, 0, 255) : argb(255, 255, 255, 255));
    return bitmap;
}

/// `quarters()` at its own size six ways, in a frame of at least 32 x 44.
inline void drawMirroredAndTurned(engine::Display& display, const engine::Texture& quarters) {
    using engine::Affine;
    // Written out in whole numbers, so it turns without rounding: x becomes y, and y becomes -x.
    // Moved by (10, 20), the 8 x 8 box therefore covers x from 2 to 10 and y from 20 to 28.
    const Affine exactQuarterTurn{0, 1, -1, 0, 0, 0};
    // A negative size mirrors the box and makes it extend backwards: {20, 2, -8, 8} covers x from
    // 12 to 20.
    for (const Affine& placement :
         {Affine::onto({2, 2, 8, 8}), Affine::onto({20, 2, -8, 8}), Affine::onto({22, 10, 8, -8}),
          Affine::translation({10, 20}) * exactQuarterTurn * Affine::scaling({8, 8}),
          Affine::translation({20, 20}) * Affine::rotation(90) * Affine::scaling({8, 8}),
          Affine::translation({22, 36}) * Affine::rotation(-90) * Affine::scaling({8, 8})})
        display.draw({.texture = &quarters, .placement = placement});
}

/// Whether each quarter of each of the six boxes that `drawMirroredAndTurned` drew has the right colour, leaving out
/// `margin` pixels at the inner edges of the quarters.
inline testing::AssertionResult mirroredAndTurnedAreRight(const engine::Bitmap& frame, int margin) {
    if (frame.isEmpty())
        return testing::AssertionFailure() << "the frame is empty";
    constexpr uint32_t r = argb(255, 255, 0, 0), g = argb(255, 0, 255, 0), b = argb(255, 0, 0, 255),
                       w = argb(255, 255, 255, 255);
    struct Box {
        int x, y;
        uint32_t colours[4];
    };
    // Top left corners as they appear in the frame, in drawing order, with colours read as top
    // left, top right, bottom left, bottom right. The fourth and fifth boxes are the same quarter
    // turn, built in two ways, so their colours agree.
    const Box boxes[] = {{2, 2, {r, g, b, w}},  {12, 2, {g, r, w, b}},  {22, 2, {b, w, r, g}},
                         {2, 20, {b, r, w, g}}, {12, 20, {b, r, w, g}}, {22, 28, {g, w, r, b}}};
    std::string wrong;
    for (const Box& box : boxes)
        for (int row = 0; row < 8; ++row)
            for (int column = 0; column < 8; ++column) {
                // Measures from the middle of the box in half pixels, which keeps it in integers.
                // Rows 3 and 4 give 1, so a margin of 1 skips both, and a margin of 0 skips
                // nothing. Rows 2 and 5 give 3 and need a margin of 2.
                const bool nearInnerEdge = std::abs(2 * row - 7) < 2 * margin || std::abs(2 * column - 7) < 2 * margin;
                // Row 5 and column 2 give 1 * 2 + 0 = 2, the bottom left quarter.
                const uint32_t expected = box.colours[(row / 4) * 2 + column / 4];
                const uint32_t actual = frame.at(box.x + column, box.y + row);
                if (!nearInnerEdge && actual != expected)
                    wrong += engine::format(" (%d, %d) is %s, not %s;", box.x + column, box.y + row,
                                            hex(actual).c_str(), hex(expected).c_str());
            }
    if (wrong.empty())
        return testing::AssertionSuccess();
    // Cut to 400 characters, since a wholly wrong frame would list hundreds of pixels.
    return testing::AssertionFailure() << "wrong:" << wrong.substr(0, 400);
}

} // namespace frames
