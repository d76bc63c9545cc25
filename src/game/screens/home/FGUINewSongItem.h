#pragma once

#include "game/core/Property.h"

#include "ui/Component.h"

#include "engine/ParticleSystem.h"

#include <array>

class SongRecordModel;

namespace ui {
class Button;
class Controller;
class Loader;
class ProgressBar;
class TextField;
} // namespace ui

/// One row of a song list, made by the UI runtime for every item "ui://SongItem/main" once the class is bound to
/// it. The row's record decides its look: a song (preview, favourite, unlock and play), a level's title (with the
/// prize wheel) or a level's star task (five milestones, the next of which can be claimed). Lists reuse rows for
/// other records, so every fill sets all that its look shows.
class FGUINewSongItem : public ui::Component {
    /// The record shown; it belongs to `SongRecordManager`.
    PROPERTY(SongRecordModel*, SongRecordModel)
    /// The row belongs to the result's list of suggested songs.
    PROPERTY(bool, IsOverGame)
    /// The video button glows.
    PROPERTY(bool, ShowLightAni)
    /// A locked song is drawn as playable, with play buttons that call for attention.
    PROPERTY(bool, IsHideBtn)
    PROPERTY(int, StarLevel)
    /// The level of the star task drawn last.
    PROPERTY(int, StarTaskLevel)
    /// The level of the title drawn last.
    PROPERTY(int, TitleLevel)

public:
    /// The package item that this class stands behind.
    static constexpr char itemURL[] = "ui://SongItem/main";

    /// Binds the class to `itemURL`: every row of that item made from now on is one.
    static void bindToPackage();

    FGUINewSongItem();

    /// Observes the notifications that every row follows; run when the row is made, before its children exist.
    void handleInit() override;
    /// Finds the children of the three looks.
    void onConstruct() override;

    /// Fills the row for `record` and its list: the song list's rows are (record, false, false, false), the
    /// result's are (record, true, true, first game). A null record changes nothing.
    void setNewSongItem(SongRecordModel* record, bool isOverGame, bool showLightAni, bool isHideBtn);
    void setSongItem(SongRecordModel* record, bool isOverGame, bool showLightAni, bool isHideBtn);
    void setTitleItem(int level);
    void setStarTaskItem(int level);

    void onChangeTryBtn(ui::Event& event);
    void onChangeCollectBtn(ui::Event& event);
    void onChangeCoinBtn(ui::Event& event);
    void onChangeDiamondBtn(ui::Event& event);
    void onChangeVideoBtn(ui::Event& event);
    void onChangePlayBtn(ui::Event& event);
    void onChangeActivityBtn(ui::Event& event);
    void onGetRewardBtn(ui::Event& event);
    void onTurnTableBtn(ui::Event& event);

    /// Shows whether this row's song is the one previewed.
    void onChangeTryState(engine::Object* payload);
    /// A milestone of a level was claimed: counts it once and draws that level's star-task rows again.
    void onChangeTask(engine::Object* payload);

private:
    /// A milestone's controller pages.
    enum TaskState { claimed = 0, claimable = 1, pending = 2 };

    void findSongView();
    void findTaskView();
    void findTitleView();
    void _onDownLoadProgress(engine::Object* payload);
    void _onDownLoadState(engine::Object* payload);
    void _onChangeLanguage(engine::Object* payload);
    void _onChangeDoubleTime(engine::Object* payload);

    void showLook(int look);
    bool isDrawnLocked() const;
    bool isOwnPreview(const std::string& fileName) const;
    void showPlayable();
    void showLocked();
    void showDoubleState();
    void showTexts();
    /// The preview button, or the bar of the song's preview download while it runs.
    void showDownload();
    void showTask(int index, int stars, TaskState state);
    void showTitleParticle(bool shown);
    /// Pays the song's price in coins or diamonds and starts it; too small a balance opens that currency's page.
    void buySong(bool withDiamonds);
    /// The previewed song becomes this row's, and its preview plays.
    void startPreview();
    void notifyListenIcon(bool stopped) const;
    float rowWidth() const;

    bool _isDailyDouble = false;
    engine::Vec2 _nameHome, _authorHome;
    engine::Ref<engine::ParticleSystem> _titleParticle;

    ui::Controller* _look = nullptr;
    ui::Component* _songView = nullptr;
    ui::Component* _taskView = nullptr;
    ui::Component* _titleView = nullptr;

    ui::Component* _totalStar = nullptr;
    ui::Component* _hot = nullptr;
    ui::Component* _hardState = nullptr;
    ui::Loader* _icon = nullptr;
    ui::Loader* _itemBg = nullptr;
    ui::Object* _select = nullptr;
    ui::Object* _lock = nullptr;
    ui::TextField* _songName = nullptr;
    ui::TextField* _author = nullptr;
    ui::ProgressBar* _download = nullptr;
    ui::TextField* _bpm = nullptr;
    ui::TextField* _time = nullptr;
    ui::Button* _tryBtn = nullptr;
    ui::Button* _collection = nullptr;
    ui::Button* _goldBtn = nullptr;
    ui::Button* _diamondBtn = nullptr;
    ui::Button* _videoBtn = nullptr;
    ui::Button* _playBtn = nullptr;
    ui::Button* _activityBtn = nullptr;
    ui::Component* _videoLight = nullptr;
    ui::Component* _playLight = nullptr;
    ui::Component* _activityLight = nullptr;

    ui::TextField* _levelStars = nullptr;
    ui::ProgressBar* _taskPro = nullptr;
    std::array<ui::Component*, 5> _tasks{};

    ui::Controller* _titleLook = nullptr;
    ui::Button* _turnTable = nullptr;
};
