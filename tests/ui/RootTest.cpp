/*
 * Checks how the root hands touches to objects. The fixture lays out overlapping cards, watch()
 * attaches handlers that append to a shared list, and the tests send touches through the engine
 * and compare that list in order. Begin and end climb from the touched object to its parents,
 * while a click goes to one handler.
 */
#include "EngineFixture.h"

#include "ui/Package.h"
#include "ui/Root.h"

namespace {

using engine::Ref;
using ui::Component;
using ui::Event;

/// Two overlapping cards in a screen, the front one with a child that lies outside its box.
class RootTest : public support::EngineFixture {
protected:
    // The scene must be running before the root is made on it. The back card is added before the
    // front one, which puts the front one on top where they overlap, from 200,200 to 400,400. The
    // third card starts under the root and is then moved into the front card, so its box at 350,0
    // lies at 550,200 on the screen.
    RootTest() {
        startEngine();
        scene = engine::Scene::create();
        engine::Engine::instance().runWithScene(scene);
        root = ui::Root::create(*scene);
        back = card({100, 100, 300, 300}, "back");
        front = card({200, 200, 300, 300}, "front");
        outside = card({350, 0, 100, 100}, "outside"); // pokes out of the front card
        front->addChild(outside);
    }

    Ref<Component> card(engine::Rect box, const std::string& name) {
        auto made = Component::create();
        made->setName(name);
        made->setBox(box);
        made->setOpaque(true);
        root->addChild(made);
        return made;
    }

    /// Records what reaches `object`.
    void watch(ui::Object& object) {
        // The handlers capture a copy of the name, so they hold no reference to the object.
        const std::string name = object.getName();
        object.onTouchBegin().add(nullptr, [this, name](Event&) { heard.push_back(name + " begin"); });
        object.onTouchMove().add(nullptr, [this, name](Event&) { heard.push_back(name + " move"); });
        object.onTouchEnd().add(nullptr, [this, name](Event&) { heard.push_back(name + " end"); });
        object.onClick(nullptr, [this, name](Event&) { heard.push_back(name + " click"); });
    }

    // Down and up at the same point under one id, the shortest sequence that makes a click.
    void tap(int id, engine::Vec2 point) {
        engine::Engine::instance().touchDown(id, point);
        engine::Engine::instance().touchUp(id, point);
    }

    Ref<engine::Scene> scene;
    Ref<ui::Root> root;
    Ref<Component> back, front, outside;
    std::vector<std::string> heard;
};

TEST_F(RootTest, FrontMostGetsTheTouchAndItsBeginBubbles) {
    watch(*back);
    watch(*front);
    watch(*outside);
    tap(1, {250, 250}); // both cards: the front one
    tap(1, {150, 150}); // only the back card
    tap(1, {690, 250}); // nothing
    tap(1, {570, 220}); // the child outside its parent's box still counts
    EXPECT_EQ(heard, (std::vector<std::string>{"front begin", "front end", "front click", "back begin", "back end",
                                               "back click", "outside begin", "front begin", "outside end", "front end",
                                               "outside click"}));
}

TEST_F(RootTest, ClippingParentHidesItsChildrenOutsideFromTouches) {
    front->setClipping(true);
    watch(*outside);
    watch(*front);
    // The point lies within the third card but to the right of the front card's edge at 500, so
    // clipping takes it away from both.
    tap(1, {570, 220});
    EXPECT_TRUE(heard.empty());
}

TEST_F(RootTest, OnlyOpaqueComponentsTakeTouchesOnEmptyAreas) {
    // Both cards cover 250,250. A front card that is not opaque and has no child there lets the
    // touch through to the back one.
    front->setOpaque(false);
    watch(*back);
    watch(*front);
    tap(1, {250, 250});
    EXPECT_EQ(heard, (std::vector<std::string>{"back begin", "back end", "back click"}));
}

TEST_F(RootTest, EndReachesWhereItBeganAndMovesReachWhoListens) {
    watch(*back);
    watch(*front);
    // The touch starts on the back card alone and moves to a point that only the front card
    // covers. The move and the end still go to the back card, and the front card hears nothing.
    engine::Engine::instance().touchDown(1, {150, 150});
    engine::Engine::instance().touchMove(1, {450, 450});
    engine::Engine::instance().touchUp(1, {450, 450}); // ends on the front card: no click
    EXPECT_EQ(heard, (std::vector<std::string>{"back begin", "back move", "back end"}));
}

TEST_F(RootTest, TwoFingersAreFollowedApart) {
    watch(*back);
    watch(*front);
    engine::Engine::instance().touchDown(1, {150, 150});
    engine::Engine::instance().touchDown(2, {450, 450});
    // The first finger completes its click while the second is still down. The second moves ten
    // units and still clicks, since it is released on the card where it began.
    engine::Engine::instance().touchUp(1, {150, 150});
    engine::Engine::instance().touchMove(2, {460, 460});
    engine::Engine::instance().touchUp(2, {460, 460});
    EXPECT_EQ(heard, (std::vector<std::string>{"back begin", "front begin", "back end", "back click", "front move",
                                               "front end", "front click"}));
}

TEST_F(RootTest, CancelledClickAndClickToTheNearestHandler) {
    watch(*front);
    auto inner = Component::create();
    inner->setBox({10, 10, 50, 50});
    inner->setOpaque(true);
    front->addChild(inner); // no handlers: its click goes to the front card
    tap(1, {220, 220});
    // This touch also starts on the inner component. Cancelling by its id removes the click but
    // leaves the end event, so the list closes with "front end".
    engine::Engine::instance().touchDown(3, {250, 250});
    root->cancelClick(3);
    engine::Engine::instance().touchUp(3, {250, 250});
    EXPECT_EQ(heard, (std::vector<std::string>{"front begin", "front end", "front click", "front begin", "front end"}));
}

TEST_F(RootTest, ObjectRemovedInItsOwnClickFinishesSafely) {
    bool finished = false;
    front->onClick(nullptr, [&](Event& event) {
        event.sender->removeFromParent();
        // The card has left the tree and the fixture's reference is gone too, yet event.sender
        // must stay usable until the handler returns.
        front.reset();
        finished = event.sender->getParent() == nullptr;
    });
    tap(1, {250, 250});
    EXPECT_TRUE(finished);
    step(0.016);
    // The back card is what remains, as the third card was a child of the removed one.
    EXPECT_EQ(root->getChildren().size(), 1u);
}

TEST_F(RootTest, ReplacedSceneHearsNoMoreTouches) {
    watch(*back);
    auto next = engine::Scene::create();
    engine::Engine::instance().replaceScene(next);
    // The fixture still holds the old root and its cards, so the silence comes from the change of
    // scene and not from their destruction.
    tap(1, {150, 150});
    EXPECT_TRUE(heard.empty());
}

} // namespace
