#pragma once

#include "ui/Component.h"

/// The celebration of the daily double, over the daily challenge. Being built, it grants the double at once: an
/// hour of twice the song-wave tokens, which the open challenge hears of and counts down. A tap anywhere closes it.
/// While it is open the ad banner shows; on leaving, the scene's banner state comes back.
class FGUIDoubleRewardLayer : public ui::Component {
public:
    /// How long the daily double runs.
    static constexpr int doubleSeconds = 3600;

    /// Made, initialised and granted; null when the package lacks the popup. The caller adds it to the UI root at
    /// the popup order.
    static engine::Ref<FGUIDoubleRewardLayer> create();

    /// Adds the package.
    FGUIDoubleRewardLayer();

    void handleInit() override;
    /// Shows the ad banner.
    void onEnter() override;
    /// Gives the banner back to the scene.
    void onExit() override;

    void onClickNullBtn(ui::Event& event);

private:
    engine::Ref<ui::Component> _view;
};
