#pragma once

#include "ui/Component.h"

#include <optional>

namespace ui {
class Button;
} // namespace ui

/// The stage-up of a PK match: the stage that the player has just reached, with its emblem, and the diamonds that
/// passing the last one paid, flying to the top bar when the player taps to continue.
///
/// The stage is passed and its diamonds are saved by `passStage`, in the step that pays the match's integral, so that
/// the two are stored together: a player who leaves the result, or closes the game, before the popup has come or
/// before tapping it loses nothing, and no stage pays twice. The popup itself only shows what was paid.
class FGUIMatchLevelUpLayer : public ui::Component {
public:
    /// When the integral has reached the current stage's mark: moves the player on to the next stage and adds the
    /// passed stage's diamonds to the player data. The diamonds paid, or nothing when no stage was passed.
    static std::optional<int> passStage();

    /// Made and initialised, showing the stage now reached and `reward` diamonds; null when the package lacks the
    /// popup. The caller adds it to the UI root at the popup order.
    static engine::Ref<FGUIMatchLevelUpLayer> create(int reward);

    /// Adds the package "UI/MatchOverScene".
    FGUIMatchLevelUpLayer();

    void handleInit() override;

    /// Flies the diamonds to the top bar and closes the popup, once.
    void onReturnBtn(ui::Event& event);

    int getReward() const { return _reward; }

private:
    engine::Ref<ui::Component> _view;
    ui::Button* _continueBtn = nullptr;
    int _reward = 0;
    bool _closing = false;
};
