/*
 * Shows the player's match standing and leads to the rules, the rank table and a new match.
 * handleInit looks up the widgets once and keeps bare pointers to them, which showStage,
 * showMyRank and _onChangeLanguage then fill, each skipping what the package lacks. The numbers
 * come from MatchManger and the player's name and pictures from the profile, read while the lobby
 * is built; a language change afterwards renews captions and the stage name only. Popups go to the
 * UI root and not into the lobby.
 */
#include "game/screens/meta/FGUIMatchingLayer.h"

#include "game/core/SortingOrders.h"
#include "game/data/CStrinCfg.h"
#include "game/data/GameData.h"
#include "game/data/MultiLanguageManager.h"
#include "game/data/match/MatchManger.h"
#include "game/data/songs/SongRecordManager.h"
#include "game/platform/FunctionLibrary.h"
#include "game/screens/Backdrop.h"
#include "game/screens/ProfilePictures.h"
#include "game/screens/Progress.h"
#include "game/screens/UiHelpers.h"
#include "game/screens/home/FGUINetWorkLayer.h"
#include "game/screens/meta/FGUIMatchRankDialog.h"
#include "game/screens/meta/FGUIMatchRuleLayer.h"

#include "ui/Button.h"
#include "ui/Loader.h"
#include "ui/Package.h"
#include "ui/ProgressBar.h"
#include "ui/Root.h"
#include "ui/Tween.h"

#include "engine/Engine.h"

#include <algorithm>
#include <string>

namespace {

constexpr char clickSound[] = "sound/startBtn.mp3";
constexpr char matchSound[] = "sound/matchClick.mp3";

std::string stageName(int stageNumber) {
    // Stage numbers count from 0 and the text keys from 1, so stage 0 reads "Match_Rankname_1".
    return getLocalString(engine::format("Match_Rankname_%d", stageNumber + 1).c_str());
}

/// Adds a popup to the running scene's UI root, in front of its pages; a popup that could not be made opens nothing.
void openPopup(engine::Ref<ui::Component> popup) {
    ui::Root* root = ui::Root::current();
    // With no root the popup is simply released when this function returns, as it came in by
    // value.
    if (popup && root)
        root->addChild(std::move(popup), popupOrder);
}

} // namespace

float FGUIMatchingLayer::stageProgress(int integral, const MatchModel& stage) {
    const int from = stage.getLastRankIntegral();
    const int to = stage.getRankIntegral();
    // Tested before the width, so that a stage of no width is full once its mark is reached. With
    // marks 100 and 300, an integral of 300 gives 100, and 150 goes on to the share of 50 in 200,
    // a quarter of the bar.
    if (integral >= to)
        return 100.f;
    // Keeps a width of zero or less out of the division below.
    if (to <= from)
        return 0.f;
    // An integral below the previous stage's mark counts as no progress instead of a negative
    // share.
    return percentOf(std::max(0, integral - from), to - from);
}

FGUIMatchingLayer::FGUIMatchingLayer() {
    ui::Package::addPackage("UI/MatchingLayer");
    // The handler can run before handleInit has found the widgets; they are null until then, and
    // _onChangeLanguage checks each one.
    engine::Engine::instance().notifications().observe(this, notifyLanguage,
                                                       [this](engine::Object* p) { _onChangeLanguage(p); });
}

FGUIMatchingLayer::~FGUIMatchingLayer() {
    if (engine::Engine::isStarted())
        engine::Engine::instance().notifications().forgetAll(this);
}

void FGUIMatchingLayer::handleInit() {
    ui::Component::handleInit();
    if (const ui::Root* root = ui::Root::current())
        setSize(root->getSize());
    addBackdrop(*this, backdrop::match);
    _view = addFullScreen("MatchingLayer", "main");
    if (!_view)
        return;

    _tipsBtn = _view->child<ui::Button>("m_tipsBtn");
    _rankingBtn = _view->child<ui::Button>("m_rankingBtn");
    _matchBtn = _view->child<ui::Button>("m_MatchBtn");
    _stageIcon = _view->child<ui::Loader>("m_stageIcon");
    _stageText = _view->child("m_stageText");
    _levelText = _view->child("m_levelText");
    _bettleText = _view->child("m_bettleText");
    _matchPro = _view->child<ui::ProgressBar>("m_matchPro");
    _myRank = _view->child<ui::Component>("m_myRank");
    _view->onClick("m_tipsBtn", this, &FGUIMatchingLayer::onTipsBtn);
    _view->onClick("m_rankingBtn", this, &FGUIMatchingLayer::onRankingBtn);
    _view->onClick("m_MatchBtn", this, &FGUIMatchingLayer::onMatchingBtn);

    // The three calls below write through the pointers looked up above, so they have to follow the
    // lookups.
    showStage();
    showMyRank();
    _onChangeLanguage(nullptr);
    _view->playTransition("in");
    uiHelpers::playForever(*_view, "pulse");

    GameData& data = *GameData::getInstance();
    if (!data.getIsShowMatchTips()) {
        // Stored before the page opens, so that a lobby built meanwhile opens it no second time.
        data.setIsShowMatchTips(true);
        // The rules page is made when the delay ends, not now, and the callback uses no member of
        // the lobby.
        ui::Tween::delayedCall(this, firstTipsDelay, [] { openPopup(FGUIMatchRuleLayer::create()); });
    }
}

void FGUIMatchingLayer::showStage() {
    MatchManger& match = *MatchManger::getInstance();
    const MatchModel* stage = match.getMatchStageModel();
    // Without a stage the emblem, numbers, bar and rank button keep the look that the package
    // gives them.
    if (!stage)
        return;
    const int integral = match.getMatchIntegral();
    if (_stageIcon)
        _stageIcon->setIcon(engine::format("match/pk_lv_%d.png", stage->getLevel()));
    if (_levelText)
        _levelText->setText(engine::format("%d / %d", integral, stage->getRankIntegral()));
    if (_matchPro)
        _matchPro->setValue(stageProgress(integral, *stage));
    if (_rankingBtn) {
        const int rank = match.getMatchTotalRankNumber();
        // Rank 99999 is shown as "99999"; from 100000 on the text gets a plus sign and the button
        // is hidden, which also closes the way to the rank table.
        const bool ranked = rank < unrankedFrom;
        _rankingBtn->setText(engine::format(ranked ? "%d" : "%d+", rank));
        _rankingBtn->setVisible(ranked);
    }
}

void FGUIMatchingLayer::showMyRank() {
    if (!_myRank)
        return;
    const GameData& data = *GameData::getInstance();
    _myRank->setPicture("m_headBtn.icon.icon", ProfilePictures::playerAvatar());
    _myRank->setPicture("m_headBtn.frame", ProfilePictures::frame(data.getPlayerFrameID()));
    _myRank->setText("m_playName", data.getPlayerName());
    _myRank->setText("m_totalSongWave", std::to_string(MatchManger::getInstance()->getMatchIntegral()));
}

void FGUIMatchingLayer::_onChangeLanguage(engine::Object*) {
    if (_bettleText)
        _bettleText->setText(getLocalString("PK_Title"));
    if (_matchBtn)
        _matchBtn->setText(getLocalString("Match_Button"));
    // The stage name has the same condition as showStage: no stage model, no name.
    if (_stageText && MatchManger::getInstance()->getMatchStageModel())
        _stageText->setText(stageName(MatchManger::getInstance()->getMatchStageNumber()));
}

void FGUIMatchingLayer::onTipsBtn(ui::Event&) {
    openPopup(FGUIMatchRuleLayer::create());
    GameData::getInstance()->playEffect(clickSound);
}

void FGUIMatchingLayer::onRankingBtn(ui::Event&) {
    openPopup(FGUIMatchRankDialog::create());
    GameData::getInstance()->playEffect(clickSound);
}

void FGUIMatchingLayer::onMatchingBtn(ui::Event&) {
    // Stays set for the life of this lobby once a match has a song, so further presses end here
    // without a sound.
    if (_matchStarted)
        return;
    GameData::getInstance()->playEffect(matchSound);
    // Checked before any match data is reset: a press without network leaves the prepared match
    // alone and _matchStarted unset, so the player can press again.
    if (!FunctionLibrary::getInstance()->isNetworkConnect()) {
        showNoNetwork();
        return;
    }
    MatchManger& match = *MatchManger::getInstance();
    match.resetMatchRankInfo();
    const int songID = match.getMatchPlaySongID();
    // Without a song nothing starts, and the lobby stays for another try.
    _matchStarted = songID != 0;
    SongRecordManager::getInstance()->startPlayGame(songID, false, 0, true);
}

void FGUIMatchingLayer::showNoNetwork() {
    ui::Root* root = ui::Root::current();
    // The toast itself is the only record that it is showing. Once it has left the root, the next
    // press without network makes a new one.
    if (!root || root->getChildByName(networkLayerName))
        return;
    auto toast = FGUINetWorkLayer::create();
    // The name must be set, or the lookup above would never find this toast and each press would
    // stack another.
    toast->setName(networkLayerName);
    root->addChild(toast, popupOrder);
}
