#pragma once

#include "ui/Component.h"

class MatchModel;

namespace ui {
class Button;
class Loader;
class ProgressBar;
} // namespace ui

/// The name the lobby gives its no-network toast on the UI root, so that a second press shows no second toast.
inline constexpr char networkLayerName[] = "NetWorkLayer";

/// The PK tab of the home scene: the player's stage with its emblem and name, the integral toward the next stage as
/// a text and a bar, the simulated global rank on a button that opens the rank table, the player's own row, the
/// rules and the match button. It is built once a home scene, from the integral saved then. The first lobby ever
/// built opens the rules by itself.
class FGUIMatchingLayer : public ui::Component {
public:
    /// The rules page opens this long after the first lobby ever is built.
    static constexpr float firstTipsDelay = 0.5f;
    /// From this simulated rank on the player is too far down for a table, and the rank button hides.
    static constexpr int unrankedFrom = 100000;

    /// How far the bar of `stage` is, in percent, at `integral`: full once the stage is passed, and otherwise the
    /// share of the way from the stage before. A stage of no width (its mark the same as the one before) shows an
    /// empty bar until it is reached.
    static float stageProgress(int integral, const MatchModel& stage);

    /// Adds the package "UI/MatchingLayer" and follows the language.
    FGUIMatchingLayer();
    ~FGUIMatchingLayer() override;

    void handleInit() override;

    void _onChangeLanguage(engine::Object* payload);
    /// Opens the rules.
    void onTipsBtn(ui::Event& event);
    /// Opens the global rank table.
    void onRankingBtn(ui::Event& event);
    /// Sets up a match and opens the opponent search; without network, the no-network toast instead.
    void onMatchingBtn(ui::Event& event);

private:
    void showStage();
    void showMyRank();
    void showNoNetwork();

    engine::Ref<ui::Component> _view;
    ui::Button* _tipsBtn = nullptr;
    ui::Button* _rankingBtn = nullptr;
    ui::Button* _matchBtn = nullptr;
    ui::Loader* _stageIcon = nullptr;
    ui::Object* _stageText = nullptr;
    ui::Object* _levelText = nullptr;
    ui::Object* _bettleText = nullptr;
    ui::ProgressBar* _matchPro = nullptr;
    ui::Component* _myRank = nullptr;
    /// Set once a match is on its way, so that a second tap or a second finger starts no second one.
    bool _matchStarted = false;
};
