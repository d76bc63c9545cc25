#include "game/core/Navigation.h"

#include "game/core/FGUILoadScene.h"
#include "game/gameplay/scene/FGUIGameScene.h"
#include "game/screens/home/FGUIHomeScene.h"
#include "game/screens/meta/FGUICoinLayer.h"

#include "engine/Engine.h"

namespace navigation {

void openFirstScene() {
    if (auto scene = FGUIBaseScene::create<FGUILoadScene>())
        engine::Engine::instance().runWithScene(scene);
}

void openHome() {
    if (auto scene = FGUIBaseScene::create<FGUIHomeScene>())
        engine::Engine::instance().replaceScene(scene);
}

void openGame() {
    if (auto scene = FGUIBaseScene::create<FGUIGameScene>())
        engine::Engine::instance().replaceScene(scene);
}

// The download and match scenes come with the screens of play; until a scene is there, its road keeps the running
// scene.
void openDownLoad() {}

void openMatchChallenge() {}

void openOver() {}

// The popups come with the screens of home and of the meta-game; until a popup is there, its call opens nothing.
void openDailyChallenge() {}

void openBattlePass() {}

void openCoinLayer(int page) {
    FGUICoinLayer::open(page);
}

void openRewardLayer(int, int) {}

void openReceiveAward() {}

void openTurnTable() {}

void openSetting() {}

void openPerson() {}

} // namespace navigation
