/*
 * Turns a watched video into one spin of an eight-slot wheel and pays its prize. A click on the
 * video button sets `_spinning` and asks for the video; its success callback runs `spin`, its
 * other callback clears the flag. `spin` rolls, pays and only then animates, so the outcome is
 * settled before anything moves. `_items` holds the wheel after the last roll, and the item at
 * index 0 is the prize for both paying and showing. `_rotation` remembers that roll, so that the
 * next one can be hidden by turning the wheel back.
 */
#include "game/screens/meta/FGUITurnTableLayer.h"

#include "game/core/SortingOrders.h"
#include "game/data/CStrinCfg.h"
#include "game/data/GameData.h"
#include "game/screens/BannerState.h"
#include "game/screens/UiHelpers.h"
#include "game/screens/VideoRequest.h"
#include "game/screens/home/FGUICollectEffect.h"

#include "ui/Package.h"
#include "ui/Root.h"
#include "ui/Tween.h"

#include "engine/Engine.h"

#include <cmath>
#include <random>
#include <utility>

namespace {

constexpr char clickSound[] = "sound/startBtn.mp3";
constexpr char closeSound[] = "sound/menuClick.mp3";
constexpr char tickSound[] = "sound/turntable_tick.mp3";
constexpr char videoPlacement[] = "TurnTableLayer";
constexpr char payReason[] = "turntable";
constexpr char tickKey[] = "ticks";
/// How far a passing slot flicks the pointer back, in degrees, and how long it takes to settle.
constexpr float pointerFlick = -16;
constexpr float pointerSettle = 0.12f;

/// The first value of `a` of each band, in order of the rotation that the band gives.
constexpr int bandStarts[FGUITurnTableLayer::slotCount] = {0, 20, 50, 51, 61, 80, 85, 90};

GameData& data() {
    return *GameData::getInstance();
}

// The icon number is the prize's own, not its id: ids 1 and 5 both show "turntable_reward_1".
std::string iconOf(const FGUITurnTableLayer::Prize& prize) {
    return engine::format("ui://TurnTableLayer/turntable_reward_%d", prize.icon);
}

/// Reverses the slots from `first` up to, not including, `last`.
void reverse(std::array<MyTurnTableItem, FGUITurnTableLayer::slotCount>& items, int first, int last) {
    // `last` is stepped back first because it is exclusive. An empty range, as for a rotation of
    // 0, swaps nothing.
    for (--last; first < last; ++first, --last)
        FGUITurnTableLayer::_ItemSwap(items[first], items[last]);
}

} // namespace

// `handleInit` leaves `_view` null when the popup could not be built, and that is what decides the
// result here.
engine::Ref<FGUITurnTableLayer> FGUITurnTableLayer::create() {
    auto popup = engine::make<FGUITurnTableLayer>();
    popup->handleInit();
    return popup->_view ? popup : nullptr;
}

// Finds the last band that starts at or below `a`; a band's width is its chance in percent. For
// example 55 lies in 51 to 60 and gives 3, while the band of 2 holds 50 alone, a chance of 1 in
// 100.
int FGUITurnTableLayer::rotationOf(int a) {
    int rotation = 0;
    while (rotation + 1 < slotCount && a >= bandStarts[rotation + 1])
        ++rotation;
    return rotation;
}

FGUITurnTableLayer::FGUITurnTableLayer() {
    ui::Package::addPackage("UI/TurnTableLayer");
}

void FGUITurnTableLayer::handleInit() {
    ui::Component::handleInit();
    if (const ui::Root* root = ui::Root::current())
        setSize(root->getSize());
    setOpaque(true);
    _view = addFullScreen("TurnTableLayer", "main");
    if (!_view)
        return;
    _pan = _view->child<ui::Component>("m_pan");
    _pointer = _view->optionalChild("m_pointer");
    if ((_videoBtn = _view->child<ui::Button>("m_videoBtn"))) {
        _videoBtn->onClick(this, &FGUITurnTableLayer::onClickVideoBtn);
        _videoBtn->setText(getLocalString("TurnTable_Spin"));
    }
    if ((_closeBtn = _view->child<ui::Button>("m_closeBtn")))
        _closeBtn->onClick(this, &FGUITurnTableLayer::onClickCloseBtn);
    _view->setText("m_title", getLocalString("TurnTable_Title"));
    // Comes after `_pan` has been looked up, since `_updateUI` draws nothing without it.
    _setTurnTableReward();
    _view->playTransition("in");
    uiHelpers::playForever(*_view, "t0");
}

void FGUITurnTableLayer::onEnter() {
    ui::Component::onEnter();
    bannerState::showForPopup();
}

void FGUITurnTableLayer::onExit() {
    bannerState::restoreForScene();
    ui::Component::onExit();
}

void FGUITurnTableLayer::_setTurnTableReward() {
    // Refilled from the starting order each time, so the rotation counts from there and not from
    // the previous roll.
    for (int index = 0; index < slotCount; ++index)
        _items[index] = {index + 1, prizes[index].amount, iconOf(prizes[index])};
    std::uniform_int_distribution<int> roll(0, 2147483647);
    // The remainder is 0 to 99, the range that the bands divide.
    _rotation = rotationOf(roll(engine::Engine::instance().random()) % 100);
    // Three reversals turn the wheel left by the rotation and keep its circular order.
    reverse(_items, 0, _rotation);
    // With a rotation of 3, ids 1 to 8 become 3 2 1 4 5 6 7 8, then 3 2 1 8 7 6 5 4, then 4 5 6 7
    // 8 1 2 3. Id 4, 500 coins, stands first: a rotation always puts the id one above it there.
    reverse(_items, _rotation, slotCount);
    reverse(_items, 0, slotCount);
    _updateUI();
}

void FGUITurnTableLayer::_ItemSwap(MyTurnTableItem& a, MyTurnTableItem& b) {
    std::swap(a, b);
}

void FGUITurnTableLayer::_updateUI() {
    if (!_pan)
        return;
    for (int index = 0; index < slotCount; ++index) {
        auto* slot = _pan->optionalChild<ui::Component>(engine::format("n%d", index + 1));
        if (!slot)
            continue;
        slot->setText("title", engine::format("+%d", _items[index].amount));
        slot->setPicture("icon", _items[index].icon);
    }
}

void FGUITurnTableLayer::onClickVideoBtn(ui::Event&) {
    if (_spinning)
        return;
    // Set before the request, so that a callback run at once would not have its reset overwritten.
    _spinning = true;
    // The callbacks hold the popup weakly: they neither keep it alive nor touch it once it is
    // gone.
    const engine::WeakRef<FGUITurnTableLayer> popup(this);
    requestRewardedVideo(
        videoPlacement,
        [popup] {
            if (const engine::Ref<FGUITurnTableLayer> alive = popup.lock())
                alive->spin();
        },
        [popup] {
            if (const engine::Ref<FGUITurnTableLayer> alive = popup.lock())
                alive->_spinning = false;
        });
    data().playEffect(clickSound);
}

void FGUITurnTableLayer::spin() {
    if (_videoBtn && _videoBtn->isVisible())
        _videoBtn->setVisible(false);
    // Read before the roll below overwrites it; the difference of the two hides the change of the
    // slots.
    const int shown = _rotation;
    _setTurnTableReward();
    // The prize is the player's from the moment the video has been watched: the spin only shows it.
    storeTurnTableReward();
    // The common end of a spin, with or without the animation. The popup holds itself, since
    // leaving its parent may drop the last other reference.
    const auto finish = [this] {
        const engine::Ref<FGUITurnTableLayer> keep(this);
        unschedule(tickKey);
        _showTurnTableReward();
        removeFromParent();
    };
    ui::Transition* turn = _pan ? uiHelpers::transitionOrWarn(*_view, "t1") : nullptr;
    if (!turn) {
        finish();
        return;
    }
    // The prizes have moved on by the difference of the two rolls; turned back as far, each stays where it was, and
    // the spin ends with the first slot at the top.
    _pan->setRotation(slotAngle * static_cast<float>((_rotation - shown + slotCount) % slotCount));
    // Counted after the wheel was turned back, so that this jump does not tick. From a rotation of
    // 6 to one of 1 the wheel is set to 3 * 45 = 135 degrees, and the count starts at 3.
    _ticked = slotsPassed();
    schedule(tickKey, [this](float) { tickPassingSlots(); });
    turn->play(1, 0, finish);
}

int FGUITurnTableLayer::slotsPassed() const {
    // Half a slot is added so that the count changes midway between two slots: at 22 degrees it is
    // 0, at 23 it is 1.
    return static_cast<int>(std::floor((_pan->getRotation() + slotAngle / 2) / slotAngle));
}

void FGUITurnTableLayer::tickPassingSlots() {
    const int passed = slotsPassed();
    // Compares for change only, so several slots passed between two calls make a single tick.
    if (passed == _ticked)
        return;
    _ticked = passed;
    data().playEffect(tickSound);
    if (!_pointer)
        return;
    // A flick still settling is stopped first, or two tweens would turn the pointer at once.
    ui::Tween::kill(_pointer);
    ui::Tween::to(_pointer, ui::TweenProperty::Rotation, pointerFlick, 0.f, pointerSettle)->setEase(ui::Ease::QuadOut);
}

const FGUITurnTableLayer::Prize* FGUITurnTableLayer::prizeOfFirstSlot() const {
    const int id = _items[0].id;
    // An item that was never filled has id 0 and so gives no prize.
    return id >= 1 && id <= slotCount ? &prizes[id - 1] : nullptr;
}

void FGUITurnTableLayer::storeTurnTableReward() {
    const Prize* prize = prizeOfFirstSlot();
    if (!prize)
        return;
    if (prize->diamonds)
        data().setTotalDiamond(data().getTotalDiamond() + prize->amount, payReason);
    else
        data().setTotalCoins(data().getTotalCoins() + prize->amount, payReason);
}

// Pays nothing; it only starts the flight that matches the prize's currency.
void FGUITurnTableLayer::_showTurnTableReward() {
    if (const Prize* prize = prizeOfFirstSlot()) {
        if (prize->diamonds)
            FGUICollectEffect::showDiamonds(overlayOrder);
        else
            FGUICollectEffect::showCoins(overlayOrder);
    }
    _spinning = false;
    if (_videoBtn && !_videoBtn->isVisible())
        _videoBtn->setVisible(true);
}

void FGUITurnTableLayer::onClickCloseBtn(ui::Event&) {
    if (_spinning)
        return;
    // Leaving the parent may drop the last reference, so the popup is held until the handler
    // returns.
    const engine::Ref<FGUITurnTableLayer> keep(this);
    removeFromParent();
    data().playEffect(closeSound);
}
