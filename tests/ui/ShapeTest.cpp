/*
 * Checks how shapes are drawn. A plain rectangle becomes untextured coloured quads, a rounded one
 * becomes a painted texture that is tinted when drawn, and the painter itself is tested on a
 * bitmap without an engine.
 */
#include "WidgetFixture.h"

#include "RecordingDevices.h"

#include "ui/Shape.h"

namespace {

using engine::Colour;
using ui::Shape;

constexpr Colour red{1, 0, 0, 1};
constexpr Colour green{0, 1, 0, 1};
constexpr Colour blue{0, 0, 1, 1};

// Matches the drawn box as long as the quad is neither turned nor skewed, because the rest of the
// placement is not looked at.
engine::Rect placed(const engine::Quad& quad) {
    return {quad.placement.tx, quad.placement.ty, quad.placement.a, quad.placement.d};
}

// The cast is unchecked, so call this only for a quad whose texture is set and came from the
// recording display.
engine::Size textureSize(const engine::Quad& quad) {
    return static_cast<const support::RecordingDisplay::RecordedTexture*>(quad.texture)->size;
}

class ShapeTest : public widgets::WidgetFixture {};

TEST_F(ShapeTest, PlainRectangleIsColouredQuadsWithTheStrokeInside) {
    package(R"(<component name="main" size="720,1280">
  <shape box="10,20,100,50" fill="#FF0000" stroke="#0000FF" stroke-width="4"/>
</component>)");
    show("main");
    draw();
    // One quad for the fill and four for the sides of the stroke. The fill shrinks by the stroke
    // width on each side: 10 + 4 = 14 across, 20 + 4 = 24 down, and 100 - 8 by 50 - 8.
    ASSERT_EQ(display.quads.size(), 5u);
    for (const engine::Quad& quad : display.quads)
        EXPECT_EQ(quad.texture, nullptr);
    EXPECT_EQ(placed(display.quads[0]), (engine::Rect{14, 24, 92, 42}));
    EXPECT_EQ(display.quads[0].tint, red);
    EXPECT_EQ(placed(display.quads[1]), (engine::Rect{10, 20, 100, 4}));
    EXPECT_EQ(display.quads[1].tint, blue);
}

TEST_F(ShapeTest, RoundedShapeIsPaintedAtTheFrameDensityAndOnlyAgainWhenItChanges) {
    package(R"(<component name="main" size="720,1280">
  <shape name="pill" type="rect" box="200,0,100,50" fill="#00FF00" radius="10"/>
</component>)");
    auto main = show("main");
    auto* pill = main->child<Shape>("pill");
    draw();
    ASSERT_EQ(display.quads.size(), 1u);
    // The tests below compare this pointer: the same texture means that the shape was not painted
    // again.
    const engine::Texture* first = display.quads[0].texture;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(textureSize(display.quads[0]), (engine::Size{100, 50}));
    EXPECT_EQ(display.quads[0].tint, green);

    // A new fill is the tint of the same picture.
    pill->setTint(blue);
    draw();
    EXPECT_EQ(display.quads[0].texture, first);
    EXPECT_EQ(display.quads[0].tint, blue);

    // Twice the scale needs twice the pixels, so the picture is painted anew at 200 by 100 instead
    // of being stretched.
    pill->setScale(2);
    draw();
    EXPECT_NE(display.quads[0].texture, first);
    EXPECT_EQ(textureSize(display.quads[0]), (engine::Size{200, 100}));
}

TEST(ShapePaint, EllipseHasSmoothEdgesAndItsStrokeInside) {
    Shape::Look look;
    look.kind = Shape::Kind::Ellipse;
    look.size = {20, 10};
    look.fill = red;
    look.stroke = blue;
    look.strokeWidth = 2;
    // A 20 by 10 shape on 40 by 20 pixels gives two pixels a unit. On the middle row the stroke
    // covers x = 0 to 3, so pixel 2 is blue and pixel 6 is already fill. The corner lies outside
    // the ellipse and stays clear.
    const engine::Bitmap bitmap = Shape::paint(look, 40, 20);
    EXPECT_EQ(bitmap.at(20, 10), 0xFFFF0000u);
    EXPECT_EQ(bitmap.at(0, 0), 0u);
    EXPECT_EQ(bitmap.at(2, 10), 0xFF0000FFu); // four pixels of stroke at two pixels a design pixel
    EXPECT_EQ(bitmap.at(6, 10), 0xFFFF0000u);
    int partial = 0;
    for (const uint32_t pixel : bitmap.pixels) {
        const uint32_t alpha = pixel >> 24;
        // Counts pixels that are neither empty nor solid, which a hard-edged outline would not
        // have.
        partial += alpha > 0 && alpha < 255;
        // Premultiplied: no channel exceeds the alpha.
        EXPECT_LE(std::max({pixel >> 16 & 0xFF, pixel >> 8 & 0xFF, pixel & 0xFF}), alpha);
    }
    EXPECT_GT(partial, 20);
}

} // namespace
