/*
 * Checks how the song catalogue turns a CSV table into song models and which table it picks at
 * start-up. The first two tests write the default table into the fixture's resources, run init()
 * and read the models back by position and by ID. The parameterised test seeds the store and the
 * Java time-zone answer before the engine starts, then tells from the one song's name which table
 * was read. It also checks that the choice made at the first start is what the store holds
 * afterwards.
 */
#include "game/data/songs/SongManger.h"

#include "EngineFixture.h"
#include "SongTables.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

using engine::StoredValue;
using engine::StoredValues;

class SongCatalogueTest : public support::EngineFixture {
protected:
    SongManger& songs() { return *SongManger::getInstance(); }
};

TEST_F(SongCatalogueTest, ReadsEveryColumnAndItsDefaults) {
    startEngine();
    // The six data rows give five songs, because the row with an empty ID is dropped however full
    // its other cells are. The quoted title keeps its comma, the row "10002" ends after one cell,
    // and the second 10001 stays in the list. Numbers are read from the front of a cell: " 2x"
    // gives 2, "+7.5 bpm" gives 7.5, ".5" gives 0.5, and "x" or "abc" gives 0.
    writeResource(songs::songTable,
                  "songID,listID\nid,position\nint,int\n"
                  "10001,7,\"Moon, River\",Ana,12,2,35,1,500,3,1,moon,moon_full,moon_try,96.5,1.25,4,0,95,football,x\n"
                  ",3,Dropped although filled,Bo,1,1,1,1,1,1,1,a,b,c,1,1,1,1,1,\n"
                  "10002\n"
                  "20001, 2x,Title,,-3,,,,,,,,,,+7.5 bpm,.5,,1,,\n"
                  "10001,9,Second of the same id\n"
                  "40001,,,,,,,,,,,,,,  -2.25,x,,abc,,\n");
    songs().init();

    // An assertion rather than an expectation, since the lines below dereference the first five
    // entries and a short list would leave null ones.
    ASSERT_EQ(songs().getSongCount(), 5);
    const SongModel& full = *songs().getSongList()[0];
    EXPECT_EQ(full.getSongID(), 10001);
    EXPECT_EQ(full.getListID(), 7);
    EXPECT_EQ(full.getSongName(), "Moon, River");
    EXPECT_EQ(full.getAuthor(), "Ana");
    EXPECT_EQ(full.getCoverID(), 12);
    EXPECT_EQ(full.getSongType(), 2);
    EXPECT_EQ(full.getRewardCount(), 35);
    EXPECT_EQ(full.getUnlockType(), 1);
    EXPECT_EQ(full.getUnlockNum(), 500);
    EXPECT_EQ(full.getHardState(), 3);
    EXPECT_EQ(full.getSongTag(), 1);
    EXPECT_EQ(full.getSongNote(), "moon");
    EXPECT_EQ(full.getSongFile(), "moon_full");
    EXPECT_EQ(full.getListenFile(), "moon_try");
    // The table's 96.5 goes to the listen tempo only. The model's own tempo and its note count
    // stay 0, as init() loads no chart.
    EXPECT_EQ(full.getBPM(), 0);
    EXPECT_FLOAT_EQ(full.getListenBPM(), 96.5f);
    EXPECT_FLOAT_EQ(full.getElseSpeed(), 1.25f);
    EXPECT_EQ(full.getFileType(), 4);
    // The cell is inverted: 0 means the normal side and gives true, while the 1 in the row of song
    // 20001 gives false.
    EXPECT_TRUE(full.getNormalBlockStart());
    EXPECT_EQ(full.getTrySongTime(), 95);
    EXPECT_EQ(full.getActivityTag(), "football");
    EXPECT_EQ(full.getSongNoteCount(), 0);

    const SongModel& bare = *songs().getSongList()[1];
    EXPECT_EQ(bare.getSongID(), 10002);
    EXPECT_EQ(bare.getListID(), 0);
    EXPECT_EQ(bare.getSongName(), "");
    EXPECT_EQ(bare.getListenBPM(), 0);
    EXPECT_TRUE(bare.getNormalBlockStart()) << "an empty cell starts on the first side";

    // Index 2 is song 20001 and index 4 is song 40001. The latter's side cell "abc" reads as 0 and
    // so gives true, just like an empty cell.
    const struct {
        int index;
        int listID;
        int coverID;
        float listenBPM;
        float elseSpeed;
        bool normalBlockStart;
    } numbers[] = {{2, 2, -3, 7.5f, 0.5f, false}, {4, 0, 0, -2.25f, 0, true}};
    for (const auto& expected : numbers) {
        SCOPED_TRACE(expected.index);
        const SongModel& song = *songs().getSongList()[expected.index];
        EXPECT_EQ(song.getListID(), expected.listID);
        EXPECT_EQ(song.getCoverID(), expected.coverID);
        EXPECT_FLOAT_EQ(song.getListenBPM(), expected.listenBPM);
        EXPECT_FLOAT_EQ(song.getElseSpeed(), expected.elseSpeed);
        EXPECT_EQ(song.getNormalBlockStart(), expected.normalBlockStart);
    }

    EXPECT_EQ(songs().getSongByID(10001)->getListID(), 7) << "the first row with the id";
    EXPECT_EQ(songs().getSongByID(40001), songs().getSongList()[4]);
    EXPECT_EQ(songs().getSongByID(19002), nullptr);
    // The slot after the last song holds null, so a reader can stop there.
    EXPECT_EQ(songs().getSongList()[5], nullptr);
}

TEST_F(SongCatalogueTest, RowsBeyondTheRoomAreDroppedWithALogLine) {
    startEngine();
    std::vector<songs::Row> rows;
    // Makes 302 rows with IDs 10000 to 10301, two more than there is room for.
    for (int index = 0; index < SongManger::songRoom + 2; ++index)
        rows.push_back({.id = 10000 + index});
    writeResource(songs::songTable, songs::table(rows));
    // The row number in the message counts from zero and includes the three header rows: 0 to 2
    // are headers, 3 to 302 are the 300 kept songs, and 303 is the first one dropped.
    expectLog("The song table holds more than 300 rows: row 303 and those after it are dropped");
    songs().init();
    EXPECT_EQ(songs().getSongCount(), SongManger::songRoom);
    // A full catalogue has no null slot left, so back() is the last kept song, 10000 + 299.
    EXPECT_EQ(songs().getSongList().back()->getSongID(), 10299);
    EXPECT_EQ(songs().getSongByID(10300), nullptr);
}

/// Which table a start reads, told by the name of the tutorial song in it, and what it saves.
struct TableChoice {
    const char* name;
    // What the store holds before the engine starts; empty stands for a first start.
    StoredValues saved;
    bool inUSA;
    // Only these tables exist for the case, so leaving one out shows whether another takes its
    // place.
    std::vector<const char*> tables;
    /// Empty for an empty catalogue.
    std::string read;
    StoredValues savedAfter;
};

// Builds the three values a first start leaves behind: a mark that the time zone was asked, its
// answer as 0 or 1, and the language. It serves both as the expected result of a first start and
// as the seed of a later one.
StoredValues firstStartDecided(const std::string& language, bool inUSA) {
    return {{"key_first_timezone_usa", StoredValue(int64_t{1})},
            {"key_timezone_usa", StoredValue(int64_t{inUSA})},
            {"key_first_language", StoredValue(language)}};
}

class SongTableChoiceTest : public SongCatalogueTest, public testing::WithParamInterface<TableChoice> {};

TEST_P(SongTableChoiceTest, FollowsTheFirstStart) {
    const TableChoice& choice = GetParam();
    // The store and the Java answer have to be in place before startEngine() and init(), which
    // make the choice from them.
    storage.values = choice.saved;
    java.answers["FunctionLibrary.isTimeZoneInUSA"] = choice.inUSA;
    // Each table holds just the tutorial song, named after the table's own path, so the song's
    // name reveals the source.
    for (const char* table : choice.tables)
        writeResource(table, songs::table({{.id = 19002, .name = table}}));
    startEngine();
    songs().init();

    if (choice.read.empty()) {
        EXPECT_EQ(songs().getSongCount(), 0);
    } else {
        ASSERT_EQ(songs().getSongCount(), 1);
        EXPECT_EQ(songs().getSongByID(19002)->getSongName(), choice.read);
    }
    stopEngine();
    StoredValues decided;
    // Compares only the keys of this choice, as a start saves other values too. A key that is
    // absent stays absent, so a missing save fails the comparison.
    for (const char* key : {"key_first_timezone_usa", "key_timezone_usa", "key_first_language"})
        if (const auto found = storage.values.find(key); found != storage.values.end())
            decided.insert(*found);
    EXPECT_EQ(decided, choice.savedAfter);
}

constexpr char usTable[] = "data/song_list_us.csv";
constexpr char englishTable[] = "data/song_list_english.csv";
constexpr char frenchTable[] = "data/song_list_french.csv";
constexpr char defaultTable[] = "data/song_list.csv";

// The US choice has no fallback: without its table the catalogue is empty, though the English and
// default ones are there. Another language does fall back to the default table and still saves
// that language. In the later starts the Java answer contradicts the saved one, and the saved one
// wins.
INSTANTIATE_TEST_SUITE_P(
    Starts, SongTableChoiceTest,
    testing::Values(
        TableChoice{
            "FirstInTheUSA", {}, true, {usTable, englishTable, defaultTable}, usTable, firstStartDecided("us", true)},
        TableChoice{
            "FirstInTheUSAWithoutItsTable", {}, true, {englishTable, defaultTable}, "", firstStartDecided("us", true)},
        TableChoice{"FirstElsewhere",
                    {},
                    false,
                    {usTable, englishTable, defaultTable},
                    englishTable,
                    firstStartDecided("english", false)},
        TableChoice{"FirstElsewhereWithoutTheLanguagesTable",
                    {},
                    false,
                    {usTable, defaultTable},
                    defaultTable,
                    firstStartDecided("english", false)},
        TableChoice{"LaterInTheUSA",
                    firstStartDecided("us", true),
                    false,
                    {usTable, englishTable, defaultTable},
                    usTable,
                    firstStartDecided("us", true)},
        TableChoice{"LaterInTheFirstStartsLanguage",
                    firstStartDecided("french", false),
                    true,
                    {usTable, englishTable, frenchTable, defaultTable},
                    frenchTable,
                    firstStartDecided("french", false)},
        TableChoice{"LaterWithoutTheLanguagesTable",
                    firstStartDecided("french", false),
                    false,
                    {usTable, englishTable},
                    "",
                    firstStartDecided("french", false)}),
    [](const testing::TestParamInfo<TableChoice>& info) { return info.param.name; });

} // namespace
