/*
 * Drives the parts of GameData that depend on the clock: the daily reset, the daily challenge, the
 * daily double and the ranking periods. A test fills the fake storage and sets the clock, starts
 * the engine, calls an update method and compares the getters. It then stops the engine and looks
 * at what was saved. Storage, clock and song records belong to the fixture and outlive a stop,
 * which is how a restart on the same device is played.
 */
#include "game/data/GameData.h"

#include "EngineFixture.h"

#include <cstdint>
#include <ctime>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr char dateKey[] = "daily_local_time";
constexpr char chellengeKey[] = "daily_chellenge_song";
constexpr int hour = 3600;
constexpr int64_t day = 86400;

/// Seconds since 1970 of a UTC calendar time.
int64_t utc(int year, int month, int dayOfMonth, int hours = 0, int minutes = 0, int seconds = 0) {
    // Zeroing the struct also clears the fields not set below, such as the daylight-saving flag.
    std::tm calendar{};
    // tm counts years from 1900 and months from 0, so 2025-01-01 is stored as 125, 0, 1.
    calendar.tm_year = year - 1900;
    calendar.tm_mon = month - 1;
    calendar.tm_mday = dayOfMonth;
    calendar.tm_hour = hours;
    calendar.tm_min = minutes;
    calendar.tm_sec = seconds;
    // timegm reads the fields as UTC, so the result does not depend on the zone of the machine
    // that runs the tests; mktime would use the local one.
    return timegm(&calendar);
}

/// The song records as the daily challenge and the ranking clock see them.
class FakeSongRecords : public SongRecordSource {
public:
    std::vector<Song> getCatalogueSongs() const override { return songs; }
    void setWeekSongWave(int count) override { weekWaves.push_back(count); }
    void setMonthSongWave(int count) override { monthWaves.push_back(count); }

    /// Five songs among a title row and a star-task row.
    std::vector<Song> songs = {{10001, 1}, {20001, 0}, {10002, 2}, {10003, 3}, {40001, 0}, {10004, 4}, {10005, 5}};
    // Every count passed in is kept, so a test sees how often a reset was asked for as well as its
    // value.
    std::vector<int> weekWaves;
    std::vector<int> monthWaves;
};

// One challenge song as the tests compare it. The finished flag comes before the wave here, while
// the saved text has them the other way round.
struct Entry {
    int songID;
    int coverID;
    bool finished;
    int wave;

    bool operator==(const Entry&) const = default;
};

class DailyCycleTest : public support::EngineFixture {
protected:
    // Noon on 2025-01-01 is the default moment; tests that expect "2025_1_1" without setting a
    // time rely on it.
    DailyCycleTest() { clock.setWallTime(utc(2025, 1, 1, 12)); }

    /// Starts the game with the song records built, as the load scene does.
    GameData& start() {
        // The engine has to run before the GameData instance is fetched, and the song source has
        // to be set before an update may draw songs.
        startEngine();
        GameData* data = GameData::getInstance();
        data->setSongRecordSource(&records);
        // The fixture holds a reference to the observer, so it lives on after this method returns.
        // Each start makes a new one for the new engine.
        _observer = engine::make<engine::Object>();
        engine::Engine::instance().notifications().observe(_observer, "daily_local_time_change",
                                                           [this](engine::Object*) { ++dailyPosts; });
        return *data;
    }

    GameData& restart() {
        // Stopping first means the new start can take its values only from storage.
        stopEngine();
        return start();
    }

    /// Sets the wall clock to `wall` in a time zone `zone` seconds east of UTC.
    void setTime(int64_t wall, int zone = 0) {
        // The wall time is the UTC instant; the zone only shifts the local date derived from it.
        clock.setWallTime(wall);
        clock.setZoneOffset(zone);
    }

    static std::vector<Entry> entries(const GameData& data) {
        std::vector<Entry> list;
        // The walk ends at the first null model, so an empty challenge gives an empty list and no
        // count is needed.
        for (int index = 0; ChellengeModel* entry = data.getDailyChellengeModel(index); ++index)
            list.push_back(
                {entry->getSongID(), entry->getCoverID(), entry->getIsChellengeFinish(), entry->getSongWave()});
        return list;
    }

    static std::string text(const std::vector<Entry>& list) {
        std::string saved;
        // The field order is song, wave, finished, cover: {10023, 7, true, 0} becomes
        // "10023_0_1_7;".
        for (const Entry& entry : list)
            saved += engine::format("%d_%d_%d_%d;", entry.songID, entry.wave, entry.finished ? 1 : 0, entry.coverID);
        return saved;
    }

    // A missing key or a value that is not a string throws here, which fails the test.
    std::string saved(const char* key) const { return std::get<std::string>(storage.values.at(key)); }

    FakeSongRecords records;
    int dailyPosts = 0;

private:
    engine::Ref<engine::Object> _observer;
};

TEST_F(DailyCycleTest, ANewDayResetsTheDailyValuesAndDrawsAChallenge) {
    struct Case {
        const char* savedDate;
        bool firstDayUserAfter;
    };
    // The first start leaves the first-day flag alone; the first new day after it clears the flag.
    const Case cases[] = {{"", true}, {"2024_12_31", false}};
    for (const Case& test : cases) {
        // Each daily value starts away from its reset value, so the checks below cannot pass
        // unless the reset really wrote it.
        storage.values = {{dateKey, std::string(test.savedDate)},
                          {"daily_3star_num", int64_t{4}},
                          {"daily_diamond_num", int64_t{0}},
                          {"daily_turntable_num", int64_t{1}},
                          {"key_chellenge_dialog", int64_t{1}},
                          {"key_show_newsong_dialog", int64_t{1}},
                          {"daily_coins_num", int64_t{0}},
                          {"daily_chellenge_double_time", 1.9e9},
                          {"daily_chellenge_double_finish", int64_t{1}},
                          {chellengeKey, std::string("10001_0_1_1;10002_0_1_2;10003_0_1_3;")}};
        // Cleared before the start, so a post made during the start would be counted too.
        dailyPosts = 0;
        GameData& data = start();
        data.updateDailyLocalTime();

        EXPECT_EQ(dailyPosts, 1);
        EXPECT_EQ(data.getDaily3StarNum(), 0);
        EXPECT_EQ(data.getDailyDiamondNum(), 5);
        EXPECT_EQ(data.getDailyTurnTableNum(), 5);
        EXPECT_FALSE(data.getIsShowChellenge());
        EXPECT_FALSE(data.getIsNewSongHint());
        EXPECT_TRUE(data.getIsDailyCoinsNum());
        EXPECT_EQ(data.getDailyDoubleTime(), 0);
        EXPECT_FALSE(data.getIsDailyDouble());
        EXPECT_EQ(data.getIsFirstDayUser(), test.firstDayUserAfter) << test.savedDate;
        EXPECT_EQ(data.getDailyChellengeFinishCount(), 0);
        const std::vector<Entry> drawn = entries(data);
        ASSERT_EQ(drawn.size(), 3u);
        for (int index = 0; index < 3; ++index) {
            const Entry& entry = drawn[static_cast<size_t>(index)];
            // Integer division keeps the leading digit: 10003 gives 1, while the title row 20001
            // gives 2 and the star-task row 40001 gives 4.
            EXPECT_EQ(entry.songID / 10000, 1) << "only songs are drawn";
            // In the fake catalogue, song 10003 has cover 3.
            EXPECT_EQ(entry.coverID, entry.songID - 10000);
            // The pointers are compared, so both lookups must return the very same model and not
            // an equal copy.
            EXPECT_EQ(data.getDailyChellengeModelByID(entry.songID), data.getDailyChellengeModel(index));
        }
        // The three pairs together prove that no song is drawn twice.
        EXPECT_NE(drawn[0].songID, drawn[1].songID);
        EXPECT_NE(drawn[1].songID, drawn[2].songID);
        EXPECT_NE(drawn[0].songID, drawn[2].songID);

        stopEngine();
        // Month and day are saved without leading zeros.
        EXPECT_EQ(saved(dateKey), "2025_1_1");
        EXPECT_EQ(saved(chellengeKey), text(drawn)) << "a fresh draw is saved at once";
        EXPECT_EQ(storage.values.at("daily_diamond_num"), engine::StoredValue(int64_t{5}));
        EXPECT_EQ(storage.values.at("daily_chellenge_double_finish"), engine::StoredValue(int64_t{0}));
    }
}

TEST_F(DailyCycleTest, TheLocalDateDecidesInEveryTimeZone) {
    struct Case {
        const char* savedDate;
        int64_t wall;
        int zone;
        bool resets;
        const char* dateAfter;
    };
    // 15:30 UTC plus 9 hours is 00:30 on 1 January, while at UTC and at 10 hours west it is still
    // 31 December.
    const int64_t newYearsEve = utc(2024, 12, 31, 15, 30);
    // A reset needs a local date later than the saved one. In the fourth row, 02:00 UTC less 5
    // hours is 21:00 on 31 December, before the saved 1 January, so nothing changes. In the sixth,
    // 18:15 plus 5:45 is exactly 24:00, which already counts as 1 February. Text without a
    // readable date counts as older than today.
    const Case cases[] = {
        {"2024_12_31", newYearsEve, 9 * hour, true, "2025_1_1"}, // Tokyo: half past midnight
        {"2024_12_31", newYearsEve, 0, false, "2024_12_31"},
        {"2024_12_31", newYearsEve, -10 * hour, false, "2024_12_31"},   // Honolulu: the morning before
        {"2025_1_1", utc(2025, 1, 1, 2), -5 * hour, false, "2025_1_1"}, // an earlier date: the clock was set back
        {"2025_1_2", utc(2025, 1, 1, 12), 0, false, "2025_1_2"},
        {"2025_1_31", utc(2025, 1, 31, 18, 15), 5 * hour + 45 * 60, true, "2025_2_1"}, // Kathmandu: midnight
        {"2025_1", utc(2025, 1, 1, 8), 0, true, "2025_1_1"},                           // a missing day counts as 0
        {"garbage", utc(2025, 1, 1, 8), 0, true, "2025_1_1"},
    };
    for (const Case& test : cases) {
        // The star count of 2 tells the outcomes apart: a reset makes it 0, and no reset leaves it
        // alone.
        storage.values = {{dateKey, std::string(test.savedDate)}, {"daily_3star_num", int64_t{2}}};
        setTime(test.wall, test.zone);
        dailyPosts = 0;
        GameData& data = start();
        data.updateDailyLocalTime();
        EXPECT_EQ(dailyPosts, test.resets ? 1 : 0) << test.savedDate << " at " << test.zone;
        EXPECT_EQ(data.getDaily3StarNum(), test.resets ? 0 : 2) << test.savedDate << " at " << test.zone;
        stopEngine();
        // Without a reset the saved date must stay as it was, even when it lies ahead of the
        // clock.
        EXPECT_EQ(saved(dateKey), test.dateAfter) << test.savedDate << " at " << test.zone;
    }
}

TEST_F(DailyCycleTest, ARestartOnTheSameDayBringsBackTodaysChallenge) {
    // Yesterday's challenge, all finished, is still saved.
    const std::string yesterday = "10001_0_1_1;10002_0_1_2;10003_0_1_3;";
    storage.values = {{dateKey, std::string("2024_12_31")}, {chellengeKey, yesterday}};
    GameData& first = start();
    first.updateDailyLocalTime();
    const std::vector<Entry> today = entries(first);
    ASSERT_EQ(today.size(), 3u);
    // If the draw equalled yesterday's text, the comparison after the restart could not tell the
    // new challenge from the old one.
    ASSERT_NE(text(today), yesterday);

    // Another seed, so that only the saved draw can bring the same songs back.
    clock.setSeed(99);
    // Noon plus two hours is 14:00 on the same date, so the second start must not draw again.
    clock.advance(2 * hour);
    dailyPosts = 0;
    GameData& second = restart();
    second.updateDailyLocalTime();
    EXPECT_EQ(dailyPosts, 0);
    // The whole entries are compared, so order, covers, flags and waves must survive as well as
    // the songs.
    EXPECT_EQ(entries(second), today);
    EXPECT_EQ(second.getDailyChellengeFinishCount(), 0);
}

TEST_F(DailyCycleTest, TheDrawTakesSongsFromTheSharedRandomEngine) {
    clock.setSeed(20250101);
    // A second generator with the same seed replays the numbers the game will get. The draw below
    // must therefore use the same range and the same number of calls as the game, or the two
    // sequences part.
    std::mt19937 twister(20250101);
    std::uniform_int_distribution<int> draw(0, 2147483647);
    // The catalogue order without the title and star-task rows; another order would map the same
    // numbers to other songs.
    std::vector<int> candidates = {10001, 10002, 10003, 10004, 10005};
    std::vector<Entry> expected;
    for (int pick = 0; pick < 3; ++pick) {
        // The remainder is taken by the number of songs still left: 5, then 4, then 3.
        const auto chosen = candidates.begin() + draw(twister) % static_cast<int>(candidates.size());
        expected.push_back({*chosen, *chosen - 10000, false, 0});
        // Erasing keeps the order of the rest and invalidates the iterator, so the entry is
        // recorded first.
        candidates.erase(chosen);
    }

    GameData& data = start();
    data.updateDailyLocalTime();
    EXPECT_EQ(entries(data), expected);
}

TEST_F(DailyCycleTest, TheSavedChallengeIsReadBackAsItStands) {
    struct Case {
        const char* saved;
        std::vector<Entry> entries;
        // The finished count the game reports, which is 0 for a short challenge even if its one
        // song is finished.
        int finished;
        bool isWhole;
    };
    const Case cases[] = {
        {"10023_0_1_7;10024_5_0_8;10025_0_1_9;",
         {{10023, 7, true, 0}, {10024, 8, false, 5}, {10025, 9, true, 0}},
         2,
         true},
        // Only "1" is finished; missing fields are 0.
        {"10023_0_2_7;10024;;10025_3_1;", {{10023, 7, false, 0}, {10024, 0, false, 0}, {10025, 0, true, 3}}, 1, true},
        // Pieces after the third are left out.
        {"10023_0_1_7;10024_0_1_8;10025_0_1_9;10026_0_1_6;",
         {{10023, 7, true, 0}, {10024, 8, true, 0}, {10025, 9, true, 0}},
         3,
         true},
        // A short challenge is read but counts as none.
        {"10023_0_1_7;", {{10023, 7, true, 0}}, 0, false},
    };
    for (const Case& test : cases) {
        // The saved date is the fixture's own day, so the update finds no new day and the saved
        // challenge is not replaced by a draw.
        storage.values = {{dateKey, std::string("2025_1_1")}, {chellengeKey, std::string(test.saved)}};
        GameData& data = start();
        data.updateDailyLocalTime();
        EXPECT_EQ(entries(data), test.entries) << test.saved;
        EXPECT_EQ(data.getDailyChellengeFinishCount(), test.finished) << test.saved;
        // Lookup by id works for a whole challenge only, although the index still reaches the
        // entries of a short one.
        EXPECT_EQ(data.getDailyChellengeModelByID(10023) != nullptr, test.isWhole) << test.saved;
        EXPECT_EQ(data.getDailyChellengeModelByID(19999), nullptr);

        data.setDailyChellengeModel();
        stopEngine();
        // A whole challenge is written back in full form, so "10023_0_2_7;10024;;10025_3_1;"
        // becomes "10023_0_0_7;10024_0_0_0;10025_3_1_0;". A short one leaves the saved text
        // untouched.
        const std::string rewritten = test.isWhole ? text(test.entries) : test.saved;
        EXPECT_EQ(saved(chellengeKey), rewritten) << test.saved;
    }
}

TEST_F(DailyCycleTest, WithFewerThanThreeSongsThereIsNoChallenge) {
    // Three rows but only two songs, since 20001 is a title row; a count of the rows alone would
    // allow a draw.
    records.songs = {{10001, 1}, {20001, 0}, {10002, 2}};
    storage.values = {{dateKey, std::string("2024_12_31")}, {chellengeKey, std::string("10001_0_1_1;10002_0_1_2;")}};
    GameData& data = start();
    data.updateDailyLocalTime();
    EXPECT_EQ(data.getDailyChellengeModel(0), nullptr);
    EXPECT_EQ(data.getDailyChellengeFinishCount(), 0);

    // Nor does yesterday's come back after a restart.
    restart().updateDailyLocalTime();
    EXPECT_EQ(GameData::getInstance()->getDailyChellengeModel(0), nullptr);
    stopEngine();
    // The new day replaced the old text with an empty one, so the restart had nothing to read
    // back.
    EXPECT_EQ(saved(chellengeKey), "");
}

TEST_F(DailyCycleTest, TheDailyDoubleEndsWhenItsEndHasCome) {
    struct Case {
        bool running;
        // Seconds from now to the saved end; 0 or less means that the end has come.
        int64_t endFromNow;
        bool ends;
    };
    const Case cases[] = {
        {true, 0, true},
        {true, -hour, true},
        {true, 1, false},
        {false, -hour, false},
        // 32 bits would wrap this end onto now.
        {true, int64_t{1} << 32, false},
    };
    for (const Case& test : cases) {
        const int64_t now = utc(2025, 1, 1, 12);
        setTime(now);
        // The end is stored as a double, the flag as an integer.
        storage.values = {{"daily_chellenge_double_finish", int64_t{test.running}},
                          {"daily_chellenge_double_time", static_cast<double>(now + test.endFromNow)}};
        dailyPosts = 0;
        GameData& data = start();
        data.updateDailyDoubleTime();
        const bool runs = test.running && !test.ends;
        EXPECT_EQ(data.getIsDailyDouble(), runs) << test.endFromNow;
        // Ending the double clears its time to 0. A double that is not running keeps even a past
        // end, as the fourth case shows.
        EXPECT_EQ(data.getDailyDoubleTime(), test.ends ? 0 : now + test.endFromNow) << test.endFromNow;
        EXPECT_EQ(dailyPosts, test.ends ? 1 : 0) << test.endFromNow;
        stopEngine();
        EXPECT_EQ(storage.values.at("daily_chellenge_double_finish"), engine::StoredValue(int64_t{runs}));
    }
}

TEST_F(DailyCycleTest, TheRankingClockCountsWeeksAndMonthsFromItsEpoch) {
    struct Case {
        // Seconds after the epoch. The "before" fields below are the saved period numbers, the
        // "after" ones those expected once the update has run.
        int64_t sinceEpoch;
        int zone;
        int weekBefore;
        int monthBefore;
        int weekAfter;
        const char* weekLeft;
        int monthAfter;
        const char* monthLeft;
    };
    const int64_t week = 7 * day;
    // Periods count from 1: at 7 days and 1 hour, week 2 has begun and ends at day 14, leaving 6
    // days 23 hours, while month 1 ends at day 30, leaving 22 days 23 hours. At 30 days and 5
    // minutes it is week 5 and month 2. Seconds are cut off, so 30 seconds left show as "00D 00H
    // 00M".
    const Case cases[] = {
        {week + hour, 0, 1, 0, 2, "06D 23H 00M", 1, "22D 23H 00M"},
        {week + hour, 8 * hour, 1, 0, 2, "06D 23H 00M", 1, "22D 23H 00M"},
        {week + hour, -7 * hour, 1, 0, 2, "06D 23H 00M", 1, "22D 23H 00M"},
        // The week was reset already; a clock set back resets nothing.
        {week + hour, 0, 2, 1, 2, "06D 23H 00M", 1, "22D 23H 00M"},
        {week + hour, 0, 9, 5, 9, "06D 23H 00M", 5, "22D 23H 00M"},
        {0, 0, 0, 0, 1, "07D 00H 00M", 1, "30D 00H 00M"},
        {2 * week - 30, 0, 1, 1, 2, "00D 00H 00M", 1, "16D 00H 00M"},
        {30 * day + 300, 0, 4, 1, 5, "04D 23H 55M", 2, "29D 23H 55M"},
    };
    // Midnight UTC; the zones in the table change no result, because these periods ignore the
    // local date.
    const int64_t epoch = utc(2024, 6, 13);
    for (const Case& test : cases) {
        setTime(epoch + test.sinceEpoch, test.zone);
        storage.values = {{"key_rank_week_number", int64_t{test.weekBefore}},
                          {"key_rank_month_number", int64_t{test.monthBefore}}};
        // The records outlive the engine, so calls from the previous row would otherwise be
        // counted here.
        records.weekWaves.clear();
        records.monthWaves.clear();
        GameData& data = start();
        // The second check of a period clears nothing more.
        data.updateRankingsInfo();
        data.updateRankingsInfo();

        const std::string row = std::to_string(test.sinceEpoch) + " at " + std::to_string(test.zone);
        EXPECT_EQ(data.getRankWeekCountdownTime(), test.weekLeft) << row;
        EXPECT_EQ(data.getRankMonthCountdownTime(), test.monthLeft) << row;
        const bool newWeek = test.weekAfter != test.weekBefore;
        const bool newMonth = test.monthAfter != test.monthBefore;
        // One zero after two updates shows that the waves are cleared once per new period; an old
        // period gives no call.
        EXPECT_EQ(records.weekWaves, newWeek ? std::vector<int>{0} : std::vector<int>{}) << row;
        EXPECT_EQ(records.monthWaves, newMonth ? std::vector<int>{0} : std::vector<int>{}) << row;
        stopEngine();
        EXPECT_EQ(storage.values.at("key_rank_week_number"), engine::StoredValue(int64_t{test.weekAfter})) << row;
        EXPECT_EQ(storage.values.at("key_rank_month_number"), engine::StoredValue(int64_t{test.monthAfter})) << row;
    }
}

} // namespace
