#pragma once

#include "ui/Button.h"
#include "ui/Component.h"
#include "ui/ProgressBar.h"
#include "ui/TextField.h"

#include "engine/Scheduler.h"

#include <array>

/// The daily challenge: the three songs of the day, each to play once from here, how many are done, the time left
/// until the challenge renews at local midnight, and the reward. Once all three are done the reward button grants
/// the daily double, an hour of twice the song-wave tokens; until then it shows how to earn it. While the double
/// runs, the popup counts it down. The popup follows the daily cycle while it is open: a new day draws new songs.
/// While it is open the ad banner shows; on leaving, the scene's banner state comes back.
class FGUIDailyChellengeLayer : public ui::Component {
public:
    static constexpr int songCount = 3;
    /// The start code of a run started from the challenge.
    static constexpr int challengeStart = 111;

    /// Made and initialised; null when the package lacks the popup. The caller adds it to the UI root at the popup
    /// order.
    static engine::Ref<FGUIDailyChellengeLayer> create();
    /// Makes the popup and adds it to the UI root in front of the screens; null without a root or the package.
    static engine::Ref<FGUIDailyChellengeLayer> open();

    /// Adds the package, keeps the scheduler and follows the daily cycle.
    FGUIDailyChellengeLayer();
    ~FGUIDailyChellengeLayer() override;

    void handleInit() override;
    /// Shows the ad banner.
    void onEnter() override;
    /// Gives the banner back to the scene.
    void onExit() override;

    /// Shows the songs, the texts and the counts, and starts the one-second tick again.
    void updateUI();
    /// Counts the time to renewal and the state of the daily double again, and shows them with the progress.
    void changeUI(engine::Object* payload);
    /// One second on: counts both times down, and asks the daily cycle to move on once either has run out.
    void updateOne(float seconds);

    void onClickCloseBtn(ui::Event& event);
    void onClickRewardBtn(ui::Event& event);
    /// Starts the song of the button's entry, unless it was played today or a run is already on its way.
    void onClickPlayBtn(ui::Event& event);

private:
    void showSong(int index);

    engine::Scheduler* _scheduler;
    engine::Ref<ui::Component> _view;
    ui::Object* _countTime = nullptr;
    ui::Object* _rewardCountdown = nullptr;
    /// One song's card and the parts of it that change.
    struct SongCard {
        ui::Component* item = nullptr;
        ui::Button* playBtn = nullptr;
        ui::TextField* name = nullptr;
        engine::Vec2 nameHome;
    };
    std::array<SongCard, songCount> _songCards{};
    ui::ProgressBar* _finishPro = nullptr;
    ui::Object* _finishScore = nullptr;
    ui::Object* _rewardTips = nullptr;

    float _secondsToRenewal = 0;
    float _doubleSecondsLeft = 0;
    bool _isDoubleRunning = false;
    bool _isTipsShown = false;
    /// A run has been started from here; the next scene takes the popup away, and no second run may start before.
    bool _isStarting = false;
};
