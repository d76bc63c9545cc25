#pragma once

#include "game/core/Property.h"

#include "ui/Component.h"

#include "engine/Geometry.h"

#include <array>
#include <functional>
#include <string>

/// A reward reaching the player: ten small icons appear with an opening transition, then fly one after another to
/// the counters of the top bar while a sound plays. 0.7 s after the opening ends, the callback runs and the effect
/// removes itself, the last icon still on its way. An effect taken off the stage before that never calls back.
///
/// Types: 0 coins, 1 diamonds, 2 coins and diamonds, 3 coins and song-wave tokens. Types 0 and 1 fly every icon to
/// the gold position; types 2 and 3 fly the second kind of icon to the diamond position. Positions are in the
/// coordinates of the UI root, where the caller puts the effect.
class FGUICollectEffect : public ui::Component {
public:
    using Callback = std::function<void(engine::Object* effect)>;

    static constexpr int coinType = 0;
    static constexpr int diamondType = 1;
    static constexpr int coinAndDiamondType = 2;
    static constexpr int coinAndWaveType = 3;
    static constexpr int iconCount = 10;

    /// Null when the package lacks the effect.
    static engine::Ref<FGUICollectEffect> create(int type, engine::Vec2 goldPos, engine::Vec2 diamondPos);

    /// Pays coins as the screens that give them do: the player data gains `amount` at once, a coin flight to the
    /// top bar's coin counter plays on the UI root at `sortingOrder`, and the coins are announced when it lands.
    static void payCoins(int amount, const std::string& reason, int sortingOrder);
    /// The same with diamonds, flying to the diamond counter.
    static void payDiamonds(int amount, const std::string& reason, int sortingOrder);
    /// Only the flight and the announcement of coins or diamonds that the player data holds already: for a reward
    /// that is stored when it is won and shown later.
    static void showCoins(int sortingOrder);
    static void showDiamonds(int sortingOrder);
    /// The flight of coins, diamonds or both, one effect for the two: when it lands, the coins are announced, then
    /// the diamonds, then `then` runs. Shows nothing and returns false when neither is set; `then` does not run.
    static bool showReward(bool coins, bool diamonds, int sortingOrder, std::function<void()> then = {});
    /// Adds a flight to the UI root at `sortingOrder` and plays it; `landed` runs when it ends. Null without a root.
    static engine::Ref<FGUICollectEffect> fly(int type, engine::Vec2 goldPos, engine::Vec2 diamondPos, int sortingOrder,
                                              Callback landed);

    ~FGUICollectEffect() override;

    /// Makes the view and gives the icons the pictures of the type.
    void handleInit() override;
    /// Stops the flight, so that the callback never runs.
    void onExit() override;

    PROPERTY(engine::Vec2, GoldPos)
    PROPERTY(engine::Vec2, DiamondPos)
    PROPERTY(int, Type)
    PROPERTY(Callback, Callback)

public:
    /// Stores the callback and starts the animation; played once.
    void playEffect(Callback callback);

private:
    void flyIcons();
    void land();
    /// Where the icon of that index flies to.
    engine::Vec2 targetOf(int index) const;

    engine::Ref<ui::Component> _view;
    /// "n0" to "n9" of the view.
    std::array<ui::Object*, iconCount> _icons{};
};
