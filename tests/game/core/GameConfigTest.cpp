/*
 * Feeds screen sizes to GameConfig and checks the design size and the scales it derives from them.
 * The config is one shared instance, so values left by one case are still there for the next.
 */
#include "game/core/GameConfig.h"

#include "EngineFixture.h"

namespace {

struct Adaptation {
    engine::Size frame;
    engine::Size design;
    bool adaptsHeight;
    float widthScale;
    float heightScale;
    float backgroundScale;
};

using GameConfigTest = support::EngineFixture;

TEST_F(GameConfigTest, DesignSpaceKeepsOneSideAndFollowsTheScreen) {
    startEngine();
    // At 1080x2400 the width stays 720 and the height becomes 720 * 2400 / 1080 = 1600, a scale of
    // 1600 / 1280 = 1.25. At 1536x2048 the height stays 1280 and the width becomes 960, giving 960
    // / 720 = 4/3 and its inverse 0.75.
    const Adaptation cases[] = {
        {{720, 1280}, {720, 1280}, false, 1, 1, 1},                  // exactly 9:16
        {{1080, 1920}, {720, 1280}, false, 1, 1, 1},                 // 9:16, larger
        {{1080, 2400}, {720, 1600}, true, 1, 1.25f, 1.25f},          // a tall phone
        {{1536, 2048}, {960, 1280}, false, 4.f / 3, 0.75f, 4.f / 3}, // a tablet
        {{432.00003f, 768}, {720, 1280}, false, 1, 1, 1},            // the view the game makes itself: a hair wide
    };
    for (const Adaptation& expected : cases) {
        GameConfig* config = GameConfig::getInstance();
        // As made: only a wide screen sets the width scale.
        config->setDesignWScale(1);
        config->initData(expected.frame);
        // Names the screen size in the failures of the checks below.
        SCOPED_TRACE(testing::Message() << expected.frame.width << "x" << expected.frame.height);
        EXPECT_NEAR(config->getDesignResolutionSize().width, expected.design.width, 0.01f);
        EXPECT_NEAR(config->getDesignResolutionSize().height, expected.design.height, 0.01f);
        EXPECT_EQ(config->getIsAdpatHeight(), expected.adaptsHeight);
        EXPECT_NEAR(config->getDesignWScale(), expected.widthScale, 1e-5f);
        EXPECT_NEAR(config->getDesignHScale(), expected.heightScale, 1e-5f);
        EXPECT_NEAR(config->getBgScale(), expected.backgroundScale, 1e-5f);
    }
}

} // namespace
