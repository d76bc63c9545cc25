#pragma once

#include "game/data/rank/SongRankModel.h"

#include "ui/Component.h"

#include <string>
#include <vector>

namespace ui {
class Button;
class Controller;
class List;
class TextField;
} // namespace ui

/// The leaderboards tab of the home scene: two tabs, the song-wave tokens and the total score, and for the tokens a
/// bar of three periods, the week and the month with the time left in them, and all time. Below them the board's
/// rows, up to 101, and the player's own row pinned under the list. A board is asked for a second after it is
/// chosen and shows once its reply has come; a reply that cannot be read ends the loading and leaves the lists
/// empty, and a reply for another board than the one shown changes nothing.
class FGUIRankLayer : public ui::Component {
public:
    /// Adds the package, binds the rows and observes the language and the boards' replies.
    FGUIRankLayer();
    ~FGUIRankLayer() override;

    /// Builds the page and asks for the week's board.
    void handleInit() override;

    /// The board shown: 1 week, 2 month, 3 all-time waves, 4 score; and the wave period chosen last.
    int getRankType() const { return _rankType; }
    int getWaveRankType() const { return _waveRankType; }

    void _onChangeLanguage(engine::Object* payload);
    /// A board could not be loaded, or one has been shown: the loading ends.
    void _changeLoadState(engine::Object* payload);
    /// A board has come, in a `CCInt`; it fills the page when it is the board shown.
    void _changeRankList(engine::Object* payload);
    /// Empties both lists, shows the loading and asks for the current board a second later.
    void changeUI();

    void onSongWaveBtn(ui::Event& event);
    void onSongScoreBtn(ui::Event& event);
    void onSongWeekWaveBtn(ui::Event& event);
    void onSongMonthWaveBtn(ui::Event& event);
    void onSongTotalWaveBtn(ui::Event& event);

    void _renderListItem(int index, ui::Object* item);
    void _renderMyListItem(int index, ui::Object* item);

private:
    /// Sets the lists' rows: none while loading.
    void setRows(int boardRows, int ownRows);
    /// What a period button does once it is chosen: its board, and the countdown of its period.
    void choosePeriod(ui::Button* chosen, int rankType, const std::string& countdown, int periodPage);
    /// Copies the player's current values into the row, as the own row has them.
    void fillWithPlayer(SongRankModel& row) const;
    static bool isChosen(const ui::Event& event);

    engine::Ref<ui::Component> _view;
    ui::Button* _totalBtn = nullptr;
    ui::Button* _scoreBtn = nullptr;
    ui::TextField* _myRankText = nullptr;
    ui::Object* _load = nullptr;
    ui::List* _rankList = nullptr;
    ui::List* _myRankList = nullptr;
    ui::Component* _rankLevel = nullptr;
    ui::Controller* _rankLevelController = nullptr;
    ui::Button* _weekBtn = nullptr;
    ui::Button* _monthBtn = nullptr;
    ui::Button* _totalWaveBtn = nullptr;
    ui::TextField* _countDown = nullptr;

    int _rankType = 1;
    int _waveRankType = 1;
    /// The rows of the board shown, as the manager had them when the board came; kept alive while they show.
    std::vector<engine::Ref<SongRankModel>> _rows;
    engine::Ref<SongRankModel> _ownRow;
};
