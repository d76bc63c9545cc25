#include "game/core/Navigation.h"

#include "game/core/FGUILoadScene.h"
#include "game/core/SortingOrders.h"
#include "game/gameplay/scene/FGUIDownLoadScene.h"
#include "game/gameplay/scene/FGUIGameScene.h"
#include "game/gameplay/scene/FGUIOverScene.h"
#include "game/screens/home/FGUIDailyChellengeLayer.h"
#include "game/screens/home/FGUIHomeScene.h"
#include "game/screens/meta/FGUICoinLayer.h"
#include "game/screens/meta/FGUIReceiveAwardLayer.h"
#include "game/screens/meta/FGUIRewardLayer.h"

#include "ui/Root.h"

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

void openDownLoad() {
    if (recorded("download"))
        return;
    if (auto scene = FGUIBaseScene::create<FGUIDownLoadScene>())
        engine::Engine::instance().replaceScene(scene);
}

// The match scenes come with the screens of play; until a scene is there, its road keeps the running scene.
void openMatchChallenge() {
    recorded("match");
}

void openOver() {
    if (recorded("over"))
        return;
    if (auto scene = FGUIBaseScene::create<FGUIOverScene>())
        engine::Engine::instance().replaceScene(scene);
}

// The callers play the popup's sound.
void openDailyChallenge() {
    FGUIDailyChellengeLayer::open();
}

// The popups come with the screens of home and of the meta-game; until a popup is there, its call opens nothing.
void openBattlePass() {}

void openCoinLayer(int page) {
    FGUICoinLayer::open(page);
}

void openRewardLayer(int level, int rewardType) {
    ui::Root* root = ui::Root::current();
    if (!root)
        return;
    if (auto popup = FGUIRewardLayer::create(level, rewardType))
        root->addChild(popup, popupOrder);
}

bool openReceiveAward() {
    // The chest pays its reward as it is built, so it is built only where it can be shown.
    ui::Root* root = ui::Root::current();
    if (!root)
        return false;
    auto popup = FGUIReceiveAwardLayer::create();
    if (!popup)
        return false;
    root->addChild(popup, popupOrder);
    return true;
}

void openTurnTable() {}

void openSetting() {}

void openPerson() {}

} // namespace navigation
