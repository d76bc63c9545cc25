#pragma once

#include "game/core/Property.h"
#include "game/data/SongRecordSource.h"
#include "game/data/songs/SongManger.h"
#include "game/data/songs/SongRecordModel.h"

#include "engine/Object.h"
#include "engine/Singletons.h"

#include <array>
#include <string>
#include <vector>

/// One record per catalogue row, in catalogue order, with the player's progress saved under the song's id; the
/// song-wave counts of the leaderboards, the sum of the best scores and the unlock counters; the stars of each level
/// and the star rewards claimed; the song pickers; and `startPlayGame`, the one way into a run. Every lookup by id
/// falls back to the tutorial song, and finds nothing without it.
class SongRecordManager : public engine::Object, public SongRecordSource {
public:
    static constexpr int recordRoom = SongManger::songRoom;
    using RecordList = std::array<engine::Ref<SongRecordModel>, recordRoom>;

    static SongRecordManager* getInstance();

    ~SongRecordManager() override = default;

    PROPERTY(int, RecordCount)
    /// The record of the run being started or played; null after a start with an id below 1.
    PROPERTY(SongRecordModel*, CurPlaySong)
    /// Makes the next `getNextRecord` give the first song of the catalogue.
    PROPERTY(bool, IsFirstRecommendSong)

public:
    // The counters are saved by their setters at once.
    virtual int getWeekSongWave() const { return _weekSongWave; }
    void setWeekSongWave(int count) override;
    virtual int getMonthSongWave() const { return _monthSongWave; }
    void setMonthSongWave(int count) override;
    virtual int getTotalSongWave() const { return _totalSongWave; }
    virtual void setTotalSongWave(int count);
    /// The sum of the best scores of all songs.
    virtual int getTotalSongScore() const { return _totalSongScore; }
    virtual void setTotalSongScore(int score);
    /// Unlocks made, by any means.
    virtual int getTotalUnlockSong() const { return _totalUnlockSong; }
    virtual void setTotalUnlockSong(int count);
    virtual int getVideoUnlockSong() const { return _videoUnlockSong; }
    virtual void setVideoUnlockSong(int count);

    /// Builds the records from the catalogue and the saved progress, counts the stars, reads the counters, and
    /// hands itself to the player data's daily challenge and ranking clock.
    void init();
    /// Saves the record's progress; nothing for null.
    void saveRecord(SongRecordModel* record);

    /// The record with that id; the tutorial song's for an id that is not in the catalogue; null for an id below 1.
    SongRecordModel* getRecord(int songID) const;
    /// Null outside 0 to `getRecordCount()` - 1.
    SongRecordModel* getRecordByIndex(int index) const;
    const RecordList& getRecords() const { return _records; }
    /// The row kind of the record at `index` (`SongRow::getRowKind`), 0 outside the records.
    int getRecordTypeByIndex(int index) const;

    /// Levels count from 1: level k is the songs after the k-th star-task row, up to the next one. Each getter
    /// answers 0 for a level that is not there.
    int getCurStarNumByLevel(int level) const;
    int getTotalStarNumByLevel(int level) const;
    int getTotalRewardNumByLevel(int level) const;
    /// Saves the star rewards claimed in a level that is there.
    void saveTotalStarRewardLevel(int level, int value);
    /// Counts the stars earned and possible per level again; `reloadClaims` also reads the claimed rewards.
    void updateAllStarNum(bool reloadClaims);

    // Each of these changes the record that `getRecord` finds, and saves it.
    /// `where` names the place of the unlock, such as "coin" or "ad", and is not kept.
    void saveUnlock(int songID, bool unlock, const std::string& where, bool byVideo);
    void saveCollection(int songID, bool collection);
    /// Keeps the better score and the sum of the best scores.
    void saveBestScore(int songID, int score);
    /// Keeps the better stars, adds the gain to the player's total and counts the levels again.
    void saveBestStar(int songID, int stars);

    /// A random song of that difficulty, locked or not; null when there is none. Uses `rand()`.
    SongRecordModel* getRoundRecord(int hardState) const;
    /// The cover of a random song; 1001 when there is none. Uses `rand()`.
    int getRoundRecordIcon() const;
    /// The song that the result offers after `songID`: the next song in the catalogue, from the start again after
    /// the last; the first song after the tutorial or when the result asked for it. Null without songs.
    SongRecordModel* getNextRecord(int songID);

    /// Starts a run of the song: a match goes to the opponent search, a `direct` run loads the chart and opens the
    /// game, any other run opens the download scene, which loads the chart itself. A direct run whose chart cannot
    /// be played takes the player home instead. An id below 1 only clears `getCurPlaySong`, and so does an id
    /// without a record, which takes a direct run home.
    void startPlayGame(int songID, bool direct, int challengeSongID, bool match);

    std::vector<Song> getCatalogueSongs() const override;

private:
    friend SongRecordManager* engine::single<SongRecordManager>();

    SongRecordManager() = default;
    engine::Ref<SongRecordModel> readRecord(const SongModel& song) const;
    SongRecordModel* firstSong() const;
    void saveCounter(const char* key, int& counter, int value);

    RecordList _records;
    /// By level; see `getCurStarNumByLevel`. Entry 0 holds the songs before the first star-task row.
    std::vector<int> _earnedStars;
    std::vector<int> _possibleStars;
    std::vector<int> _claimedRewards;
    int _weekSongWave = 0;
    int _monthSongWave = 0;
    int _totalSongWave = 0;
    int _totalSongScore = 0;
    int _totalUnlockSong = 0;
    int _videoUnlockSong = 0;
};
