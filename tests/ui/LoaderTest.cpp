/*
 * Checks how a loader sizes, places and swaps what it shows. The first test runs one picture
 * through the fills and alignments and reads back the single quad drawn, both where it lands and
 * which part of the texture it uses. The second takes one loader from package item to picture file
 * to engine node and back to nothing. Both must draw before they look at display.quads.
 */
#include "WidgetFixture.h"

#include "ui/Loader.h"

namespace {

using widgets::expectNear;
using widgets::placed;

using engine::Rect;
using engine::TextAlign;
using ui::Loader;
using ui::VerticalAlign;

class LoaderTest : public widgets::WidgetFixture {};

// The box is 100 by 100 at 10,20. Scale halves the picture to 100 by 50, so the middle puts it at
// 20 + 25 = 45 and the bottom at 20 + 50 = 70. None keeps 200 by 100, and a right edge at 110
// gives x = -90. Cover shows half the picture's width, starting at 0, 0.25 or 0.5 by alignment.
TEST_F(LoaderTest, FitsAPictureAsItsFillSaysAndPlacesItByItsAlignment) {
    writeResource("cover/wide.png", "200x100");
    const struct {
        Loader::Fill fill;
        TextAlign align;
        VerticalAlign verticalAlign;
        Rect box;
        Rect source;
    } cases[] = {
        {Loader::Fill::Scale, TextAlign::Centre, VerticalAlign::Middle, {10, 45, 100, 50}, {0, 0, 1, 1}},
        {Loader::Fill::Scale, TextAlign::Left, VerticalAlign::Bottom, {10, 70, 100, 50}, {0, 0, 1, 1}},
        {Loader::Fill::Stretch, TextAlign::Right, VerticalAlign::Top, {10, 20, 100, 100}, {0, 0, 1, 1}},
        {Loader::Fill::None, TextAlign::Right, VerticalAlign::Top, {-90, 20, 200, 100}, {0, 0, 1, 1}},
        {Loader::Fill::Cover, TextAlign::Centre, VerticalAlign::Middle, {10, 20, 100, 100}, {0.25f, 0, 0.5f, 1}},
        {Loader::Fill::Cover, TextAlign::Left, VerticalAlign::Middle, {10, 20, 100, 100}, {0, 0, 0.5f, 1}},
        {Loader::Fill::Cover, TextAlign::Right, VerticalAlign::Bottom, {10, 20, 100, 100}, {0.5f, 0, 0.5f, 1}},
    };
    for (const auto& each : cases) {
        auto loader = Loader::create("cover/wide.png");
        loader->setBox({10, 20, 100, 100});
        loader->setFill(each.fill);
        loader->setAlign(each.align, each.verticalAlign);
        root->addChild(loader);
        draw();
        ASSERT_EQ(display.quads.size(), 1u);
        expectNear(placed(display.quads[0]), each.box);
        expectNear(display.quads[0].source, each.source);
        // A loader left in the tree would add its own quad to the next case and break the count of
        // one.
        loader->removeFromParent();
    }
}

TEST_F(LoaderTest, ShowsPackageItemsAndEngineNodes) {
    writeResource("cover/1001.png", "100x100");
    package(R"(<component name="badge" size="50,25">
  <shape name="dot" fill="#FF0000" box="0,0,50,25"/>
</component>
<component name="main" size="720,1280">
  <loader name="icon" url="ui://Test/badge" box="100,100,200,200"/>
  <loader name="empty" url="" box="0,0,10,10"/>
</component>)");
    auto main = show("main");
    auto* loader = main->child<Loader>("icon");
    ASSERT_NE(loader->getItem(), nullptr);
    draw();
    // Scaled four times to fit the width, and centred in the height.
    ASSERT_EQ(display.quads.size(), 1u);
    expectNear(placed(display.quads[0]), {100, 150, 200, 100});
    auto* badge = dynamic_cast<ui::Component*>(loader->getItem());
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(root->hitTest({150, 200}), badge->child("dot"));

    loader->setIcon("cover/1001.png");
    EXPECT_EQ(loader->getItem(), nullptr);
    draw();
    ASSERT_EQ(display.quads.size(), 1u);
    EXPECT_NE(display.quads[0].texture, nullptr);

    auto particles = engine::Node::create();
    // A bare node is put at the middle of the loader, in the loader's own coordinates: 200 by 200
    // gives 100,100, and the later 300 by 100 gives 150,50.
    loader->setContent(particles);
    EXPECT_EQ(loader->getIcon(), "");
    EXPECT_EQ(particles->getPosition(), (engine::Vec2{100, 100}));
    loader->setSize({300, 100});
    EXPECT_EQ(particles->getPosition(), (engine::Vec2{150, 50}));

    loader->setIcon("");
    // The test's own reference keeps the node alive, so its parent can still be read after the
    // loader lets go.
    EXPECT_EQ(particles->getParent(), nullptr);
    draw();
    EXPECT_TRUE(display.quads.empty());
}

} // namespace
