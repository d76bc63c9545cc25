/*
 * Fills a popup from one song record and starts that song, directly when it is free or unlocked,
 * otherwise after a rewarded video. The record goes in first, `handleInit` then builds the view
 * from it, and the two play handlers read it again on each press. Both ways to play end in
 * `startRecommended`.
 */
#include "game/screens/home/FGUIRecommendLayer.h"

#include "game/data/CStrinCfg.h"
#include "game/data/GameData.h"
#include "game/data/songs/SongRecordManager.h"
#include "game/screens/SongPictures.h"
#include "game/screens/VideoRequest.h"

#include "ui/Loader.h"
#include "ui/Package.h"

namespace {

constexpr char clickSound[] = "sound/startBtn.mp3";
/// The start code of the song that a chest offers.
constexpr int recommendedStart = 333;

// The start code is written first, so it is already in `GameData` when `startPlayGame` runs.
void startRecommended(int songID) {
    GameData::getInstance()->setSelectSongType(recommendedStart);
    SongRecordManager::getInstance()->startPlayGame(songID, false, 0, false);
}

} // namespace

// The record is set before `handleInit`, which reads it to fill the texts, the cover and the
// choice of button.
engine::Ref<FGUIRecommendLayer> FGUIRecommendLayer::create(SongRecordModel* record, bool isNewSong) {
    auto layer = engine::make<FGUIRecommendLayer>();
    layer->setSongRecordModel(record);
    layer->setIsNewSong(isNewSong);
    layer->handleInit();
    return layer->_view ? layer : nullptr;
}

FGUIRecommendLayer::FGUIRecommendLayer() {
    // The popup is made of the shared look; the start-up has loaded it, and loading it again costs nothing.
    ui::Package::addPackage("UI/Common");
    ui::Package::addPackage("UI/RecommendLayer");
}

void FGUIRecommendLayer::handleInit() {
    ui::Component::handleInit();
    _view = addFullScreen("RecommendLayer", "songMain");
    if (!_view)
        return;
    setSize(_view->getSize());
    const SongRecordModel* record = getSongRecordModel();
    _view->setText("m_title", getLocalString("NEWSONG"));
    _view->setText("m_songName", record ? record->getSongName() : "");
    _view->setText("m_author", record ? record->getAuthor() : "");
    _view->onClick("m_closeBtn", this, &FGUIRecommendLayer::onClickCloseBtn);
    _view->onClick("m_playBtn", this, &FGUIRecommendLayer::onClickPlayBtn);
    _view->onClick("m_freePlayBtn", this, &FGUIRecommendLayer::onClickFreePlayBtn);
    // Both buttons play the song; the video button's face says that a video comes first.
    _view->setText("m_playBtn", getLocalString("Play_Game"));
    _view->setText("m_freePlayBtn", getLocalString("Play_Game"));
    if (auto* cover = _view->optionalChild<ui::Loader>("m_songIcon.icon"); cover && record)
        cover->setIcon(coverUrl(record->getCoverID()));
    // Unlock type 0 makes a song free even if it was never unlocked. Without a record `free` is
    // false, so the video button shows, and its handler returns at once.
    const bool free = record && (record->getIsUnlock() || record->getUnlockType() == 0);
    _view->setVisible("m_freePlayBtn", free);
    _view->setVisible("m_playBtn", !free);
    _view->playTransition("in");
}

void FGUIRecommendLayer::onClickCloseBtn(ui::Event&) {
    removeFromParent();
}

void FGUIRecommendLayer::onClickFreePlayBtn(ui::Event&) {
    const SongRecordModel* record = getSongRecordModel();
    if (!record)
        return;
    startRecommended(record->getSongID());
    GameData::getInstance()->playEffect(clickSound);
}

void FGUIRecommendLayer::onClickPlayBtn(ui::Event&) {
    const SongRecordModel* record = getSongRecordModel();
    if (!record)
        return;
    // The callback captures only the id, by value, so it does not depend on this popup still
    // existing when the video ends.
    const int songID = record->getSongID();
    requestRewardedVideo("newsong", [songID] {
        // The unlock is saved before the start, so the song is already owned when play begins.
        SongRecordManager::getInstance()->saveUnlock(songID, true, "newsong", true);
        startRecommended(songID);
    });
    GameData::getInstance()->playEffect(clickSound);
}
