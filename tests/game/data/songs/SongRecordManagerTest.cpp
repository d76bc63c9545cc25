/*
 * Checks the per-song progress records that are built over the catalogue: how they are read from
 * and written to the store, how stars, scores and unlocks add up, which song is looked up or
 * picked next, and what starting a run sets off. Tests write a song table, initialise the
 * catalogue and then the records, and act through the record manager. Results are read from the
 * records, the raw store, the player data, the speaker's stop count and the list of requested
 * scenes. A restart between saving and reading shows that the values survive in the store.
 */
#include "game/data/songs/SongRecordManager.h"
#include "game/core/Navigation.h"
#include "game/data/GameData.h"

#include "EngineFixture.h"
#include "SongTables.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace {

using engine::StoredValue;
using engine::StoredValues;

// One tempo of 120 beats a minute and a note on beat 1, which is enough for the chart to load and
// start a run.
constexpr char tapChart[] = R"({"time":[{"beat":[0,0,1],"bpm":120.0}],"note":[{"beat":[1,0,1]},{}]})";

class SongRecordManagerTest : public support::EngineFixture {
protected:
    // Where a run goes is written down rather than taken: the scenes are not this test's.
    SongRecordManagerTest() {
        startEngine();
        navigation::recordRoadsIn(&roads);
    }
    // Navigation holds a pointer to this fixture's list, so it must be cleared before the list is
    // destroyed.
    ~SongRecordManagerTest() override { navigation::recordRoadsIn(nullptr); }

    std::vector<std::string> roads;

    SongRecordManager& records() { return *SongRecordManager::getInstance(); }

    /// The catalogue and its records, as the start-up builds them.
    void build(const std::vector<songs::Row>& rows) {
        writeResource(songs::songTable, songs::table(rows));
        init();
    }

    void init() {
        // The catalogue comes first, because the records are made from its songs in the same
        // order.
        SongManger::getInstance()->init();
        records().init();
    }

    // Stops and starts the engine over the same storage, then rebuilds the catalogue and records
    // from the resources already written. Tests that seed the store by hand call this next, so the
    // start sees their values.
    void restart() {
        stopEngine();
        startEngine();
        init();
    }

    /// What the store holds, but for what the player data and the catalogue save at the first start.
    StoredValues saved() {
        StoredValues values = storage.values;
        for (const char* key :
             {"mThinkingDeviceId", "key_first_timezone_usa", "key_timezone_usa", "key_first_language"})
            values.erase(key);
        return values;
    }

    // Maps a missing record to 0, so a failed lookup shows up as a wrong number instead of a null
    // dereference.
    int id(const SongRecordModel* record) { return record ? record->getSongID() : 0; }
};

TEST_F(SongRecordManagerTest, ReadsTheSavedProgressOverTheCataloguesValues) {
    // The saved fields are collection, first reward, unlock, best score and best star, split by
    // semicolons. A flag is true only for the number 1, so "2" is false while " 1", "1x" and "01"
    // are true. Missing, empty or unreadable fields count as 0, and the sixth field of song 10004
    // is ignored.
    const struct {
        int songID;
        const char* saved;
        bool collection;
        bool firstReward;
        bool unlock;
        int bestScore;
        int bestStar;
    } cases[] = {
        {10001, "1;0;1;5200;2", true, false, true, 5200, 2},
        {10002, "2;1", false, true, false, 0, 0},
        {10003, "", false, false, false, 0, 0},
        {10004, ";;1;abc;3;9", false, false, true, 0, 3},
        {10005, " 1;1x;01;-7", true, true, true, -7, 0},
    };
    for (const auto& test : cases)
        storage.values["song_record_" + std::to_string(test.songID)] = std::string(test.saved);
    restart();
    std::vector<songs::Row> rows;
    for (const auto& test : cases)
        rows.push_back({.id = test.songID, .name = "Song " + std::to_string(test.songID), .cover = 3, .chart = "tap"});
    writeResource(songs::songTable, songs::table(rows));
    writeResource("song/tap.mc", tapChart);
    SongManger::getInstance()->init();
    // Loads a chart before the records are built, so the tempo check below would notice a record
    // that copied it from the loaded song.
    ASSERT_TRUE(SongManger::getInstance()->loadSong(10001, 0));
    records().init();

    ASSERT_EQ(records().getRecordCount(), 5);
    for (int index = 0; index < 5; ++index) {
        const auto& test = cases[index];
        SCOPED_TRACE(test.songID);
        const SongRecordModel& record = *records().getRecordByIndex(index);
        EXPECT_EQ(record.getSongID(), test.songID);
        EXPECT_EQ(record.getSongName(), "Song " + std::to_string(test.songID));
        EXPECT_EQ(record.getCoverID(), 3);
        EXPECT_EQ(record.getSongNote(), "tap");
        EXPECT_TRUE(record.getNormalBlockStart());
        EXPECT_EQ(record.getBPM(), 0) << "a record has no tempo, even of a loaded chart";
        EXPECT_EQ(record.getIsCollection(), test.collection);
        EXPECT_EQ(record.getIsFirstReward(), test.firstReward);
        EXPECT_EQ(record.getIsUnlock(), test.unlock);
        EXPECT_EQ(record.getBestScore(), test.bestScore);
        EXPECT_EQ(record.getBestStar(), test.bestStar);
    }
    EXPECT_EQ(records().getRecordByIndex(5), nullptr);
    EXPECT_EQ(records().getRecordByIndex(-1), nullptr);
}

TEST_F(SongRecordManagerTest, SavesProgressAndCountersInTheirStoredFormAcrossARestart) {
    // The first-reward flag is set here and by no call below, so its later presence shows that
    // saving the other fields keeps it.
    storage.values["song_record_10002"] = std::string("0;1;0;0;0");
    restart();
    build({{.id = 19002}, {.id = 10001}, {.id = 10002}});
    records().saveCollection(10001, true);
    records().saveUnlock(10001, true, "coin", false);
    // The last argument marks an unlock by video: both unlocks raise the total to 2, and this one
    // alone raises the video count to 1.
    records().saveUnlock(10002, true, "ad", true);
    records().saveBestScore(10001, 5200);
    // Lower than the best, so neither the record nor the total changes. The total score sums the
    // gains over each song's best: 5200 + 300 = 5500.
    records().saveBestScore(10001, 4000);
    records().saveBestScore(10002, 300);
    // Stars count by gain as well: 1, then 2 more to reach 3, then nothing for the lower 2, which
    // makes a total of 3.
    records().saveBestStar(10001, 1);
    records().saveBestStar(10001, 3);
    records().saveBestStar(10001, 2);
    // An unknown positive ID falls back to the tutorial song, which is why record 19002 ends up in
    // the store with its collection flag set. The IDs 0 and -1 and the null record below change
    // nothing.
    records().saveCollection(55555, true);
    records().saveCollection(0, true);
    records().saveBestScore(-1, 9000);
    records().saveRecord(nullptr);
    records().setWeekSongWave(4);
    records().setMonthSongWave(9);
    records().setTotalSongWave(12);
    EXPECT_EQ(GameData::getInstance()->getTotalStar(), 3);
    EXPECT_EQ(records().getTotalSongScore(), 5500);

    // A best score that only equals the best saves the record again and adds nothing.
    storage.values.erase("song_record_10002");
    records().saveBestScore(10002, 300);

    restart();
    // Compares the whole store, so a stray key written by one of the ignored calls would fail here
    // too.
    EXPECT_EQ(saved(), (StoredValues{{"song_record_10001", StoredValue(std::string("1;0;1;5200;3"))},
                                     {"song_record_10002", StoredValue(std::string("0;1;1;300;0"))},
                                     {"song_record_19002", StoredValue(std::string("1;0;0;0;0"))},
                                     {"key_total_song_unlock_number", StoredValue(int64_t{2})},
                                     {"key_video_song_unlock_number", StoredValue(int64_t{1})},
                                     {"key_total_song_score_number", StoredValue(int64_t{5500})},
                                     {"key_week_song_save_number", StoredValue(int64_t{4})},
                                     {"key_month_song_save_number", StoredValue(int64_t{9})},
                                     {"key_total_song_save_number", StoredValue(int64_t{12})},
                                     {"save_total_star", StoredValue(int64_t{3})}}));
    const SongRecordModel& first = *records().getRecord(10001);
    EXPECT_TRUE(first.getIsCollection());
    EXPECT_TRUE(first.getIsUnlock());
    EXPECT_EQ(first.getBestScore(), 5200);
    EXPECT_EQ(first.getBestStar(), 3);
    EXPECT_TRUE(records().getRecord(10002)->getIsFirstReward()) << "kept as it was saved";
    EXPECT_EQ(records().getTotalUnlockSong(), 2);
    EXPECT_EQ(records().getVideoUnlockSong(), 1);
    EXPECT_EQ(records().getTotalSongScore(), 5500);
    EXPECT_EQ(records().getWeekSongWave(), 4);
    EXPECT_EQ(records().getMonthSongWave(), 9);
    EXPECT_EQ(records().getTotalSongWave(), 12);
}

// Stars are added up from the records between two star-task rows, while the number of claimed
// rewards is saved per level under its own key.
TEST_F(SongRecordManagerTest, CountsTheStarsOfEachLevelAndKeepsTheClaims) {
    storage.values["song_record_10001"] = std::string("0;0;0;0;2");
    storage.values["song_record_10004"] = std::string("0;0;0;0;3");
    storage.values["key_star_reward_record_1"] = int64_t{2};
    restart();
    // A star-task row closes the songs before it: level 1 is the three songs after the first one.
    build({{.id = 40001},
           {.id = 10001},
           {.id = 10002},
           {.id = 20002},
           {.id = 10003},
           {.id = 40002},
           {.id = 10004},
           {.id = 10005}});
    // Each song can give 3 stars. Level 1 has songs 10001, 10002 and 10003, so 9, as row 20002
    // does not count. Level 2 runs to the end of the table and has two songs, so 6. Levels 0 and 3
    // do not exist and give 0 throughout.
    const struct {
        int level;
        int earned;
        int possible;
        int claimed;
    } before[] = {{0, 0, 0, 0}, {1, 2, 9, 2}, {2, 3, 6, 0}, {3, 0, 0, 0}},
      after[] = {{0, 0, 0, 0}, {1, 5, 9, 2}, {2, 3, 6, 1}, {3, 0, 0, 0}};
    const auto expectLevels = [&](const auto& levels) {
        for (const auto& level : levels) {
            SCOPED_TRACE(level.level);
            EXPECT_EQ(records().getCurStarNumByLevel(level.level), level.earned);
            EXPECT_EQ(records().getTotalStarNumByLevel(level.level), level.possible);
            EXPECT_EQ(records().getTotalRewardNumByLevel(level.level), level.claimed);
        }
    };
    expectLevels(before);

    // Only the claim for level 2 is kept. Levels 0 and 3 lie outside the table's levels, so their
    // claims are dropped without a key being written.
    records().saveTotalStarRewardLevel(2, 1);
    records().saveTotalStarRewardLevel(0, 5);
    records().saveTotalStarRewardLevel(3, 5);
    // Raises the earned stars of level 1 from 2 to 5, since song 10002 had none.
    records().saveBestStar(10002, 3);
    expectLevels(after);
    EXPECT_EQ(storage.values["key_star_reward_record_2"], StoredValue(int64_t{1}));
    EXPECT_FALSE(storage.values.contains("key_star_reward_record_0"));
    EXPECT_FALSE(storage.values.contains("key_star_reward_record_3"));

    restart();
    expectLevels(after);
}

// Saved records and totals may hold any int, as edited by hand: the sums over them stop at the limits of an int.
TEST_F(SongRecordManagerTest, SumsOverSavedValuesAreHeldAtTheLimitsOfAnInt) {
    storage.values["song_record_10001"] = std::string("0;0;1;-2147483648;2147483647");
    storage.values["song_record_10002"] = std::string("0;0;1;0;2147483647");
    storage.values["key_total_song_score_number"] = int64_t{2147483000};
    storage.values["save_total_star"] = int64_t{2147483646};
    restart();
    build({{.id = 40001}, {.id = 10001}, {.id = 10002}, {.id = 10003}});
    // Two records of 2147483647 stars each would overflow a plain int sum.
    EXPECT_EQ(records().getCurStarNumByLevel(1), 2147483647);

    // The gain itself is beyond an int: 5200 - (-2147483648) = 2147488848. Both the difference and
    // its sum with the saved total need a wider type or a check before the result is held at the
    // limit.
    records().saveBestScore(10001, 5200);
    EXPECT_EQ(records().getTotalSongScore(), 2147483647);
    // The saved total is one below the limit, so adding the 3 new stars has to stop at 2147483647
    // rather than wrap to a negative number.
    records().saveBestStar(10003, 3);
    EXPECT_EQ(GameData::getInstance()->getTotalStar(), 2147483647);
    EXPECT_EQ(records().getCurStarNumByLevel(1), 2147483647);
}

TEST_F(SongRecordManagerTest, LookupsFallBackToTheTutorialSong) {
    build({{.id = 20001}, {.id = 40001}, {.id = 10001}, {.id = 19002}, {.id = 10001, .name = "Again"}});
    // An unknown positive ID gives the tutorial song 19002, while 0 and negative IDs give no
    // record at all. A row of another kind, such as 20001, is still found by its own ID.
    const struct {
        int songID;
        int found;
    } lookups[] = {{10001, 10001}, {19002, 19002}, {55555, 19002}, {20001, 20001}, {0, 0}, {-3, 0}};
    for (const auto& lookup : lookups)
        EXPECT_EQ(id(records().getRecord(lookup.songID)), lookup.found) << lookup.songID;
    // With two rows of the same ID the first one is found, not the one named "Again".
    EXPECT_EQ(records().getRecord(10001)->getSongName(), "Song");
    // The kind is the ID divided by 10000: 20001 gives 2, 40001 gives 4 and 19002 gives 1. An
    // index outside the list gives 0.
    const int kinds[] = {2, 4, 1, 1, 1};
    for (int index = 0; index < 5; ++index)
        EXPECT_EQ(records().getRecordTypeByIndex(index), kinds[index]);
    EXPECT_EQ(records().getRecordTypeByIndex(5), 0);
    EXPECT_EQ(records().getRecordTypeByIndex(-1), 0);

    build({{.id = 10001}});
    EXPECT_EQ(records().getRecord(55555), nullptr) << "without the tutorial song";
    // With nothing to fall back to, the save is ignored and the store stays empty.
    records().saveBestScore(55555, 100);
    EXPECT_EQ(saved(), StoredValues{});
}

TEST_F(SongRecordManagerTest, PicksTheNextAndRandomSongs) {
    build({{.id = 20001, .cover = 7, .hardState = 3},
           {.id = 40001},
           {.id = 10001, .cover = 1, .hardState = 1},
           {.id = 10002, .cover = 2, .hardState = 3},
           {.id = 40002},
           {.id = 19002, .cover = 3, .hardState = 1},
           {.id = 10003, .cover = 4, .hardState = 2}});
    // The next song is the following row of kind 1, so 10002 skips the star-task row to 19002, and
    // the last song, 10003, wraps round to 10001. The tutorial and an unknown ID lead to the first
    // song, even though 10003 follows the tutorial in the table.
    const struct {
        int songID;
        bool firstRecommended;
        int next;
    } nexts[] = {{10001, false, 10002}, {10002, false, 19002}, {10003, false, 10001}, {19002, false, 10001},
                 {55555, false, 10001}, {10002, true, 10001},  {10002, false, 19002}};
    for (const auto& test : nexts) {
        SCOPED_TRACE(test.songID);
        // The flag sends one request to the first song and is then cleared: 10002 gives 10001 with
        // it, and 19002 again in the row after.
        if (test.firstRecommended)
            records().setIsFirstRecommendSong(true);
        EXPECT_EQ(id(records().getNextRecord(test.songID)), test.next);
        EXPECT_FALSE(records().getIsFirstRecommendSong());
    }

    // Row 20001 has the same difficulty, but draws take songs of kind 1 only.
    EXPECT_EQ(id(records().getRoundRecord(3)), 10002) << "the only song of that difficulty";
    EXPECT_EQ(records().getRoundRecord(5), nullptr);
    std::set<int> covers;
    std::set<int> ofEasySongs;
    // With four covers drawn evenly, the chance that 200 draws miss one is negligible, so the
    // exact sets below are stable. Cover 7 belongs to row 20001 and must not appear.
    for (int draw = 0; draw < 200; ++draw) {
        covers.insert(records().getRoundRecordIcon());
        ofEasySongs.insert(id(records().getRoundRecord(1)));
    }
    EXPECT_EQ(covers, (std::set<int>{1, 2, 3, 4}));
    EXPECT_EQ(ofEasySongs, (std::set<int>{10001, 19002}));

    build({{.id = 20001}, {.id = 40001}});
    EXPECT_EQ(records().getNextRecord(19002), nullptr);
    EXPECT_EQ(records().getNextRecord(10001), nullptr);
    // With no song of kind 1 to draw from, the cover falls back to 1001.
    EXPECT_EQ(records().getRoundRecordIcon(), 1001);
}

TEST_F(SongRecordManagerTest, StartingARunPicksTheRecordStopsTheMusicAndLoadsADirectRunsChart) {
    writeResource("song/tap.mc", tapChart);
    writeResource("song/broken.mc", "{");
    build({{.id = 19002, .chart = "tap"}, {.id = 10001, .chart = "tap"}, {.id = 10002, .chart = "broken"}});
    GameData& data = *GameData::getInstance();
    SongManger& songs = *SongManger::getInstance();
    // The rows run in order and share state. A challenge ID of 0 leaves the earlier one in place,
    // so 10001 stays from the second row on. Only a direct run loads its chart here; the others go
    // to the download or match scene with nothing loaded.
    const struct {
        const char* name;
        int songID;
        bool direct;
        int challenge;
        bool match;
        int current;
        int loaded;
        int challengeAfter;
        const char* road;
    } starts[] = {
        {"from the download scene", 10001, false, 0, false, 10001, 0, 0, "download"},
        {"a daily challenge", 10001, false, 10001, false, 10001, 0, 10001, "download"},
        {"a match keeps the challenge", 10001, false, 0, true, 10001, 0, 10001, "match"},
        {"the tutorial", 19002, true, 0, false, 19002, 19002, 10001, "game"},
        {"a song that is not there", 55555, false, 0, false, 19002, 0, 10001, "download"},
        {"a chart that cannot be played", 10002, true, 0, false, 10002, 10002, 10001, "home"},
    };
    int stops = 0;
    for (const auto& test : starts) {
        SCOPED_TRACE(test.name);
        // Clears the loaded song, so that the one seen afterwards can only come from this start.
        songs.setSong(nullptr);
        if (test.songID == 10002)
            expectLog("Cannot load the chart song/broken.mc: it is not JSON");
        roads.clear();
        records().startPlayGame(test.songID, test.direct, test.challenge, test.match);
        EXPECT_EQ(roads, std::vector<std::string>{test.road});
        EXPECT_EQ(id(records().getCurPlaySong()), test.current);
        // Each start with a record stops the music exactly once, even when its chart turns out to
        // be unplayable.
        EXPECT_EQ(speaker.stops, ++stops);
        EXPECT_EQ(data.getPlaySongID(), test.current);
        EXPECT_EQ(data.getPlayChellengeSongID(), test.challengeAfter);
        EXPECT_EQ(songs.getSong() ? songs.getSong()->getSongID() : 0, test.loaded);
    }
    // The broken chart leaves song 10002 as the loaded one but without notes, and the run is sent
    // home instead of to the game.
    EXPECT_EQ(songs.getSong()->getSongNoteCount(), 0) << "no run starts from it";

    // ID 0 has no record: the current record is cleared, but the music plays on and the player
    // data keeps the previous song, 10002.
    records().startPlayGame(0, true, 0, false);
    EXPECT_EQ(records().getCurPlaySong(), nullptr);
    EXPECT_EQ(speaker.stops, stops);
    EXPECT_EQ(data.getPlaySongID(), 10002);
}

TEST_F(SongRecordManagerTest, AnEmptyCatalogueLeavesTheRecordsInert) {
    // No table was written, so there is not even a tutorial song to fall back to. Lookups give
    // null or their defaults, and the saves and the start below do nothing.
    init();
    EXPECT_EQ(records().getRecordCount(), 0);
    EXPECT_EQ(records().getRecord(19002), nullptr);
    EXPECT_EQ(records().getNextRecord(19002), nullptr);
    EXPECT_EQ(records().getRoundRecord(1), nullptr);
    EXPECT_EQ(records().getRoundRecordIcon(), 1001);
    EXPECT_EQ(records().getTotalStarNumByLevel(1), 0);
    records().saveUnlock(19002, true, "tutorial", false);
    records().saveBestStar(19002, 3);
    records().saveTotalStarRewardLevel(1, 1);
    records().startPlayGame(19002, true, 0, false);
    EXPECT_EQ(records().getCurPlaySong(), nullptr);
    EXPECT_EQ(speaker.stops, 0);
    EXPECT_EQ(saved(), StoredValues{});
}

TEST_F(SongRecordManagerTest, TheDailyChallengeDrawsFromTheRecords) {
    build({{.id = 20001},
           {.id = 10001, .cover = 1},
           {.id = 40001},
           {.id = 10002, .cover = 2},
           {.id = 10003, .cover = 3}});
    GameData& data = *GameData::getInstance();
    data.updateDailyChellengeModel();
    std::set<int> drawn;
    for (int index = 0; index < 3; ++index) {
        const ChellengeModel& entry = *data.getDailyChellengeModel(index);
        drawn.insert(entry.getSongID());
        // Covers 1 to 3 were given to songs 10001 to 10003, so this checks that an entry's cover
        // belongs to its own song.
        EXPECT_EQ(entry.getCoverID(), entry.getSongID() - 10000);
    }
    // Three entries filling a set of three means no song is drawn twice, and the rows of kinds 2
    // and 4 are left out.
    EXPECT_EQ(drawn, (std::set<int>{10001, 10002, 10003}));
}

} // namespace
