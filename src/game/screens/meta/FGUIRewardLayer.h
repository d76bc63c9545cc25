#pragma once

#include "game/core/Property.h"

#include "ui/Component.h"

/// The reward popup, on one of two kinds of page chosen when it is made. The star-task page (a reward type of 0)
/// pays a milestone of the song list's stars: 100 coins and a diamond, or three times as much after a rewarded
/// video. The token-box pages (1 to 3, the kind of chest) show the chest being collected toward, the tokens
/// collected and a button that plays the last song. The package decides which buttons each page shows. While it is
/// open the ad banner shows; on leaving, the scene's banner state comes back.
class FGUIRewardLayer : public ui::Component {
    /// The star-task milestone's level; 0 on the token-box pages.
    PROPERTY(int, Level)
    /// The page: 0 the star task, 1 to 3 the token box of that kind of chest.
    PROPERTY(int, RewardType)

public:
    static constexpr int starTaskPage = 0;
    /// What a star task pays, and what a video makes of it.
    static constexpr int starCoins = 100;
    static constexpr int starDiamonds = 1;
    static constexpr int videoFactor = 3;

    /// Made and initialised; null when the package lacks the popup. The caller adds it to the UI root at the popup
    /// order.
    static engine::Ref<FGUIRewardLayer> create(int level, int rewardType);

    /// Adds the package "UI/RewardLayer".
    FGUIRewardLayer();

    void handleInit() override;
    /// Shows the ad banner.
    void onEnter() override;
    /// Gives the banner back to the scene.
    void onExit() override;

    /// Star task: the reward three times over, after a rewarded video.
    void onClickVideoBtn(ui::Event& event);
    /// Star task: the reward.
    void onClickCloseBtn(ui::Event& event);
    /// Token box: plays the last song; the new scene takes the popup with it.
    void onClickPlayBtn(ui::Event& event);
    /// Token box: closes the popup.
    void onClickReturnBtn(ui::Event& event);

private:
    /// The token-box pages' chest, waiting.
    void showChest();

    engine::Ref<ui::Component> _view;
    /// Each of these is done once, whatever a second tap or a second finger asks.
    bool _paid = false;
    bool _videoShowing = false;
    bool _started = false;
};
