/*
 * Builds the reward popup and grants the daily double in the same pass. create() runs handleInit()
 * by hand; that fills the popup from the UI package, starts its transitions, then writes the end
 * time and the flag to GameData and posts the change so that open screens can redraw. A tap on
 * either button removes the popup, and entering or leaving the stage switches the banner.
 */
#include "game/screens/home/FGUIDoubleRewardLayer.h"

#include "game/data/CStrinCfg.h"
#include "game/data/GameData.h"
#include "game/screens/BannerState.h"
#include "game/screens/CountdownText.h"
#include "game/screens/UiHelpers.h"

#include "ui/Package.h"
#include "ui/Root.h"

#include "engine/Engine.h"

namespace {

constexpr char rewardSound[] = "sound/itemreward.mp3";
constexpr char clickSound[] = "sound/startBtn.mp3";
/// When the burst of the opening is out and the light starts to breathe.
constexpr float burstSeconds = 0.6f;

GameData& data() {
    return *GameData::getInstance();
}

} // namespace

engine::Ref<FGUIDoubleRewardLayer> FGUIDoubleRewardLayer::create() {
    auto popup = engine::make<FGUIDoubleRewardLayer>();
    popup->handleInit();
    // The grant in handleInit() has run by this point, so a null result still means that the
    // double is on.
    return popup->_view ? popup : nullptr;
}

FGUIDoubleRewardLayer::FGUIDoubleRewardLayer() {
    ui::Package::addPackage("UI/DailyChallengeLayer");
}

void FGUIDoubleRewardLayer::handleInit() {
    ui::Component::handleInit();
    if (const ui::Root* root = ui::Root::current())
        setSize(root->getSize());
    setOpaque(true);
    if ((_view = addFullScreen("DailyChallengeLayer", "dailyReward"))) {
        _view->setText("m_rewardTips", getLocalString("Reward_Title"));
        _view->setText("m_bonusText", getLocalString("Daily_Bonus"));
        _view->setText("m_getBtn", getLocalString("TapToContinue_Button"));
        // The button says what a tap anywhere does, and does it too.
        _view->onClick("m_nullBtn", this, &FGUIDoubleRewardLayer::onClickNullBtn);
        _view->onClick("m_getBtn", this, &FGUIDoubleRewardLayer::onClickNullBtn);
        _view->playTransition("in");
        uiHelpers::playForever(*_view, "loop", burstSeconds);
    }
    // The player has earned the double by now, whether or not it can be shown.
    data().setDailyDoubleTime(wallSeconds() + doubleSeconds);
    // Set before the post below: the song rows answer that notification by reading this flag
    // again, so posting first would leave them with their old look.
    data().setIsDailyDouble(true);
    engine::Engine::instance().notifications().post(notifyDailyLocalTimeChange);
    data().playEffect(rewardSound);
}

void FGUIDoubleRewardLayer::onEnter() {
    ui::Component::onEnter();
    bannerState::showForPopup();
}

void FGUIDoubleRewardLayer::onExit() {
    bannerState::restoreForScene();
    ui::Component::onExit();
}

void FGUIDoubleRewardLayer::onClickNullBtn(ui::Event&) {
    // Leaving the parent can drop the last reference to the popup, so this one keeps it alive
    // until the handler returns.
    const engine::Ref<FGUIDoubleRewardLayer> keep(this);
    removeFromParent();
    data().playEffect(clickSound);
}
