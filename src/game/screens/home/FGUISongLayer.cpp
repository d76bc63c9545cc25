/*
 * Runs the song page: a banner for the previewed song, four tabs over one virtual list, a token
 * box and a countdown to midnight. The open tab is kept in `GameData` as the select-song type; a
 * tab click writes it and posts a notification, on which `_changeSongList` rebuilds `_rows` from
 * the catalogue and lets the list draw rows from them. Preview changes also arrive as
 * notifications: they repaint the banner and set `_listenSong`, the song that the banner's play
 * button starts. A one-second tick counts down between calls of `changeUI`, which reads the real
 * time again.
 */
#include "game/screens/home/FGUISongLayer.h"

#include "game/core/Navigation.h"
#include "game/data/CStrinCfg.h"
#include "game/data/GameData.h"
#include "game/data/MultiLanguageManager.h"
#include "game/data/NotificationPayloads.h"
#include "game/data/activity/ActivityManager.h"
#include "game/data/songs/SongManger.h"
#include "game/data/songs/SongRecordManager.h"
#include "game/screens/ControllerPage.h"
#include "game/screens/CountdownText.h"
#include "game/screens/SongPictures.h"
#include "game/screens/UiHelpers.h"
#include "game/screens/VideoRequest.h"
#include "game/screens/home/FGUINewSongItem.h"
#include "game/screens/home/SongListNotifications.h"

#include "ui/Button.h"
#include "ui/List.h"
#include "ui/Loader.h"
#include "ui/Package.h"
#include "ui/Transition.h"

#include "engine/Engine.h"
#include "engine/Log.h"

#include <cstdlib>
#include <set>
#include <string>

namespace {

constexpr char tabSound[] = "sound/switchPage_new.mp3";
constexpr char clickSound[] = "sound/startBtn.mp3";
constexpr char openSound[] = "sound/windowsopen.mp3";
constexpr char boxPreviewSound[] = "sound/itemreward.mp3";
constexpr char tickKey[] = "updateOne";

// Stands in when the last played song is unknown or its preview has yet to be downloaded, and
// leads the songs of the first tab.
constexpr int tutorialSong = 19002;
// Tab numbers run from 1 to 4 and serve as the tab buttons' names too; the switch's controller
// pages are one lower.
constexpr int allSongsTab = 1;
constexpr int hotTab = 2;
constexpr int pianoTab = 3;
constexpr int favouritesTab = 4;
/// The start code of the banner's play button.
constexpr int bannerStart = 666;
/// Tags the all-songs list's scroll listener, so that only it is removed.
constexpr int scrollTag = 100;
/// How far down the all-songs list the top button shows.
constexpr float topButtonFrom = 1500;
/// The page's own estimate of row heights, by row kind, for scrolling to the previewed song.
constexpr float songRowEstimate = 158;
constexpr float titleRowEstimate = 400;
constexpr float taskRowEstimate = 82;
/// A kind of row that the catalogue does not use, estimated as a star task.
constexpr int spareRowKind = 3;

GameData& data() {
    return *GameData::getInstance();
}

// Accepts a null component, so callers need not check whether the banner's parts were found.
void stop(ui::Component* component, const char* name) {
    if (component)
        if (ui::Transition* transition = uiHelpers::transitionOrWarn(*component, name))
            transition->stop();
}

void play(ui::Component* component, const char* name, int times = 1) {
    if (component)
        if (ui::Transition* transition = uiHelpers::transitionOrWarn(*component, name))
            transition->play(times, 0);
}

void showText(ui::Object* object, const std::string& text) {
    if (object)
        object->setText(text);
}

// Unlock type 0 needs no unlocking, so such a song counts as open even when its record was never
// marked unlocked.
bool isLocked(const SongRecordModel& record) {
    return !record.getIsUnlock() && record.getUnlockType() != 0;
}

// The start code takes the place of the tab number in the select-song type; the constructor sets
// that back to the first tab when the page is next made.
void startFromBanner(int songID) {
    data().setSelectSongType(bannerStart);
    SongRecordManager::getInstance()->startPlayGame(songID, false, 0, false);
}

} // namespace

// Settles the tab and the preview song in `GameData` before `handleInit` reads them. The observers
// are registered while the children are still unset, which is why the handlers test their
// pointers.
FGUISongLayer::FGUISongLayer()
    : _tabCaptionKeys{"All_Songs", "NewHot_Songs", "Piano_Songs", "Favorite_Songs"},
      _scheduler(&engine::Engine::instance().scheduler()) {
    GameData& player = data();
    player.setSelectSongType(allSongsTab);
    // A song whose preview is not on the device cannot be previewed before it is downloaded.
    const SongManger& songs = *SongManger::getInstance();
    const int playSong = player.getPlaySongID();
    if (songs.getSongByID(playSong)) {
        // A known song keeps its place as the play song even if its preview is missing; only the
        // previewed song falls back to the tutorial. An unknown song is replaced in both.
        player.setTrySongID(songs.isNeedDownLoad(playSong, true) ? tutorialSong : playSong);
    } else {
        player.setPlaySongID(tutorialSong);
        player.setTrySongID(tutorialSong);
    }

    // The page is made of the shared look and of song rows, which the start-up and the page load in that order.
    ui::Package::addPackage("UI/Common");
    ui::Package::addPackage("UI/SongItem");
    ui::Package::addPackage("UI/SongLayer");
    FGUINewSongItem::bindToPackage();

    engine::Notifications& centre = engine::Engine::instance().notifications();
    centre.observe(this, notifyLanguage, [this](engine::Object* p) { _onChangeLanguage(p); });
    centre.observe(this, notifyChangeSongList, [this](engine::Object* p) { _changeSongList(p); });
    centre.observe(this, notifyChangeListenIcon, [this](engine::Object* p) { _changeListenIcon(p); });
    centre.observe(this, notifyDailyLocalTimeChange, [this](engine::Object* p) { changeUI(p); });
    centre.observe(this, notifyActivityNotification, [this](engine::Object* p) { _onChangeActivity(p); });
}

// Finds the children first, then fills them by calling the same handlers that later serve the
// notifications, so the first drawing and the updates share one path. Without a view it stops
// before the tick is scheduled.
void FGUISongLayer::handleInit() {
    ui::Component::handleInit();
    _view = addFullScreen("SongLayer", "main");
    if (!_view)
        return;
    setSize(_view->getSize());

    _dailyBtn = _view->child<ui::Button>("m_dailyBtn");
    _view->onClick("m_dailyBtn", this, &FGUISongLayer::_onDailyChellengeBtn);
    _topBtn = _view->child<ui::Button>("m_topBtn");
    _view->onClick("m_topBtn", this, &FGUISongLayer::_onTopBtn);
    if (_topBtn)
        _topBtn->setVisible(_isTopShown);
    _playBtn = _view->child<ui::Button>("m_playBtn");
    _view->onClick("m_playBtn", this, &FGUISongLayer::_onPlayBtn);
    _playLock = _view->child("m_playBtn.m_icon");

    findTabs();
    findBanner();
    findTokenBox();

    _songList = _view->child<ui::List>("m_songList");
    // Measured before the scroll position is worked out, because `_getCurListenSongPosY` subtracts
    // half of this height.
    if (_songList)
        _listHeight = _songList->getHeight();
    // Stored before the list is filled: on the first tab `_changeSongList` scrolls to this saved
    // position, which brings the previewed song into sight.
    data().setHomeSongListPosY(_getCurListenSongPosY());
    // A payload is needed even for this direct call, since `_changeSongList` returns on anything
    // that is not a `CCCBool`.
    const engine::Ref<CCCBool> toTheRight = engine::make<CCCBool>();
    _changeSongList(toTheRight);

    SongManger::getInstance()->listenMusic(data().getTrySongID());
    changeUI(nullptr);
    _onChangeLanguage(nullptr);
    // The interval must stay at one second, because `updateOne` takes exactly 1 off its counters
    // and ignores the elapsed time it is given.
    _scheduler->schedule(
        this, tickKey, [this](float dt) { updateOne(dt); }, 1.0f);
}

void FGUISongLayer::findTabs() {
    _selectwitch = _view->child<ui::Component>("m_selectwitch");
    if (!_selectwitch)
        return;
    const char* names[] = {"n4", "n5", "n6", "n7"};
    for (size_t index = 0; index < _tabButtons.size(); ++index) {
        ui::Button* tab = _selectwitch->child<ui::Button>(names[index]);
        _tabButtons[index] = tab;
        if (!tab)
            continue;
        // The tab handler reads the tab's number from its name.
        tab->setName(std::to_string(index + 1));
        tab->onClick(this, &FGUISongLayer::_onSelectwitchBtn);
    }
    // Comes after the renaming, because the selected button is found by comparing its name with
    // the tab number.
    _updateSelectwitch();
}

void FGUISongLayer::findBanner() {
    _itemAni = _view->child<ui::Component>("m_ItemAni");
    _title = _view->child<ui::Component>("m_title");
    _cover = _view->child<ui::Loader>("m_title.icon.icon");
    // Builds the payload that a preview change carries, with the flag false for a playing song, so
    // the banner gets its cover, lock and animation through the usual handler.
    const engine::Ref<CCReWard> started = engine::make<CCReWard>();
    started->flag = false;
    started->value = data().getTrySongID();
    _changeListenIcon(started);
}

// The box is optional in the package. Without it `_tokenBox` stays null, and the methods that use
// it do nothing with it.
void FGUISongLayer::findTokenBox() {
    auto* box = _view->optionalChild<ui::Component>("m_collectReward");
    if (!box)
        return;
    _tokenBox = std::make_unique<TokenBoxPanel>(*box);
    _tokenBox->bind(this, &FGUISongLayer::_onCollectRewardBtn, &FGUISongLayer::_onBatterPassBtn);
    _updateSongWaveReward();
    _onChangeActivity(nullptr);
}

// Rebuilds the list for the tab stored in `GameData`, so the tab must be written before the
// notification is posted. The payload carries only the direction of the page transition.
void FGUISongLayer::_changeSongList(engine::Object* payload) {
    const auto* toTheLeft = dynamic_cast<const CCCBool*>(payload);
    if (!toTheLeft || !_songList)
        return;
    const char* transition = toTheLeft->value ? "left" : "right";
    const int tab = data().getSelectSongType();
    if (tab != allSongsTab && _topBtn)
        _topBtn->setVisible(false);
    // Removed before the rows change, so that scrolling caused by the refill or by another tab
    // cannot overwrite the saved position of the all-songs list.
    _songList->onScroll().remove(scrollTag);

    fillRows(tab);
    holdCovers();
    _rowCount = static_cast<int>(_rows.size());
    // The renderer and the row item are in place before the count is set, because from then on the
    // list may ask for rows.
    _songList->setItemRenderer([this](int index, ui::Object* item) { _renderListItem(index, item); });
    _songList->setDefaultItem(FGUINewSongItem::itemURL);
    _songList->setVirtual();
    _songList->setNumItems(_rowCount);

    if (tab == allSongsTab) {
        _songList->onScroll().add(
            this, [this](ui::Event& event) { _doSpecialEffect(event); }, scrollTag);
        _songList->setScrollPos(data().getHomeSongListPosY(), false);
        // Other tabs hide the button without touching `_isTopShown`, so coming back restores the
        // state that belongs to the saved position.
        if (_topBtn && !_topBtn->isVisible())
            _topBtn->setVisible(_isTopShown);
    } else {
        _songList->setScrollPos(0, false);
    }
    _view->playTransition(transition);
}

// Keeps catalogue order, apart from the tutorial. The first tab also keeps title and star-task
// rows, while the others take only songs that match. A number outside the four tabs leaves the
// list empty.
void FGUISongLayer::fillRows(int tab) {
    _rows.clear();
    const SongRecordManager& records = *SongRecordManager::getInstance();
    // Looked up in a pass of its own, because the tutorial may stand after the first song, where
    // it has to be inserted. It stays null if the catalogue lacks it, and then no row is added or
    // skipped.
    SongRecordModel* tutorial = nullptr;
    for (int index = 0; index < records.getRecordCount(); ++index)
        if (records.getRecordByIndex(index)->getSongID() == tutorialSong)
            tutorial = records.getRecordByIndex(index);
    bool tutorialPlaced = false;
    for (int index = 0; index < records.getRecordCount(); ++index) {
        SongRecordModel* record = records.getRecordByIndex(index);
        const bool isSong = records.getRecordTypeByIndex(index) == SongRow::songRow;
        switch (tab) {
        case allSongsTab:
            // The tutorial leads the songs, wherever the catalogue has it.
            if (isSong && !tutorialPlaced) {
                // Set at the first song, so the insertion happens once. For example title, A,
                // tutorial, B becomes title, tutorial, A, B: the tutorial goes in ahead of A and
                // is skipped at its own place.
                tutorialPlaced = true;
                if (tutorial)
                    _rows.push_back(tutorial);
            }
            if (record != tutorial)
                _rows.push_back(record);
            break;
        case hotTab:
            if (isSong && (record->getSongTag() == 1 || record->getSongTag() == 2))
                _rows.push_back(record);
            break;
        case pianoTab:
            if (isSong && (record->getSongType() == 1 || record->getSongType() == 2))
                _rows.push_back(record);
            break;
        case favouritesTab:
            if (isSong && record->getIsCollection())
                _rows.push_back(record);
            break;
        default: break;
        }
    }
}

// Keeps a shared reference to the cover of each listed song that has a picture file, so that the
// textures stay loaded while rows are scrolled in and out.
void FGUISongLayer::holdCovers() {
    engine::Engine& engine = engine::Engine::instance();
    std::vector<std::shared_ptr<const engine::Picture>> covers;
    std::set<int> seen;
    // Rows with the same cover id add one reference between them, and a cover without a file is
    // left out.
    for (const SongRecordModel* record : _rows)
        if (const std::string url = coverUrl(record->getCoverID());
            seen.insert(record->getCoverID()).second && engine.files().exists(url))
            covers.push_back(engine.textures().get(url));
    // The old references are dropped only after the new ones are taken, so a cover used by both
    // tabs is not released in between.
    _covers = std::move(covers);
}

// Called by the list whenever a row has to show an index. The range check guards `_rows`, and an
// item of another class is left alone.
void FGUISongLayer::_renderListItem(int index, ui::Object* item) {
    auto* row = dynamic_cast<FGUINewSongItem*>(item);
    if (row && index >= 0 && index < static_cast<int>(_rows.size()))
        row->setNewSongItem(_rows[index], false, false, false);
}

// Adds up estimated heights over the catalogue until the previewed song, its own row included,
// then takes off half the list's height, which puts the row's lower edge near the middle. With a
// height of 1000 and the rows title, song, previewed song, that is -500 + 400 + 158 + 158 = 216. A
// song that is not found gives 0, the top.
float FGUISongLayer::_getCurListenSongPosY() const {
    const int song = data().getTrySongID();
    // The tutorial is moved up to lead the songs, so its place in the catalogue says nothing about
    // where it is drawn.
    if (song == tutorialSong)
        return 0;
    const SongRecordManager& records = *SongRecordManager::getInstance();
    float position = -0.5f * _listHeight;
    for (int index = 0; index < records.getRecordCount(); ++index) {
        switch (records.getRecordTypeByIndex(index)) {
        case SongRow::songRow: position += songRowEstimate; break;
        case SongRow::titleRow: position += titleRowEstimate; break;
        case spareRowKind:
        case SongRow::starTaskRow: position += taskRowEstimate; break;
        default: break;
        }
        if (records.getRecordByIndex(index)->getSongID() == song)
            return position;
    }
    return 0;
}

// The button changes only when the position crosses 1500: 1499 hides it, 1500 shows it, and
// further scrolling on the same side changes nothing. A negative position leaves the button as it
// is. The position is saved in all cases, for the return to this tab.
void FGUISongLayer::_doSpecialEffect(ui::Event&) {
    const float position = _songList->getScrollPos();
    if (position >= 0 && position < topButtonFrom && _isTopShown)
        showTopButton(false);
    else if (position >= topButtonFrom && !_isTopShown)
        showTopButton(true);
    data().setHomeSongListPosY(position);
}

void FGUISongLayer::showTopButton(bool shown) {
    _isTopShown = shown;
    if (_topBtn)
        _topBtn->setVisible(shown);
}

void FGUISongLayer::_onTopBtn(ui::Event&) {
    if (_songList)
        _songList->scrollTop(false);
}

void FGUISongLayer::_onSelectwitchBtn(ui::Event& event) {
    const auto* tab = dynamic_cast<const ui::Button*>(event.sender);
    // Acts only if the button is selected after the click; the tab sound plays either way.
    if (tab && tab->isSelected()) {
        const int chosen = std::atoi(tab->getName().c_str());
        // Read before the new tab is stored, since the comparison below decides the direction:
        // from tab 3 to tab 1 gives true and the "left" transition, from 1 to 3 gives "right".
        const int before = data().getSelectSongType();
        data().setSelectSongType(chosen);
        _updateSelectwitch();
        const engine::Ref<CCCBool> toTheLeft = engine::make<CCCBool>();
        toTheLeft->value = chosen < before;
        engine::Engine::instance().notifications().post(notifyChangeSongList, toTheLeft);
    }
    data().playEffect(tabSound);
}

// Tab 2 selects page 1 and the button named "2", and deselects the other three. For a number
// outside 1 to 4 the buttons keep their state.
void FGUISongLayer::_updateSelectwitch() {
    const int tab = data().getSelectSongType();
    selectPage(_selectwitch, tab - 1);
    if (tab < allSongsTab || tab > favouritesTab)
        return;
    for (ui::Button* button : _tabButtons)
        if (button)
            button->setSelected(button->getName() == std::to_string(tab));
}

// A true flag means that the preview has stopped: the banner changes its animation and keeps the
// cover. A false flag means that the song in `value` now plays, so cover, lock and animations are
// set for it.
void FGUISongLayer::_changeListenIcon(engine::Object* payload) {
    const auto* change = dynamic_cast<const CCReWard*>(payload);
    if (!change)
        return;
    // Stored before the flag is looked at, so the play button follows the last reported song even
    // when its preview has stopped.
    _listenSong = change->value;
    if (change->flag) {
        stop(_itemAni, "t0");
        play(_itemAni, "t1");
        stop(_title, "t0");
        return;
    }
    const SongRecordModel* record = SongRecordManager::getInstance()->getRecord(_listenSong);
    if (!_cover || !record)
        return;
    _cover->setIcon(coverUrl(record->getCoverID()));
    if (_playLock)
        _playLock->setVisible(isLocked(*record));
    // The opposite transition is stopped first, so that the two do not move the same parts at
    // once.
    stop(_itemAni, "t1");
    play(_itemAni, "t0");
    play(_title, "t0", -1);
}

// Starts the song last reported to the banner. An open song starts at once; a locked one is
// unlocked for good after a rewarded video and then started.
void FGUISongLayer::_onPlayBtn(ui::Event&) {
    const SongRecordModel* record = SongRecordManager::getInstance()->getRecord(_listenSong);
    if (!record)
        return;
    if (!isLocked(*record)) {
        startFromBanner(record->getSongID());
        return;
    }
    // Copied because `_listenSong` may change while the video runs; the reward then still goes to
    // the song that was asked for. The callback does not use the page, and it looks the record up
    // again by id.
    const int listened = _listenSong;
    requestRewardedVideo("listen", [listened] {
        const SongRecordModel* unlocked = SongRecordManager::getInstance()->getRecord(listened);
        if (!unlocked)
            return;
        SongRecordManager::getInstance()->saveUnlock(unlocked->getSongID(), true, "listen", true);
        startFromBanner(unlocked->getSongID());
    });
}

// Reads the times afresh, at the start and on each daily change, which also removes any drift that
// the one-second ticks have gathered.
void FGUISongLayer::changeUI(engine::Object*) {
    _secondsToMidnight = secondsToLocalMidnight();
    _isDoubleActive = data().getIsDailyDouble();
    // The subtraction comes before the cast: a float holds whole numbers exactly only up to
    // 16,777,216, so only the small difference is stored in one.
    _doubleSecondsLeft = _isDoubleActive ? static_cast<float>(data().getDailyDoubleTime() - wallSeconds()) : 0;
    if (_dailyBtn)
        _dailyBtn->setText(countdownText(_secondsToMidnight));
}

void FGUISongLayer::updateOne(float) {
    _secondsToMidnight -= 1;
    // Noted before the double-time update below, so that the reset at the end depends on this
    // tick's count: at 1 second left the tick reaches 0, shows it and asks for the new day.
    const bool dayIsOver = _secondsToMidnight <= 0;
    if (_dailyBtn)
        _dailyBtn->setText(countdownText(_secondsToMidnight));
    // Only `changeUI` refreshes `_isDoubleActive`, so once the count reaches 0 each tick asks for
    // the update again until that has run.
    if (_isDoubleActive) {
        _doubleSecondsLeft -= 1;
        if (_doubleSecondsLeft <= 0)
            data().updateDailyDoubleTime();
    }
    // The reset posts the change that counts the next day; until the date has moved on, each tick asks again.
    if (dayIsOver)
        data().updateDailyLocalTime();
}

void FGUISongLayer::_onDailyChellengeBtn(ui::Event&) {
    navigation::openDailyChallenge();
    data().playEffect(openSound);
}

void FGUISongLayer::_updateSongWaveReward() {
    if (_tokenBox)
        _tokenBox->showSongWaves();
}

void FGUISongLayer::_onCollectRewardBtn(ui::Event&) {
    // `press` runs on every click while the box exists. A preview adds its own sound to the click
    // sound, which plays whatever the result.
    if (_tokenBox && _tokenBox->press() == TokenBoxPanel::Press::Previewed)
        data().playEffect(boxPreviewSound);
    data().playEffect(clickSound);
}

void FGUISongLayer::_onChangeActivity(engine::Object*) {
    if (_tokenBox)
        _tokenBox->showActivity();
}

void FGUISongLayer::_onBatterPassBtn(ui::Event&) {
    navigation::openBattlePass();
}

// Tab captions and their text keys share an index. `handleInit` calls this once as well, since the
// captions are set nowhere else here.
void FGUISongLayer::_onChangeLanguage(engine::Object*) {
    for (size_t index = 0; index < _tabButtons.size(); ++index)
        showText(_tabButtons[index], getLocalString(_tabCaptionKeys[index]));
    if (_tokenBox)
        _tokenBox->showTexts();
}
