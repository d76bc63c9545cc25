/*
 * Pays out a passed match stage and shows the popup that celebrates it. passStage does the lasting
 * part, raising the stage and adding the diamonds, and returns the reward; create takes that
 * figure and only displays it. The button then sends diamonds flying to the counter and removes
 * the popup. passStage has to come first, since the popup reads the stage number it has raised.
 */
#include "game/gameplay/scene/FGUIMatchLevelUpLayer.h"

#include "game/core/SortingOrders.h"
#include "game/data/CStrinCfg.h"
#include "game/data/CurrencyNotifications.h"
#include "game/data/GameData.h"
#include "game/data/match/MatchManger.h"
#include "game/screens/UiHelpers.h"
#include "game/screens/home/FGUICoinsView.h"
#include "game/screens/home/FGUICollectEffect.h"

#include "ui/Button.h"
#include "ui/Package.h"
#include "ui/Root.h"
#include "ui/Transition.h"

#include "engine/Engine.h"

namespace {

constexpr char clickSound[] = "sound/startBtn.mp3";
constexpr char rankUpSound[] = "sound/matchRankup.mp3";
constexpr char diamondsReason[] = "matchreward";

GameData& data() {
    return *GameData::getInstance();
}

} // namespace

std::optional<int> FGUIMatchLevelUpLayer::passStage() {
    MatchManger& match = *MatchManger::getInstance();
    // No value means no stage was passed, which a caller can tell apart from a reward of 0.
    if (!match.hasIsMatchLevelUp())
        return std::nullopt;
    // Read before the stage number goes up, so that a figure depending on the stage is the one for
    // the stage being left.
    const int reward = match.getMatchLevelUpDiamond();
    match.setMatchStageNumber(match.getMatchStageNumber() + 1);
    data().setTotalDiamond(data().getTotalDiamond() + reward, diamondsReason);
    return reward;
}

engine::Ref<FGUIMatchLevelUpLayer> FGUIMatchLevelUpLayer::create(int reward) {
    auto popup = engine::make<FGUIMatchLevelUpLayer>();
    // Set before handleInit, which writes it into the view.
    popup->_reward = reward;
    popup->handleInit();
    // A popup whose view could not be built is dropped; the diamonds were paid in passStage and do
    // not depend on it.
    return popup->_view ? popup : nullptr;
}

FGUIMatchLevelUpLayer::FGUIMatchLevelUpLayer() {
    ui::Package::addPackage("UI/MatchOverScene");
}

void FGUIMatchLevelUpLayer::handleInit() {
    ui::Component::handleInit();
    // The size is set before addFullScreen, so that the view has the whole screen to fill.
    if (const ui::Root* root = ui::Root::current())
        setSize(root->getSize());
    setOpaque(true);
    _view = addFullScreen("MatchOverScene", "rankUpLayer");
    if (!_view)
        return;
    const MatchManger& match = *MatchManger::getInstance();
    _continueBtn = _view->child<ui::Button>("m_continueBtn");
    _view->onClick("m_continueBtn", this, &FGUIMatchLevelUpLayer::onReturnBtn);
    _view->setText("m_continueBtn", getLocalString("TapToContinue_Button"));
    _view->setText("m_title", getLocalString("Match_RankUp_Title"));
    // The names are numbered one above the stage number: stage 2 looks up Match_Rankname_3.
    _view->setText("m_stageName",
                   getLocalString(engine::format("Match_Rankname_%d", match.getMatchStageNumber() + 1).c_str()));
    _view->setText("m_reward", getLocalString("Reward_Title"));
    _view->setText("m_rewardDiamond", engine::format("+%d", _reward));
    _view->setPicture("m_stageLoader", engine::format("match/pk_lv_%d.png", match.getMatchRobotLevel()));
    data().playEffect(rankUpSound);
    if (ui::Transition* entry = uiHelpers::transitionOrWarn(*_view, "in"))
        entry->play(1, 0);
    uiHelpers::playForever(*_view, "spin");
}

void FGUIMatchLevelUpLayer::onReturnBtn(ui::Event&) {
    // A second tap must not start another flight.
    if (_closing)
        return;
    _closing = true;
    if (_continueBtn)
        _continueBtn->setTouchable(false);
    // Paid when the stage was passed; the flight shows it, and the counters hear of it as it lands.
    FGUICollectEffect::fly(
        FGUICollectEffect::diamondType, FGUICoinsView::diamondTarget, {}, overlayOrder,
        [](engine::Object*) { engine::Engine::instance().notifications().post(notifyChangeTotalDiamond); });
    data().playEffect(clickSound);
    // Leaving the parent may release the last other reference, so this one keeps the popup alive
    // until the method has returned.
    const engine::Ref<FGUIMatchLevelUpLayer> keep(this);
    removeFromParent();
}
