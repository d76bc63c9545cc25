/*
 * Runs the leaderboard page: a wave tab with three periods, a score tab, the board's list and a
 * separate list for the player's own row. Choosing a board sets _rankType and calls changeUI(),
 * which empties the lists, starts the loading look and asks RankInfoManager for the board after a
 * delay. The answer arrives as a notification in _changeRankList(), which collects the rows and
 * sets the list counts, and the render methods then fill the FGUIRankItem rows. _waveRankType
 * remembers the period while the score board is shown.
 */
#include "game/screens/meta/FGUIRankLayer.h"

#include "game/data/CStrinCfg.h"
#include "game/data/GameData.h"
#include "game/data/MultiLanguageManager.h"
#include "game/data/NotificationPayloads.h"
#include "game/data/rank/RankInfoManager.h"
#include "game/data/songs/SongRecordManager.h"
#include "game/screens/ListRows.h"
#include "game/screens/UiHelpers.h"
#include "game/screens/meta/FGUIRankItem.h"

#include "ui/Button.h"
#include "ui/List.h"
#include "ui/Package.h"
#include "ui/TextField.h"
#include "ui/Transition.h"
#include "ui/Tween.h"

#include "engine/Engine.h"

namespace {

constexpr char tabSound[] = "sound/switchPage_new.mp3";
/// A board is asked for this long after it was chosen.
constexpr float requestDelay = 1.0f;
/// The pages of the period bar's "c1": a period that ends, and all time, which does not.
constexpr int endingPeriodPage = 0;
constexpr int allTimePage = 1;
constexpr char allTimeCountdown[] = "00:00:00";

void deselect(ui::Button* button) {
    if (button)
        button->setSelected(false);
}

void select(ui::Button* button) {
    if (button)
        button->setSelected(true);
}

void title(ui::Object* object, const char* key) {
    if (object)
        object->setText(getLocalString(key));
}

} // namespace

FGUIRankLayer::FGUIRankLayer() {
    ui::Package::addPackage("UI/RankLayer");
    // Bound before handleInit() creates the view, because only items made after the binding become
    // FGUIRankItem, the class that the render methods cast to.
    FGUIRankItem::bindToPackage();
    engine::Notifications& centre = engine::Engine::instance().notifications();
    centre.observe(this, notifyLanguage, [this](engine::Object* p) { _onChangeLanguage(p); });
    centre.observe(this, notifyChangeLoadInfo, [this](engine::Object* p) { _changeLoadState(p); });
    centre.observe(this, notifyChangeSongRankInfo, [this](engine::Object* p) { _changeRankList(p); });
}

FGUIRankLayer::~FGUIRankLayer() {
    if (engine::Engine::isStarted())
        engine::Engine::instance().notifications().forgetAll(this);
}

void FGUIRankLayer::handleInit() {
    ui::Component::handleInit();
    _view = addFullScreen("RankLayer", "main");
    // Without the view nothing is wired up. The observers from the constructor stay registered, so
    // their handlers test the parts that they use for null.
    if (!_view)
        return;
    setSize(_view->getSize());

    _totalBtn = _view->child<ui::Button>("m_totalBtn");
    _scoreBtn = _view->child<ui::Button>("m_scoreBtn");
    _myRankText = _view->child<ui::TextField>("m_myRankText");
    _load = _view->child("m_load");
    _rankList = _view->child<ui::List>("m_rankList");
    _myRankList = _view->child<ui::List>("m_myRankList");
    if ((_rankLevel = _view->child<ui::Component>("m_rankLevel"))) {
        if (!(_rankLevelController = _rankLevel->getController("c1")))
            engine::log::warning("Missing controller 'c1' of m_rankLevel");
        _weekBtn = _rankLevel->child<ui::Button>("m_weekBtn");
        _monthBtn = _rankLevel->child<ui::Button>("m_monthBtn");
        _totalWaveBtn = _rankLevel->child<ui::Button>("m_totalBtn");
        _countDown = _rankLevel->child<ui::TextField>("m_countDown");
    }

    if (_totalBtn)
        _totalBtn->onClick(this, &FGUIRankLayer::onSongWaveBtn);
    if (_scoreBtn)
        _scoreBtn->onClick(this, &FGUIRankLayer::onSongScoreBtn);
    if (_weekBtn)
        _weekBtn->onClick(this, &FGUIRankLayer::onSongWeekWaveBtn);
    if (_monthBtn)
        _monthBtn->onClick(this, &FGUIRankLayer::onSongMonthWaveBtn);
    if (_totalWaveBtn)
        _totalWaveBtn->onClick(this, &FGUIRankLayer::onSongTotalWaveBtn);

    // The opening look is the wave tab with the week period, together with the week's countdown
    // and the page for a period that ends.
    select(_totalBtn);
    deselect(_scoreBtn);
    select(_weekBtn);
    deselect(_monthBtn);
    deselect(_totalWaveBtn);
    if (_countDown)
        _countDown->setText(GameData::getInstance()->getRankWeekCountdownTime());
    if (_rankLevelController)
        _rankLevelController->setSelectedIndex(endingPeriodPage);

    // This comes before the language pass because setRows() makes the lists virtual, and
    // _onChangeLanguage() refreshes them as virtual lists.
    changeUI();
    _onChangeLanguage(nullptr);
}

void FGUIRankLayer::_onChangeLanguage(engine::Object*) {
    title(_totalBtn, "TOTAL");
    title(_scoreBtn, "SCORE");
    title(_myRankText, "My Rank");
    // The periods' titles follow the language too, and so do the rows' captions.
    title(_weekBtn, "Week");
    title(_monthBtn, "Month");
    title(_totalWaveBtn, "Total");
    for (ui::List* list : {_rankList, _myRankList})
        if (list)
            list->refreshVirtualList();
}

// Ends the loading look that changeUI() began. It serves both the notification and
// _changeRankList(), and the payload is not used.
void FGUIRankLayer::_changeLoadState(engine::Object*) {
    if (_load)
        _load->setVisible(false);
    if (ui::Transition* loading = _view ? _view->getTransition("t0") : nullptr)
        loading->stop();
}

void FGUIRankLayer::_changeRankList(engine::Object* payload) {
    const auto* board = dynamic_cast<const CCInt*>(payload);
    // The payload carries the rank type of the board that has arrived. An answer for a board that
    // the player has since left is dropped here; so is a null payload, for which the cast gives
    // null.
    if (!board || board->value != _rankType)
        return;
    const RankInfoManager& ranks = *RankInfoManager::getInstance();
    // Rank types count from 1 and the manager's boards from 0, so type 2 reads board 1.
    const int boardIndex = _rankType - 1;
    _rows.clear();
    for (int row = 0; row < ranks.getSongRankRecordCount(boardIndex); ++row)
        _rows.emplace_back(ranks.getSongRankRecord(boardIndex, row));

    if (!_ownRow)
        _ownRow = engine::make<SongRankModel>();
    // The type goes into the own row as well, since FGUIRankItem picks its look and its wave
    // number by it.
    _ownRow->setRankType(_rankType);
    _ownRow->setRankNumber(ranks.getMySongRankNumber(boardIndex));
    fillWithPlayer(*_ownRow);

    // The counts are set once _rows and _ownRow are complete, because the renderers read from
    // them. The own list gets its row even when the player is not on the board.
    setRows(static_cast<int>(_rows.size()), 1);
    _changeLoadState(nullptr);
}

void FGUIRankLayer::changeUI() {
    setRows(0, 0);
    if (_load)
        _load->setVisible(true);
    if (_view)
        uiHelpers::playForever(*_view, "t0");
    // Each choice asks once, for the board that is chosen when the second is over.
    ui::Tween::delayedCall(this, requestDelay, [this] {
        // The type is read when the delay ends, not when the choice was made. If the player goes
        // from week to month after 0.4 seconds, a request still waiting from the first choice asks
        // for the month.
        RankInfoManager::getInstance()->onGetRankList(static_cast<RankInfoManager::RankType>(_rankType));
    });
}

// Renderer and item class are set before the count, since the rows are made and filled from them.
// Repeated calls simply set the same values again with new counts.
void FGUIRankLayer::setRows(int boardRows, int ownRows) {
    if (_myRankList) {
        _myRankList->setItemRenderer([this](int index, ui::Object* item) { _renderMyListItem(index, item); });
        _myRankList->setDefaultItem(FGUIRankItem::itemURL);
        _myRankList->setVirtual();
        _myRankList->setNumItems(ownRows);
        // This list holds no more than one row, so it has nothing to scroll.
        _myRankList->setScrollAxis(ui::ScrollPane::Axis::None);
    }
    if (_rankList) {
        _rankList->setItemRenderer([this](int index, ui::Object* item) { _renderListItem(index, item); });
        _rankList->setDefaultItem(FGUIRankItem::itemURL);
        _rankList->setVirtual();
        _rankList->setNumItems(boardRows);
    }
}

// Reads the button's state after the click: one that the click left unselected, or a sender that
// is not a button, chooses nothing.
bool FGUIRankLayer::isChosen(const ui::Event& event) {
    const auto* button = dynamic_cast<const ui::Button*>(event.sender);
    return button && button->isSelected();
}

void FGUIRankLayer::onSongWaveBtn(ui::Event& event) {
    GameData::getInstance()->playEffect(tabSound);
    // Acts only when coming from the score board, because the three wave periods all belong to
    // this tab.
    if (!isChosen(event) || _rankType != RankInfoManager::TotalScore)
        return;
    // Returns to the period shown last: after month and then score, this tab opens month again.
    // The period buttons and countdown were not touched in between, so they still match.
    _rankType = _waveRankType;
    deselect(_scoreBtn);
    if (_rankLevel)
        _rankLevel->setVisible(true);
    changeUI();
}

void FGUIRankLayer::onSongScoreBtn(ui::Event& event) {
    GameData::getInstance()->playEffect(tabSound);
    if (!isChosen(event) || _rankType == RankInfoManager::TotalScore)
        return;
    // _waveRankType is left alone here, which is what lets the wave tab find its period again.
    _rankType = RankInfoManager::TotalScore;
    deselect(_totalBtn);
    if (_rankLevel)
        _rankLevel->setVisible(false);
    changeUI();
}

void FGUIRankLayer::onSongWeekWaveBtn(ui::Event& event) {
    GameData::getInstance()->playEffect(tabSound);
    if (isChosen(event) && _rankType != RankInfoManager::RankWeek)
        choosePeriod(_weekBtn, RankInfoManager::RankWeek, GameData::getInstance()->getRankWeekCountdownTime(),
                     endingPeriodPage);
}

void FGUIRankLayer::onSongMonthWaveBtn(ui::Event& event) {
    GameData::getInstance()->playEffect(tabSound);
    if (isChosen(event) && _rankType != RankInfoManager::RankMonth)
        choosePeriod(_monthBtn, RankInfoManager::RankMonth, GameData::getInstance()->getRankMonthCountdownTime(),
                     endingPeriodPage);
}

void FGUIRankLayer::onSongTotalWaveBtn(ui::Event& event) {
    GameData::getInstance()->playEffect(tabSound);
    // All time has no end to count down to, so it passes a fixed text and its own page of the
    // period bar.
    if (isChosen(event) && _rankType != RankInfoManager::RankTotal)
        choosePeriod(_totalWaveBtn, RankInfoManager::RankTotal, allTimeCountdown, allTimePage);
}

void FGUIRankLayer::choosePeriod(ui::Button* chosen, int rankType, const std::string& countdown, int periodPage) {
    // Both are set together, so the period survives a visit to the score board.
    _rankType = _waveRankType = rankType;
    deselect(_scoreBtn);
    for (ui::Button* period : {_weekBtn, _monthBtn, _totalWaveBtn})
        if (period != chosen)
            deselect(period);
    if (_countDown)
        _countDown->setText(countdown);
    if (_rankLevelController)
        _rankLevelController->setSelectedIndex(periodPage);
    // Comes last, after the type and the buttons agree, and starts the new request.
    changeUI();
}

// Fills in everything but rank number and rank type, which belong to the board. All three wave
// totals are set, and the row's type decides which one is drawn.
void FGUIRankLayer::fillWithPlayer(SongRankModel& row) const {
    const GameData& player = *GameData::getInstance();
    const SongRecordManager& records = *SongRecordManager::getInstance();
    row.setBannerID(player.getPlayerBannerID());
    row.setCountryID(player.getPlayerCountryID());
    row.setHeadID(player.getPlayerProFileID());
    row.setFrameID(player.getPlayerFrameID());
    row.setScoreNumber(records.getTotalSongScore());
    row.setStarNumber(player.getTotalStar());
    row.setWeekWaveNumber(records.getWeekSongWave());
    row.setMonthWaveNumber(records.getMonthSongWave());
    row.setTotalWaveNumber(records.getTotalSongWave());
    row.setAuthor(player.getPlayerName());
}

void FGUIRankLayer::_renderListItem(int index, ui::Object* item) {
    auto* shown = dynamic_cast<FGUIRankItem*>(item);
    // The index is checked against _rows because that vector is cleared and refilled separately
    // from the list's count.
    if (!shown || index < 0 || index >= static_cast<int>(_rows.size()))
        return;
    SongRankModel& row = *_rows[index];
    // Only the row that the service marked with the player's id is the player's, even where another row's place
    // equals the rank of a player who is not on the board.
    const bool isMe =
        RankInfoManager::getInstance()->isMySongRankRecord(row.getRankType() - 1, row.getRankNumber() - 1);
    // The player's row takes the current local values at each render, so a refill agrees with what
    // the item's change handlers drew.
    if (isMe)
        fillWithPlayer(row);
    // Fitted before the fill, because showMedal() places the sparkles by the layout of that moment
    // and does not move them later.
    fitRowToList(*_rankList, *shown);
    shown->setSongRankItem(&row, isMe);
}

void FGUIRankLayer::_renderMyListItem(int, ui::Object* item) {
    auto* shown = dynamic_cast<FGUIRankItem*>(item);
    // _ownRow is first created when a board arrives, so until then there is nothing to draw.
    if (!shown || !_ownRow)
        return;
    fitRowToList(*_myRankList, *shown);
    shown->setSongRankItem(_ownRow.get(), true);
}
