#pragma once

#include "game/core/FGUIBaseScene.h"
#include "game/screens/TokenBoxPanel.h"

#include "ui/Component.h"

#include <memory>
#include <vector>

class SongRecordModel;

namespace ui {
class Button;
class List;
} // namespace ui

/// The result of a solo run, which the game scene opens when the run is over. Being built, it pays the run's
/// song-wave tokens and battle-pass points and saves the song's best stars and score; it shows the score, the song,
/// the token box and the battle pass, then plays its entry, after which the stars pop in one by one and the run's
/// coins fly to the top bar. The ways on are home, a replay, the next song (free, or after a video while it is
/// locked) and a list of further songs. A full token box opens its chest shortly after the entry.
///
/// The coins, the day's count of three-star results and the leaderboard upload are paid exactly once: when the
/// entry ends, or as the scene is left, however early that is.
class FGUIOverScene : public FGUIBaseScene {
public:
    /// Songs offered below the buttons when the catalogue has more than this many others.
    static constexpr int nextSongCount = 10;

    /// Takes the song just played, brings the daily values up to date, adds the packages and observes.
    FGUIOverScene();
    ~FGUIOverScene() override;

    /// Shows the ad banner.
    void onEnter() override;
    /// Pays what the entry has not paid yet, stops the scene's own tweens and forgets the video answers.
    void onExit() override;
    /// Pays the run and builds the view; nothing without a song.
    void continueInit() override;

    /// The rows of the list of further songs, in order.
    const std::vector<SongRecordModel*>& getNextSongList() const { return _nextSongList; }

    void onChangeNetWorkState(engine::Object* payload);
    void _onChangeLanguage(engine::Object* payload);
    void _onChangeActivity(engine::Object* payload);
    void _updateSongWaveReward();
    void _renderListItem(int index, ui::Object* item);

    void onHomeBtn(ui::Event& event);
    void onResetBtn(ui::Event& event);
    void onNextAdsSongBtn(ui::Event& event);
    void onNextSongBtn(ui::Event& event);
    void _onCollectRewardBtn(ui::Event& event);
    void _onBatterPassBtn(ui::Event& event);

private:
    /// The run's tokens, doubled by the daily double or, failing that, by the daily challenge.
    int creditSongWaves() const;
    /// The season's points for the stars, while the battle-pass item shows.
    int creditBattlePass() const;
    void showScore(int score, bool isNewBest);
    void showSong();
    void buildButtons();
    void buildList();
    void playEntry();
    void onEntryEnd();
    void celebrate();
    /// The coins' flight and their count on the top bar, the three-star count and the leaderboard upload, once; with
    /// a flight when the scene runs.
    void payRun(bool withFlight);
    void announceCoins();
    /// The chest pays as it opens, so it waits for the run's coins to land: the top bar then counts the two apart.
    void openChestWhenFull();

    SongRecordModel* _curSong;
    SongRecordModel* _nextSong = nullptr;
    int _rewardCoins = 0;
    bool _isFirstGame;
    std::vector<SongRecordModel*> _nextSongList;

    int _stars = 0;
    bool _showsBattlePass = false;
    bool _isPaid = false;
    bool _areCoinsAnnounced = false;
    bool _opensChestOnLanding = false;
    bool _isLeaving = false;

    engine::Ref<ui::Component> _main;
    std::unique_ptr<TokenBoxPanel> _tokenBox;
    ui::Component* _star = nullptr;
    ui::Component* _reset = nullptr;
    ui::Button* _nextAdsBtn = nullptr;
    ui::Button* _nextBtn = nullptr;
    ui::List* _list = nullptr;
};
