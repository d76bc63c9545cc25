#include "game/core/Navigation.h"

#include "game/core/SplashScene.h"

#include "engine/Engine.h"

namespace navigation {

void openFirstScene() {
    engine::Engine::instance().runWithScene(SplashScene::create());
}

} // namespace navigation
