/*
 * Shows the day's three challenge songs and the state of their reward, and starts a chosen song.
 * `changeUI` takes the whole state from the clock and `GameData`; it runs on opening, on the daily
 * notification and after a song is started. Between those, `updateOne` counts the two cached times
 * down by itself and asks `GameData` to move on when one runs out. The change posted by the daily
 * reset leads back to `changeUI`.
 */
#include "game/screens/home/FGUIDailyChellengeLayer.h"

#include "game/core/SortingOrders.h"
#include "game/data/CStrinCfg.h"
#include "game/data/GameData.h"
#include "game/data/songs/SongRecordManager.h"
#include "game/screens/BannerState.h"
#include "game/screens/ControllerPage.h"
#include "game/screens/CountdownText.h"
#include "game/screens/Marquee.h"
#include "game/screens/Progress.h"
#include "game/screens/SongPictures.h"
#include "game/screens/UiHelpers.h"
#include "game/screens/home/FGUIDoubleRewardLayer.h"

#include "ui/Package.h"
#include "ui/Root.h"

#include "engine/Engine.h"

#include <string>

namespace {

constexpr char clickSound[] = "sound/startBtn.mp3";
constexpr char closeSound[] = "sound/menuClick.mp3";
constexpr char tickKey[] = "updateOne";

/// Pages of "c1": of the popup, whether the daily double runs; of a song's card, whether it is still to play.
constexpr int doubleIdlePage = 0;
constexpr int doubleRunningPage = 1;
constexpr int songDonePage = 0;
constexpr int songToPlayPage = 1;
/// Pages of the popup's "c2": whether the reward can be taken now.
constexpr int rewardWaitingPage = 0;
constexpr int rewardReadyPage = 1;

// `songCount` indexes this table, so the two must change together.
constexpr const char* songItemNames[] = {"m_songItem1", "m_songItem2", "m_songItem3"};
/// The room of a song's name, and how much of a long one shows at the end of its scroll.
constexpr float nameRoom = 290;
constexpr float nameShown = 280;

GameData& data() {
    return *GameData::getInstance();
}

// Parts the package lacks are null, so their texts are set through this check.
void showText(ui::Object* object, const std::string& text) {
    if (object)
        object->setText(text);
}

} // namespace

engine::Ref<FGUIDailyChellengeLayer> FGUIDailyChellengeLayer::create() {
    auto popup = engine::make<FGUIDailyChellengeLayer>();
    popup->handleInit();
    return popup->_view ? popup : nullptr;
}

engine::Ref<FGUIDailyChellengeLayer> FGUIDailyChellengeLayer::open() {
    ui::Root* root = ui::Root::current();
    if (!root)
        return nullptr;
    auto popup = create();
    if (popup)
        root->addChild(popup, popupOrder);
    return popup;
}

// The package is added here because `handleInit` builds the view from it. The scheduler is kept so
// that the destructor can tell whether the engine still runs the same one.
FGUIDailyChellengeLayer::FGUIDailyChellengeLayer() : _scheduler(&engine::Engine::instance().scheduler()) {
    ui::Package::addPackage("UI/DailyChallengeLayer");
    engine::Engine::instance().notifications().observe(this, notifyDailyLocalTimeChange,
                                                       [this](engine::Object* payload) { changeUI(payload); });
}

FGUIDailyChellengeLayer::~FGUIDailyChellengeLayer() {
    // The engine may have been shut down, or started again, while a caller still held the popup.
    if (!engine::Engine::isStarted())
        return;
    engine::Engine::instance().notifications().forgetAll(this);
    // The kept pointer is merely compared until it proves to be the current scheduler. The tick
    // captures a bare `this`, so it has to be withdrawn here.
    if (&engine::Engine::instance().scheduler() == _scheduler)
        _scheduler->unscheduleAll(this);
}

void FGUIDailyChellengeLayer::handleInit() {
    ui::Component::handleInit();
    if (const ui::Root* root = ui::Root::current())
        setSize(root->getSize());
    setOpaque(true);
    _view = addFullScreen("DailyChallengeLayer", "main");
    if (!_view)
        return;
    _countTime = _view->child("m_countTime1");
    _rewardCountdown = _view->child("m_rewardCountdown");
    for (int index = 0; index < songCount; ++index) {
        SongCard& card = _songCards[index];
        if (!(card.item = _view->child<ui::Component>(songItemNames[index])))
            continue;
        // The button knows its entry, so that one handler serves the three.
        if ((card.playBtn = card.item->child<ui::Button>("m_playBtn"))) {
            card.playBtn->setData(index);
            card.playBtn->onClick(this, &FGUIDailyChellengeLayer::onClickPlayBtn);
        }
        // The resting place is recorded before `updateUI` can start a scroll, so that each redraw
        // starts out from the same point.
        if ((card.name = card.item->child<ui::TextField>("m_songName.title")))
            card.nameHome = card.name->getXY();
    }
    if ((_finishPro = _view->child<ui::ProgressBar>("m_finsihPro")))
        _finishScore = _finishPro->child("score");
    if ((_rewardTips = _view->child("m_rewardTips"))) {
        // Matches `_isTipsShown`, which starts false, so the first toggle shows the bubble.
        _rewardTips->setVisible(false);
        _view->setText("m_rewardTips.n1", getLocalString("Daily_Reward_Info"));
    }
    _view->onClick("m_closeBtn", this, &FGUIDailyChellengeLayer::onClickCloseBtn);
    _view->onClick("m_rewardBtn", this, &FGUIDailyChellengeLayer::onClickRewardBtn);
    updateUI();
    _view->playTransition("in");
    uiHelpers::playForever(*_view, "loop");
}

void FGUIDailyChellengeLayer::onEnter() {
    ui::Component::onEnter();
    bannerState::showForPopup();
}

// Leaving the stage does not end the one-second tick; the destructor does.
void FGUIDailyChellengeLayer::onExit() {
    bannerState::restoreForScene();
    ui::Component::onExit();
}

void FGUIDailyChellengeLayer::updateUI() {
    if (!_view)
        return;
    changeUI(nullptr);
    _view->setText("m_dailyText", getLocalString("Daily_Title"));
    _view->setText("m_rewardConnect", getLocalString("Daily_Info"));
    _view->setText("m_doubleLabel", getLocalString("Daily_Bonus"));
    _scheduler->schedule(
        this, tickKey, [this](float seconds) { updateOne(seconds); }, 1.0f);
}

void FGUIDailyChellengeLayer::changeUI(engine::Object*) {
    if (!_view)
        return;
    // Reading the clock again drops any error the tick has gathered by counting whole seconds.
    _secondsToRenewal = secondsToLocalMidnight();
    _isDoubleRunning = data().getIsDailyDouble();
    // An end at 5000 with the clock at 1400 leaves 3600 seconds. The subtraction comes before the
    // narrowing, because a float holds every whole number only up to 16,777,216.
    _doubleSecondsLeft = _isDoubleRunning ? static_cast<float>(data().getDailyDoubleTime() - wallSeconds()) : 0;
    selectPage(_view.get(), _isDoubleRunning ? doubleRunningPage : doubleIdlePage);
    showText(_countTime, countdownText(_secondsToRenewal));
    showText(_rewardCountdown, countdownText(_doubleSecondsLeft));

    const int finished = data().getDailyChellengeFinishCount();
    if (_finishPro)
        _finishPro->setValue(percentOf(finished, songCount));
    // The 3 is written out here, so it has to change along with `songCount`.
    showText(_finishScore, engine::format("%d/3", finished));
    // The same test decides the click in `onClickRewardBtn`, so the button's look and its effect
    // agree. With three songs done and the double already running, the waiting page shows.
    if (ui::Controller* reward = _view->getController("c2"))
        reward->setSelectedIndex(finished == songCount && !_isDoubleRunning ? rewardReadyPage : rewardWaitingPage);
    // A new day brings new songs, so the cards are drawn again with the counts.
    for (int index = 0; index < songCount; ++index)
        showSong(index);
}

void FGUIDailyChellengeLayer::showSong(int index) {
    const SongCard& card = _songCards[index];
    if (!card.item)
        return;
    const ChellengeModel* entry = data().getDailyChellengeModel(index);
    // Without an entry for this index the card is hidden; a later redraw that finds one shows it
    // again.
    card.item->setVisible(entry != nullptr);
    if (!entry)
        return;
    card.item->setPicture("m_icon", coverUrl(entry->getCoverID()));
    // A song without a record still gets its picture and button, while name and author keep their
    // earlier texts.
    if (const SongRecordModel* record = SongRecordManager::getInstance()->getRecord(entry->getSongID())) {
        if (card.name)
            showMarquee(*card.name, record->getSongName(), card.nameHome, nameRoom, nameShown);
        card.item->setText("m_author", record->getAuthor());
    }
    if (card.playBtn)
        card.playBtn->setText(getLocalString("Play_Game"));
    if (entry->getIsChellengeFinish()) {
        selectPage(card.item, songDonePage);
        card.item->setText("m_songWave", engine::format("%d", entry->getSongWave()));
    } else {
        selectPage(card.item, songToPlayPage);
        card.item->setText("m_songWave", engine::format("x2 %s", getLocalString("Daily_Bonus")));
    }
}

void FGUIDailyChellengeLayer::updateOne(float) {
    _secondsToRenewal -= 1;
    // Decided before the double is handled: should `updateDailyDoubleTime` lead to `changeUI`, the
    // counters are replaced, yet the renewal due in this tick is still asked for. With 1 second
    // left the count falls to 0 and is due; if the date has not moved on, the next tick reaches -1
    // and asks again.
    const bool renewalDue = _secondsToRenewal <= 0;
    showText(_countTime, countdownText(_secondsToRenewal));
    if (_isDoubleRunning) {
        _doubleSecondsLeft -= 1;
        if (_doubleSecondsLeft <= 0)
            data().updateDailyDoubleTime();
        showText(_rewardCountdown, countdownText(_doubleSecondsLeft));
    }
    // The reset posts the change that counts the next day; until the date has moved on, each tick asks again.
    if (renewalDue)
        data().updateDailyLocalTime();
}

void FGUIDailyChellengeLayer::onClickRewardBtn(ui::Event&) {
    data().playEffect(clickSound);
    // Asked of the data afresh, not read from the page on show. When the reward is ready the
    // bubble is left alone; otherwise each click toggles it.
    if (data().getDailyChellengeFinishCount() == songCount && !data().getIsDailyDouble()) {
        if (ui::Root* root = ui::Root::current())
            if (auto reward = FGUIDoubleRewardLayer::create())
                root->addChild(reward, popupOrder);
        return;
    }
    _isTipsShown = !_isTipsShown;
    if (!_rewardTips)
        return;
    _rewardTips->setVisible(_isTipsShown);
    if (auto* bubble = dynamic_cast<ui::Component*>(_rewardTips); bubble && _isTipsShown)
        bubble->playTransition("in");
}

void FGUIDailyChellengeLayer::onClickPlayBtn(ui::Event& event) {
    ChellengeModel* entry = data().getDailyChellengeModel(event.sender->getData());
    // The index was stored on the button in `handleInit`. `_isStarting` is not cleared again in
    // this class, so one popup starts at most one run.
    if (_isStarting || !entry || entry->getIsChellengeFinish())
        return;
    _isStarting = true;
    // Marked before the run begins, so starting a song uses it up whatever the result. With one
    // song done before, the redraw below shows 2/3.
    entry->setIsChellengeFinish(true);
    data().setDailyChellengeModel();
    // The start code has to be in place before `startPlayGame` begins the run.
    data().setSelectSongType(challengeStart);
    data().playEffect(clickSound);
    changeUI(nullptr);
    const int songID = entry->getSongID();
    SongRecordManager::getInstance()->startPlayGame(songID, false, songID, false);
}

void FGUIDailyChellengeLayer::onClickCloseBtn(ui::Event&) {
    // Removal may drop the last other reference while the popup's own click is still being
    // handled; this one keeps it alive until the handler ends.
    const engine::Ref<FGUIDailyChellengeLayer> keep(this);
    removeFromParent();
    data().playEffect(closeSound);
}
