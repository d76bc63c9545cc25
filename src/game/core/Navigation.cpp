/*
 * Builds the scenes and popups that the game asks for, and passes them to the engine or to the
 * current UI root. Every scene road but the first goes through `recorded`, which, while a list is
 * set, notes the name and has the road return before anything is built. Popups are not recorded.
 * Those added here need a current root, and where there is none, or the popup cannot be made, the
 * screen stays as it is.
 */
#include "game/core/Navigation.h"

#include "game/core/FGUILoadScene.h"
#include "game/core/SortingOrders.h"
#include "game/gameplay/scene/FGUIDownLoadScene.h"
#include "game/gameplay/scene/FGUIGameScene.h"
#include "game/gameplay/scene/FGUIMatchChallengeScene.h"
#include "game/gameplay/scene/FGUIMatchGameScene.h"
#include "game/gameplay/scene/FGUIMatchOverScene.h"
#include "game/gameplay/scene/FGUIOverScene.h"
#include "game/screens/home/FGUIDailyChellengeLayer.h"
#include "game/screens/home/FGUIHomeScene.h"
#include "game/screens/meta/FGUIBattlePassLayer.h"
#include "game/screens/meta/FGUICoinLayer.h"
#include "game/screens/meta/FGUIPersonLayer.h"
#include "game/screens/meta/FGUIReceiveAwardLayer.h"
#include "game/screens/meta/FGUIRewardLayer.h"
#include "game/screens/meta/FGUISettingLayer.h"
#include "game/screens/meta/FGUITurnTableLayer.h"

#include "ui/Root.h"

#include "engine/Engine.h"

namespace navigation {
namespace {

// Borrowed, not owned: the list must outlive the recording, which ends when `recordRoadsIn` is
// given null.
std::vector<std::string>* recordedRoads = nullptr;

/// True when the road is only written down.
bool recorded(const char* road) {
    if (recordedRoads)
        recordedRoads->push_back(road);
    return recordedRoads != nullptr;
}

} // namespace

// Names are appended to whatever the list already holds, so a caller that reuses one clears it
// between runs.
void recordRoadsIn(std::vector<std::string>* roads) {
    recordedRoads = roads;
}

// At launch there is no scene to replace, hence `runWithScene` where the other roads use
// `replaceScene`.
void openFirstScene() {
    if (auto scene = FGUIBaseScene::create<FGUILoadScene>())
        engine::Engine::instance().runWithScene(scene);
}

// The recording check comes before `create`, because creating a scene also runs its `init` and
// with it the scene's own set-up.
void openHome() {
    if (recorded("home"))
        return;
    if (auto scene = FGUIBaseScene::create<FGUIHomeScene>())
        engine::Engine::instance().replaceScene(scene);
}

// The recorded name is what a reader of the list compares, so changing its spelling here changes
// the result of such a comparison.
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

void openMatchChallenge() {
    if (recorded("match"))
        return;
    if (auto scene = FGUIBaseScene::create<FGUIMatchChallengeScene>())
        engine::Engine::instance().replaceScene(scene);
}

void openMatchGame() {
    if (recorded("matchGame"))
        return;
    if (auto scene = FGUIBaseScene::create<FGUIMatchGameScene>())
        engine::Engine::instance().replaceScene(scene);
}

void openMatchOver() {
    if (recorded("matchOver"))
        return;
    if (auto scene = FGUIBaseScene::create<FGUIMatchOverScene>())
        engine::Engine::instance().replaceScene(scene);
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

// The root is looked up before the layer is created, so no layer is built that could not be shown.
void openBattlePass() {
    if (ui::Root* root = ui::Root::current())
        if (auto screen = FGUIBattlePassLayer::create())
            root->addChild(screen, popupOrder);
}

// The page goes on unchanged, and the layer's own `open` does the rest.
void openCoinLayer(int page) {
    FGUICoinLayer::open(page);
}

// The two arguments together select the content: (3, 0) asks for the star task reward of level 3,
// and (0, 2) for the token box with a chest of kind 2.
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
    // Returning before `create` matters more here than in the other popups: no reward is paid, and
    // false tells the caller to spend nothing.
    if (!root)
        return false;
    auto popup = FGUIReceiveAwardLayer::create();
    if (!popup)
        return false;
    // True is returned only once the popup is on the root, so the caller can take it as the sign
    // to spend the tokens.
    root->addChild(popup, popupOrder);
    return true;
}

void openTurnTable() {
    if (ui::Root* root = ui::Root::current())
        if (auto popup = FGUITurnTableLayer::create())
            root->addChild(popup, popupOrder);
}

void openSetting() {
    ui::Root* root = ui::Root::current();
    if (!root)
        return;
    if (auto popup = FGUISettingLayer::create())
        root->addChild(popup, popupOrder);
}

// No tab is passed, so a caller that wants a certain one sets it in `GameData` before this call.
void openPerson() {
    ui::Root* root = ui::Root::current();
    if (!root)
        return;
    if (auto popup = FGUIPersonLayer::create())
        root->addChild(popup, popupOrder);
}

} // namespace navigation
