#pragma once

#include "game/core/FGUIBaseScene.h"

#include "ui/Component.h"
#include "ui/Event.h"
#include "ui/Loader.h"

#include <functional>
#include <vector>

class SongRecordModel;

/// The search for opponents between the PK lobby and the match, while the match song is made ready. Four player
/// panels wait; the player's fills at once and the three robots of the match set-up one after another, as a percent
/// rises. When the song's audio is on the device the percent is made up while the chart loads; otherwise it is the
/// song file's download, and the robots still missing come one by one once it has arrived. When the song is ready
/// and all four panels are filled the match begins. A chart that cannot be played sends the player home, and so
/// does the quit button at any time; the back key does nothing.
class FGUIMatchChallengeScene : public FGUIBaseScene {
public:
    static constexpr int panelCount = 4;
    /// The made-up percent's tick.
    static constexpr float progressInterval = 0.016f;
    /// After the download, the first missing robot shows this long after it; each further one and then the match
    /// up to a second after the one before.
    static constexpr float firstRevealDelay = 0.5f;

    /// Marks the match, stops the song music and listens for the downloads.
    FGUIMatchChallengeScene();
    ~FGUIMatchChallengeScene() override;

    /// Shows the ad banner during the search.
    void onEnter() override;
    void continueInit() override;

    /// The two load steps of the made-up road: the chart, then the song is ready.
    void initStepsFunc();
    void updateProgress(float seconds);
    /// Fills the next panel with the next participant of the match.
    void _updateChallengeUI();
    void _onDownLoadProgress(engine::Object* payload);
    void _onDownLoadState(engine::Object* payload);
    void onReturnBtn(ui::Event& event);
    /// Hands over to the match.
    void _onGameSecene();

private:
    void setStateText(int percent);
    /// Fills a panel when the percent has reached the next robot's turn; at most one a call.
    void revealAt(float percent);
    /// The robots still missing, one by one, then the match.
    void revealAfterDownload();
    /// Loads the match song's chart and begins the match; a chart that cannot be played sends the player home.
    void startWithChart();
    void leaveForHome();

    SongRecordModel* _curSong = nullptr;
    engine::Ref<ui::Component> _view;
    engine::Ref<ui::Loader> _background;
    ui::Object* _quitBtn = nullptr;
    ui::Object* _stateText = nullptr;
    std::vector<std::function<void()>> _loadSteps;
    size_t _stepIndex = 0;
    float _percent = 0;
    bool _songReady = false;
    int _panelsShown = 0;
    bool _allShown = false;
    /// Set once the scene has chosen where to go: nothing that was scheduled or arrives later leads anywhere else.
    bool _leaving = false;
};
