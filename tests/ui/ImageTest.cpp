/*
 * Checks the quads that images hand to the display. Each test packages pictures and a screen,
 * shows it, draws, and compares the recorded quads by index, so the order of images and of slices
 * matters. Placements are in screen pixels, while sources are fractions of the picture and have a
 * negative width when mirrored.
 */
#include "WidgetFixture.h"

#include "ui/Image.h"

namespace {

using widgets::expectNear;
using widgets::placed;

using engine::Rect;

class ImageTest : public widgets::WidgetFixture {};

TEST_F(ImageTest, NineSlicesKeepTheirCornersAndShrinkThemInASmallBox) {
    writeResource("ui/card.png", "64x64");
    package(R"(<picture name="card" src="ui/card.png" nine="16,12,8,4"/>
<component name="main" size="720,1280">
  <image name="wide" src="card" box="100,200,300,100"/>
  <image name="narrow" src="Test/card" box="0,0,12,100"/>
  <image name="flipped" src="card" flip="h" box="0,300,300,100"/>
</component>)");
    show("main");
    draw();
    // The narrow image loses its middle column, which leaves 2 columns of 3 slices, 6 in place of
    // 9.
    ASSERT_EQ(display.quads.size(), 9u + 6u + 9u);
    const auto& quads = display.quads;
    expectNear(placed(quads[0]), {100, 200, 16, 12});
    expectNear(quads[0].source, {0, 0, 16 / 64.f, 12 / 64.f});
    expectNear(placed(quads[4]), {116, 212, 300 - 24, 100 - 16});
    // The last slice sits against the far corner: 100 + 300 - 8 = 392 and 200 + 100 - 4 = 296.
    expectNear(placed(quads[8]), {392, 296, 8, 4});
    expectNear(quads[8].source, {56 / 64.f, 60 / 64.f, 8 / 64.f, 4 / 64.f});

    // Twelve pixels across hold corners of 16 and 8 at half their size, and no middle.
    expectNear(placed(quads[9]), {0, 0, 8, 12});
    expectNear(placed(quads[10]), {8, 0, 4, 12});

    // Mirrored: the right edge's slice comes first, read backwards.
    expectNear(placed(quads[15]), {0, 300, 8, 12});
    expectNear(quads[15].source, {1, 0, -8 / 64.f, 12 / 64.f});
    expectNear(placed(quads[17]), {284, 300, 16, 12});
    expectNear(quads[17].source, {16 / 64.f, 0, -16 / 64.f, 12 / 64.f});
}

TEST_F(ImageTest, TakesItsPictureSizeAndTintAndSkipsAMissingPicture) {
    writeResource("ui/star.png", "40x30");
    package(R"(<picture name="star" src="ui/star.png"/>
<picture name="lost" src="ui/lost.png"/>
<component name="main" size="720,1280">
  <image name="star" src="star" xy="10,10" colour="#FF0000"/>
  <image name="lost" src="lost" box="0,0,50,50"/>
</component>)");
    expectLog("Missing picture ui/lost.png");
    auto main = show("main");
    EXPECT_EQ(main->child("star")->getSize(), (engine::Size{40, 30}));
    draw();
    draw();
    // Two draws leave one quad: the list holds the latest draw alone, and the lost picture adds
    // nothing to it.
    ASSERT_EQ(display.quads.size(), 1u);
    EXPECT_EQ(display.quads[0].tint, (engine::Colour{1, 0, 0, 1}));
    main->child("star")->setTint({0, 0, 1, 0.5f});
    draw();
    EXPECT_EQ(display.quads[0].tint, (engine::Colour{0, 0, 1, 0.5f}));
}

} // namespace
