/*
 * Plays a currency reward as ten flying icons and holds back its announcement until they land.
 * `payCoins` and `payDiamonds` store the amount, then pass through `showReward` to `fly`, which
 * builds the effect, puts it on the UI root and starts it. The opening transition leads to
 * `flyIcons`, and a timer from there to `land`. Picture and target both follow from the type and
 * the parity of the icon's index, so `handleInit` and `targetOf` must agree.
 */
#include "game/screens/home/FGUICollectEffect.h"

#include "game/data/CurrencyNotifications.h"
#include "game/data/GameData.h"
#include "game/screens/home/FGUICoinsView.h"

#include "ui/Root.h"
#include "ui/Transition.h"
#include "ui/Tween.h"

#include "engine/Engine.h"

#include <cmath>

namespace {

constexpr char coinIcon[] = "ui://Common/reward_coin";
constexpr char diamondIcon[] = "ui://Common/reward_diamond";
constexpr char waveIcon[] = "ui://Common/reward_wave";
constexpr char openingTransition[] = "t0";
constexpr char collectSound[] = "sound/coinscollect.mp3";

// Icon 0 flies from 0.1 s to 0.3 s, icon 8 from 0.5 s to 0.7 s and icon 9 from 0.55 s to 0.75 s,
// so the end at 0.7 s cuts the last flight short by 0.05 s. A change to these values or to
// `iconCount` means working out `endSeconds` again.
constexpr float flightSeconds = 0.2f;
constexpr float firstDelay = 0.1f;
constexpr float delayStep = 0.05f;
/// The first delay, the ten steps and a tenth of a second more.
constexpr float endSeconds = 0.7f;

/// Circular easing in and out: slow from the start, fast through the middle, slow into the end.
float circInOut(float progress) {
    // For progress from 0 to 1 neither root gets a negative operand, and the halves meet at 0.5.
    // Progress 0.25 gives (1 - sqrt(0.75)) / 2, about 0.07; 0.75 gives about 0.93.
    const float twice = 2 * progress;
    if (progress < 0.5f)
        return (1 - std::sqrt(1 - twice * twice)) / 2;
    const float rest = 2 - twice;
    return (std::sqrt(1 - rest * rest) + 1) / 2;
}

/// The pictures of the even and the odd icons of a type; empty for a type that has none.
std::pair<const char*, const char*> iconsOf(int type) {
    switch (type) {
    case FGUICollectEffect::coinType: return {coinIcon, coinIcon};
    case FGUICollectEffect::diamondType: return {diamondIcon, diamondIcon};
    case FGUICollectEffect::coinAndDiamondType: return {coinIcon, diamondIcon};
    case FGUICollectEffect::coinAndWaveType: return {coinIcon, waveIcon};
    default: return {nullptr, nullptr};
    }
}

} // namespace

engine::Ref<FGUICollectEffect> FGUICollectEffect::create(int type, engine::Vec2 goldPos, engine::Vec2 diamondPos) {
    auto effect = engine::make<FGUICollectEffect>();
    effect->setGoldPos(goldPos);
    effect->setDiamondPos(diamondPos);
    // The type must be set before `handleInit`, which chooses the pictures from it.
    effect->setType(type);
    effect->handleInit();
    return effect->_view ? effect : nullptr;
}

engine::Ref<FGUICollectEffect> FGUICollectEffect::fly(int type, engine::Vec2 goldPos, engine::Vec2 diamondPos,
                                                      int sortingOrder, Callback landed) {
    ui::Root* root = ui::Root::current();
    if (!root)
        return nullptr;
    auto effect = create(type, goldPos, diamondPos);
    if (!effect)
        return nullptr;
    // `showReward` drops the returned reference, so the root has to hold the effect while it
    // plays.
    root->addChild(effect, sortingOrder);
    effect->playEffect(std::move(landed));
    return effect;
}

void FGUICollectEffect::payCoins(int amount, const std::string& reason, int sortingOrder) {
    GameData* data = GameData::getInstance();
    // The total is stored before the flight, so the payment does not depend on an effect being
    // shown.
    data->setTotalCoins(data->getTotalCoins() + amount, reason);
    showCoins(sortingOrder);
}

void FGUICollectEffect::payDiamonds(int amount, const std::string& reason, int sortingOrder) {
    GameData* data = GameData::getInstance();
    data->setTotalDiamond(data->getTotalDiamond() + amount, reason);
    showDiamonds(sortingOrder);
}

void FGUICollectEffect::showCoins(int sortingOrder) {
    showReward(true, false, sortingOrder);
}

void FGUICollectEffect::showDiamonds(int sortingOrder) {
    showReward(false, true, sortingOrder);
}

bool FGUICollectEffect::showReward(bool coins, bool diamonds, int sortingOrder, std::function<void()> then) {
    if (!coins && !diamonds)
        return false;
    // Type 1 sends its icons to the gold position, so for diamonds alone `first` is the diamond
    // counter and `second` goes unused.
    const int type = coins && diamonds ? coinAndDiamondType : coins ? coinType : diamondType;
    const engine::Vec2 first = coins ? FGUICoinsView::coinTarget : FGUICoinsView::diamondTarget;
    const engine::Vec2 second = coins && diamonds ? FGUICoinsView::diamondTarget : engine::Vec2{};
    // The flags and `then` are captured by value, because this function has returned by the time
    // the effect lands.
    fly(type, first, second, sortingOrder, [coins, diamonds, then = std::move(then)](engine::Object*) {
        engine::Notifications& notifications = engine::Engine::instance().notifications();
        if (coins)
            notifications.post(notifyChangeTotalCoins);
        if (diamonds)
            notifications.post(notifyChangeTotalDiamond);
        if (then)
            then();
    });
    return true;
}

FGUICollectEffect::~FGUICollectEffect() = default;

void FGUICollectEffect::handleInit() {
    ui::Component::handleInit();
    if (const ui::Root* root = ui::Root::current())
        setSize(root->getSize());
    _view = addFullScreen("Common", "CoinCollect");
    if (!_view)
        return;
    for (int index = 0; index < iconCount; ++index)
        _icons[index] = _view->child("n" + std::to_string(index));
    const auto [even, odd] = iconsOf(getType());
    // `iconsOf` gives two pictures or none, so testing one is enough. An unknown type keeps the
    // package's pictures.
    if (!even)
        return;
    for (int index = 0; index < iconCount; ++index)
        if (ui::Object* each = _icons[index])
            each->setIcon(index % 2 == 0 ? even : odd);
}

engine::Vec2 FGUICollectEffect::targetOf(int index) const {
    const bool twoKinds = getType() == coinAndDiamondType || getType() == coinAndWaveType;
    // In type 2, icon 3 is a diamond and flies to the diamond position, while icon 4 is a coin and
    // flies to the gold one.
    return twoKinds && index % 2 == 1 ? getDiamondPos() : getGoldPos();
}

void FGUICollectEffect::playEffect(Callback callback) {
    setCallback(std::move(callback));
    ui::Transition* opening = _view ? _view->getTransition(openingTransition) : nullptr;
    if (!opening) {
        engine::log::warning(std::string("The reward flight has no transition '") + openingTransition + "'");
        flyIcons();
        return;
    }
    opening->play(1, 0, [this] { flyIcons(); });
}

void FGUICollectEffect::flyIcons() {
    for (int index = 0; index < iconCount; ++index) {
        ui::Object* each = _icons[index];
        if (!each)
            continue;
        const auto* parent = dynamic_cast<const ui::Object*>(each->getParent());
        const engine::Vec2 from = each->getXY();
        // `setXY` works in the coordinates of the icon's parent, so the target is converted from
        // those of the root.
        const engine::Vec2 to = parent ? parent->rootToLocal(targetOf(index)) : targetOf(index);
        // The icon owns its tween, so the tween never outlives it.
        ui::Tween::value(each, 0.f, 1.f, flightSeconds, [each, from, to](float progress) {
            each->setXY(from + (to - from) * circInOut(progress));
        })->setDelay(firstDelay + delayStep * static_cast<float>(index));
    }
    // The timer belongs to the effect itself, so landing does not depend on any icon having been
    // found.
    ui::Tween::delayedCall(this, endSeconds, [this] { land(); });
    GameData::getInstance()->playEffect(collectSound);
}

void FGUICollectEffect::land() {
    // The callback or the removal may release the last other reference; this one keeps the object
    // alive to the end of the function.
    const engine::Ref<FGUICollectEffect> keep(this);
    if (const Callback callback = getCallback())
        callback(this);
    removeFromParent();
}

void FGUICollectEffect::onExit() {
    // The opening is stopped before the tweens are killed, so that it cannot start new ones
    // afterwards.
    if (ui::Transition* opening = _view ? _view->getTransition(openingTransition) : nullptr)
        opening->stop();
    for (int index = 0; index < iconCount; ++index)
        if (ui::Object* each = _icons[index])
            ui::Tween::kill(each);
    ui::Tween::kill(this);
    ui::Tween::clearFinished();
    ui::Component::onExit();
}
