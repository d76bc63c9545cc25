/*
 * Runs the battle-pass screen: progress, level rows, premium panel, featured reward, preview song
 * and the time left. handleInit builds the page, keeps its parts and the remaining seconds, and
 * calls updateUI, which fills everything and starts a one-second tick. The tick writes the time
 * back to ActivityManager and, at zero, ends the activity and posts a notification that this
 * screen also observes. Entering and leaving the scene switch the banner off and back, and leaving
 * also returns the music to the song being tried.
 */
#include "game/screens/meta/FGUIBattlePassLayer.h"

#include "game/data/CStrinCfg.h"
#include "game/data/GameData.h"
#include "game/data/activity/ActivityManager.h"
#include "game/data/songs/SongManger.h"
#include "game/screens/BannerState.h"
#include "game/screens/ControllerPage.h"
#include "game/screens/Marquee.h"
#include "game/screens/Progress.h"
#include "game/screens/SongPictures.h"
#include "game/screens/meta/FGUIBattlePassItem.h"

#include "ui/Package.h"
#include "ui/ProgressBar.h"
#include "ui/Root.h"
#include "ui/TextField.h"

#include "engine/Audio.h"
#include "engine/Engine.h"

#include <string>

namespace {

constexpr char tickKey[] = "updateOne";
constexpr int secondsOfDay = 86400;
constexpr int secondsOfHour = 3600;
constexpr int secondsOfMinute = 60;
/// A song title that fits this width stays still; a longer one scrolls until this much of its end shows.
constexpr float titleRoom = 160;
constexpr float titleShown = 150;
/// Pages of the premium panel's "c1".
constexpr int premiumClosedPage = 0;
constexpr int premiumOpenPage = 1;

GameData& data() {
    return *GameData::getInstance();
}

ActivityManager& pass() {
    return *ActivityManager::getInstance();
}

void showText(ui::Object* object, const std::string& text) {
    if (object)
        object->setText(text);
}

/// Days, hours and minutes of the seconds, each of two digits.
std::string countdownText(float seconds) {
    // Each unit is cut down, never rounded: 93784 seconds give 1 day with 7384 left, then 2 hours
    // with 184 left, then 3 minutes, shown as "01D 02H 03M". The last 4 seconds are dropped, so
    // under a minute reads as all zeros.
    const int days = static_cast<int>(seconds / secondsOfDay);
    const float rest = seconds - static_cast<float>(days * secondsOfDay);
    const int hours = static_cast<int>(rest / secondsOfHour);
    const int minutes = static_cast<int>((rest - static_cast<float>(hours * secondsOfHour)) / secondsOfMinute);
    return engine::format("%02dD %02dH %02dM", days, hours, minutes);
}

} // namespace

engine::Ref<FGUIBattlePassLayer> FGUIBattlePassLayer::create() {
    auto screen = engine::make<FGUIBattlePassLayer>();
    screen->handleInit();
    // Null tells the caller that the page could not be built; the half-made screen is released
    // here.
    return screen->_view ? screen : nullptr;
}

FGUIBattlePassLayer::FGUIBattlePassLayer() : _scheduler(&engine::Engine::instance().scheduler()) {
    ui::Package::addPackage("UI/BattlePassLayer");
    // Rows have to be bound before the list makes any, or _renderListItem would not recognise them
    // and would leave them unfilled.
    FGUIBattlePassItem::bindToPackage();
    engine::Engine::instance().notifications().observe(this, notifyActivityNotification,
                                                       [this](engine::Object* payload) { changeUI(payload); });
}

FGUIBattlePassLayer::~FGUIBattlePassLayer() {
    // The engine may have been shut down, or started again, while a caller still held the screen.
    if (!engine::Engine::isStarted())
        return;
    engine::Engine::instance().notifications().forgetAll(this);
    // The timer is removed only from the scheduler it was set on; a restarted engine may have
    // another one.
    if (&engine::Engine::instance().scheduler() == _scheduler)
        _scheduler->unscheduleAll(this);
}

void FGUIBattlePassLayer::handleInit() {
    ui::Component::handleInit();
    if (const ui::Root* root = ui::Root::current())
        setSize(root->getSize());
    setOpaque(true);
    _view = addFullScreen("BattlePassLayer", "main");
    // Without the page no part is looked up and no tick starts; updateUI and changeUI check for
    // the same case.
    if (!_view)
        return;
    _collectNote = _view->child<ui::Component>("m_collectNote");
    _activityName = _view->child("m_activityName");
    _activityWeek = _view->child("m_activityWeek");
    _activityCountDown = _view->child("m_activityCountDown");
    if ((_listenSong = _view->child<ui::Component>("m_listenSong"))) {
        // A Title remembers where its field stands at this moment, so it is made before the first
        // text is shown and can scroll.
        _songName = Title(_listenSong->child<ui::TextField>("name.title"));
        _songAuthor = Title(_listenSong->child<ui::TextField>("author.title"));
    }
    _starUnlock = _view->child<ui::Component>("m_starUnlock");
    if ((_closeBtn = _view->child<ui::Button>("m_closeBtn")))
        _closeBtn->onClick(this, &FGUIBattlePassLayer::onClickCloseBtn);
    if ((_specialBtn = _view->child<ui::Button>("m_specialBtn")))
        _specialBtn->onClick(this, &FGUIBattlePassLayer::onClickSpecialBtn);
    _list = _view->child<ui::List>("m_list");
    // Read before updateUI, which shows this value at once and starts counting it down.
    _countdown = static_cast<float>(pass().getCurCountDownTime());
    updateUI();
    _view->playTransition("in");
}

void FGUIBattlePassLayer::onEnter() {
    ui::Component::onEnter();
    // The old banner setting is kept before it is switched off, because onExit gives it back to
    // the scene.
    setIsShowBanner(data().getIsSceneShowBanner());
    bannerState::setForScene(false);
}

void FGUIBattlePassLayer::onExit() {
    ui::Component::onExit();
    SongManger& songs = *SongManger::getInstance();
    // The screen's own preview is stopped first, then the song the player was trying before takes
    // over again.
    songs.stopMusic();
    songs.listenMusic(data().getTrySongID());
    bannerState::setForScene(getIsShowBanner());
}

void FGUIBattlePassLayer::updateUI() {
    if (!_view)
        return;
    showProgress();
    showPreviewSong();
    showPremium();
    if (_list) {
        // The renderer and the item type are set before the count, since setting the count is what
        // makes the list ask for rows. The list is also filled before showSpecialReward scrolls
        // it.
        _list->setItemRenderer([this](int index, ui::Object* item) { _renderListItem(index, item); });
        _list->setDefaultItem(FGUIBattlePassItem::itemURL);
        _list->setVirtual();
        _list->setNumItems(pass().getActivityCount());
    }
    showText(_activityName, getLocalString("BP_theme"));
    showText(_activityWeek, engine::format("%s %d", getLocalString("BP_season"), seasonNumber));
    showCountdown();
    showSpecialReward(pass().nextPecialReward(true), pass().nextNoGetRewardIndex(), false);
    // Dropping the old tick first keeps a repeated updateUI from leaving two of them, which would
    // take two seconds off the time every second.
    _scheduler->unschedule(this, tickKey);
    _scheduler->schedule(
        this, tickKey, [this](float seconds) { updateOne(seconds); }, 1.0f);
}

void FGUIBattlePassLayer::showProgress() {
    if (!_collectNote)
        return;
    const int cur = pass().getCurActivityNumber();
    const int final = pass().getFinalActivityNumber();
    if (auto* bar = _collectNote->child<ui::ProgressBar>("m_rewardPro")) {
        bar->setValue(percentOf(cur, final));
        bar->setText("score", engine::format("%d/%d", cur, final));
    }
    _collectNote->setText("m_tips", getLocalString("BP_mission"));
    _collectNote->setText("m_level", engine::format("%d", pass().getBattlePassLevel()));
}

void FGUIBattlePassLayer::showPreviewSong() {
    const SongModel* song = SongManger::getInstance()->getSongByID(previewSong);
    if (!song)
        return;
    // A song that still has to be downloaded is not played, but its cover, title and author are
    // shown all the same. The music does not depend on the panel either, which is checked only
    // afterwards.
    if (!SongManger::getInstance()->isNeedDownLoad(previewSong, false))
        engine::Engine::instance().audio().playBackgroundMusic("mp3/" + song->getSongFile() + ".mp3", true, 0);
    if (!_listenSong)
        return;
    _listenSong->setPicture("icon.icon.icon", coverUrl(song->getCoverID()));
    _songName.show(song->getSongName());
    _songAuthor.show(song->getAuthor());
}

// A missing field gives an empty Title, whose show does nothing.
FGUIBattlePassLayer::Title::Title(ui::TextField* field) : field(field), home(field ? field->getXY() : engine::Vec2{}) {}

void FGUIBattlePassLayer::Title::show(const std::string& text) const {
    if (field)
        showMarquee(*field, text, home, titleRoom, titleShown);
}

void FGUIBattlePassLayer::showPremium() {
    if (!_starUnlock)
        return;
    if (!pass().getIsUnlockSpecial()) {
        const int stars = data().getTotalStar();
        selectPage(_starUnlock, premiumClosedPage);
        _starUnlock->setText("m_tips",
                             engine::format("%d %s", ActivityManager::premiumStars, getLocalString("BP_unlock")));
        _starUnlock->setText("m_finishnumber",
                             engine::format("([color=#59ee9b]%d[/color]/%d)", stars, ActivityManager::premiumStars));
        if (auto* bar = _starUnlock->child<ui::ProgressBar>("m_finishPro"))
            bar->setValue(percentOf(stars, ActivityManager::premiumStars));
    } else {
        selectPage(_starUnlock, premiumOpenPage);
        // Once premium is open the bar is simply full, whatever the star count is.
        if (auto* bar = _starUnlock->child<ui::ProgressBar>("m_finishPro"))
            bar->setValue(100);
        _starUnlock->setText("m_finish", getLocalString("BP_acquired"));
    }
    _starUnlock->setText("m_premium", getLocalString("BP_Premium"));
}

void FGUIBattlePassLayer::showCountdown() {
    showText(_activityCountDown, countdownText(_countdown));
}

// The reward featured on the button and the row scrolled to may differ: a refresh features the
// next special reward but scrolls to the next one not yet taken, while a click on the button uses
// one position for both. If the position has no reward, neither the button nor the scroll changes.
void FGUIBattlePassLayer::showSpecialReward(int position, int scrolledTo, bool animated) {
    const VAReward* row = pass().getActivityReward(position);
    if (!row)
        return;
    if (_specialBtn) {
        // The qualified name reaches the two-argument setText of Component, which a setText
        // declared in Button would hide.
        _specialBtn->ui::Component::setText("m_tips", getLocalString(row->getName().c_str()));
        _specialBtn->ui::Component::setText("m_level", engine::format("%d", row->getLevel()));
    }
    // The table may hold a single row, whose fraction is 0 rather than a division by zero.
    if (_list)
        _list->setScrollPercent(pass().getListFraction(scrolledTo), animated);
}

void FGUIBattlePassLayer::changeUI(engine::Object*) {
    if (!_view)
        return;
    // Only progress and the featured reward are refreshed here; the list rows listen for claims on
    // their own.
    showProgress();
    showSpecialReward(pass().nextPecialReward(true), pass().nextNoGetRewardIndex(), false);
}

void FGUIBattlePassLayer::updateOne(float) {
    // Each tick counts as exactly one second, whatever time really passed. From 2, the first tick
    // leaves 1 and shows the time, and the second reaches 0 and ends the activity.
    _countdown -= 1;
    pass().setCurCountDownTime(static_cast<int>(_countdown));
    if (_countdown > 0) {
        showCountdown();
        return;
    }
    // The zeros are written out because a countdown that began at 0 is already at -1 here.
    showText(_activityCountDown, engine::format("%02dD %02dH %02dM", 0, 0, 0));
    _scheduler->unschedule(this, tickKey);
    // The activity is marked as over before the notification goes out, so observers that ask
    // ActivityManager already get the new state.
    pass().setIsActivitying(false);
    engine::Engine::instance().notifications().post(notifyActivityNotification);
}

void FGUIBattlePassLayer::_renderListItem(int index, ui::Object* item) {
    // The list index is used directly as the position, as both count from 0.
    if (auto* row = dynamic_cast<FGUIBattlePassItem*>(item))
        row->setBattlePassItem(pass().getActivityReward(index));
}

void FGUIBattlePassLayer::onClickCloseBtn(ui::Event&) {
    // Leaving the parent may drop the last reference, so this one keeps the screen alive until the
    // handler has returned.
    const engine::Ref<FGUIBattlePassLayer> keep(this);
    removeFromParent();
}

void FGUIBattlePassLayer::onClickSpecialBtn(ui::Event&) {
    const int position = pass().nextPecialReward(false);
    // The same position is passed twice, so the list glides to the very reward that the button now
    // shows.
    showSpecialReward(position, position, true);
}
