#pragma once

#include "game/core/FGUIBaseScene.h"
#include "game/data/match/MatchManger.h"

#include "ui/Component.h"

#include <array>

class SongRecordModel;

namespace ui {
class Button;
} // namespace ui

/// The result of a PK match, which the match scene opens once the match is over. Being built, it gives the four
/// participants their places from their final state, those still playing before those out, pays the integral of
/// the player's place and the coins for the match's points, and passes a stage whose mark the new integral has
/// reached (its popup comes half a second later). It lists the four places, and offers a rematch, the way home and
/// the song as a favourite.
///
/// Everything is paid in the step that builds the scene, so that leaving it at once, or closing the game, loses
/// nothing; the flights only show it.
class FGUIMatchOverScene : public FGUIBaseScene {
public:
    /// The integral of each place is this share of the stage's prize, rounded up; coins are a tenth of the points.
    static constexpr std::array<float, MatchManger::participantCount> placeShares{1.0f, 0.7f, 0.4f, 0.1f};
    static constexpr float coinShare = 0.1f;
    /// The stage-up popup comes this long after the result.
    static constexpr float levelUpDelay = 0.5f;

    /// The integral paid for `place`, 1 to 4, of a stage whose prize is `prize`, in single precision.
    static int placeReward(int prize, int place);

    /// Takes the song just played, brings the daily values up to date, adds the package, binds the rows and observes
    /// the currencies.
    FGUIMatchOverScene();
    ~FGUIMatchOverScene() override;

    /// Shows the ad banner.
    void onEnter() override;
    /// Stops the scene's own tweens and delayed calls and forgets the video answers.
    void onExit() override;
    /// Places and pays the match and builds the view; nothing without a song.
    void continueInit() override;

    /// Gives each participant its place and reward, and pays the player's integral.
    void updateEnddingRobotInfo();
    /// The participants in place order, once placed.
    const std::array<engine::Ref<RobotModel>, MatchManger::participantCount>& getEnddingRobots() const {
        return _enddingRobots;
    }

    void onChangeCoins(engine::Object* payload);
    void onChangeDiamond(engine::Object* payload);

    void onQiutBtn(ui::Event& event);
    void onRematchBtn(ui::Event& event);
    void onCollectBtn(ui::Event& event);

private:
    void showTexts(int coins, int diamonds);
    void buildButtons();
    void buildList();
    void openLevelUp(int reward);

    SongRecordModel* _curSong;
    std::array<engine::Ref<RobotModel>, MatchManger::participantCount> _enddingRobots;
    bool _isLeaving = false;

    engine::Ref<ui::Component> _main;
    ui::Button* _collectBtn = nullptr;
};
