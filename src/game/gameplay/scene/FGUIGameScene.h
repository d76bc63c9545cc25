#pragma once

#include "game/core/FGUIBaseScene.h"
#include "game/gameplay/layers/SongProgressPanel.h"
#include "game/gameplay/scene/PlayFieldDisplay.h"

#include "ui/Button.h"
#include "ui/Component.h"

#include <memory>

class FGUIBlockLayer;
class FGUIGameBGLayer;
class FGUIReliveLayer;
class SkinModel;

/// The scene of one solo song run, made once the chart is loaded. Before the run it shows the song, its best, a
/// start button on the judge line and the skins to try; the very first game shows the tutorial tips first. During
/// the run it is the run's display: it turns the play field's notifications into the head-up display, the judge
/// words, the tile effects and the background crossfades, pauses the run when the game goes to the background,
/// offers a relive when the last life is lost and protects the restart for 3 s, and at the end opens the result.
/// There is no way home during a run, and the back key does nothing.
class FGUIGameScene : public FGUIBaseScene {
public:
    /// How long misses cost no life after a relive.
    static constexpr int protectionSeconds = 3;

    /// Resets the run in the player data and starts listening to it.
    FGUIGameScene();
    ~FGUIGameScene() override;

    void onEnter() override;
    /// Stops the scene's tweens and forgets the ad answers; the relive protection ends with the scene.
    void onExit() override;
    void continueInit() override;

    /// The run has ended, and the result is on its way.
    bool isOver() const { return _over; }

    void onRetrunHomeBtn(ui::Event& event);
    void onStartBtn(ui::Event& event);
    void onClickSkinBtn(ui::Event& event);
    void onClickSkinItem(ui::Event& event);
    /// Shows the trial skin on the start button and the back background.
    void changeSkinListUI();
    /// With `full`, both backgrounds show the scene's skin; otherwise the back one shows the trial skin.
    void changeBackgroundForSkin(bool full);
    void onStartGame();

    void onChangeBackground(engine::Object* payload);
    void onChangeProgressBar(engine::Object* payload);
    void onChangeScore(engine::Object* payload);
    void onChangeSongWave(engine::Object* payload);
    void onChangeStar(engine::Object* payload);
    void onChangeLife(engine::Object* payload);
    void onChangeJudge(engine::Object* payload);
    void onChangeCoins(engine::Object* payload);
    void showBlockAni(engine::Object* payload);
    void relivePauseGame(engine::Object* payload);
    void onReliveGame(engine::Object* payload);
    void onChangeRelive(engine::Object* payload);
    void showReliveProtect(engine::Object* payload);
    void onGameOver(engine::Object* payload);
    void showPauseLayer(engine::Object* payload);
    void showFirstTipsFinish(engine::Object* payload);

private:
    void observeRun();
    void resetRun();
    void buildHud();
    void buildStartButton();
    void buildSongInfo();
    void buildSkinList();
    void setTexts();
    void showTutorial();
    /// Starts the run with the skin; `select` makes it the player's skin from now on.
    void startWithSkin(int skin, bool select);
    void setHudVisible(bool visible);
    void endProtection();
    void openResult();
    void showChild(const char* path, bool visible);

    bool _firstGame;
    int _skinNumber;
    bool _started = false;
    bool _over = false;
    bool _inRelive = false;
    bool _coinsShown = false;
    int _coinsFlown = 0;

    PlayFieldDisplay _display;
    engine::Ref<FGUIGameBGLayer> _bgLayer;
    engine::Ref<FGUIBlockLayer> _blockLayer;
    engine::Ref<ui::Component> _main;
    std::unique_ptr<SongProgressPanel> _progress;
    ui::Button* _startBtn = nullptr;
    ui::Button* _skinSelectBtn = nullptr;
    engine::WeakRef<ui::Component> _pausePanel;
    engine::WeakRef<FGUIReliveLayer> _reliveLayer;
    engine::WeakRef<ui::Component> _protectPanel;
};
