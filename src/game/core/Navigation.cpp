#include "game/core/Navigation.h"

#include "game/core/FGUILoadScene.h"
#include "game/gameplay/scene/FGUIGameScene.h"
#include "game/screens/home/FGUIHomeScene.h"
#include "game/screens/meta/FGUICoinLayer.h"

#include "engine/Engine.h"

namespace navigation {
namespace {

std::vector<std::string>* recordedRoads = nullptr;

/// True when the road is only written down.
bool recorded(const char* road) {
    if (recordedRoads)
        recordedRoads->push_back(road);
    return recordedRoads != nullptr;
}

} // namespace

void recordRoadsIn(std::vector<std::string>* roads) {
    recordedRoads = roads;
}

void openFirstScene() {
    if (auto scene = FGUIBaseScene::create<FGUILoadScene>())
        engine::Engine::instance().runWithScene(scene);
}

void openHome() {
    if (recorded("home"))
        return;
    if (auto scene = FGUIBaseScene::create<FGUIHomeScene>())
        engine::Engine::instance().replaceScene(scene);
}

void openGame() {
    if (recorded("game"))
        return;
    if (auto scene = FGUIBaseScene::create<FGUIGameScene>())
        engine::Engine::instance().replaceScene(scene);
}

// The download and match scenes come with the screens of play; until a scene is there, its road keeps the running
// scene.
void openDownLoad() {
    recorded("download");
}

void openMatchChallenge() {
    recorded("match");
}

void openOver() {
    if (recorded("over"))
        return;
    // Until the result scene is there, a finished run goes home rather than leaving the player on a still field.
    openHome();
}

// The popups come with the screens of home and of the meta-game; until a popup is there, its call opens nothing.
void openDailyChallenge() {}

void openBattlePass() {}

void openCoinLayer(int page) {
    FGUICoinLayer::open(page);
}

void openRewardLayer(int, int) {}

bool openReceiveAward() {
    // The chest screen comes with the reward popups; until then the tokens stay where they are.
    return false;
}

void openTurnTable() {}

void openSetting() {}

void openPerson() {}

} // namespace navigation
