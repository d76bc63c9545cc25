#pragma once

#include "game/core/Property.h"
#include "game/data/activity/VAReward.h"

#include "ui/Component.h"

#include "engine/Skeleton.h"

/// The reward of one claimed battle-pass track: its picture and amount, or a chest that opens. It stores the reward
/// into the player data as it is built, in the step that stores the claim, so that a game closed before the popup
/// is collected keeps both. Collecting shows the reward: the coins and diamonds fly to the top bar, after the chest
/// has opened when the reward is one, and the popup leaves. A song or a skin can be played at once instead: the
/// song, or the player's song with the skin, starts with the start code of the battle pass.
class FGUIBattlePassRewardLayer : public ui::Component {
    /// The level row's position in the table, from 0.
    PROPERTY(int, Index)
    /// True for the free track, false for the premium one.
    PROPERTY(bool, IsNomal)

public:
    /// From the tap that collects a chest to its coins and diamonds flying.
    static constexpr float grantDelay = 2.5f;
    /// The start codes of a run from a song reward and from a skin reward.
    static constexpr int songStart = 1001;
    static constexpr int skinStart = 1002;

    /// Made and initialised, the reward stored; null when the package lacks the popup, though the reward is stored
    /// all the same. The caller adds it to the UI root at the popup order.
    static engine::Ref<FGUIBattlePassRewardLayer> create(int index, bool isNomal);

    /// Adds the package "UI/BattlePassLayer".
    FGUIBattlePassRewardLayer();

    void handleInit() override;

    /// Collects, once: the chest opens, or the reward shows at once, and the popup leaves.
    void onClickCloseBtn(ui::Event& event);
    /// Plays the song or the skin of the reward, once.
    void onClickPlayBtn(ui::Event& event);
    /// Shows what the track stored: a flight of its coins and diamonds, announced when it lands.
    void onChangeReward(bool isNomal);

    /// The opening chest of a box reward; null for another reward.
    engine::Skeleton* getChest() const { return _chest.get(); }

private:
    /// Pays the first of the track's coins and diamonds, song, profile item and skin.
    void storeReward(const VAReward& row);
    void showChest();

    engine::Ref<ui::Component> _view;
    engine::WeakRef<VAReward> _row;
    engine::Ref<engine::Skeleton> _chest;
    ui::Object* _number = nullptr;
    ui::Object* _icon = nullptr;
    ui::Object* _getBtn = nullptr;
    ui::Object* _nullBtn = nullptr;
    ui::Object* _playBtn = nullptr;
    /// Each of these is done once, whatever a second tap or a second finger asks.
    bool _collected = false;
    bool _started = false;
};
