#pragma once

#include "game/core/FGUIBaseScene.h"
#include "game/gameplay/scene/PlayFieldDisplay.h"

#include "ui/Component.h"

class FGUIBlockLayer;
class FGUIMatchGameBGLayer;
class RobotModel;

/// The scene of a PK match, made once the opponent search has loaded the chart and set the match flag. It counts
/// down 3-2-1-0 over the song's card, then starts the shared play field with a single life; the field plays the
/// robots' notes and scores the player's PK points. Four panels over the lanes show the participants in place
/// order, with their scores, their emojis and who has dropped out. Around the field it shows the judge words, the
/// tile effects and the background crossfades, as the solo scene does. At the end a win or lose banner plays, then
/// an interstitial, then the match's result. There is no pause and no way out: the back key does nothing.
class FGUIMatchGameScene : public FGUIBaseScene {
public:
    /// Resets the run in the player data, with one life, and starts listening to it.
    FGUIMatchGameScene();
    ~FGUIMatchGameScene() override;

    /// The banner shows during the match.
    void onEnter() override;
    /// Stops the scene's tweens and delayed calls and forgets the ad answers, so nothing of the match outlives it.
    void onExit() override;
    void continueInit() override;

    /// The match has ended, and the result is on its way.
    bool isOver() const { return _over; }

    void onStartGame();
    /// The interstitial, then the result, whatever the ad did.
    void onGameOver();

    void onChangeBackground(engine::Object* payload);
    void onChangeScore(engine::Object* payload);
    void onChangeJudge(engine::Object* payload);
    void relivePauseGame(engine::Object* payload);
    void showBlockAni(engine::Object* payload);
    /// `CFloat`: refreshes the panels that many seconds later; at once, by the next step, without one.
    void _updateChallengeUI(engine::Object* payload);
    /// `CCCBool`: true when the song was finished, false when the player failed; without one, straight to the end.
    void showMatchEndding(engine::Object* payload);

private:
    void observeRun();
    void resetRun();
    void buildSongInfo();
    void placePanels();
    void startCountdown();
    void showCountdown(const char* number, bool sounds);
    void refreshPanels();
    void fillPanel(ui::Component& panel, RobotModel& entry);
    void showEnding(bool won);

    int _skinNumber;
    bool _over = false;
    bool _ending = false;

    PlayFieldDisplay _display;
    engine::Ref<FGUIMatchGameBGLayer> _bgLayer;
    engine::Ref<FGUIBlockLayer> _blockLayer;
    engine::Ref<ui::Component> _main;
};
