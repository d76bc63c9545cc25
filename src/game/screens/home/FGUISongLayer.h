#pragma once

#include "game/screens/TokenBoxPanel.h"

#include "ui/Component.h"

#include "engine/Scheduler.h"
#include "engine/Textures.h"

#include <array>
#include <memory>
#include <vector>

class SongRecordModel;

namespace ui {
class Button;
class List;
class Loader;
} // namespace ui

/// The songs tab of the home scene: four filter tabs over a list of song rows, a banner with the cover of the song
/// previewed last and a button that plays it, a button back to the top of the list, the daily challenge with its
/// countdown to local midnight, the song-wave token box and the battle-pass entry. It opens on the first tab, with
/// the previewed song's preview playing and the list scrolled to that song.
class FGUISongLayer : public ui::Component {
public:
    /// Resets the tab to the first, chooses the previewed song, adds the packages, binds the song rows and starts
    /// observing.
    FGUISongLayer();

    /// Builds the page, starts the preview and the one-second tick.
    void handleInit() override;

    /// Rebuilds the list for the selected tab. Payload `CCCBool`: the new tab lies to the left of the old one.
    void _changeSongList(engine::Object* payload);
    void _renderListItem(int index, ui::Object* item);
    /// Follows the scroll of the all-songs list: the top button, and the position kept for the next visit.
    void _doSpecialEffect(ui::Event& event);
    /// The scroll position that brings the previewed song into view, by the page's own estimate of row heights.
    float _getCurListenSongPosY() const;
    /// A preview started or stopped. Payload `CCReWard`: stopped, and the song.
    void _changeListenIcon(engine::Object* payload);
    /// Counts the time to midnight and what is left of the daily double again, and shows the time on the daily
    /// button at once, as the daily challenge shows its own: the two read the same.
    void changeUI(engine::Object* payload);
    void updateOne(float dt);
    void _updateSongWaveReward();
    void _onChangeActivity(engine::Object* payload);
    void _onChangeLanguage(engine::Object* payload);
    void _updateSelectwitch();

    void _onSelectwitchBtn(ui::Event& event);
    void _onPlayBtn(ui::Event& event);
    void _onTopBtn(ui::Event& event);
    void _onDailyChellengeBtn(ui::Event& event);
    void _onCollectRewardBtn(ui::Event& event);
    void _onBatterPassBtn(ui::Event& event);

private:
    void findBanner();
    void findTabs();
    void findTokenBox();
    void fillRows(int tab);
    void holdCovers();
    void showTopButton(bool shown);

    engine::Ref<ui::Component> _view;
    ui::Button* _dailyBtn = nullptr;
    ui::Button* _topBtn = nullptr;
    ui::Button* _playBtn = nullptr;
    ui::Object* _playLock = nullptr;
    ui::Component* _selectwitch = nullptr;
    std::array<ui::Button*, 4> _tabButtons{};
    ui::Component* _itemAni = nullptr;
    ui::Component* _title = nullptr;
    ui::Loader* _cover = nullptr;

    std::unique_ptr<TokenBoxPanel> _tokenBox;

    ui::List* _songList = nullptr;
    std::array<const char*, 4> _tabCaptionKeys;
    std::vector<SongRecordModel*> _rows;
    /// The covers of the rows, decoded when the list is filled and held, so that a fling decodes none.
    std::vector<std::shared_ptr<const engine::Picture>> _covers;
    int _rowCount = 0;
    float _listHeight = 0;
    bool _isTopShown = false;
    int _listenSong = 0;
    float _secondsToMidnight = 0;
    float _doubleSecondsLeft = 0;
    bool _isDoubleActive = false;
    engine::Scheduler* _scheduler;
};
