/*
 * Pays one battle-pass reward and shows it in a popup. The row index and the track flag decide
 * everything: handleInit looks the row up, stores the reward through storeReward, and then fills
 * the view. Later steps work the track out again from the row with BattlePassTrack::of, and cope
 * with a row that is gone. The popup ends by collecting or by starting a run, and the flags
 * _collected and _started keep either from following the other.
 */
#include "game/screens/meta/FGUIBattlePassRewardLayer.h"

#include "game/core/SortingOrders.h"
#include "game/data/CStrinCfg.h"
#include "game/data/GameData.h"
#include "game/data/PersonManger.h"
#include "game/data/SkinManger.h"
#include "game/data/activity/ActivityManager.h"
#include "game/data/songs/SongRecordManager.h"
#include "game/screens/ControllerPage.h"
#include "game/screens/home/FGUICollectEffect.h"
#include "game/screens/meta/BattlePassTrack.h"
#include "game/screens/meta/TokenBoxChest.h"

#include "ui/Package.h"
#include "ui/Root.h"
#include "ui/Tween.h"

#include "engine/Engine.h"

namespace {

constexpr char clickSound[] = "sound/startBtn.mp3";
constexpr char rewardSound[] = "sound/itemreward.mp3";
constexpr char openSound[] = "sound/boxopen.mp3";
constexpr char coinsReason[] = "coins_activity";
constexpr char diamondsReason[] = "diamonds_activity";
constexpr char unlockReason[] = "activity";
/// The battle pass's chests are the gold one of the token box.
constexpr int chestKind = 3;
/// Where the chest stands in the icon, as fractions of its size.
constexpr engine::Vec2 chestPlace{0.5f, 0.62f};
/// Pages of "c1": the reward alone, or with its play button.
constexpr int playPage = 1;

GameData& data() {
    return *GameData::getInstance();
}

} // namespace

engine::Ref<FGUIBattlePassRewardLayer> FGUIBattlePassRewardLayer::create(int index, bool isNomal) {
    auto popup = engine::make<FGUIBattlePassRewardLayer>();
    // Both values must be in place before handleInit, which reads them to find the row and to
    // choose the track that it pays.
    popup->setIndex(index);
    popup->setIsNomal(isNomal);
    popup->handleInit();
    return popup->_view ? popup : nullptr;
}

FGUIBattlePassRewardLayer::FGUIBattlePassRewardLayer() {
    setIsNomal(true);
    ui::Package::addPackage("UI/BattlePassLayer");
}

void FGUIBattlePassRewardLayer::handleInit() {
    ui::Component::handleInit();
    _row = ActivityManager::getInstance()->getActivityReward(getIndex());
    if (const VAReward* row = _row.get())
        storeReward(*row);
    if (const ui::Root* root = ui::Root::current())
        setSize(root->getSize());
    setOpaque(true);
    _view = addFullScreen("BattlePassLayer", "battlepassReward");
    if (!_view)
        return;
    _number = _view->child("m_number");
    _icon = _view->child("m_icon");
    _getBtn = _view->child("m_getBtn");
    _nullBtn = _view->child("m_nullBtn");
    _playBtn = _view->child("m_playBtn");
    _view->setText("m_rewardTips", getLocalString("Reward_Title"));
    _view->setText("m_getBtn", getLocalString("TapToContinue_Button"));
    _view->setText("m_playBtn", getLocalString("Play_Game"));
    _view->onClick("m_getBtn", this, &FGUIBattlePassRewardLayer::onClickCloseBtn);
    _view->onClick("m_nullBtn", this, &FGUIBattlePassRewardLayer::onClickCloseBtn);
    _view->onClick("m_playBtn", this, &FGUIBattlePassRewardLayer::onClickPlayBtn);
    // The name, the picture and the chest are filled in only when the row is there and the view
    // has m_number.
    if (const VAReward* row = _row.get(); row && _number) {
        const BattlePassTrack track = BattlePassTrack::of(*row, getIsNomal());
        _number->setVisible(true);
        _view->setText("m_rewardName", track.name.empty() ? "" : getLocalString(track.name.c_str()));
        if (track.isBox()) {
            _number->setVisible(false);
            showChest();
        } else {
            if (_icon)
                _icon->setIcon(track.file);
            // An amount of 50 shows as "50" and leaves the page alone. An amount of 0 hides the
            // number, and page 1 with the play button is chosen for a song or a skin, page 0 for
            // the rest.
            if (const int amount = track.shownAmount(); amount != 0)
                _number->setText(engine::format("%d", amount));
            else {
                _number->setVisible(false);
                selectPage(_view.get(), track.song != 0 || track.skin != 0 ? playPage : 0);
            }
        }
    }
    data().playEffect(rewardSound);
    _view->playTransition("in");
}

void FGUIBattlePassRewardLayer::showChest() {
    if (!_icon || !(_chest = tokenBoxChest::create(chestKind)))
        return;
    const engine::Size size = _icon->getSize();
    // An icon of 200 by 100 gets its chest at (100, 62).
    _chest->setPosition({size.width * chestPlace.x, size.height * chestPlace.y});
    // The chest is an engine skeleton, so the qualified name asks for the scene node's own
    // addChild and not one of the ui classes.
    _icon->engine::Node::addChild(_chest);
}

void FGUIBattlePassRewardLayer::storeReward(const VAReward& row) {
    const BattlePassTrack track = BattlePassTrack::of(row, getIsNomal());
    // Coins and diamonds are the only kinds paid together. A track with 100 coins, 5 diamonds and
    // a song adds both currencies and leaves the song alone.
    if (track.coins >= 1 || track.diamonds >= 1) {
        if (track.coins >= 1)
            data().setTotalCoins(data().getTotalCoins() + track.coins, coinsReason);
        if (track.diamonds >= 1)
            data().setTotalDiamond(data().getTotalDiamond() + track.diamonds, diamondsReason);
    } else if (track.song >= 1) {
        SongRecordManager::getInstance()->saveUnlock(track.song, true, unlockReason, false);
    } else if (const int item = track.avatar >= 1  ? track.avatar
                                : track.frame >= 1 ? track.frame
                                                   : track.banner;
               item >= 1) {
        // The profile item is the first of avatar, frame and banner that is at least 1: with
        // avatar 0, frame 7 and banner 9 it is 7. With none of them the skin is tried.
        PersonManger::getInstance()->savePersonUnlock(item, true);
    } else if (track.skin >= 1) {
        SkinManger::getInstance()->saveSkinUnlock(track.skin, true);
    }
}

void FGUIBattlePassRewardLayer::onClickCloseBtn(ui::Event&) {
    if (_collected || _started)
        return;
    // Set before the wait for the chest, so a second tap or the play button does nothing during
    // the delay.
    _collected = true;
    data().playEffect(clickSound);
    if (_nullBtn)
        _nullBtn->setVisible(false);
    if (_getBtn)
        _getBtn->setVisible(false);
    const VAReward* row = _row.get();
    if (row && BattlePassTrack::of(*row, getIsNomal()).isBox()) {
        // A missing chest or movement skips the opening and its sound, but the popup still waits
        // out the delay.
        if (_chest && tokenBoxChest::has(*_chest, tokenBoxChest::openMovement)) {
            _chest->play(tokenBoxChest::openMovement, false);
            data().playEffect(openSound);
        }
        ui::Tween::delayedCall(this, grantDelay, [this] {
            // Leaving the parent may drop the last other reference, so this one keeps the popup
            // alive to the end of the call.
            const engine::Ref<FGUIBattlePassRewardLayer> keep(this);
            onChangeReward(getIsNomal());
            removeFromParent();
        });
        return;
    }
    const engine::Ref<FGUIBattlePassRewardLayer> keep(this);
    if (row)
        onChangeReward(getIsNomal());
    removeFromParent();
}

void FGUIBattlePassRewardLayer::onChangeReward(bool isNomal) {
    const VAReward* row = _row.get();
    if (!row)
        return;
    const BattlePassTrack track = BattlePassTrack::of(*row, isNomal);
    // Only the presence of coins and diamonds is passed, not the amounts, which storeReward has
    // added to the balances already.
    FGUICollectEffect::showReward(track.coins >= 1, track.diamonds >= 1, overlayOrder);
}

void FGUIBattlePassRewardLayer::onClickPlayBtn(ui::Event&) {
    if (_started || _collected)
        return;
    _started = true;
    if (_playBtn)
        _playBtn->setVisible(false);
    const VAReward* row = _row.get();
    const BattlePassTrack track = row ? BattlePassTrack::of(*row, getIsNomal()) : BattlePassTrack{};
    const engine::Ref<FGUIBattlePassRewardLayer> keep(this);
    // The claim has stored the song or the skin already; the run plays it.
    if (track.song >= 1) {
        data().setSelectSongType(songStart);
        SongRecordManager::getInstance()->startPlayGame(track.song, false, 0, false);
    } else if (track.skin >= 1) {
        // The start code and the skin are set before startPlayGame, so that they are in place when
        // the run begins.
        data().setSelectSongType(skinStart);
        SkinManger::getInstance()->setSkinID(track.skin);
        SongRecordManager::getInstance()->startPlayGame(data().getPlaySongID(), false, 0, false);
    }
    removeFromParent();
}
