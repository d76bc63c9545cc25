/*
 * Gives a scene its UI root before its content is built, and passes a released back key on to the
 * scene.
 */
#include "game/core/FGUIBaseScene.h"

#include "engine/Engine.h"

FGUIBaseScene::~FGUIBaseScene() = default;

bool FGUIBaseScene::init() {
    _root = ui::Root::create(*this, 1000);
    // The new root counts as the current one while this guard lives, so `continueInit` must run
    // within its scope.
    const ui::Root::Building building(_root);
    continueInit();
    return true;
}

void FGUIBaseScene::onEnter() {
    engine::Scene::onEnter();
    // Forgetting first keeps a repeated entry from handling one key twice.
    engine::Engine::instance().input().forget(this);
    engine::Engine::instance().input().listen(
        this, engine::KeyHandlers{
                  .released = [this](engine::KeyCode keyCode) { onKeyReleased(keyCode); },
              });
}

void FGUIBaseScene::onKeyReleased(engine::KeyCode keyCode) {
    if (keyCode == engine::KeyCode::Back)
        onkeyBack();
}
