#pragma once

#include "game/core/Property.h"
#include "game/data/SongWaveModel.h"

#include "ui/Component.h"

#include "engine/Skeleton.h"

/// Posted with no payload once a chest has shown what it paid, when the game may ask the player for a rating.
inline constexpr char notifyAutoShowRate[] = "AutoShowRate";

/// The chest of the token box whose tokens are complete. It keeps the reward being collected toward when it is
/// built, and pays it into the player data at once: its opener spends the tokens in the same step, and the two are
/// saved together, so that a game closed before the chest is opened loses nothing. A tap opens the chest, and 2.5 s
/// later the reward shows: its coins and diamonds fly to the top bar, or the song that it unlocked is offered to
/// play; then the popup leaves. While it is open the ad banner shows.
class FGUIReceiveAwardLayer : public ui::Component {
    /// The kind of chest, 1 to 3, that of the kept reward.
    PROPERTY(int, RewardType)

public:
    /// From the tap to the reward.
    static constexpr float grantDelay = 2.5f;

    /// Made and initialised, the reward paid; null, with nothing paid, when the package lacks the popup or there is
    /// no reward to collect toward. The caller adds it to the UI root at the popup order and then spends the tokens.
    static engine::Ref<FGUIReceiveAwardLayer> create();

    /// Adds the package "UI/RewardLayer".
    FGUIReceiveAwardLayer();

    void handleInit() override;
    /// Shows the ad banner.
    void onEnter() override;
    /// Gives the banner back to the scene.
    void onExit() override;

    /// Opens the chest, once.
    void onClickReturnBtn(ui::Event& event);

    /// The reward that the chest pays; null when it could not be built.
    const SongWaveModel* getReward() const { return _reward.get(); }
    /// Null for a kind of chest that the game does not have.
    engine::Skeleton* getChest() const { return _chest.get(); }

private:
    /// Coins and diamonds, or else the song that the reward unlocks.
    void storeReward();
    /// A locked song that is paid for, drawn at random; 0 when none is left.
    static int drawLockedSong();
    /// The flight of the coins and diamonds and its notifications, or the offer of the unlocked song.
    void showReward();

    engine::Ref<ui::Component> _view;
    engine::Ref<SongWaveModel> _reward;
    engine::Ref<engine::Skeleton> _chest;
    /// The song that the chest unlocked, offered once it is open; 0 for none.
    int _song = 0;
    bool _opened = false;
};
