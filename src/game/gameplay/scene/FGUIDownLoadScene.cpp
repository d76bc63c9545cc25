/*
 * Leaves continueInit on one of two roads. On the download road the notifications bring the
 * percent and the outcome, and a timer only counts down to the close button. On the loading road
 * the "updateProgress" timer runs the queued steps and the percent count side by side, and leaves
 * when both are through. Both roads end in _onGameSecene or leaveForHome, which set `_leaving` to
 * mark the choice as made.
 */
#include "game/gameplay/scene/FGUIDownLoadScene.h"

#include "game/core/Navigation.h"
#include "game/data/CStrinCfg.h"
#include "game/data/GameData.h"
#include "game/data/NotificationPayloads.h"
#include "game/data/songs/SongManger.h"
#include "game/data/songs/SongRecordManager.h"
#include "game/gameplay/scene/SongFetch.h"
#include "game/platform/FunctionLibrary.h"
#include "game/platform/MobileAdsLibrary.h"
#include "game/platform/MyConnectivityManager.h"
#include "game/screens/Backdrop.h"
#include "game/screens/BannerState.h"
#include "game/screens/SongPictures.h"
#include "game/screens/UiHelpers.h"
#include "game/screens/home/FGUINetWorkLayer.h"

#include "ui/Package.h"
#include "ui/Root.h"

#include "engine/Audio.h"
#include "engine/Engine.h"

namespace {

constexpr char backgroundPicture[] = "bg/download.png";
constexpr char loadingMusic[] = "sound/loading.mp3";
constexpr char leaveSound[] = "sound/switchscene1_1.mp3";
constexpr char closeSound[] = "sound/menuClick.mp3";
// With 5 a tick the count goes from 0 to 100 in 20 ticks, so at 0.016 s a tick the loading road
// takes about a third of a second even when the chart loads at once.
constexpr int percentStep = 5;

engine::Notifications& notifications() {
    return engine::Engine::instance().notifications();
}

} // namespace

// The package has to be added here, because continueInit builds its view from it by name.
FGUIDownLoadScene::FGUIDownLoadScene() {
    GameData::getInstance()->setIsMatchState(false);
    SongManger::getInstance()->stopMusic();
    ui::Package::addPackage("UI/DownLoadScene");
    notifications().observe(this, notifyDownloadMusicProgress,
                            [this](engine::Object* payload) { _onDownLoadProgress(payload); });
    notifications().observe(this, notifyDownloadMusicState,
                            [this](engine::Object* payload) { _onDownLoadState(payload); });
    notifications().observe(this, notifyNetworkAvailableChanged,
                            [this](engine::Object* payload) { onChangeNetWorkState(payload); });
}

FGUIDownLoadScene::~FGUIDownLoadScene() {
    unscheduleAll();
    // The handlers capture `this`, so they have to go before the scene does. The engine is asked
    // for its notifications only while it is started.
    if (engine::Engine::isStarted())
        notifications().forgetAll(this);
}

void FGUIDownLoadScene::onEnter() {
    FGUIBaseScene::onEnter();
    bannerState::setForScene(true);
}

void FGUIDownLoadScene::continueInit() {
    _curSong = SongRecordManager::getInstance()->getCurPlaySong();
    ui::Root* root = getUIRoot();

    _background = addBackdrop(*root, backgroundPicture);
    _background->setPins(ui::PinBottom | ui::PinCentreX);

    _view = root->addFullScreen("DownLoadScene", "main");
    if (_view) {
        _view->onClick("m_closeBtn", this, &FGUIDownLoadScene::onReturnBtn);
        // A plain pointer into `_view`, null when the view has no such child. The button stays
        // hidden until updateOne shows it, so on the loading road it never appears.
        if ((_closeBtn = _view->child("m_closeBtn")))
            _closeBtn->setVisible(false);
        if (_curSong) {
            _view->setText("m_songName", _curSong->getSongName());
            _view->setText("m_authorName", _curSong->getAuthor());
            _view->setPicture("m_cover.icon", coverUrl(_curSong->getCoverID()));
        }
        setPercent(0);
        _view->setText("m_listenText", getLocalString("Loading_Info"));
        _view->playTransition("in");
        if (auto* rings = _view->child<ui::Component>("m_rings"))
            uiHelpers::playForever(*rings, "pulse");
    }

    if (songFetch::startIfMissing(_curSong)) {
        schedule("updateOne", [this](float seconds) { updateOne(seconds); });
    } else {
        initStepsFunc();
        schedule(
            "updateProgress", [this](float seconds) { updateProgress(seconds); }, progressInterval);
    }
    engine::Engine::instance().audio().playBackgroundMusic(loadingMusic, true, 0);
}

void FGUIDownLoadScene::initStepsFunc() {
    // One step runs per tick, in this order, so `_chartLoaded` is settled a tick before
    // `_stepsDone` lets updateProgress read it.
    _loadSteps.push_back([this] { _chartLoaded = songFetch::loadChart(_curSong); });
    _loadSteps.push_back([this] { _stepsDone = true; });
}

void FGUIDownLoadScene::setPercent(int percent) {
    if (_view)
        _view->setText("m_loadpro", engine::format("%d%%", percent));
}

void FGUIDownLoadScene::updateProgress(float) {
    if (_stepIndex < _loadSteps.size()) {
        // A copy: a step may change the list.
        const std::function<void()> step = _loadSteps[_stepIndex++];
        step();
    }
    // Ticks 1 to 20 raise the count from 5 to 100, and tick 21 is the first that can leave. If
    // steps are still open then, the text stays at 100 until they are done.
    if (_loadPercent <= 99) {
        _loadPercent += percentStep;
        setPercent(_loadPercent);
    } else if (_stepsDone) {
        setPercent(100);
        unschedule("updateProgress");
        if (_chartLoaded)
            _onGameSecene();
        else
            leaveForHome();
    }
}

void FGUIDownLoadScene::updateOne(float seconds) {
    _closeDelay -= seconds;
    if (_closeDelay > 0)
        return;
    _closeDelay = 0;
    unschedule("updateOne");
    // `_view` needs no check of its own, since `_closeBtn` is only set from an existing view.
    if (_closeBtn) {
        _closeBtn->setVisible(true);
        _view->playTransition("showClose");
    }
}

void FGUIDownLoadScene::_onDownLoadProgress(engine::Object* payload) {
    const auto* progress = dynamic_cast<const CCDownLoadProgress*>(payload);
    // The notification names a file, and progress of another song's file must not move this count.
    if (!progress || !_curSong || progress->fileName != _curSong->getSongFile())
        return;
    if (_view && _view->optionalChild("m_loadpro"))
        setPercent(static_cast<int>(progress->percent));
}

void FGUIDownLoadScene::_onDownLoadState(engine::Object* payload) {
    const auto* state = dynamic_cast<const CCDownLoadState*>(payload);
    // The test of `_leaving` keeps a download that ends after the player chose the way home from
    // opening the game.
    if (!state || !_curSong || state->fileName != _curSong->getSongFile() || _leaving)
        return;
    // A failed download leaves the player waiting, with the way home.
    if (state->resultCode != CCDownLoadState::success)
        return;
    if (songFetch::loadChart(_curSong))
        _onGameSecene();
    else
        leaveForHome();
}

void FGUIDownLoadScene::_onGameSecene() {
    if (_leaving)
        return;
    _leaving = true;
    // The way home would do nothing now, so it is not offered any more.
    unschedule("updateOne");
    if (_closeBtn)
        _closeBtn->setTouchable(false);

    SongManger::getInstance()->stopMusic();
    GameData::getInstance()->playEffect(leaveSound);
    ui::Transition* out = _view ? uiHelpers::transitionOrWarn(*_view, "t0") : nullptr;
    // The game opens when the transition ends, or at once when the view or the transition is
    // missing; otherwise the scene would never leave.
    if (out)
        out->play(1, 0, [] { navigation::openGame(); });
    else
        navigation::openGame();
    // Asked now rather than after the way out, so that an interstitial is ready when the run ends.
    if (!FunctionLibrary::getInstance()->isExcludedDevice())
        MobileAdsLibrary::getInstance()->requestFullAds();
}

void FGUIDownLoadScene::onReturnBtn(ui::Event&) {
    if (_leaving)
        return;
    if (_closeBtn)
        _closeBtn->setTouchable(false);
    leaveForHome();
    GameData::getInstance()->playEffect(closeSound);
}

void FGUIDownLoadScene::leaveForHome() {
    _leaving = true;
    // Stops the timer of either road, so that no later tick can choose a second way out.
    unscheduleAll();
    SongManger::getInstance()->stopMusic();
    navigation::openHome();
}

void FGUIDownLoadScene::onChangeNetWorkState(engine::Object* payload) {
    FGUINetWorkLayer::followNetworkState(*getUIRoot(), payload);
}
