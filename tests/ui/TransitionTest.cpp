/*
 * Plays a transition read from package XML and samples the panel after each step, to check when
 * items start, how they ease and where they end. The fixture writes and loads the package and puts
 * one panel in a running scene, since a transition is held outside one. Calling play sets the
 * first values at once and later steps move them. Steps are binary fractions such as 0.25, so
 * times add up exactly and floats can be compared for equality.
 */
#include "EngineFixture.h"

#include "ui/Package.h"
#include "ui/Root.h"
#include "ui/Transition.h"

#include <ostream>
#include <vector>

namespace {

using engine::Ref;

/// A panel whose "in" moves a card, fades it from where it is, shows a badge and scales the panel itself.
constexpr const char* panelPackage = R"(<package name="Test">
  <component name="card" size="100,100"/>
  <component name="panel" size="720,1280">
    <use name="m_card" src="card" box="5,0,100,100"/>
    <use name="m_badge" src="card" box="10,10,20,20" visible="false"/>
    <transition name="in">
      <item target="m_card" property="x" time="0" duration="1" from="0" to="100"/>
      <item target="m_card" property="alpha" time="0.5" duration="0.5" to="0" ease="quadIn"/>
      <item target="m_badge" property="visible" time="0.75" to="true"/>
      <item property="scale" duration="0.5" from="0.5,0.5" to="1,1" ease="backOut"/>
    </transition>
  </component>
</package>
)";

class TransitionTest : public support::EngineFixture {
protected:
    TransitionTest() {
        startEngine();
        scene = engine::Scene::create();
        engine::Engine::instance().runWithScene(scene);
        root = ui::Root::create(*scene);
        // The resource has to be written before addPackage reads it, and the package added before
        // createObject can find "panel".
        writeResource("UI/Test.xml", panelPackage);
        ui::Package::addPackage("UI/Test");
        panel = make();
        root->addChild(panel);
        in = panel->getTransition("in");
    }

    Ref<ui::Component> make() {
        // The cast pointer goes into a new Ref before the temporary one ends with the full
        // expression, so the object keeps an owner. An object of another type gives a null Ref.
        return Ref<ui::Component>(dynamic_cast<ui::Component*>(ui::Package::createObject("Test", "panel").get()));
    }

    // The four values that the items change, held together so that a whole run compares as one
    // list; the stream operator makes a mismatch readable.
    struct Look {
        float x, alpha, scale;
        bool badge;
        friend bool operator==(const Look&, const Look&) = default;
        friend std::ostream& operator<<(std::ostream& out, const Look& look) {
            return out << "{" << look.x << ", " << look.alpha << ", " << look.scale << ", " << look.badge << "}";
        }
    };
    Look look() const {
        ui::Object* card = panel->getChild("m_card");
        // Reading the x scale is enough, as the item gives both axes the same values.
        return {card->getX(), card->getAlpha(), panel->getScale().x, panel->getChild("m_badge")->isVisible()};
    }

    Ref<engine::Scene> scene;
    Ref<ui::Root> root;
    Ref<ui::Component> panel;
    ui::Transition* in = nullptr;
};

TEST_F(TransitionTest, ItemsStartAndEndAtTheirTimes) {
    ASSERT_NE(in, nullptr);
    // The length is the latest end among the items: x ends at 0 + 1 and alpha at 0.5 + 0.5.
    EXPECT_EQ(in->getLength(), 1);
    int completions = 0;
    in->play(1, 0, [&] { ++completions; });
    std::vector<Look> seen{look()}; // what starts at 0 shows at once, before a frame is drawn
    for (int frame = 0; frame < 5; ++frame) {
        step(0.25);
        seen.push_back(look());
    }
    // After 0.25 the scale is half way through its 0.5 seconds. The expected value comes from the
    // same functions, because the lists are compared exactly.
    const float backOutHalf = ui::TweenValue::between(0.5f, 1.f, ui::ease(ui::Ease::BackOut, 0.5f)).x();
    // A step of 0.25 adds 25 to x. Alpha starts at 0.5, so at 0.75 it is half way: quadIn gives
    // 0.25, and 1 - 0.25 leaves 0.75.
    EXPECT_EQ(seen, (std::vector<Look>{
                        {0, 1, 0.5f, false},
                        {25, 1, backOutHalf, false},
                        {50, 1, 1, false},    // the fade starts from the alpha it finds
                        {75, 0.75f, 1, true}, // quadIn at half way
                        {100, 0, 1, true},    // exact ends
                        {100, 0, 1, true},
                    }));
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(in->isPlaying());
}

TEST_F(TransitionTest, RepeatsAfterItsDelayAndRestartDropsTheEarlierCompletion) {
    std::vector<std::string> done;
    // The count is the number of rounds in all, so this is two rounds after a single delay. Until
    // the delay ends, the card keeps the x of 5 from its box.
    in->play(2, 0.5f, [&] { done.push_back("twice"); });
    std::vector<float> xs{look().x};
    for (int frame = 0; frame < 6; ++frame) {
        step(0.5);
        xs.push_back(look().x);
    }
    // At 1.5 seconds round one ends and round two begins, so the sample shows 0 and not 100.
    EXPECT_EQ(xs, (std::vector<float>{5, 0, 50, 0, 50, 100, 100}));
    EXPECT_EQ(done, std::vector<std::string>{"twice"});

    in->play(1, 0, [&] { done.push_back("dropped"); });
    step(0.5);
    in->play(1, 0, [&] { done.push_back("restarted"); });
    EXPECT_EQ(look().x, 0);
    step(0.5);
    EXPECT_EQ(look().x, 50);
    step(0.5);
    EXPECT_EQ(done, (std::vector<std::string>{"twice", "restarted"}));

    in->play(-1, 0, [&] { done.push_back("never"); });
    // 100 steps of 0.125 make 12.5 seconds, half way through the thirteenth round.
    stepFrames(100, 0.125);
    EXPECT_TRUE(in->isPlaying());
    EXPECT_EQ(look().x, 50);
    in->stop();
    step(0.25);
    EXPECT_EQ(look().x, 50); // stopped where it was
    in->play(-1);
    step(0.25);
    // With true, stop jumps to the end values, even in an endless run.
    in->stop(true);
    EXPECT_EQ(look(), (Look{100, 0, 1, true}));
    EXPECT_FALSE(in->isPlaying());
    EXPECT_EQ(done.back(), "restarted");
}

TEST_F(TransitionTest, RunsOnItsComponentsTimers) {
    Ref<ui::Component> waiting = make();
    ui::Object* card = waiting->getChild("m_card");
    bool completed = false;
    waiting->getTransition("in")->play(1, 0, [&] { completed = true; });
    step(0.5);
    EXPECT_EQ(card->getX(), 0); // set at once by play, then held while not in a running scene
    root->addChild(waiting);
    step(0.25);
    EXPECT_EQ(card->getX(), 25);

    // The transition must not keep its component alive: with the parent and this Ref gone the
    // panel dies in mid run, and its completion is never called. The card pointer must not be used
    // after that.
    waiting->removeFromParent();
    const auto watch = engine::WeakRef<ui::Component>(waiting.get());
    waiting.reset();
    stepFrames(120);
    EXPECT_TRUE(watch.expired());
    EXPECT_FALSE(completed);
}

TEST_F(TransitionTest, MalformedItemIsAnErrorWithItsLineAndNoTransition) {
    const struct {
        const char* item;
        const char* error;
    } cases[] = {
        {R"(property="wobble" duration="1" to="1")", "unknown property 'wobble'"},
        {R"(target="m_nothing" property="x" duration="1" to="1")", "unknown target 'm_nothing'"},
        {R"(property="x" duration="1" to="1" ease="springy")", "unknown ease 'springy'"},
        {R"(property="x" duration="1")", "missing attribute 'to'"},
        {R"(property="alpha" to="1")", "missing attribute 'duration'"},
        {R"(property="x" duration="1" to="1" speed="2")", "unknown attribute 'speed'"},
        {R"(property="xy" duration="1" to="1")", "'to' should be two numbers"},
        {R"(property="x" duration="-1" to="1")", "'duration' should not be negative"},
        {R"(property="visible" duration="1" to="true")", "unknown attribute 'duration'"},
    };
    int index = 0;
    for (const auto& each : cases) {
        SCOPED_TRACE(each.item);
        const std::string name = "Bad" + std::to_string(index++);
        writeResource("UI/" + name + ".xml", "<package name=\"" + name + R"(">
  <component name="panel" size="100,100">
    <transition name="in">
      <item )" + each.item + R"(/>
    </transition>
  </component>
</package>
)");
        expectLog("UI/" + name + ".xml:4: " + each.error);
        ASSERT_NE(ui::Package::addPackage("UI/" + name), nullptr);
        const Ref<ui::Object> made = ui::Package::createObject(name, "panel");
        const auto* component = dynamic_cast<ui::Component*>(made.get());
        ASSERT_NE(component, nullptr);
        // A bad item costs the transition alone; the package still loads and the panel is still
        // made.
        EXPECT_EQ(component->getTransition("in"), nullptr);
    }
}

} // namespace
