#pragma once

#include "game/core/FGUIBaseScene.h"

#include "ui/Component.h"
#include "ui/Event.h"
#include "ui/Loader.h"

#include <functional>
#include <vector>

class SongRecordModel;

/// The scene between choosing a solo song and playing it. When the song's audio is on the device it counts from 0
/// to 100 percent while it loads the chart; otherwise it fetches the audio, showing the song file's percent, and
/// offers the way home after a while. Either way it leaves for the game scene once the chart is loaded, and goes
/// home instead when the chart cannot be played. The back key does nothing. Leaving for the game preloads an
/// interstitial for the end of the run.
class FGUIDownLoadScene : public FGUIBaseScene {
public:
    /// How long the download road waits before it offers the way home.
    static constexpr float closeDelaySeconds = 5.0f;
    /// The loading count's tick.
    static constexpr float progressInterval = 0.016f;

    /// Ends the PK flag, stops the song music and listens for the downloads and the network.
    FGUIDownLoadScene();
    ~FGUIDownLoadScene() override;

    /// Shows the banner.
    void onEnter() override;
    void continueInit() override;

    void initStepsFunc();
    void updateProgress(float seconds);
    void updateOne(float seconds);

    void _onDownLoadProgress(engine::Object* payload);
    void _onDownLoadState(engine::Object* payload);
    void onChangeNetWorkState(engine::Object* payload);
    void onReturnBtn(ui::Event& event);
    /// Plays the way out, then opens the game scene of the loaded chart.
    void _onGameSecene();

private:
    void leaveForHome();
    void setPercent(int percent);

    SongRecordModel* _curSong = nullptr;
    engine::Ref<ui::Component> _view;
    engine::Ref<ui::Loader> _background;
    ui::Object* _closeBtn = nullptr;
    std::vector<std::function<void()>> _loadSteps;
    size_t _stepIndex = 0;
    int _loadPercent = 0;
    bool _stepsDone = false;
    bool _chartLoaded = false;
    float _closeDelay = closeDelaySeconds;
    /// Set once the scene has chosen where to go, so that a second tap or a late download changes nothing.
    bool _leaving = false;
};
