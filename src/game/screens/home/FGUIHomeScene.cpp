/*
 * Runs the home screen as three pages that are built on demand and switched by notification. The
 * tab bar posts a tab number; onChangeMenuState() finds or builds the page, shows it alone and
 * remembers it in _shownTab. The constructor subscribes before continueInit() makes the tab bar,
 * because making it already announces the first tab. The touch sparks and the network toast work
 * beside the pages, and the destructor drops the subscriptions.
 */
#include "game/screens/home/FGUIHomeScene.h"

#include "game/core/Navigation.h"
#include "game/data/GameData.h"
#include "game/data/NotificationPayloads.h"
#include "game/platform/FGUIAdMobHandler.h"
#include "game/platform/MyConnectivityManager.h"
#include "game/screens/Backdrop.h"
#include "game/screens/BannerState.h"
#include "game/screens/home/FGUIChangView.h"
#include "game/screens/home/FGUICoinsView.h"
#include "game/screens/home/FGUINetWorkLayer.h"
#include "game/screens/home/FGUISongLayer.h"
#include "game/screens/meta/FGUIMatchingLayer.h"
#include "game/screens/meta/FGUIRankLayer.h"

#include "ui/Loader.h"
#include "ui/Tween.h"

#include "engine/Engine.h"
#include "engine/ParticleSystem.h"

namespace {

constexpr char popupSound[] = "sound/windowsopen.mp3";
constexpr const char* touchEffects[] = {"UI/Clik2.plist", "UI/Clik3.plist"};
constexpr float dailyChellengeDelay = 0.8f;

// Among the children of the UI root.
constexpr int backgroundOrder = 1;
constexpr int songPageOrder = 5;
constexpr int otherPageOrder = 7;
// Both bars have higher orders than the pages, so they stay in front whichever page shows and
// however late it was built.
constexpr int topBarOrder = 8;
constexpr int tabBarOrder = 9;
/// Among the children of the scene, in front of its UI root.
constexpr int touchEffectOrder = 10000;

engine::Notifications& notifications() {
    return engine::Engine::instance().notifications();
}

} // namespace

FGUIHomeScene::FGUIHomeScene() {
    GameData* data = GameData::getInstance();
    data->updateDailyLocalTime();
    data->updateDailyDoubleTime();
    data->updateRankingsInfo();
    notifications().observe(this, notifyChangeMenuState,
                            [this](engine::Object* payload) { onChangeMenuState(payload); });
    notifications().observe(this, notifyNetworkAvailableChanged,
                            [this](engine::Object* payload) { onChangeNetWorkState(payload); });
}

FGUIHomeScene::~FGUIHomeScene() {
    // The notification centre is reached through the engine, so a scene destroyed after the engine
    // has stopped leaves it alone.
    if (engine::Engine::isStarted())
        notifications().forgetAll(this);
}

void FGUIHomeScene::continueInit() {
    ui::Root* root = getUIRoot();
    const engine::Size window = root->getSize();

    addBackdrop(*root, backdrop::home, backgroundOrder);

    if ((_coinsView = FGUICoinsView::create(true)))
        root->addChild(_coinsView, topBarOrder);

    // Making the tab bar announces its tab, so the first page is built before the bar is placed.
    const bool afterMatch = GameData::getInstance()->getIsMatchState();
    if ((_changView = FGUIChangView::create(afterMatch ? FGUIChangView::matchTab : FGUIChangView::songsTab))) {
        // While create() ran, _changView was still null, so onChangeMenuState() could not move the
        // bar itself. This brings the bar to the tab recorded then; 0 means that no page has been
        // shown yet.
        if (_shownTab != 0)
            _changView->selectTab(_shownTab);
        _changView->setXY({_changView->getWidth() * 0.5f, window.height - _changView->getHeight() * 0.5f});
        root->addChild(_changView, tabBarOrder);
    }

    ui::Tween::delayedCall(this, dailyChellengeDelay, [this] { openDailyChellenge(); });

    _touchWatcher = engine::Node::create();
    addChild(_touchWatcher, touchEffectOrder);
}

void FGUIHomeScene::onEnter() {
    FGUIBaseScene::onEnter();
    bannerState::setForScene(false);
    engine::TouchHandlers sparks;
    sparks.began = [this](const engine::Touch& touch) {
        TouchBegin(touch);
        return false;
    };
    // The watcher comes from continueInit(), which has to run before this. The handler captures
    // the scene, and onExit() drops it again, so no spark is asked of a scene that has left the
    // stage.
    engine::Engine::instance().input().listen(_touchWatcher.get(), std::move(sparks));
}

void FGUIHomeScene::onExit() {
    engine::Engine::instance().input().forget(_touchWatcher.get());
    FGUIAdMobHandler::getInstance()->cleanVideoCallbacks();
    FGUIBaseScene::onExit();
}

// Returns the slot itself and not a copy, so that the caller can store a freshly built page in it.
// A number that is neither the match nor the rank tab falls to the song slot, so callers have to
// check the range first.
engine::Ref<ui::Component>& FGUIHomeScene::page(int tab) {
    switch (tab) {
    case FGUIChangView::matchTab: return _matchingLayer;
    case FGUIChangView::rankTab: return _rankLayer;
    default: return _songLayer;
    }
}

engine::Ref<ui::Component> FGUIHomeScene::buildPage(int tab) {
    switch (tab) {
    case FGUIChangView::songsTab: {
        auto songLayer = engine::make<FGUISongLayer>();
        songLayer->handleInit();
        songLayer->setVisible(true);
        getUIRoot()->addChild(songLayer, songPageOrder);
        return songLayer;
    }
    case FGUIChangView::matchTab: {
        auto matchingLayer = engine::make<FGUIMatchingLayer>();
        matchingLayer->handleInit();
        getUIRoot()->addChild(matchingLayer, otherPageOrder);
        return matchingLayer;
    }
    case FGUIChangView::rankTab: {
        auto rankLayer = engine::make<FGUIRankLayer>();
        rankLayer->handleInit();
        getUIRoot()->addChild(rankLayer, otherPageOrder);
        return rankLayer;
    }
    default: return nullptr;
    }
}

void FGUIHomeScene::onChangeMenuState(engine::Object* payload) {
    const auto* state = dynamic_cast<const CCInt*>(payload);
    if (!state || state->value < FGUIChangView::songsTab || state->value > FGUIChangView::rankTab)
        return;
    const int tab = state->value;
    engine::Ref<ui::Component>& chosen = page(tab);
    // A tab without a page leaves the screen as it was: the bar goes back to the tab still
    // showing, and the return keeps _shownTab. Should selectTab() announce that tab again, its
    // page exists already and the second pass builds nothing.
    if (!chosen && !(chosen = buildPage(tab))) {
        if (_changView && _shownTab != 0)
            _changView->selectTab(_shownTab);
        return;
    }
    // Counts through the tabs, so their numbers must run from songsTab to rankTab without a gap:
    // page() would answer a gap with the song page, and the loop would hide that even when it is
    // the chosen one. Pages not built yet are null and passed over.
    for (int each = FGUIChangView::songsTab; each <= FGUIChangView::rankTab; ++each)
        if (const engine::Ref<ui::Component>& other = page(each))
            other->setVisible(each == tab);
    if (_coinsView)
        _coinsView->setVisible(tab != FGUIChangView::matchTab);
    _shownTab = tab;
}

void FGUIHomeScene::onChangeNetWorkState(engine::Object* payload) {
    FGUINetWorkLayer::followNetworkState(*getUIRoot(), payload);
}

void FGUIHomeScene::TouchBegin(const engine::Touch& touch) {
    // Each touch adds one system per file, and each system takes itself off the scene when it
    // finishes, so they do not pile up.
    for (const char* file : touchEffects) {
        auto effect = engine::ParticleSystem::create(file);
        effect->setPosition(touch.point);
        effect->setAutoRemoveOnFinish(true);
        addChild(effect, touchEffectOrder);
    }
}

void FGUIHomeScene::openDailyChellenge() {
    GameData* data = GameData::getInstance();
    if (data->getIsShowChellenge())
        return;
    // Marked before the popup opens. A home scene built later finds the mark and opens nothing
    // until something clears it.
    data->setIsShowChellenge(true);
    navigation::openDailyChallenge();
    data->playEffect(popupSound);
}
