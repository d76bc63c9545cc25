/*
 * Checks how showMarquee() moves a text that is too wide for its box, by running a real scene on a
 * fixed frame time and reading the field's position. The constructor starts the engine before it
 * builds the scene and field, and stepFor() then moves time on.
 */
#include "game/screens/Marquee.h"

#include "ui/TextField.h"

#include "EngineFixture.h"

namespace {

/// A text of 20-pixel type, in which the fixed typesetter makes each character 10 pixels wide.
class MarqueeTest : public support::EngineFixture {
protected:
    MarqueeTest() {
        startEngine();
        scene = engine::Scene::create();
        engine::Engine::instance().runWithScene(scene);
        field = ui::TextField::create();
        field->setFontSize(20);
        field->setBox({186, 16, 300, 40});
        scene->addChild(field);
        step(frame);
    }

    void stepFor(double seconds) {
        // The tolerance absorbs rounding in the sum of frames; without it 1.5 s could take 91
        // steps instead of 90.
        for (double passed = 0; passed + 1e-9 < seconds; passed += frame)
            step(frame);
    }

    static constexpr double frame = 1.0 / 60;
    static constexpr engine::Vec2 home{186, 16};
    engine::Ref<engine::Scene> scene;
    engine::Ref<ui::TextField> field;
};

TEST_F(MarqueeTest, ALongTextScrollsByItsOverflowAfterAPauseAndStartsAgain) {
    // 31 characters are 310 pixels wide, 20 more than the last argument, so x runs from 186 to
    // 166.
    showMarquee(*field, std::string(31, 'a'), home, 300, 290);
    EXPECT_EQ(field->getWidth(), 310);
    stepFor(1.5);
    EXPECT_EQ(field->getXY(), home);
    stepFor(2.5);
    EXPECT_NEAR(field->getX(), 176, 0.5) << "half way";
    stepFor(2.45);
    EXPECT_NEAR(field->getX(), 166, 0.5) << "20 pixels to the left at the end";
    stepFor(0.1);
    EXPECT_NEAR(field->getX(), 185.5, 0.5) << "the next round starts again at home, without a pause";
}

TEST_F(MarqueeTest, ATextThatFitsStaysAndANewTextStopsTheOldScrolling) {
    showMarquee(*field, std::string(31, 'a'), home, 300, 290);
    stepFor(3);
    showMarquee(*field, std::string(30, 'a'), home, 300, 290);
    EXPECT_EQ(field->getWidth(), 300);
    EXPECT_EQ(field->getXY(), home);
    // Longer than a whole round, so a leftover scroll would have moved the field.
    stepFor(8);
    EXPECT_EQ(field->getXY(), home);
    EXPECT_EQ(field->getText(), std::string(30, 'a'));
}

} // namespace
