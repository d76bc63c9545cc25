/*
 * Works out a design resolution with the frame's aspect ratio and hands it to the engine. The
 * calculation happens on the first `getInstance` of a run, so a later change of the design size
 * does not reach it.
 */
#include "game/core/GameConfig.h"

#include "engine/Engine.h"

engine::Size GameConfig::_designDeviceSize{720, 1280};

// The smaller scale decides which side is kept. For a 720 x 1280 design, a frame of 1080 x 2400
// gives scales of 1.5 and 1.875: the width stays 720, the height becomes 2400 / 1.5 = 1600, and
// the background scale is 1600 / 1280 = 1.25. A frame of 1536 x 2048 keeps the height and becomes
// 960 x 1280.
void GameConfig::initData(engine::Size frame) {
    const float designWidth = _designDeviceSize.width;
    const float designHeight = _designDeviceSize.height;
    const float scaleX = frame.width / designWidth;
    const float scaleY = frame.height / designHeight;
    setIsAdpatHeight(scaleX < scaleY);
    setDesignHScale(frame.height / scaleX / designHeight);
    setBgScale(getDesignHScale());
    if (scaleX > scaleY) {
        setDesignWScale(frame.width / scaleY / designWidth);
        setBgScale(getDesignWScale());
        setDesignResolutionSize({frame.width / scaleY, designHeight});
    } else {
        setDesignResolutionSize({designWidth, frame.height / scaleX});
    }
}

GameConfig* GameConfig::getInstance() {
    static unsigned adaptedIn = 0;
    GameConfig* config = engine::single<GameConfig>();
    // The first use in each run of the game adapts to the view of that run.
    if (adaptedIn != engine::Singletons::generation()) {
        adaptedIn = engine::Singletons::generation();
        config->initData(engine::Engine::instance().frameSize());
    }
    return config;
}

void GameConfig::adpativeScreen() {
    engine::Engine::instance().setDesignResolution(getInstance()->getDesignResolutionSize());
}
