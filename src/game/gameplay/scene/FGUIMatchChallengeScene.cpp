/*
 * Runs the opponent search: four panels fill one after another, then the match opens or the player
 * is sent home. continueInit fills the first panel and picks one of two roads. With the audio
 * present, updateProgress ticks a made-up percent and runs one load step a tick; otherwise the
 * download notifications supply the percent, and revealAfterDownload finishes the panels on
 * timers. Both roads share _panelsShown and _allShown and fill panels through _updateChallengeUI.
 * Whichever exit comes first, _onGameSecene or leaveForHome, sets _leaving, so that a second exit
 * is not taken.
 */
#include "game/gameplay/scene/FGUIMatchChallengeScene.h"

#include "game/core/Navigation.h"
#include "game/data/CStrinCfg.h"
#include "game/data/GameData.h"
#include "game/data/match/MatchManger.h"
#include "game/data/songs/SongManger.h"
#include "game/data/songs/SongRecordManager.h"
#include "game/gameplay/scene/SongFetch.h"
#include "game/platform/FunctionLibrary.h"
#include "game/platform/MobileAdsLibrary.h"
#include "game/screens/Backdrop.h"
#include "game/screens/BannerState.h"
#include "game/screens/ControllerPage.h"
#include "game/screens/ProfilePictures.h"
#include "game/screens/UiHelpers.h"

#include "ui/Package.h"
#include "ui/Root.h"

#include "engine/Audio.h"
#include "engine/Engine.h"

#include <cstdlib>
#include <string>

namespace {

constexpr char loadingMusic[] = "sound/loading.mp3";
constexpr char foundSound[] = "sound/match_chellenge.mp3";
constexpr char quitSound[] = "sound/menuClick.mp3";

/// The pages of a panel's controllers: "c1" whose panel it is, "c2" whether it is still waiting.
constexpr int robotLook = 0;
constexpr int playerLook = 1;
constexpr int waitingLook = 0;
constexpr int filledLook = 1;

/// When the percent is at least `from` and below `to` while `shown` panels are filled, the next one fills.
struct Reveal {
    int shown;
    float from;
    float to;
};
// The ranges do not overlap. The made-up percent moves at most 0.5 a tick, so it cannot jump over
// one. A download can: going from 10 to 40 with one panel filled misses the first range, and as
// the later rows need two or three filled panels, the rest wait for revealAfterDownload.
constexpr Reveal reveals[] = {{1, 20, 30}, {2, 50, 70}, {3, 85, 95}};

/// How much the made-up percent grows a tick: quickly, with two slow stretches where the search seems to strain.
float percentStep(float percent) {
    // The steps are binary fractions, so the sum stays exact and lands on 100: 101 ticks reach
    // 50.5, 37 more 55.125, 50 more 80.125, 40 more 90.125 and 79 more 100. These 307 ticks take
    // about 4.9 seconds when they come on time.
    if (percent <= 50)
        return 0.5f;
    if (percent <= 55)
        return 0.125f;
    if (percent <= 80)
        return 0.5f;
    if (percent <= 90)
        return 0.25f;
    return 0.125f;
}

/// Up to a second, from the standard generator.
float randomSecond() {
    // The factor is 2 to the power of -31, so the full second is reached where RAND_MAX is 2^31 -
    // 1; a smaller RAND_MAX gives shorter waits.
    return static_cast<float>(std::rand()) * 0x1p-31f;
}

engine::Notifications& notifications() {
    return engine::Engine::instance().notifications();
}

} // namespace

FGUIMatchChallengeScene::FGUIMatchChallengeScene() {
    // The download scene ends the match flag; until then a visit home opens on the PK tab.
    GameData::getInstance()->setIsMatchState(true);
    SongManger::getInstance()->stopMusic();
    ui::Package::addPackage("UI/MatchChallengLayer");
    // Both callbacks hold a bare this, so the destructor has to withdraw them.
    notifications().observe(this, notifyDownloadMusicProgress,
                            [this](engine::Object* payload) { _onDownLoadProgress(payload); });
    notifications().observe(this, notifyDownloadMusicState,
                            [this](engine::Object* payload) { _onDownLoadState(payload); });
}

FGUIMatchChallengeScene::~FGUIMatchChallengeScene() {
    unscheduleAll();
    // The notifications are reached through the engine instance, so they are touched only while
    // the engine is started.
    if (engine::Engine::isStarted())
        notifications().forgetAll(this);
}

void FGUIMatchChallengeScene::onEnter() {
    FGUIBaseScene::onEnter();
    bannerState::setForScene(true);
}

void FGUIMatchChallengeScene::continueInit() {
    _curSong = SongRecordManager::getInstance()->getCurPlaySong();
    ui::Root* root = getUIRoot();

    _background = addBackdrop(*root, backdrop::match);

    _view = root->addFullScreen("MatchChallengLayer", "main");
    if (_view) {
        // Both pointers stay null when the view could not be built, and their users check for
        // that.
        _quitBtn = _view->child("m_QuitBrn");
        _stateText = _view->child("m_stateText");
        _view->onClick("m_QuitBrn", this, &FGUIMatchChallengeScene::onReturnBtn);
        _view->setText("m_QuitBrn", getLocalString("Exit_Button"));
        _view->setText("m_title", getLocalString("PK_Title"));
        setStateText(0);
        for (int number = 1; number <= panelCount; ++number) {
            auto* panel = _view->child<ui::Component>(engine::format("m_player%d", number));
            if (!panel)
                continue;
            selectPage(panel, "c1", robotLook);
            selectPage(panel, "c2", waitingLook);
            panel->setText("m_playerName", getLocalString("Match_Waiting"));
            uiHelpers::playForever(*panel, "wait", 0.15f * static_cast<float>(number));
        }
        _view->playTransition("in");
        uiHelpers::playForever(*_view, "scan");
    }
    // This comes before either road starts and leaves _panelsShown at 1, the count the first row
    // of reveals waits for. Without a view it only counts.
    _updateChallengeUI();

    // When a download was started, no load steps are queued and nothing ticks: the two download
    // handlers carry the scene on from here.
    if (!songFetch::startIfMissing(_curSong)) {
        initStepsFunc();
        schedule(
            "updateProgress", [this](float seconds) { updateProgress(seconds); }, progressInterval);
    }
    engine::Engine::instance().audio().playBackgroundMusic(loadingMusic, true, 0);
}

void FGUIMatchChallengeScene::initStepsFunc() {
    _loadSteps.push_back([this] {
        // Going home sets _leaving, which makes updateProgress return before it goes any further,
        // so the step that sets _songReady is not reached.
        if (!songFetch::loadChart(_curSong))
            leaveForHome();
    });
    _loadSteps.push_back([this] { _songReady = true; });
}

void FGUIMatchChallengeScene::setStateText(int percent) {
    if (_stateText)
        _stateText->setText(engine::format("%s...%d%%", getLocalString("Match_Searching_info"), percent));
}

void FGUIMatchChallengeScene::updateProgress(float) {
    // One step runs a tick, and the index moves on before the step runs, so no step is run twice.
    if (_stepIndex < _loadSteps.size()) {
        // A copy: a step may change the list.
        const std::function<void()> step = _loadSteps[_stepIndex++];
        step();
        if (_leaving)
            return;
    }
    // The tick that reaches 100 only shows it. The match opens on a later tick, once the chart
    // step has gone through and all panels have been counted.
    if (_percent < 100) {
        _percent += percentStep(_percent);
        setStateText(static_cast<int>(_percent));
        revealAt(_percent);
    } else if (_songReady && _allShown) {
        setStateText(100);
        unschedule("updateProgress");
        _onGameSecene();
    }
}

void FGUIMatchChallengeScene::revealAt(float percent) {
    for (const Reveal& reveal : reveals)
        if (_panelsShown == reveal.shown && percent >= reveal.from && percent < reveal.to) {
            // This raises _panelsShown, which the loop compares with, so the search ends here.
            _updateChallengeUI();
            return;
        }
}

void FGUIMatchChallengeScene::_updateChallengeUI() {
    // The count of panels shown is also the index of the next participant; the panel names start
    // at 1, so index 2 goes into m_player3.
    const RobotModel* entry = MatchManger::getInstance()->getRobotByIndex(_panelsShown);
    auto* panel = _view ? _view->child<ui::Component>(engine::format("m_player%d", _panelsShown + 1)) : nullptr;
    if (panel && entry) {
        selectPage(panel, "c1", entry->getIsMe() ? playerLook : robotLook);
        selectPage(panel, "c2", filledLook);
        const int headID = entry->getRobotHeadID();
        panel->setPicture("m_headBtn.frame", ProfilePictures::frame(0));
        // A player who has chosen no picture gets the tutorial song's, which becomes the profile picture.
        panel->setPicture("m_headBtn.icon.icon",
                          headID == 0 ? ProfilePictures::playerAvatar() : ProfilePictures::avatar(headID));
        panel->setText("m_playerName", entry->getRobotName());
        panel->setText("m_score", std::to_string(entry->getMatchIntegral()));
        // The waiting loop was started in continueInit and would otherwise run on under the fill.
        if (ui::Transition* waiting = panel->getTransition("wait"))
            waiting->stop();
        panel->playTransition("fill");
        // The first panel fills as the screen opens, without a sound; only the later ones are
        // announced.
        if (_panelsShown > 0)
            GameData::getInstance()->playEffect(foundSound);
    }
    // A panel that could not be filled still counts, so that the match is not held up.
    if (++_panelsShown == panelCount) {
        // The test is for equality, so this happens once, as the fourth panel is counted.
        _allShown = true;
        if (_view)
            _view->playTransition("full");
    }
}

void FGUIMatchChallengeScene::_onDownLoadProgress(engine::Object* payload) {
    const auto* progress = dynamic_cast<const CCDownLoadProgress*>(payload);
    if (!progress || !_curSong || progress->fileName != _curSong->getSongFile() || _leaving)
        return;
    // The cast cuts off the fraction: 99.9 is shown as 99.
    setStateText(static_cast<int>(progress->percent));
    revealAt(progress->percent);
}

void FGUIMatchChallengeScene::_onDownLoadState(engine::Object* payload) {
    const auto* state = dynamic_cast<const CCDownLoadState*>(payload);
    if (!state || !_curSong || state->fileName != _curSong->getSongFile() || _leaving)
        return;
    // A failed download leaves the search waiting, with the way home.
    if (state->resultCode != CCDownLoadState::success)
        return;
    // With all panels filled there is nothing left to wait for, so the chart is loaded at once.
    if (_allShown)
        startWithChart();
    else
        revealAfterDownload();
}

void FGUIMatchChallengeScene::revealAfterDownload() {
    // With two panels filled and random waits of 0.3 and 0.8 seconds, the third fills after 0.5,
    // the fourth after 0.8, and the match starts after 1.6. The start is always later than or
    // level with the last reveal.
    float delay = firstRevealDelay;
    for (int missing = panelCount - _panelsShown; missing > 0; --missing) {
        // Each is scheduled on the scene, so that a player who quits meanwhile meets none of them.
        scheduleOnce(
            engine::format("reveal%d", missing), [this](float) { _updateChallengeUI(); }, delay);
        delay += randomSecond();
    }
    scheduleOnce(
        "start", [this](float) { startWithChart(); }, delay);
}

void FGUIMatchChallengeScene::startWithChart() {
    if (_leaving)
        return;
    // The chart is loaded only now on this road, because the audio had to arrive first.
    if (songFetch::loadChart(_curSong))
        _onGameSecene();
    else
        leaveForHome();
}

void FGUIMatchChallengeScene::_onGameSecene() {
    if (_leaving)
        return;
    // Set before anything else, so that a quit tap or a late notification finds the choice already
    // made.
    _leaving = true;
    unscheduleAll();
    if (_quitBtn)
        _quitBtn->setTouchable(false);
    SongManger::getInstance()->stopMusic();
    navigation::openMatchGame();
    if (!FunctionLibrary::getInstance()->isExcludedDevice())
        MobileAdsLibrary::getInstance()->requestFullAds();
}

void FGUIMatchChallengeScene::onReturnBtn(ui::Event&) {
    if (_leaving)
        return;
    if (_quitBtn)
        _quitBtn->setTouchable(false);
    leaveForHome();
    GameData::getInstance()->playEffect(quitSound);
}

void FGUIMatchChallengeScene::leaveForHome() {
    // The flag also tells a load step's caller, updateProgress, that the scene is done.
    _leaving = true;
    unscheduleAll();
    SongManger::getInstance()->stopMusic();
    navigation::openHome();
}
