#pragma once

#include "game/core/Property.h"

#include "ui/Button.h"
#include "ui/Component.h"
#include "ui/List.h"
#include "ui/TextField.h"

#include "engine/Scheduler.h"

#include <string>

/// The battle-pass season: its name and the time left, counted down each second; the points earned into the current
/// level; the premium track, which 50 stars open; the season's song playing in a loop; a button that jumps to the
/// next highlighted level; and the ladder of levels, one row each with its free and premium reward. The screen stays
/// open when the season ends. While it is open the ad banner is hidden; on leaving, the scene's banner state and
/// the song list's preview come back.
class FGUIBattlePassLayer : public ui::Component {
    /// The scene's banner state found on entering, given back on leaving.
    PROPERTY(bool, IsShowBanner)

public:
    /// The song that the screen plays.
    static constexpr int previewSong = 12072;
    /// The season shown.
    static constexpr int seasonNumber = 1;

    /// Made and initialised; null when the package lacks the screen. The caller adds it to the UI root at the popup
    /// order.
    static engine::Ref<FGUIBattlePassLayer> create();

    /// Adds the package, binds the level rows, keeps the scheduler and follows the battle pass.
    FGUIBattlePassLayer();
    ~FGUIBattlePassLayer() override;

    void handleInit() override;
    /// Hides the ad banner, keeping the scene's state.
    void onEnter() override;
    /// Stops the season's song, plays the song list's preview again and gives the banner back.
    void onExit() override;

    /// Shows every part of the screen and starts the one-second tick again.
    void updateUI();
    /// The battle pass changed: the progress and the special button show it again.
    void changeUI(engine::Object* payload);
    /// One second on: the countdown, and the season's end when it runs out.
    void updateOne(float dt);
    void _renderListItem(int index, ui::Object* item);

    void onClickCloseBtn(ui::Event& event);
    /// Jumps to the next highlighted level.
    void onClickSpecialBtn(ui::Event& event);

    /// Seconds left in the season, as counted here.
    float getCountdown() const { return _countdown; }

private:
    void showProgress();
    void showPreviewSong();
    void showPremium();
    void showCountdown();
    /// The special button shows the highlighted row at `position` and the list scrolls to `scrolledTo`.
    void showSpecialReward(int position, int scrolledTo, bool animated);

    engine::Scheduler* _scheduler;
    engine::Ref<ui::Component> _view;
    ui::Component* _collectNote = nullptr;
    ui::Object* _activityName = nullptr;
    ui::Object* _activityWeek = nullptr;
    ui::Object* _activityCountDown = nullptr;
    ui::Component* _listenSong = nullptr;
    /// A title of the preview song and where the package placed it, which its marquee scrolls from.
    struct Title {
        Title() = default;
        explicit Title(ui::TextField* field);
        void show(const std::string& text) const;
        ui::TextField* field = nullptr;
        engine::Vec2 home;
    };
    Title _songName;
    Title _songAuthor;
    ui::Component* _starUnlock = nullptr;
    ui::Button* _closeBtn = nullptr;
    ui::Button* _specialBtn = nullptr;
    ui::List* _list = nullptr;
    float _countdown = 0;
};
