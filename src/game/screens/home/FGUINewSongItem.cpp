/*
 * Draws one row of the song list in one of three looks, a song, a title or a star task, and turns
 * its buttons into purchases, previews and game starts. setNewSongItem() binds a record and picks
 * the look, and the drawing methods then work from that record. The list reuses rows, so drawing
 * has to undo what the record before left behind. Notifications reach many rows at once, so those
 * about a file or a level are matched against the row's own record. The previewed song and the
 * daily double are shared through GameData.
 */
#include "game/screens/home/FGUINewSongItem.h"

#include "game/core/Navigation.h"
#include "game/core/SortingOrders.h"
#include "game/data/CStrinCfg.h"
#include "game/data/CurrencyNotifications.h"
#include "game/data/GameData.h"
#include "game/data/MultiLanguageManager.h"
#include "game/data/NotificationPayloads.h"
#include "game/data/activity/ActivityManager.h"
#include "game/data/songs/SongManger.h"
#include "game/data/songs/SongRecordManager.h"
#include "game/platform/HttpDownLoadingHelper.h"
#include "game/screens/ControllerPage.h"
#include "game/screens/Marquee.h"
#include "game/screens/SongPictures.h"
#include "game/screens/UiHelpers.h"
#include "game/screens/VideoRequest.h"
#include "game/screens/home/FGUIFavoriteDialog.h"
#include "game/screens/home/SongListNotifications.h"

#include "ui/Button.h"
#include "ui/Loader.h"
#include "ui/Package.h"
#include "ui/ProgressBar.h"
#include "ui/Root.h"
#include "ui/TextField.h"
#include "ui/Transition.h"

#include "engine/Engine.h"
#include "engine/Log.h"

#include <algorithm>

namespace {

constexpr char clickSound[] = "sound/startBtn.mp3";
constexpr char favouriteSound[] = "sound/favoriteBtn.mp3";
constexpr char titleParticleFile[] = "bg/zhuyenvhai.plist";
constexpr char eventTag[] = "football";

/// The pages of the row's look, and the row's height in each.
constexpr int songLook = 0;
/// Shows none of the three views: the look of a kind of row that the list does not know.
constexpr int emptyLook = 1;
constexpr int starTaskLook = 2;
constexpr int titleLook = 3;
constexpr float songRowHeight = 160;
constexpr float titleRowHeight = 400;
constexpr float starTaskRowHeight = 84;
constexpr float coverSide = 147;

/// Room for the name and the artist before they scroll, and how much of them shows at the end of the scroll.
constexpr float nameRoom = 300;
constexpr float nameShown = 290;
constexpr float authorRoom = 285;
constexpr float authorShown = 275;

/// The start code of a song started from the result's list.
constexpr int resultListStart = 888;
/// Each milestone of a star task is this many stars past the one before; the bar spans six of them.
constexpr int milestoneStars = 5;
constexpr double taskBarStars = 30;
constexpr int titleParticleOrder = 1;
constexpr float titleParticleScale = 2.0f;

void post(const char* name, engine::Object* payload = nullptr) {
    engine::Engine::instance().notifications().post(name, payload);
}

/// Plays the component's "t0" for ever and shows it, or stops it and hides it.
void showLoop(ui::Component* component, bool shown) {
    if (!component)
        return;
    // Done before the lookup, so a component without "t0" is still shown or hidden.
    component->setVisible(shown);
    ui::Transition* loop = uiHelpers::transitionOrWarn(*component, "t0");
    if (loop && shown)
        loop->play(-1, 0);
    else if (loop)
        loop->stop();
}

// Takes null, so that a part missing from the package is passed over and the rest of the row is
// still drawn.
void setShown(ui::Object* object, bool shown) {
    if (object)
        object->setVisible(shown);
}

} // namespace

void FGUINewSongItem::bindToPackage() {
    // The package runs this factory when it makes an object from itemURL. Register it before the
    // first list is filled: rows made earlier would be plain components. make() only constructs
    // the row, so handleInit() is called here to subscribe it.
    ui::Package::setExtension(itemURL, [] {
        auto row = engine::make<FGUINewSongItem>();
        row->handleInit();
        return engine::Ref<ui::Component>(row);
    });
}

// The double state is copied at birth, because a row made after the last notification would
// otherwise not know of it. Later changes come through _onChangeDoubleTime().
FGUINewSongItem::FGUINewSongItem() : _isDailyDouble(GameData::getInstance()->getIsDailyDouble()) {}

void FGUINewSongItem::handleInit() {
    ui::Component::handleInit();
    engine::Notifications& centre = engine::Engine::instance().notifications();
    // These can arrive before the row has a record, so the handlers either check for one or touch
    // only parts that need none.
    centre.observe(this, notifyDownloadMusicProgress, [this](engine::Object* p) { _onDownLoadProgress(p); });
    centre.observe(this, notifyDownloadMusicState, [this](engine::Object* p) { _onDownLoadState(p); });
    centre.observe(this, notifyLanguage, [this](engine::Object* p) { _onChangeLanguage(p); });
    centre.observe(this, notifyChangeTryState, [this](engine::Object* p) { onChangeTryState(p); });
    centre.observe(this, notifyChangeStarTaskUi, [this](engine::Object* p) { onChangeTask(p); });
    centre.observe(this, notifyDailyLocalTimeChange, [this](engine::Object* p) { _onChangeDoubleTime(p); });
}

void FGUINewSongItem::onConstruct() {
    ui::Component::onConstruct();
    // Each of the three views may be missing. Its parts are then not looked up, and the methods
    // that draw it return early, so the other looks go on working.
    _songView = child<ui::Component>("n0");
    _taskView = child<ui::Component>("n2");
    _titleView = child<ui::Component>("n3");
    _look = getController("c1");
    if (!_look)
        engine::log::warning(std::string("Missing controller 'c1' of ") + itemURL);
    if (_songView)
        findSongView();
    if (_taskView)
        findTaskView();
    if (_titleView)
        findTitleView();
}

void FGUINewSongItem::findSongView() {
    ui::Component& view = *_songView;
    _totalStar = view.child<ui::Component>("m_totalStar");
    _hot = view.child<ui::Component>("m_hot");
    _hardState = view.child<ui::Component>("m_hardstate");
    _icon = view.child<ui::Loader>("m_icon");
    _itemBg = view.child<ui::Loader>("m_itemBg");
    _select = view.child("m_select");
    _lock = view.child("m_suo");
    _songName = view.child<ui::TextField>("m_songName.title");
    _author = view.child<ui::TextField>("m_author.title");
    // The place is taken once, before any scrolling has moved the text. Each redraw hands it to
    // showMarquee(), since a reused row may be drawn again in the middle of a scroll.
    if (_songName)
        _nameHome = _songName->getXY();
    if (_author)
        _authorHome = _author->getXY();
    _download = view.child<ui::ProgressBar>("m_download");
    _bpm = view.child<ui::TextField>("m_bpm");
    _time = view.child<ui::TextField>("m_time");

    _tryBtn = view.child<ui::Button>("m_tryBtn");
    _collection = view.child<ui::Button>("m_collection");
    // The two toggles are heard through their change event, after they have flipped, so their
    // handlers read isSelected() to learn which way they went.
    if (_tryBtn)
        _tryBtn->onChanged().add(this, [this](ui::Event& event) { onChangeTryBtn(event); });
    if (_collection)
        _collection->onChanged().add(this, [this](ui::Event& event) { onChangeCollectBtn(event); });

    _goldBtn = view.child<ui::Button>("m_goldBtn");
    _diamondBtn = view.child<ui::Button>("m_diamond");
    _videoBtn = view.child<ui::Button>("m_videoBtn");
    _playBtn = view.child<ui::Button>("m_playBtn");
    _activityBtn = view.child<ui::Button>("m_activityBtn");
    view.onClick("m_goldBtn", this, &FGUINewSongItem::onChangeCoinBtn);
    view.onClick("m_diamond", this, &FGUINewSongItem::onChangeDiamondBtn);
    view.onClick("m_videoBtn", this, &FGUINewSongItem::onChangeVideoBtn);
    view.onClick("m_playBtn", this, &FGUINewSongItem::onChangePlayBtn);
    view.onClick("m_activityBtn", this, &FGUINewSongItem::onChangeActivityBtn);
    _videoLight = view.child<ui::Component>("m_videoBtn.n5");
    _playLight = view.child<ui::Component>("m_playBtn.n4");
    _activityLight = view.child<ui::Component>("m_activityBtn.n4");
}

void FGUINewSongItem::findTaskView() {
    _levelStars = _taskView->child<ui::TextField>("m_totalStar");
    _taskPro = _taskView->child<ui::ProgressBar>("m_taskPro");
    // Names count from 1 and slots from 0, so slot 0 holds "m_task1". A slot that the view lacks
    // is null, and showTask() passes over it.
    for (int index = 0; index < static_cast<int>(_tasks.size()); ++index)
        _tasks[index] = _taskView->optionalChild<ui::Component>(engine::format("m_task%d", index + 1));
}

void FGUINewSongItem::findTitleView() {
    _titleLook = _titleView->getController("c1");
    if (!_titleLook)
        engine::log::warning("Missing controller 'c1' of the title view");
    _turnTable = _titleView->child<ui::Button>("m_turnTable");
}

// Asked at each draw, so the row takes the root's present width; without a root the design width
// stands in.
float FGUINewSongItem::rowWidth() const {
    const ui::Root* root = ui::Root::current();
    return root ? root->getWidth() : engine::Engine::instance().designResolution().width;
}

void FGUINewSongItem::setNewSongItem(SongRecordModel* record, bool isOverGame, bool showLightAni, bool isHideBtn) {
    // Returns before anything is stored, so a null record leaves the row as it was.
    if (!record)
        return;
    setSongRecordModel(record);
    setIsOverGame(isOverGame);
    setShowLightAni(showLightAni);
    setIsHideBtn(isHideBtn);
    // Title and star task rows carry their level in the last four digits of the id: 120003 % 10000
    // gives 3. For a song row the number goes unused.
    const int level = record->getSongID() % 10000;
    switch (record->getRowKind()) {
    case SongRow::songRow:
        setSize({rowWidth(), songRowHeight});
        showLook(songLook);
        setSongItem(record, isOverGame, showLightAni, isHideBtn);
        break;
    case SongRow::titleRow:
        // The size has to be set before setTitleItem(), which centres the particles by the row's
        // width and height.
        setSize({rowWidth(), titleRowHeight});
        showLook(titleLook);
        setTitleLevel(level);
        setTitleItem(level);
        break;
    case SongRow::starTaskRow:
        setSize({rowWidth(), starTaskRowHeight});
        showLook(starTaskLook);
        // Kept for later: onGetRewardBtn() opens the reward of this level, and onChangeTask()
        // compares a claim with it.
        setStarTaskLevel(level);
        setStarTaskItem(level);
        break;
    default:
        // Nothing of the record that the row showed before stays, so that none of its buttons acts on this one.
        showLook(emptyLook);
        break;
    }
}

void FGUINewSongItem::showLook(int look) {
    if (_look)
        _look->setSelectedIndex(look);
}

// Unlock type 0 counts as open even when the record is not marked as unlocked. A row with the hide
// flag is drawn as playable whatever the record says; on the result's list onChangePlayBtn() then
// saves the unlock. The record is used without a check, so it must be set before this is called.
bool FGUINewSongItem::isDrawnLocked() const {
    const SongRecordModel* record = getSongRecordModel();
    return !record->getIsUnlock() && record->getUnlockType() != 0 && !getIsHideBtn();
}

void FGUINewSongItem::setSongItem(SongRecordModel* record, bool isOverGame, bool showLightAni, bool isHideBtn) {
    if (!record || !_songView)
        return;
    // Stored again here, so that the method does not depend on setNewSongItem() having run for the
    // same record.
    setSongRecordModel(record);
    setIsOverGame(isOverGame);
    setShowLightAni(showLightAni);
    setIsHideBtn(isHideBtn);

    selectPage(_totalStar, record->getBestStar());
    if (isDrawnLocked())
        showLocked();
    else
        showPlayable();
    showDoubleState();
    // Has to follow the branch above: showLocked() may just have shown a price, and the result's
    // list offers none.
    if (isOverGame) {
        setShown(_goldBtn, false);
        setShown(_diamondBtn, false);
    }
    // Passing false matters as much as passing true: it stops a loop that the record before left
    // running on a reused row.
    showLoop(_videoLight, showLightAni);
    showLoop(_playLight, isHideBtn);
    showLoop(_activityLight, isHideBtn);
    showTexts();

    if (_collection)
        _collection->setSelected(record->getIsCollection());
    showDownload();
    // Neither handler reads its payload, so null is enough to bring the captions and the preview
    // state up to date with the same code that answers the notifications.
    _onChangeLanguage(nullptr);
    onChangeTryState(nullptr);
}

void FGUINewSongItem::showPlayable() {
    setShown(_totalStar, true);
    // The list needs a single element type to be deduced, hence the casts to ui::Object*. These
    // parts are hidden one by one because the row may have drawn a locked song before.
    for (ui::Object* hidden : {_lock, static_cast<ui::Object*>(_goldBtn), static_cast<ui::Object*>(_diamondBtn),
                               static_cast<ui::Object*>(_videoBtn), static_cast<ui::Object*>(_activityBtn)})
        setShown(hidden, false);
    setShown(_playBtn, true);
}

void FGUINewSongItem::showLocked() {
    const SongRecordModel& record = *getSongRecordModel();
    setShown(_totalStar, false);
    setShown(_lock, true);
    setShown(_playBtn, false);
    // The event button replaces the prices and the video only while the event runs. Once it is
    // over, the same song goes on to the ordinary ways below.
    const bool earnedInTheEvent =
        record.getActivityTag() == eventTag && ActivityManager::getInstance()->getIsActivitying();
    setShown(_activityBtn, earnedInTheEvent);
    if (earnedInTheEvent) {
        setShown(_goldBtn, false);
        setShown(_diamondBtn, false);
        setShown(_videoBtn, false);
        return;
    }
    // A way of unlocking that the row does not know offers the video alone: a reused row must not keep a price of
    // the song it showed before.
    setShown(_goldBtn, record.getUnlockType() == 2);
    // Type 1 asks for diamonds and type 2, above, for coins, matching what the two buttons'
    // handlers charge. With a type of 3 both stay hidden and only the video is left.
    setShown(_diamondBtn, record.getUnlockType() == 1);
    setShown(_videoBtn, true);
}

// Reads the row's own copy of the state, so _onChangeDoubleTime() refreshes that before it calls
// here.
void FGUINewSongItem::showDoubleState() {
    const int page = _isDailyDouble ? 1 : 0;
    selectPage(_playBtn, page);
    selectPage(_videoBtn, page);
    selectPage(_activityBtn, page);
}

void FGUINewSongItem::showTexts() {
    const SongRecordModel& record = *getSongRecordModel();
    if (_bpm)
        _bpm->setText(engine::format("%d", static_cast<int>(record.getListenBPM())));
    // Whole minutes and the seconds left over, each padded to two digits: 125 seconds show as
    // "02:05".
    if (_time)
        _time->setText(engine::format("%02d:%02d", record.getTrySongTime() / 60, record.getTrySongTime() % 60));
    // Both price buttons get the same number; showLocked() decides which of them, if either, is
    // seen.
    const std::string price = engine::format("%d", record.getUnlockNum());
    if (_goldBtn)
        _goldBtn->setText(price);
    if (_diamondBtn)
        _diamondBtn->setText(price);
    selectPage(_hot, record.getSongTag());
    if (_icon) {
        _icon->setIcon(coverUrl(record.getCoverID()));
        _icon->setSize({coverSide, coverSide});
    }
    if (_itemBg)
        _itemBg->setIcon(engine::format("ui://SongItem/sy_bg_1%d", record.getSongType()));
    selectPage(_hardState, record.getHardState());
    if (_songName)
        showMarquee(*_songName, record.getSongName(), _nameHome, nameRoom, nameShown);
    if (_author)
        showMarquee(*_author, record.getAuthor(), _authorHome, authorRoom, authorShown);
}

void FGUINewSongItem::showDownload() {
    // The list reuses rows: a preview download belongs to its song, and shows on whichever row draws that song.
    const bool downloading = HttpDownLoadingHelper::getInstance()->isDownLoading(getSongRecordModel()->getListenFile());
    setShown(_tryBtn, !downloading);
    if (_download) {
        // The bar runs down from 100, as _onDownLoadProgress() sets what is left. A row drawn in
        // the middle of a download therefore starts full and is put right by the next progress
        // notification.
        _download->setValue(downloading ? 100 : 0);
        _download->setVisible(downloading);
    }
}

void FGUINewSongItem::onChangeTryState(engine::Object*) {
    const SongRecordModel* record = getSongRecordModel();
    if (!record || !_tryBtn)
        return;
    // GameData holds one previewed song for all rows. Changing that id and posting
    // notifyChangeTryState is enough to switch the rows of that song on and the others off.
    const bool previewed = record->getSongID() == GameData::getInstance()->getTrySongID();
    _tryBtn->setSelected(previewed);
    setShown(_select, previewed);
}

bool FGUINewSongItem::isOwnPreview(const std::string& fileName) const {
    const SongRecordModel* record = getSongRecordModel();
    // Title and star task rows hold a record too, so the kind is tested before the file names are
    // compared.
    return record && record->isSong() && fileName == record->getListenFile();
}

void FGUINewSongItem::onChangeTryBtn(ui::Event&) {
    const SongRecordModel* record = getSongRecordModel();
    if (!record)
        return;
    if (_tryBtn->isSelected()) {
        // With the file still to be fetched nothing plays yet: _onDownLoadState() starts the
        // preview when the download reports success.
        if (SongManger::getInstance()->isNeedDownLoad(record->getSongID(), true)) {
            _tryBtn->setVisible(false);
            if (_download) {
                _download->setValue(100);
                _download->setVisible(true);
            }
            // A download that cannot start ends at once, inside this call: the bar must be up before.
            HttpDownLoadingHelper::getInstance()->DownloadMusicToSandBox(record->getListenFile());
        } else {
            startPreview();
        }
    } else {
        // The id is cleared before the post, because the rows answer the post by comparing
        // themselves with it; in the opposite order this row would switch itself on again.
        GameData::getInstance()->setTrySongID(0);
        SongManger::getInstance()->stopMusic();
        post(notifyChangeTryState);
        notifyListenIcon(true);
    }
    GameData::getInstance()->playEffect(clickSound);
}

void FGUINewSongItem::startPreview() {
    const int songID = getSongRecordModel()->getSongID();
    // Set before the post for the same reason as in the stopping branch: the rows read it while
    // they handle the notification.
    GameData::getInstance()->setTrySongID(songID);
    SongManger::getInstance()->listenMusic(songID);
    post(notifyChangeTryState);
    notifyListenIcon(false);
}

void FGUINewSongItem::notifyListenIcon(bool stopped) const {
    // A CCReWard serves as a plain pair here: its flag says whether listening has stopped, and its
    // value is the song's id, not an amount.
    const engine::Ref<CCReWard> change = engine::make<CCReWard>();
    change->flag = stopped;
    change->value = getSongRecordModel()->getSongID();
    post(notifyChangeListenIcon, change);
}

void FGUINewSongItem::_onDownLoadProgress(engine::Object* payload) {
    const auto* progress = dynamic_cast<const CCDownLoadProgress*>(payload);
    // Shows what is left and not what is done: at 30 percent the bar stands at 70.
    if (progress && _download && isOwnPreview(progress->fileName))
        _download->setValue(100 - progress->percent);
}

void FGUINewSongItem::_onDownLoadState(engine::Object* payload) {
    // Other rows' downloads leave this row as it is: its own may still be running.
    const auto* state = dynamic_cast<const CCDownLoadState*>(payload);
    if (!state || !isOwnPreview(state->fileName))
        return;
    // A row that has taken another song since the download began has failed the test above, so the
    // preview starts only from a row that draws the song at this moment.
    if (state->resultCode == CCDownLoadState::success)
        startPreview();
    if (_tryBtn)
        _tryBtn->setVisible(true);
    if (_download) {
        _download->setValue(0);
        _download->setVisible(false);
    }
    // A failed download leaves the preview button as the previewed song says: off.
    onChangeTryState(nullptr);
}

void FGUINewSongItem::onChangeCollectBtn(ui::Event&) {
    const SongRecordModel* record = getSongRecordModel();
    if (!record)
        return;
    const bool selected = _collection->isSelected();
    if (selected)
        _collection->playTransition("t0");
    // Saves the toggle's new position, so the same call both adds and removes a favourite.
    SongRecordManager::getInstance()->saveCollection(record->getSongID(), selected);
    GameData& data = *GameData::getInstance();
    if (!data.getIsFavoriteHint()) {
        // Marked before the toast is made, so a toast that cannot be shown is not tried again at
        // the next tap.
        data.setIsFavoriteHint(true);
        if (ui::Root* root = ui::Root::current())
            if (engine::Ref<FGUIFavoriteDialog> hint = FGUIFavoriteDialog::create()) {
                hint->setXY({root->getWidth() * 0.5f, root->getHeight() * 0.5f});
                root->addChild(hint, popupOrder);
            }
    }
    data.playEffect(favouriteSound);
}

void FGUINewSongItem::onChangeCoinBtn(ui::Event&) {
    buySong(false);
}

void FGUINewSongItem::onChangeDiamondBtn(ui::Event&) {
    buySong(true);
}

void FGUINewSongItem::buySong(bool withDiamonds) {
    const SongRecordModel* record = getSongRecordModel();
    if (!record)
        return;
    GameData& data = *GameData::getInstance();
    const int price = record->getUnlockNum();
    const int balance = withDiamonds ? data.getTotalDiamond() : data.getTotalCoins();
    // The price may use up the whole balance: 300 coins pay for a song at 300 and leave 0. With
    // 299 nothing is charged or unlocked, and the coin layer opens with 1 for coins or 2 for
    // diamonds.
    if (balance < price) {
        navigation::openCoinLayer(withDiamonds ? 2 : 1);
    } else {
        if (withDiamonds)
            data.setTotalDiamond(balance - price, "unlocksong");
        else
            data.setTotalCoins(balance - price, "unlocksong");
        // On the song list the selected tab stays the start code.
        if (getIsOverGame())
            data.setSelectSongType(resultListStart);
        SongRecordManager& records = *SongRecordManager::getInstance();
        const int songID = record->getSongID();
        // The price has been taken by now. The unlock is saved before the start, so that the game
        // begins with a song that is already open.
        records.saveUnlock(songID, true, withDiamonds ? "diamond" : "coin", false);
        records.startPlayGame(songID, false, 0, false);
        // The new balance was written above, so a listener that reads it now finds the reduced
        // sum.
        post(withDiamonds ? notifyChangeTotalDiamond : notifyChangeTotalCoins);
    }
    data.playEffect(clickSound);
}

void FGUINewSongItem::onChangeVideoBtn(ui::Event&) {
    const SongRecordModel* record = getSongRecordModel();
    if (!record)
        return;
    // The song and the list are taken now: by the time the video ends the row may show another record.
    const int songID = record->getSongID();
    const bool fromResult = getIsOverGame();
    // The callback captures two plain values and no pointer to the row, so it can run after the
    // row has been reused or destroyed. Nothing is unlocked at the tap itself.
    requestRewardedVideo(fromResult ? "recommendsong" : "unlockmainsong", [songID, fromResult] {
        SongRecordManager& records = *SongRecordManager::getInstance();
        // Looked up again because time has passed since the tap: if the id has no record any more,
        // nothing is unlocked or started.
        if (!records.getRecord(songID))
            return;
        if (fromResult) {
            GameData::getInstance()->setSelectSongType(resultListStart);
            records.saveUnlock(songID, true, "recommend", true);
        } else {
            records.saveUnlock(songID, true, "ad", true);
        }
        records.startPlayGame(songID, false, 0, false);
    });
    GameData::getInstance()->playEffect(clickSound);
}

void FGUINewSongItem::onChangePlayBtn(ui::Event&) {
    const SongRecordModel* record = getSongRecordModel();
    if (!record)
        return;
    SongRecordManager& records = *SongRecordManager::getInstance();
    const int songID = record->getSongID();
    if (getIsOverGame()) {
        GameData::getInstance()->setSelectSongType(resultListStart);
        // The hide flag can draw a locked song as playable, so the record may still be locked
        // here. The unlock is then saved without a charge, and before the start below. Outside the
        // result's list the play button saves no unlock.
        if (!record->getIsUnlock() && record->getUnlockType() != 0)
            records.saveUnlock(songID, true, "recommendfree", false);
        if (getIsHideBtn())
            records.setIsFirstRecommendSong(true);
    }
    records.startPlayGame(songID, false, 0, false);
    GameData::getInstance()->playEffect(clickSound);
}

void FGUINewSongItem::onChangeActivityBtn(ui::Event&) {
    navigation::openBattlePass();
}

void FGUINewSongItem::_onChangeLanguage(engine::Object*) {
    const char* play = getLocalString("Play_Game");
    if (_playBtn)
        _playBtn->setText(play);
    if (_videoBtn)
        _videoBtn->setText(play);
    if (_activityBtn)
        _activityBtn->setText(getLocalString("Play_Game_festival"));
}

void FGUINewSongItem::_onChangeDoubleTime(engine::Object*) {
    // The copy is refreshed first, and then only the three buttons that show it are redrawn; the
    // rest of the row is left alone.
    _isDailyDouble = GameData::getInstance()->getIsDailyDouble();
    showDoubleState();
}

void FGUINewSongItem::setTitleItem(int level) {
    if (!_titleView)
        return;
    // Levels count from 1 and pages from 0, so level 3 takes page 2.
    if (_titleLook)
        _titleLook->setSelectedIndex(level - 1);
    // Called for the other levels as well, since a reused row may still show the particles of
    // level 3.
    showTitleParticle(level == 3);
    if (_turnTable) {
        // The row can be drawn many times, and a handler added at each draw could open the
        // turntable several times for one tap. This clears every click listener of the button, so
        // one added elsewhere would be lost at the next draw.
        _turnTable->onClickEvent().clear();
        _turnTable->onClick(this, &FGUINewSongItem::onTurnTableBtn);
    }
}

void FGUINewSongItem::showTitleParticle(bool shown) {
    if (!shown) {
        if (_titleParticle)
            _titleParticle->setVisible(false);
        return;
    }
    // Made the first time it is needed and then only hidden and shown, so redrawing a title adds
    // no second system.
    if (!_titleParticle) {
        _titleParticle = engine::ParticleSystem::create(titleParticleFile);
        _titleParticle->setScale(titleParticleScale);
        // The particle system is an engine node and no UI object, so the cast picks the addChild()
        // of engine::Node.
        static_cast<engine::Node*>(_titleView)->addChild(_titleParticle, titleParticleOrder);
    }
    // Set at each showing, because the row's width follows the root and may differ from the last
    // draw.
    _titleParticle->setPosition({getWidth() * 0.5f, getHeight() * 0.5f});
    _titleParticle->setVisible(true);
}

void FGUINewSongItem::onTurnTableBtn(ui::Event&) {
    navigation::openTurnTable();
    GameData::getInstance()->playEffect(clickSound);
}

void FGUINewSongItem::setStarTaskItem(int level) {
    if (!_taskView)
        return;
    const SongRecordManager& records = *SongRecordManager::getInstance();
    const int stars = records.getCurStarNumByLevel(level);
    const int claimedCount = records.getTotalRewardNumByLevel(level);
    if (_levelStars)
        _levelStars->setText(engine::format("%d", stars));
    // The first milestone shown is the one claimed last, and the next one may be claimable; the rest wait.
    const int first = claimedCount > 0 ? milestoneStars * claimedCount : milestoneStars;
    // With two rewards claimed, first is 10: index 0 stands for 10 stars and is claimed, index 1
    // for 15 and can be claimed from 15 stars on, and index 2 for 20 and waits. With none claimed,
    // index 0 stands for 5 stars and is itself the one to claim.
    for (int index = 0; index < static_cast<int>(_tasks.size()); ++index) {
        const int needed = first + milestoneStars * index;
        // What no case below matches stays pending, even when the stars would suffice, so rewards
        // are claimed one at a time and in order.
        TaskState state = pending;
        if (claimedCount == 0 && index == 0)
            state = stars >= needed ? claimable : pending;
        else if (claimedCount > 0 && index == 0)
            state = claimed;
        else if (claimedCount > 0 && index == 1)
            state = stars >= needed ? claimable : pending;
        showTask(index, needed, state);
    }
    // The bar begins one milestone before the first one shown. With two claimed that is at 5
    // stars, so 17 stars count as 17 - 10 + 5 = 12 and fill 12 of 30, or 40 percent. With none
    // claimed it begins at 0 and the stars count as they are.
    const int counted = claimedCount == 0 ? stars : stars - milestoneStars * claimedCount + milestoneStars;
    // Stars can run far ahead of the claims: 36 counted would give 120, so the value is held at
    // 100.
    if (_taskPro)
        _taskPro->setValue(std::min(100.0, counted * 100.0 / taskBarStars));
}

void FGUINewSongItem::showTask(int index, int stars, TaskState state) {
    ui::Component* task = _tasks[index];
    if (!task)
        return;
    task->setText("title", engine::format("%d", stars));
    // The state doubles as the page number, so the values of TaskState have to match the pages of
    // the task's controller.
    selectPage(task, state);
    // Removed at each draw, so that handlers do not add up and a task that is no longer claimable
    // loses the one it had.
    task->onClickEvent().remove(this);
    if (state == claimable)
        task->onClick(this, &FGUINewSongItem::onGetRewardBtn);
    // Only the milestone that can be claimed answers a finger.
    task->setTouchable(state == claimable);
}

void FGUINewSongItem::onGetRewardBtn(ui::Event&) {
    // Only opens the layer. The count of claimed rewards is raised in onChangeTask(), once the
    // claim is announced.
    navigation::openRewardLayer(getStarTaskLevel(), 0);
}

void FGUINewSongItem::onChangeTask(engine::Object* payload) {
    const auto* claim = dynamic_cast<const CCInt*>(payload);
    // A payload of another type names no level, so nothing is counted or redrawn.
    if (!claim)
        return;
    const int level = claim->value;
    // Every row hears the claim, and the first to hear it counts it.
    static engine::WeakRef<engine::Object> counted;
    // The payload object itself identifies the claim. The first row remembers it through the
    // shared static, and the rows after it find the same object and skip the count, so with ten
    // rows a count of 2 becomes 3 and not 12. Each claim therefore needs a payload object of its
    // own: one posted twice in a row would count once.
    if (!counted.refersTo(payload)) {
        counted = engine::WeakRef<engine::Object>(payload);
        SongRecordManager& records = *SongRecordManager::getInstance();
        // Saved before the redraw below, which reads the count back; as the first row does this,
        // the rows that follow already draw the new number.
        records.saveTotalStarRewardLevel(level, records.getTotalRewardNumByLevel(level) + 1);
    }
    const SongRecordModel* record = getSongRecordModel();
    // The level alone would not do: a reused row keeps the level of its last star task while it
    // shows a song or a title.
    if (record && record->getRowKind() == SongRow::starTaskRow && getStarTaskLevel() == level)
        setStarTaskItem(level);
}
