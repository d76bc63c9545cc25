/*
 * Ranks and pays a finished PK match, then shows the outcome. The constructor loads the packages,
 * binds the row class and starts observing the currencies; continueInit then places the
 * participants, passes a stage if its mark is reached, builds the view and pays the coins. The
 * order matters, because the stage check needs the integral that the ranking pays, and the rows
 * read the places it stores. The two leaving buttons share the _isLeaving flag, which is handed to
 * takeWayOn before either acts.
 */
#include "game/gameplay/scene/FGUIMatchOverScene.h"

#include "game/core/Navigation.h"
#include "game/core/SortingOrders.h"
#include "game/data/CStrinCfg.h"
#include "game/data/CurrencyNotifications.h"
#include "game/data/GameData.h"
#include "game/data/songs/SongRecordManager.h"
#include "game/gameplay/scene/FGUIMatchLevelUpLayer.h"
#include "game/gameplay/scene/FGUIMatchOverItem.h"
#include "game/platform/FGUIAdMobHandler.h"
#include "game/screens/Backdrop.h"
#include "game/screens/BannerState.h"
#include "game/screens/ControllerPage.h"
#include "game/screens/SongPictures.h"
#include "game/screens/UiHelpers.h"
#include "game/screens/home/FGUICollectEffect.h"

#include "ui/Button.h"
#include "ui/Controller.h"
#include "ui/List.h"
#include "ui/Loader.h"
#include "ui/Package.h"
#include "ui/Transition.h"
#include "ui/Tween.h"

#include "engine/Engine.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace {

constexpr char clickSound[] = "sound/startBtn.mp3";
constexpr char favouriteSound[] = "sound/favoriteBtn.mp3";
constexpr char coinsReason[] = "matchover_reward";
/// Each row's entry starts this much after the one above it.
constexpr float rowDelayStep = 0.15f;

GameData& data() {
    return *GameData::getInstance();
}

engine::Notifications& notifications() {
    return engine::Engine::instance().notifications();
}

MatchManger& match() {
    return *MatchManger::getInstance();
}

} // namespace

int FGUIMatchOverScene::placeReward(int prize, int place) {
    // The clamp keeps the index inside the table: place 0 counts as 1 and place 9 as 4. A prize of
    // 25 pays 25, 18, 10 and 3, as 17.5 and 2.5 are rounded up.
    const float share = placeShares[static_cast<size_t>(std::clamp(place, 1, MatchManger::participantCount) - 1)];
    return static_cast<int>(std::ceil(share * static_cast<float>(prize)));
}

FGUIMatchOverScene::FGUIMatchOverScene() : _curSong(SongRecordManager::getInstance()->getCurPlaySong()) {
    data().updateDailyLocalTime();
    data().updateDailyDoubleTime();
    data().updateRankingsInfo();
    // The song's card is the solo result's, whose cover is drawn with the song list's shade.
    ui::Package::addPackage("UI/SongItem");
    ui::Package::addPackage("UI/GameOverScene");
    ui::Package::addPackage("UI/MatchOverScene");
    // Must come before buildList asks for rows: an item not made as this class fails the cast
    // there and is left unfilled.
    FGUIMatchOverItem::bindToPackage();
    // The callbacks hold a bare pointer to the scene, so the destructor has to forget them.
    notifications().observe(this, notifyChangeTotalCoins, [this](engine::Object* p) { onChangeCoins(p); });
    notifications().observe(this, notifyChangeTotalDiamond, [this](engine::Object* p) { onChangeDiamond(p); });
}

FGUIMatchOverScene::~FGUIMatchOverScene() {
    if (engine::Engine::isStarted())
        notifications().forgetAll(this);
}

void FGUIMatchOverScene::onEnter() {
    FGUIBaseScene::onEnter();
    bannerState::setForScene(true);
}

void FGUIMatchOverScene::onExit() {
    FGUIBaseScene::onExit();
    ui::Tween::killAll(getUIRoot());
    FGUIAdMobHandler::getInstance()->cleanVideoCallbacks();
}

void FGUIMatchOverScene::continueInit() {
    // Without a song nothing is ranked or paid, and the view, whose texts read the song, is never
    // built.
    if (!_curSong)
        return;
    // Runs before passStage for two reasons: it pays the integral that passStage compares with the
    // mark, and it reads the prize of the stage just played, which passStage may leave behind.
    updateEnddingRobotInfo();
    // Both totals are read before the stage's diamonds and the match's coins are added, so the
    // view opens with the old amounts and the notifications bring the new ones.
    const int coins = data().getTotalCoins();
    const int diamonds = data().getTotalDiamond();
    const std::optional<int> stageDiamonds = FGUIMatchLevelUpLayer::passStage();

    ui::Root& root = *getUIRoot();
    addBackdrop(root, backdrop::match);
    _main = root.addFullScreen("MatchOverScene", "main");
    if (_main) {
        showTexts(coins, diamonds);
        buildButtons();
        buildList();
        if (ui::Transition* entry = uiHelpers::transitionOrWarn(*_main, "t0"))
            entry->play(1, 0);
    }
    if (stageDiamonds)
        ui::Tween::delayedCall(this, levelUpDelay, [this, reward = *stageDiamonds] { openLevelUp(reward); });
    // A tenth of the points, rounded up: 123 points pay 13 coins. This stands outside the view
    // check, so the coins are paid even when the main component could not be made.
    const float points = static_cast<float>(match().getSongIntegral());
    FGUICollectEffect::payCoins(static_cast<int>(std::ceil(coinShare * points)), coinsReason, overlayOrder);
}

// Those still playing when the match ended rank above those out, each group in its final order.
void FGUIMatchOverScene::updateEnddingRobotInfo() {
    MatchManger& pk = match();
    // Two passes over the slots, first for those alive, then for those out. If only slot 1 is out,
    // the order becomes 0, 2, 3, 1. An entry matches just one pass, so the list never outgrows the
    // array of places, provided that no getIsDead value changes meanwhile.
    std::vector<RobotModel*> ranked;
    for (const bool out : {false, true})
        for (int index = 0; index < MatchManger::participantCount; ++index)
            if (RobotModel* entry = pk.getRobotByIndex(index); entry && entry->getIsDead() == out)
                ranked.push_back(entry);
    const MatchModel* stage = pk.getMatchStageModel();
    // Without a stage the prize is 0, so the rewards are 0 too, but the places are still given.
    const int prize = stage ? stage->getScoreprize() : 0;
    for (size_t place = 0; place < ranked.size(); ++place) {
        RobotModel& entry = *ranked[place];
        const int reward = placeReward(prize, static_cast<int>(place) + 1);
        entry.setRewardScore(reward);
        entry.setRankNumber(static_cast<int>(place) + 1);
        // Places beyond the number of participants found stay null, and buildList skips them.
        _enddingRobots[place] = &entry;
        // Only the player's own entry reaches the match data; the others just keep their reward
        // for the list.
        if (entry.getIsMe())
            pk.setMatchIntegral(reward);
    }
}

void FGUIMatchOverScene::showTexts(int coins, int diamonds) {
    _main->setText("m_Integral", engine::format("%d", match().getMatchIntegral()));
    _main->setText("m_coins", engine::format("%d", coins));
    _main->setText("m_diamonds", engine::format("%d", diamonds));
    _main->setText("m_finish", getLocalString("Match_Finish_Title"));
    selectPage(_main->child<ui::Component>("m_hardState"), _curSong->getHardState());
    _main->setText("m_name", _curSong->getSongName());
    _main->setText("m_author", _curSong->getAuthor());
    _main->setPicture("m_songIcon.icon.icon", coverUrl(_curSong->getCoverID()));
}

void FGUIMatchOverScene::buildButtons() {
    _main->onClick("m_quitBtn", this, &FGUIMatchOverScene::onQiutBtn);
    _main->onClick("m_matchBtn", this, &FGUIMatchOverScene::onRematchBtn);
    _main->setText("m_quitBtn", getLocalString("Exit_Button"));
    _main->setText("m_matchBtn", getLocalString("Replay_Button"));
    // Kept for onCollectBtn, which is attached only when the button exists and so uses it without
    // a check.
    _collectBtn = _main->child<ui::Button>("m_collectBtn");
    if (!_collectBtn)
        return;
    // The heart shows what is saved; setting it fires no change.
    _collectBtn->setSelected(_curSong->getIsCollection());
    _collectBtn->onChanged().add(this, [this](ui::Event& event) { onCollectBtn(event); });
}

void FGUIMatchOverScene::buildList() {
    auto* list = _main->child<ui::List>("m_list");
    if (!list)
        return;
    // Relies on updateEnddingRobotInfo having filled the places, the index being the place less
    // one.
    for (int place = 0; place < MatchManger::participantCount; ++place) {
        auto* row = dynamic_cast<FGUIMatchOverItem*>(list->addItemFromPool(FGUIMatchOverItem::itemURL));
        const RobotModel* entry = _enddingRobots[static_cast<size_t>(place)];
        if (!row || !entry)
            continue;
        selectPage(row, entry->getIsMe() ? 1 : 0);
        // Page 1 marks a participant who was still playing at the end, page 0 one who is out.
        if (ui::Controller* stillIn = row->getController("c2"))
            stillIn->setSelectedIndex(entry->getIsDead() ? 0 : 1);
        row->setRankNumber(place + 1);
        row->setText("m_playName", entry->getRobotName());
        row->setPlayerTotalScore(entry->getScore());
        row->setPlayerCurScore(entry->getRewardScore());
        row->setPlayerIconID(entry->getRobotHeadID());
        row->setPlayerFrameID(0);
        // The entries start 0, 0.15, 0.3 and 0.45 seconds from here, top row first.
        row->playEffect(rowDelayStep * static_cast<float>(place));
    }
    // Four places are all there is to show, so the list is kept from scrolling.
    list->setScrollAxis(ui::ScrollPane::Axis::None);
}

void FGUIMatchOverScene::openLevelUp(int reward) {
    // Without the popup nothing is lost, since passStage has already added the diamonds.
    if (auto popup = FGUIMatchLevelUpLayer::create(reward))
        getUIRoot()->addChild(popup, popupOrder);
}

void FGUIMatchOverScene::onChangeCoins(engine::Object*) {
    // The handlers are registered in the constructor, before the view exists, hence the check.
    // They ignore the payload and read the stored total again.
    if (_main)
        _main->setText("m_coins", engine::format("%d", data().getTotalCoins()));
}

void FGUIMatchOverScene::onChangeDiamond(engine::Object*) {
    if (_main)
        _main->setText("m_diamonds", engine::format("%d", data().getTotalDiamond()));
}

void FGUIMatchOverScene::onQiutBtn(ui::Event& event) {
    if (!uiHelpers::takeWayOn(event, _isLeaving, clickSound))
        return;
    _isLeaving = true;
    // The match flag stays set, so the home opens on its PK tab.
    navigation::openHome();
}

// A rematch whose draw finds no song starts nothing; its button stays dead, and home is still open.
void FGUIMatchOverScene::onRematchBtn(ui::Event& event) {
    if (!uiHelpers::takeWayOn(event, _isLeaving, clickSound))
        return;
    MatchManger& pk = match();
    // The old ranking is cleared before the next song is drawn.
    pk.resetMatchRankInfo();
    const int songID = pk.getMatchPlaySongID();
    // Set only when a song was drawn. With an ID of 0 the flag stays false, which lets the quit
    // button still work.
    _isLeaving = songID != 0;
    SongRecordManager::getInstance()->startPlayGame(songID, false, 0, true);
}

void FGUIMatchOverScene::onCollectBtn(ui::Event&) {
    // Runs on the button's change, so isSelected already gives the new state. The animation plays
    // only when the song is added, while both directions are saved.
    const bool selected = _collectBtn->isSelected();
    if (selected)
        _collectBtn->playTransition("t0");
    SongRecordManager::getInstance()->saveCollection(_curSong->getSongID(), selected);
    data().playEffect(favouriteSound);
}
