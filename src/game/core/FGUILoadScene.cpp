/*
 * Drives the loading screen from a repeating timer: a tick runs at most one start-up step and
 * moves the bar by one percent. Steps and bar advance independently, and the screen leaves only
 * when the bar is full, the last step has set its flag and the network counts as available. The
 * constructor loads the UI package and observes the network, `continueInit` builds the view and
 * starts the timer, and `updateProgress` ends in `leave`, which picks what comes next. The parts
 * of the view are optional: without them the start-up still runs to its end.
 */
#include "game/core/FGUILoadScene.h"

#include "game/core/Navigation.h"
#include "game/data/CStrinCfg.h"
#include "game/data/GameData.h"
#include "game/data/MultiLanguageManager.h"
#include "game/data/NotificationPayloads.h"
#include "game/data/PersonManger.h"
#include "game/data/SkinManger.h"
#include "game/data/SongWaveManger.h"
#include "game/data/activity/ActivityManager.h"
#include "game/data/match/MatchManger.h"
#include "game/data/rank/RankInfoManager.h"
#include "game/data/songs/SongManger.h"
#include "game/data/songs/SongRecordManager.h"
#include "game/platform/DeviceLibrary.h"
#include "game/platform/MobileAdsLibrary.h"
#include "game/platform/MyConnectivityManager.h"
#include "game/platform/OrvellaClientLibrary.h"
#include "game/screens/home/FGUINetWorkLayer.h"

#include "ui/Package.h"
#include "ui/Transition.h"
#include "ui/Tween.h"

#include "engine/Engine.h"

#include <random>

namespace {

constexpr int tutorialSong = 19002;
constexpr int tutorialStart = 999;

} // namespace

// Runs before `init`, so the package is loaded by the time `continueInit` asks for its view. The
// observer captures `this` and therefore has to be withdrawn in the destructor.
FGUILoadScene::FGUILoadScene() {
    ui::Package::addPackage("UI/LoadScene");
    engine::Engine::instance().notifications().observe(
        this, notifyNetworkAvailableChanged, [this](engine::Object* payload) { onChangeNetWorkState(payload); });
}

// The timer and the network observer both hold `this`, so they are removed here, before the
// members they use are destroyed.
FGUILoadScene::~FGUILoadScene() {
    unscheduleAll();
    MobileAdsLibrary::getInstance()->cleanRewardedCallbacks();
    engine::Engine::instance().notifications().forget(this, notifyNetworkAvailableChanged);
}

void FGUILoadScene::onExit() {
    FGUIBaseScene::onExit();
    if (_background)
        ui::Tween::kill(_background);
}

void FGUILoadScene::continueInit() {
    MultiLanguageManager::getInstance()->init("data/language_support.json");
    ui::Root* root = getUIRoot();

    _background = ui::Loader::create("bg/loading_bg.png");
    _background->setFill(ui::Loader::Fill::Stretch);
    _background->setBox({0, 0, root->getWidth(), root->getHeight()});
    root->addChild(_background);

    _view = root->addFullScreen("LoadScene", "main");
    if (_view) {
        _decoration = _view->optionalChild<ui::Component>("n31");
        // Plain pointers beside the counted `_view`. They stay null when the view could not be
        // made, which is why each later use checks them.
        _progressBar = _view->child<ui::ProgressBar>("progress");
        _percentText = _view->child<ui::TextField>("n1");
        _view->setText("n7", getLocalString("Loading_Info"));
        if (_percentText)
            _percentText->setText("0%");
    }

    initStepsFunc();
    // At 0.032 seconds a tick, the 100 ticks that fill the bar take about 3.2 seconds, however
    // quickly the steps finish.
    schedule(
        "updateProgress", [this](float seconds) { updateProgress(seconds); }, 0.032f);

    GameData* data = GameData::getInstance();
    // Only an empty name is replaced, by one from ID#10000 to ID#99999 with both ends included; a
    // name already set is kept.
    if (data->getPlayerName().empty()) {
        std::uniform_int_distribution<int> number(10000, 99999);
        data->setPlayerName(engine::format("ID#%d", number(engine::Engine::instance().random())));
    }

    if (_view)
        _view->playTransition("in");
    if (_decoration)
        _decoration->playTransition("in");
}

// The steps run in the order of this list, each in a tick of its own, so the work is spread over
// several frames. The step that sets `_allStepsDone` has to stay last, since the flag lets the
// screen leave; a new step goes before it.
void FGUILoadScene::initStepsFunc() {
    _steps = {
        [] { DeviceLibrary::getInstance()->init(); },
        [] {
            // On the very first game this step does nothing, yet it still takes its tick. `leave`
            // tests the same flag to choose the tutorial.
            if (!GameData::getInstance()->getIsFirstGame()) {
                GameData::getInstance()->setRemoteConfigNumber(0);
                MobileAdsLibrary::getInstance()->initializeMobileAdsUIThread(false);
            }
        },
        [] { ui::Package::addPackage("UI/Common"); },
        [] { ActivityManager::getInstance()->init(); },
        [] { MatchManger::getInstance()->init(); },
        [] { SongManger::getInstance()->init(); },
        [] { SongRecordManager::getInstance()->init(); },
        [] { RankInfoManager::getInstance()->init(); },
        [] { PersonManger::getInstance()->init(); },
        [] { SongWaveManger::getInstance()->init(); },
        [] { SkinManger::getInstance()->init(); },
        [] { GameData::getInstance()->updateRankingsInfo(); },
        [] { OrvellaClientLibrary::getInstance()->initData(); },
        [this] { _allStepsDone = true; },
    };
}

// A payload that is not a `CCCBool` leaves the flag unchanged but is still handed to the network
// layer. The flag starts as true, so the screen waits only after a notification has reported the
// network as lost.
void FGUILoadScene::onChangeNetWorkState(engine::Object* payload) {
    if (const auto* available = dynamic_cast<const CCCBool*>(payload))
        _networkAvailable = available->value;
    FGUINetWorkLayer::followNetworkState(*getUIRoot(), payload);
}

// With the 14 steps of `initStepsFunc`, ticks 1 to 14 run them while the bar goes from 1 to 14,
// ticks 15 to 100 only fill the bar, and tick 101 is the first that can leave.
void FGUILoadScene::updateProgress(float) {
    if (_nextStep < _steps.size()) {
        // A copy: the step may change the list, as the last one does not, but a later one could.
        const std::function<void()> step = _steps[_nextStep++];
        step();
    }
    if (_progress < 100) {
        _progress += 1;
        if (_progressBar)
            _progressBar->setValue(_progress);
        if (_percentText)
            _percentText->setText(engine::format("%d%%", static_cast<int>(_progress)));
        return;
    }
    // The timer goes on while either condition is unmet, so a later tick picks up the change and
    // no other trigger is needed.
    if (!_allStepsDone || !_networkAvailable)
        return;
    if (_progressBar)
        _progressBar->setValue(100);
    if (_percentText)
        _percentText->setText(engine::format("%d%%", 100));
    // From here the exit is under way. If the timer kept running, the next tick would pass the
    // same checks and start the exit again.
    unschedule("updateProgress");
    GameData::getInstance()->playEffect("sound/switchscene1_1.mp3");
    if (_decoration) {
        // Stops an entrance that may still be playing, so that it does not run against the exit on
        // the same component.
        if (ui::Transition* in = _decoration->getTransition("in"))
            in->stop();
        _decoration->playTransition("out");
    }
    // With a view, the next scene waits for the end of the exit transition; without one there is
    // nothing to wait for.
    if (_view)
        _view->playTransition("out", [this] { leave(); });
    else
        leave();
}

void FGUILoadScene::leave() {
    GameData* data = GameData::getInstance();
    if (data->getIsFirstGame()) {
        data->setSelectSongType(tutorialStart);
        // A game closed during the tutorial plays it again at its next start: its unlock is counted once.
        SongRecordManager& records = *SongRecordManager::getInstance();
        // A missing record counts as locked, and the null test has to come before the record is
        // read.
        if (const SongRecordModel* tutorial = records.getRecord(tutorialSong); !tutorial || !tutorial->getIsUnlock())
            records.saveUnlock(tutorialSong, true, "tutorial", false);
        records.startPlayGame(tutorialSong, true, 0, false);
    } else {
        navigation::openHome();
    }
}
