/*
 * Checks the built song tables and charts for consistency through the game's own catalogue, CSV
 * reader and record manager. The fixture fills the catalogue; one test walks its rows and loads
 * the chart of each song row, and the other compares two regional tables cell by cell, then the
 * records with the catalogue.
 */
#include "game/data/GCCsvHelper.h"
#include "game/data/songs/SongRecordManager.h"

#include "ShippedResources.h"

#include <set>
#include <string>
#include <vector>

namespace {

/// The song tables and charts of the built resources, read as the game reads them.
class ShippedSongsTest : public ShippedResources {
protected:
    ShippedSongsTest() { SongManger::getInstance()->init(); }

    // The open is checked with EXPECT, as gtest's ASSERT macros do not compile in a function that
    // returns a value. Without the check, two tables that both failed to load could compare as
    // equal.
    static std::vector<std::vector<std::string>> rows(const char* path) {
        GCCsvHelper table;
        EXPECT_TRUE(table.openAndResolveFile(path)) << path;
        std::vector<std::vector<std::string>> cells(table.getRowCount());
        for (unsigned row = 0; row < table.getRowCount(); ++row)
            for (unsigned column = 0; column < table.getColumnCount(); ++column)
                cells[row].push_back(table.getData(row, column));
        return cells;
    }
};

TEST_F(ShippedSongsTest, EverySongHasAChartThatFitsItsLanesAndItsLength) {
    SongManger& songs = *SongManger::getInstance();
    ASSERT_NE(songs.getSongByID(19002), nullptr) << "the tutorial song";
    EXPECT_EQ(songs.getSongByID(19002)->getUnlockType(), 0) << "the tutorial is free";
    // The first game plays the tutorial before anything can be downloaded.
    EXPECT_FALSE(songs.isNeedDownLoad(19002, false));
    EXPECT_FALSE(songs.isNeedDownLoad(19002, true));
    std::set<int> ids;
    int starTasks = 0;
    for (int index = 0; index < songs.getSongCount(); ++index) {
        SongModel& song = *songs.getSongList()[index];
        SCOPED_TRACE(song.getSongID());
        EXPECT_TRUE(ids.insert(song.getSongID()).second) << "row ids are unique";
        // The last four digits of a title or star-task id are its level: 10003 gives 3.
        const int level = song.getSongID() % 10000;
        switch (song.getRowKind()) {
        case SongRow::titleRow: EXPECT_TRUE(level >= 1 && level <= 3) << "a title has three looks"; continue;
        // The n-th star-task row shows the stars of level n, the songs that follow it.
        case SongRow::starTaskRow: EXPECT_EQ(level, ++starTasks); continue;
        // Only song rows go on to the chart checks below; `continue` in the other cases moves the
        // loop to the next row.
        case SongRow::songRow: break;
        default: ADD_FAILURE() << "a row of no kind"; continue;
        }
        ASSERT_TRUE(songs.loadSong(song.getSongID(), song.getFileType()));
        EXPECT_NEAR(song.getListenBPM(), song.getBPM(), 0.5) << "the row shows the chart's tempo";
        EXPECT_GT(song.getElseSpeed(), 0);
        for (int note = 0; note < song.getSongNoteCount(); ++note) {
            const SongNoteModel& tile = *song.getSongNoteModel(note);
            SCOPED_TRACE(note);
            // Indexes from 5 up fold onto 0 to 4, so 7 is lane 2. Lane 4 is accepted for a tile
            // but not for a slide's step: lane 3 with a column of 1 gives 4 and fails.
            const int lane = tile.getLineIndex() >= 5 ? tile.getLineIndex() - 5 : tile.getLineIndex();
            EXPECT_TRUE(lane >= 0 && lane <= 4);
            for (const int column : tile.getSegPosVec())
                EXPECT_TRUE(lane + column >= 0 && lane + column <= 3) << "a slide stays on the lanes";
            // Tile times are in milliseconds and the song's length in seconds: 90 s allows times
            // up to 90000.
            EXPECT_LE(std::max(tile.getStartTime(), tile.getEndTime()), song.getTrySongTime() * 1000.f)
                << "the chart ends with the song";
        }
    }
    EXPECT_GT(starTasks, 0);
}

TEST_F(ShippedSongsTest, TheTablesOfEveryRegionHoldTheSameSongs) {
    EXPECT_EQ(rows("data/song_list_us.csv"), rows("data/song_list.csv"));
    SongRecordManager& records = *SongRecordManager::getInstance();
    records.init();
    EXPECT_EQ(records.getRecordCount(), SongManger::getInstance()->getSongCount());
    EXPECT_GT(records.getTotalStarNumByLevel(1), 0) << "the first level has songs";
}

} // namespace
