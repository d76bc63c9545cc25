#pragma once

#include "game/data/songs/SongModel.h"
#include "game/gameplay/tiles/FGUIBlockNote.h"

#include "ui/Component.h"

#include <vector>

/// The play field of one song run, shared by the solo and the match game scenes. It spawns the loaded chart's
/// tiles, scrolls them down, keeps the play clock, finds the tiles that were missed, counts lives, progress and
/// stars, prepares the restart after a relive, runs the end-of-song coin rain and music fade, and tells the scene
/// all of it through the run's notifications. In a match (`GameData::getIsMatchState`) it also lets the opponents
/// play each note as the clock reaches it, and ends with "show_match_endding" instead of a relive offer.
///
/// The play clock is the sum of the steps' times since the music started, in double precision, and is never read
/// back from the music: only the device's audio delay moves it. The layer's own y is the distance scrolled, so a
/// tile placed at `judge line - offset` is due on the judge line once the layer has scrolled `offset`.
class FGUIBlockLayer : public ui::Component {
public:
    /// Tiles, or coins, live at once.
    static constexpr int liveTiles = 10;
    static constexpr int coinCount = 30;
    static constexpr float leadIn = 2.5f;

    /// Resets the run's counters, preloads the song's audio and listens for the restart after a relive.
    FGUIBlockLayer();
    ~FGUIBlockLayer() override;

    /// Takes the speeds and the song's whole distance from the loaded chart, and starts its audio silently.
    void handleInit() override;

    virtual float getLife() const { return _lives; }
    virtual void setLife(float lives) { _lives = lives; }

    /// Starts the run: the music and the tiles come after the lead-in.
    void onStartGame();
    /// Freezes the run and stops the music.
    void onPauseBlock();
    void onResumeBlock();
    /// After a granted relive: the first tiles left wait for a touch that restarts the run; with none left, the song
    /// ends.
    void setReliveBlock();
    /// A restart tile was touched.
    void onReliveGame(engine::Object* payload);

    void updateOne(float dt);
    void updateCoins(float dt);
    void updateMusicVolume(float dt);
    void onPlayMusic(float dt);
    void showRelive(float dt);

    /// The live tiles, or the coins of the rain, in spawn order.
    const std::vector<engine::Ref<FGUIBlockNote>>& getTiles() const { return _tiles; }
    double getPlayClock() const { return _playClock; }
    double getScrolled() const { return _scrolled; }
    /// The clock runs: the run is neither in its lead-in, nor paused, nor stopped by a lost life or its end.
    bool isPlaying() const;
    /// The last life is lost and the run waits for a relive's restart tile, or for the scene to end it.
    bool isWaitingForRelive() const { return _waitingForRelive; }
    /// `onStartGame` was called.
    bool hasStarted() const { return _inLeadIn || _startWhenResumed || _begun; }
    /// The run has begun: the lead-in is over.
    bool hasBegun() const { return _begun; }

private:
    void playBackgroundMedia();
    bool addNextBlock();
    bool addNextCoin();
    void fillTiles();
    void fillCoins();
    void removeTile(FGUIBlockNote* tile);
    void advanceProgress();
    /// One tile in the frame's walk: its background, its opponents' step, and whether it has left the screen.
    /// True when its miss ended the run.
    bool checkTile(FGUIBlockNote& tile, float layerY, bool& removed);
    /// The tile left the screen unplayed; true when that cost the last life.
    bool missTile(FGUIBlockNote& tile, float anchorY);
    void postMiss(int lane);
    /// Moves the layer so that the tile's start lies on the judge line.
    void alignOnJudgeLine(const FGUIBlockNote& tile);
    void onGameOver();
    void onSongEnd();
    void showGameOver(bool finished);
    void startTimer(const char* key, void (FGUIBlockLayer::*selector)(float));
    void setPlayClock(double seconds);
    int laneOf(const SongNoteModel& note) const;

    /// The window's design size, taken when the layer is made.
    engine::Size _window;
    float _lives = 0;
    int _nextNoteIndex = 0;
    float _speed = 0;
    float _coinSpeed = 0;
    int _stars = 0;
    double _scrolled = 0;
    double _totalDistance = 0;
    double _pullBack = 0;
    std::vector<engine::Ref<FGUIBlockNote>> _tiles;
    engine::Ref<SongModel> _song;
    double _coinStartY = 0;
    float _musicVolume = 1;
    int _coinsLeft = coinCount;
    int _coinRow = 0;
    bool _firstOfRow = true;
    bool _paused = false;
    bool _waitingForRelive = false;
    float _speedFactor = 1;
    float _delayCheckTimer = 0;
    int _delay = 0;
    float _progress = 0;
    double _playClock = 0;
    /// The lead-in was started and the run has not begun yet.
    bool _inLeadIn = false;
    bool _begun = false;
    /// The lead-in ended while the run was paused: the run begins when it is resumed.
    bool _startWhenResumed = false;
    bool _ended = false;
};
