/*
 * Pays a completed token box's reward into the player data while the popup is still being built,
 * and later only shows what was paid. `create` runs `handleInit`, which keeps the reward, builds
 * the view and the chest, and calls `storeReward`. A tap then starts the opening, and `grantDelay`
 * later `showReward` presents the result and the popup removes itself. Paying and showing are
 * linked by the kept reward and by `_song`, so the second half must read those and not ask the
 * wave manager again.
 */
#include "game/screens/meta/FGUIReceiveAwardLayer.h"

#include "game/core/SortingOrders.h"
#include "game/data/CStrinCfg.h"
#include "game/data/GameData.h"
#include "game/data/SongWaveManger.h"
#include "game/data/songs/SongRecordManager.h"
#include "game/screens/BannerState.h"
#include "game/screens/UiHelpers.h"
#include "game/screens/home/FGUICollectEffect.h"
#include "game/screens/home/FGUIRecommendLayer.h"
#include "game/screens/meta/TokenBoxChest.h"

#include "ui/Package.h"
#include "ui/Root.h"
#include "ui/Transition.h"
#include "ui/Tween.h"

#include "engine/Engine.h"

#include <algorithm>
#include <random>
#include <vector>

namespace {

constexpr char clickSound[] = "sound/startBtn.mp3";
constexpr char openSound[] = "sound/boxopen.mp3";
constexpr char coinsReason[] = "coins_award";
constexpr char diamondsReason[] = "diamonds_award";
constexpr char unlockReason[] = "reward";
/// Where the chest stands in the view, as fractions of its size.
constexpr engine::Vec2 chestPlace{0.5f, 0.62f};
/// How long the chest takes to grow into its place as the popup comes in.
constexpr float chestEntrance = 0.5f;
/// How long the popup takes to fade before it leaves.
constexpr float fadeOut = 0.3f;
/// A reward's song id that asks for a random locked song.
constexpr int randomLockedSong = -1;

GameData& data() {
    return *GameData::getInstance();
}

void post(const char* name) {
    engine::Engine::instance().notifications().post(name);
}

} // namespace

// `_reward` doubles as the success flag: `handleInit` assigns it only once both the reward and the
// view are there, so this one test covers both of its early returns.
engine::Ref<FGUIReceiveAwardLayer> FGUIReceiveAwardLayer::create() {
    auto popup = engine::make<FGUIReceiveAwardLayer>();
    popup->handleInit();
    return popup->_reward ? popup : nullptr;
}

FGUIReceiveAwardLayer::FGUIReceiveAwardLayer() {
    ui::Package::addPackage("UI/RewardLayer");
}

void FGUIReceiveAwardLayer::handleInit() {
    ui::Component::handleInit();
    SongWaveModel* reward = SongWaveManger::getInstance()->getSongWaveModel();
    if (!reward)
        return;
    if (const ui::Root* root = ui::Root::current())
        setSize(root->getSize());
    setOpaque(true);
    _view = addFullScreen("RewardLayer", "rewardAni");
    if (!_view)
        return;
    // The opener draws the next reward right after this; the chest pays the one whose tokens are complete.
    _reward = reward;
    // Has to come before the chest is created, which reads the type back through `getRewardType`.
    setRewardType(reward->getRewardType());
    _view->setText("n4", getLocalString("TapToContinue_Button"));
    _view->onClick("n5", this, &FGUIReceiveAwardLayer::onClickReturnBtn);
    if ((_chest = tokenBoxChest::create(getRewardType()))) {
        const engine::Size size = _view->getSize();
        _chest->setPosition({size.width * chestPlace.x, size.height * chestPlace.y});
        _view->engine::Node::addChild(_chest);
        // Starts at nothing so that the chest does not show at full size before the tween begins.
        // BackOut overshoots, so the scale passes 1 briefly before it settles there.
        _chest->setScale(0.f);
        engine::Skeleton* chest = _chest.get();
        ui::Tween::value(chest, 0.f, 1.f, chestEntrance, [chest](float progress) {
            const float scale = ui::ease(ui::Ease::BackOut, progress);
            chest->setScale({scale, scale});
        });
    }
    // Stays below the early returns: that is what makes a null from `create` mean that nothing was
    // paid. A missing chest does not stop the payment.
    storeReward();
    _view->playTransition("in");
    uiHelpers::playForever(*_view, "wait");
}

// Currency takes precedence over a song. A reward of 50 coins, no diamonds and song 12 adds the 50
// coins and returns, so song 12 stays as it was and `_song` stays 0.
void FGUIReceiveAwardLayer::storeReward() {
    const int coins = _reward->getCoinsNum();
    const int diamonds = _reward->getDiamondsNum();
    if (coins >= 1)
        data().setTotalCoins(data().getTotalCoins() + coins, coinsReason);
    if (diamonds >= 1)
        data().setTotalDiamond(data().getTotalDiamond() + diamonds, diamondsReason);
    if (coins >= 1 || diamonds >= 1)
        return;
    const int song = _reward->getMusicID();
    // Only -1 asks for a draw. Another negative id, say -5, is raised to 0, and 0 unlocks nothing.
    _song = song == randomLockedSong ? drawLockedSong() : std::max(song, 0);
    if (_song >= 1)
        SongRecordManager::getInstance()->saveUnlock(_song, true, unlockReason, false);
}

int FGUIReceiveAwardLayer::drawLockedSong() {
    const SongRecordManager& records = *SongRecordManager::getInstance();
    std::vector<int> locked;
    for (int index = 0; index < records.getRecordCount(); ++index) {
        const SongRecordModel* record = records.getRecordByIndex(index);
        if (record && records.getRecordTypeByIndex(index) == SongRow::songRow && !record->getIsUnlock() &&
            record->getUnlockType() != 0)
            locked.push_back(record->getSongID());
    }
    // Must precede the draw, since the remainder below would otherwise divide by zero.
    if (locked.empty())
        return 0;
    std::uniform_int_distribution<int> draw(0, 2147483647);
    // The remainder turns the wide draw into an index: a draw of 17 with 5 candidates picks index
    // 2.
    return locked[static_cast<size_t>(draw(engine::Engine::instance().random())) % locked.size()];
}

void FGUIReceiveAwardLayer::onEnter() {
    ui::Component::onEnter();
    bannerState::showForPopup();
}

void FGUIReceiveAwardLayer::onExit() {
    bannerState::restoreForScene();
    ui::Component::onExit();
}

void FGUIReceiveAwardLayer::onClickReturnBtn(ui::Event&) {
    // The popup stays on screen for the whole delay, so without this flag another tap would
    // schedule a second reward.
    if (_opened)
        return;
    _opened = true;
    data().playEffect(clickSound);
    _view->setVisible("n5", false);
    _view->setVisible("n4", false);
    if (_chest && tokenBoxChest::has(*_chest, tokenBoxChest::openMovement)) {
        _chest->play(tokenBoxChest::openMovement, false);
        data().playEffect(openSound);
    }
    // The fade is held back by 2.5 - 0.3 = 2.2 s, so that it ends as the reward appears.
    if (ui::Transition* out = uiHelpers::transitionOrWarn(*_view, "out"))
        out->play(1, grantDelay - fadeOut);
    ui::Tween::delayedCall(this, grantDelay, [this] {
        // Removal may drop the last other reference, and this one keeps the popup alive until the
        // callback has finished.
        const engine::Ref<FGUIReceiveAwardLayer> keep(this);
        showReward();
        removeFromParent();
    });
}

void FGUIReceiveAwardLayer::showReward() {
    // A true result leaves the rating notification to the callback. Otherwise it is posted at the
    // end of this method, whether or not a song could be offered.
    if (FGUICollectEffect::showReward(_reward->getCoinsNum() >= 1, _reward->getDiamondsNum() >= 1, overlayOrder,
                                      [] { post(notifyAutoShowRate); }))
        return;
    // The lookup gives the tutorial for a song that is not in the catalogue, which is no song to offer.
    SongRecordModel* record = _song >= 1 ? SongRecordManager::getInstance()->getRecord(_song) : nullptr;
    ui::Root* root = ui::Root::current();
    // The offer is added to the root and not to this popup, because this popup is removed as soon
    // as the method returns.
    if (record && record->getSongID() == _song && root)
        if (const engine::Ref<FGUIRecommendLayer> offer = FGUIRecommendLayer::create(record, true))
            root->addChild(offer, popupOrder);
    post(notifyAutoShowRate);
}
