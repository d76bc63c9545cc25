/*
 * Checks the node tree: placement, draw order, clipping, missing pictures and the reuse of text
 * layouts. The tests hang nodes on the running scene, and those that draw then read the quads and
 * clips that the display recorded or the counts that the typesetter kept.
 */
#include "EngineFixture.h"

#include <string>

#include "engine/Label.h"
#include "engine/Sprite.h"

namespace {

using engine::Vec2;

class NodeTest : public support::EngineFixture {
protected:
    NodeTest() {
        startEngine();
        scene = engine::Scene::create();
        engine::Engine::instance().runWithScene(scene);
    }
    void draw() { engine::Engine::instance().draw(); }

    engine::Ref<engine::Scene> scene;
};

TEST_F(NodeTest, PositionIsTheAnchorAndChildrenStartAtTheTopLeft) {
    auto parent = engine::Node::create();
    parent->setSize({100, 50});
    parent->setAnchor({0.5f, 0.5f});
    parent->setPosition({200, 300});
    parent->setScale(2);
    auto child = engine::Node::create();
    child->setPosition({10, 5});
    parent->addChild(child);
    scene->addChild(parent);

    // The doubled parent covers 200 by 100 about its anchor at (200, 300), so its top left is
    // (100, 250); the child's (10, 5) doubles to (20, 10) and lands at (120, 260). toLocal undoes
    // the scale: the anchor is (50, 25) in the parent's own units.
    EXPECT_EQ(child->worldTransform().apply({0, 0}), (Vec2{200 - 100 + 20, 300 - 50 + 10}));
    EXPECT_EQ(parent->toLocal({200, 300}), (Vec2{50, 25}));
}

TEST_F(NodeTest, HigherOrderDrawsInFrontAndEqualOrdersKeepTheirAdding) {
    writeResource("a.png", "1x1");
    std::vector<std::string> names = {"back", "first", "second", "front"};
    const std::vector<int> orders = {-1, 0, 0, 5};
    std::vector<const engine::Texture*> textures;
    // Added as front, first, second, back, so the expected result cannot come from the order of
    // adding alone.
    for (size_t index : {3, 1, 2, 0}) {
        // A texture of its own for each sprite lets the quads be traced back to their nodes below.
        auto sprite = engine::Sprite::create(
            std::make_shared<engine::Picture>(engine::Picture{display.createTexture(engine::Bitmap(1, 1)), {1, 1}}));
        scene->addChild(sprite, orders[index], names[index]);
    }
    draw();
    std::vector<std::string> drawn;
    for (const engine::Quad& quad : display.quads)
        for (const engine::Ref<engine::Node>& child : scene->getChildren())
            if (static_cast<engine::Sprite*>(child.get())->getPicture()->texture.get() == quad.texture)
                drawn.push_back(child->getName());
    EXPECT_EQ(drawn, names);
}

TEST_F(NodeTest, ClippingNodeLimitsItsChildren) {
    auto window = engine::Node::create();
    window->setPosition({100, 100});
    window->setSize({50, 50});
    window->setClipping(true);
    auto inside = engine::Node::create();
    window->addChild(inside);
    scene->addChild(window);
    auto hidden = engine::Node::create();
    hidden->setClipping(true); // empty: nothing of it shows
    hidden->addChild(engine::Sprite::create(
        std::make_shared<engine::Picture>(engine::Picture{display.createTexture(engine::Bitmap(1, 1)), {1, 1}})));
    scene->addChild(hidden);
    draw();
    ASSERT_FALSE(display.clips.empty());
    EXPECT_EQ(display.clips.front(), (engine::Rect{100, 100, 50, 50}));
    // inside has no picture, so an empty list shows that the sprite under hidden was clipped away.
    EXPECT_TRUE(display.quads.empty());
}

TEST_F(NodeTest, MissingPictureWarnsOnceAndDrawsNothing) {
    expectLog("Missing picture bg/none.png");
    scene->addChild(engine::Sprite::create("bg/none.png"));
    scene->addChild(engine::Sprite::create("bg/none.png"));
    draw();
    EXPECT_TRUE(display.quads.empty());
}

TEST_F(NodeTest, LabelRendersAgainOnlyWhenItsScaleChanges) {
    auto label = engine::Label::create({.runs = {{"Play", {}}}, .size = 20});
    scene->addChild(label);
    EXPECT_EQ(label->getSize(), (engine::Size{40, 25}));
    draw();
    draw();
    EXPECT_EQ(typesetter.renders, 1);
    // The first two draws share one picture; doubling the scale calls for a new one.
    label->setScale(2);
    draw();
    EXPECT_EQ(typesetter.renders, 2);
}

TEST_F(NodeTest, LabelsOfOneTextShareItsLayoutAndPictureUntilManyOthersCome) {
    const engine::TextBlock play{.runs = {{"Play", {}}}, .size = 20};
    auto first = engine::Label::create(play);
    auto second = engine::Label::create(play);
    scene->addChild(first);
    scene->addChild(second);
    draw();
    EXPECT_EQ(typesetter.renders, 1);
    EXPECT_EQ(typesetter.measures, 1);

    // Another colour is another picture.
    engine::TextBlock red = play;
    red.runs.front().colour = {1, 0, 0, 1};
    auto third = engine::Label::create(red);
    scene->addChild(third);
    draw();
    EXPECT_EQ(typesetter.renders, 2);

    // These labels never join the scene, so it is their creation that measures them.
    for (size_t index = 0; index < engine::TextCache::kept; ++index)
        engine::Label::create({.runs = {{"Row " + std::to_string(index), {}}}, .size = 20});
    for (const auto& label : {first, second, third})
        label->removeFromParent();
    scene->addChild(engine::Label::create(play));
    draw();
    // Two layouts for play and red, one for each of the other rows, and one more because play has
    // to be measured again.
    EXPECT_EQ(typesetter.measures, 2 + engine::TextCache::kept + 1) << "the first layout was dropped";
}

} // namespace
