#include "game/core/Navigation.h"

#include "game/core/SplashScene.h"

#include "engine/Engine.h"

namespace navigation {

void openFirstScene() {
    engine::Engine::instance().runWithScene(SplashScene::create());
}

// The home, game, download and match scenes come with the screens of play and of home; until a scene is there, its
// road keeps the running scene.
void openHome() {}

void openGame() {}

void openDownLoad() {}

void openMatchChallenge() {}

} // namespace navigation
