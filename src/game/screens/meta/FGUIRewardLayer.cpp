/*
 * Serves two uses with one popup, told apart by the reward type, which also picks the page and the
 * chest. On the star task, the close button and the video button both lead to `payStarTask`;
 * `_paid` and `_videoShowing` are shared between them so that one popup pays once. On the token
 * box, the play button starts a song and the return button just closes, and neither pays anything.
 * The video's callbacks can arrive after the popup has gone, so they hold it weakly.
 */
#include "game/screens/meta/FGUIRewardLayer.h"

#include "game/core/SortingOrders.h"
#include "game/data/CStrinCfg.h"
#include "game/data/CurrencyNotifications.h"
#include "game/data/GameData.h"
#include "game/data/NotificationPayloads.h"
#include "game/data/SongWaveManger.h"
#include "game/data/songs/SongRecordManager.h"
#include "game/screens/BannerState.h"
#include "game/screens/ControllerPage.h"
#include "game/screens/Progress.h"
#include "game/screens/UiHelpers.h"
#include "game/screens/VideoRequest.h"
#include "game/screens/home/FGUICoinsView.h"
#include "game/screens/home/FGUICollectEffect.h"
#include "game/screens/home/SongListNotifications.h"
#include "game/screens/meta/TokenBoxChest.h"

#include "ui/Package.h"
#include "ui/ProgressBar.h"
#include "ui/Root.h"

#include "engine/Engine.h"

namespace {

constexpr char clickSound[] = "sound/startBtn.mp3";
constexpr char rewardReason[] = "starreward";
constexpr char videoPlacement[] = "starreward";
/// The start code of a run from the token box.
constexpr int tokenBoxStart = 222;

GameData& data() {
    return *GameData::getInstance();
}

void post(const char* name, engine::Object* payload = nullptr) {
    engine::Engine::instance().notifications().post(name, payload);
}

/// Pays the star task of `level`: the player data gains the reward at once, one flight of coins and diamonds shows
/// it and announces both when it lands, and the song list hears that the milestone is claimed.
void payStarTask(int level, int coins, int diamonds) {
    // The totals change before the flight starts, so the award does not depend on the animation
    // reaching its end.
    data().setTotalCoins(data().getTotalCoins() + coins, rewardReason);
    data().setTotalDiamond(data().getTotalDiamond() + diamonds, rewardReason);
    FGUICollectEffect::fly(FGUICollectEffect::coinAndDiamondType, FGUICoinsView::coinTarget,
                           FGUICoinsView::diamondTarget, overlayOrder, [](engine::Object*) {
                               post(notifyChangeTotalCoins);
                               post(notifyChangeTotalDiamond);
                           });
    // Posted straight away, without waiting for the flight to land as the two currency
    // notifications do.
    const engine::Ref<CCInt> claimed = engine::make<CCInt>();
    claimed->value = level;
    post(notifyChangeStarTaskUi, claimed);
}

} // namespace

engine::Ref<FGUIRewardLayer> FGUIRewardLayer::create(int level, int rewardType) {
    auto popup = engine::make<FGUIRewardLayer>();
    // Both values are set before `handleInit`, which chooses the chest and the page from the
    // reward type.
    popup->setLevel(level);
    popup->setRewardType(rewardType);
    popup->handleInit();
    return popup->_view ? popup : nullptr;
}

FGUIRewardLayer::FGUIRewardLayer() {
    ui::Package::addPackage("UI/RewardLayer");
}

void FGUIRewardLayer::handleInit() {
    ui::Component::handleInit();
    if (const ui::Root* root = ui::Root::current())
        setSize(root->getSize());
    setOpaque(true);
    _view = addFullScreen("RewardLayer", "main");
    if (!_view)
        return;
    _view->onClick("m_videoBtn", this, &FGUIRewardLayer::onClickVideoBtn);
    _view->onClick("m_closeBtn", this, &FGUIRewardLayer::onClickCloseBtn);
    _view->onClick("m_playBtn", this, &FGUIRewardLayer::onClickPlayBtn);
    _view->onClick("m_returnBtn", this, &FGUIRewardLayer::onClickReturnBtn);
    _view->setText("m_closeBtn", getLocalString("TapToContinue_Button"));
    _view->setText("m_playBtn", getLocalString("Play_Game"));
    // These show the plain reward, "+100" and "+1", and not the 300 and 3 that a video pays.
    _view->setText("m_coin", engine::format("+%d", starCoins));
    _view->setText("m_diamond", engine::format("+%d", starDiamonds));
    _view->setText("m_reward", getLocalString("Reward_Title"));
    _view->setText("m_tips", getLocalString("Info_TokenBox"));
    const SongWaveManger& waves = *SongWaveManger::getInstance();
    const int collected = waves.getCurSongWaveNumber();
    const int needed = waves.getRewardSongWaveNumber();
    if (auto* bar = _view->child<ui::ProgressBar>("m_rewardPro")) {
        bar->setValue(percentOf(collected, needed));
        // The text carries the raw counts, so 30 tokens toward 120 read "30/120". It is filled
        // once, when the popup is built.
        bar->setText("score", engine::format("%d/%d", collected, needed));
    }
    showChest();
    // The reward type is itself the page number: 0 shows the star task and 2 the token box with
    // the second kind of chest.
    selectPage(_view, getRewardType());
    _view->playTransition("in");
    uiHelpers::playForever(*_view, "spin");
}

void FGUIRewardLayer::showChest() {
    // The star task has no chest; for the other pages the reward type is passed on unchanged as
    // the kind of chest.
    if (getRewardType() == starTaskPage)
        return;
    if (ui::Object* holder = _view->child("m_chest"))
        holder->setContent(tokenBoxChest::create(getRewardType()));
}

void FGUIRewardLayer::onEnter() {
    ui::Component::onEnter();
    bannerState::showForPopup();
}

void FGUIRewardLayer::onExit() {
    bannerState::restoreForScene();
    ui::Component::onExit();
}

void FGUIRewardLayer::onClickCloseBtn(ui::Event&) {
    // Refused while a video is showing as well, or the plain reward could be taken first and the
    // video's reward would then be withheld.
    if (_paid || _videoShowing)
        return;
    _paid = true;
    payStarTask(getLevel(), starCoins, starDiamonds);
    data().playEffect(clickSound);
    // Removal may release the last other reference while this handler is still running.
    const engine::Ref<FGUIRewardLayer> keep(this);
    removeFromParent();
}

void FGUIRewardLayer::onClickVideoBtn(ui::Event&) {
    if (_paid || _videoShowing)
        return;
    _videoShowing = true;
    // The video may end long after the popup is gone. The weak reference lets the callbacks find
    // that out without keeping the popup alive, and the level is copied so that paying needs no
    // popup.
    const engine::WeakRef<FGUIRewardLayer> popup(this);
    requestRewardedVideo(
        videoPlacement,
        [popup, level = getLevel()] {
            // A video watched is paid even when its popup has gone meanwhile.
            const engine::Ref<FGUIRewardLayer> alive = popup.lock();
            // Applies only to a popup that still exists and has already paid; with the popup gone,
            // the payment goes ahead.
            if (alive && alive->_paid)
                return;
            payStarTask(level, starCoins * videoFactor, starDiamonds * videoFactor);
            if (alive) {
                // `_videoShowing` stays set on this path, because the popup leaves at once and has
                // no further use for its buttons.
                alive->_paid = true;
                alive->removeFromParent();
            }
        },
        [popup] {
            // Without a reward from the video, the flag is cleared so that the player can try
            // again or take the plain reward.
            if (const engine::Ref<FGUIRewardLayer> alive = popup.lock())
                alive->_videoShowing = false;
        });
    data().playEffect(clickSound);
}

void FGUIRewardLayer::onClickPlayBtn(ui::Event&) {
    if (_started)
        return;
    // Set before the start, so that a second tap cannot start a second run.
    _started = true;
    // Stored first, so that the start code is already in the player data when the run begins.
    data().setSelectSongType(tokenBoxStart);
    SongRecordManager::getInstance()->startPlayGame(data().getPlaySongID(), false, 0, false);
    data().playEffect(clickSound);
}

void FGUIRewardLayer::onClickReturnBtn(ui::Event&) {
    const engine::Ref<FGUIRewardLayer> keep(this);
    removeFromParent();
    data().playEffect(clickSound);
}
