/*
 * Writes small charts as resource files, loads them through the song manager and checks the notes,
 * their times and the points they carry. A beat is written as a whole number, a numerator and a
 * denominator, and times come out in milliseconds, so at 120 beats per minute [4,1,2] is 4.5 beats
 * and 2250 ms. Tempo changes, switch notes and background marks affect the notes that follow them,
 * which makes the order of the entries matter. A chart that fails to load must leave nothing
 * behind from the one loaded before it.
 */
#include "game/data/songs/SongManger.h"

#include "EngineFixture.h"
#include "SongTables.h"

#include <string>
#include <vector>

namespace {

// The first song's table entry names no side, so it starts on the first one; the other song has
// side "1" and starts on the second.
constexpr int firstSideSong = 10001;
constexpr int secondSideSong = 10002;
// One tempo from beat 0, at which a beat lasts 60000 / 120 = 500 ms.
constexpr char oneTempo[] = R"([{"beat":[0,0,1],"bpm":120.0}])";

/// A chart of these tempo entries and notes, closed by the entry that is never read.
std::string chart(const std::string& time, const std::vector<std::string>& notes) {
    // The loader skips the last entry of "note", so a chart without the closing one would lose its
    // last real note. It also ends the list after the comma that follows each note.
    std::string text = R"({"time":)" + time + R"(,"note":[)";
    for (const std::string& note : notes)
        text += note + ",";
    return text + R"({"beat":[999,0,1]}]})";
}

class ChartLoaderTest : public support::EngineFixture {
protected:
    ChartLoaderTest() {
        startEngine();
        // The song table has to be written before init, so that both songs are known when a chart
        // is loaded.
        writeResource(songs::songTable, songs::table({{.id = firstSideSong, .chart = "first"},
                                                      {.id = secondSideSong, .chart = "second", .side = "1"}}));
        SongManger::getInstance()->init();
    }

    /// Loads the chart text as the chart of the song.
    bool load(const std::string& text, int songID = firstSideSong) {
        // The file name comes from the chart name in the song table, so "first" is read from
        // song/first.mc.
        writeResource(songID == firstSideSong ? "song/first.mc" : "song/second.mc", text);
        return SongManger::getInstance()->loadSong(songID, 0);
    }

    // Needs a selected song. One is still selected after its chart failed to load, but not after
    // an unknown song ID was asked for.
    SongModel& song() { return *SongManger::getInstance()->getSong(); }
};

// The lane is the note's "column" and the times are in milliseconds. In these cases taps are 1101
// on the first side and 1102 on the second, long notes on the first side are 1201, and switch
// notes are 1203 when leaving the first side and 1204 when leaving the second.
struct ExpectedNote {
    int lane;
    int type;
    float start;
    float end;
    // Backgrounds 1 and 2 belong to the first side, 3 and 4 to the second. A switch note keeps the
    // place within the pair, so 2 becomes 4, and it carries the new background itself.
    int background;
};

struct TimingCase {
    const char* name;
    std::string chart;
    std::vector<ExpectedNote> notes;
    int songID = firstSideSong;
};

TEST_F(ChartLoaderTest, PlacesNotesThroughTempoChangesSidesAndBackgrounds) {
    // Both tempos start at beat 0. The first stays the base tempo and the second is the one
    // played, so a beat lasts 250 ms from the start.
    const std::string doubleTempo = R"([{"beat":[0,0,1],"bpm":120.0},{"beat":[0,0,1],"bpm":240.0}])";
    // A mark in column 4 changes the background from its own entry on: "dir" 3 and 5 give the
    // second of the side's pair and 9 goes back to the first. Notes in columns 5 and 6 switch the
    // side.
    const TimingCase cases[] = {
        {"one tempo", chart(oneTempo, {R"({"beat":[4,1,2],"column":1})"}), {{1, 1101, 2250, 0, 1}}},
        {"a tempo written as an integer",
         chart(R"([{"beat":[0,0,1],"bpm":120}])", {R"({"beat":[4,1,2],"column":1})"}),
         {{1, 1101, 2250, 0, 1}}},
        // 8 beats at 120, then 2 at 240; an end without "endbeat" is the shift alone.
        {"a faster tempo from beat 8",
         chart(R"([{"beat":[0,0,1],"bpm":120.0},{"beat":[8,0,1],"bpm":240.0}])",
               {R"({"beat":[10,0,1],"column":0})", R"({"beat":[12,0,1],"column":3})"}),
         {{0, 1101, 4500, -500, 1}, {3, 1101, 5000, -1000, 1}}},
        {"a change back to the base tempo",
         chart(R"([{"beat":[0,0,1],"bpm":120.0},{"beat":[4,0,1],"bpm":120.0}])", {R"({"beat":[8,0,1],"column":2})"}),
         {{2, 1101, 4000, 0, 1}}},
        // With the ratio 2, 4 to 4.8 shrinks to 4 to 4.4 and is raised to half a beat; 0.4 beat stays as it is.
        {"long notes at twice the tempo",
         chart(doubleTempo, {R"({"beat":[4,0,1],"endbeat":[4,4,5],"column":1})",
                             R"({"beat":[6,0,1],"endbeat":[6,2,5],"column":2})"}),
         {{1, 1201, 1000, 1250, 1}, {2, 1201, 1500, 1700, 1}}},
        {"an end on the start is still a long note",
         chart(oneTempo, {R"({"beat":[3,0,1],"endbeat":[3,0,1],"column":0})"}),
         {{0, 1201, 1500, 1500, 1}}},
        {"a switch note flips the side of the next note",
         chart(oneTempo,
               {R"({"beat":[1,0,1],"column":0})", R"({"beat":[2,0,1],"column":6})", R"({"beat":[3,0,1],"column":1})",
                R"({"beat":[4,0,1],"endbeat":[5,0,1],"column":5})", R"({"beat":[6,0,1],"column":2})"}),
         {{0, 1101, 500, 0, 1},
          {6, 1203, 1000, 0, 3},
          {1, 1102, 1500, 0, 3},
          {5, 1204, 2000, 2500, 1},
          {2, 1101, 3000, 0, 1}}},
        {"background marks on the second side",
         chart(oneTempo, {R"({"beat":[1,0,1],"column":0})", R"({"beat":[2,0,1],"column":4,"dir":3})",
                          R"({"beat":[3,0,1],"column":1})", R"({"beat":[4,0,1],"column":4,"dir":5})",
                          R"({"beat":[5,0,1],"column":2})", R"({"beat":[6,0,1],"column":4,"dir":9})",
                          R"({"beat":[7,0,1],"column":3})"}),
         {{0, 1102, 500, 0, 3},
          {4, 1102, 1000, 0, 4},
          {1, 1102, 1500, 0, 4},
          {4, 1102, 2000, 0, 4},
          {2, 1102, 2500, 0, 4},
          {4, 1102, 3000, 0, 3},
          {3, 1102, 3500, 0, 3}},
         secondSideSong},
        {"a background mark on the first side",
         chart(oneTempo, {R"({"beat":[1,0,1],"column":4,"dir":3})", R"({"beat":[2,0,1],"column":6})",
                          R"({"beat":[3,0,1],"column":1})"}),
         {{4, 1101, 500, 0, 2}, {6, 1203, 1000, 0, 4}, {1, 1102, 1500, 0, 4}}},
        // A note that is not an object has none of its members, however deep it goes.
        {"a note nested deep",
         chart(oneTempo, {std::string(100000, '[') + std::string(100000, ']')}),
         {{0, 1101, 0, 0, 1}}},
    };
    for (const TimingCase& test : cases) {
        SCOPED_TRACE(test.name);
        ASSERT_TRUE(load(test.chart, test.songID));
        // The song reports its first tempo, whatever changes follow.
        EXPECT_FLOAT_EQ(song().getBPM(), 120);
        // Stops the test when the counts differ, since the loop indexes the expected notes by the
        // song's count.
        ASSERT_EQ(song().getSongNoteCount(), static_cast<int>(test.notes.size()));
        for (int index = 0; index < song().getSongNoteCount(); ++index) {
            SCOPED_TRACE(index);
            const SongNoteModel& note = *song().getSongNoteModel(index);
            const ExpectedNote& expected = test.notes[index];
            EXPECT_EQ(note.getLineIndex(), expected.lane);
            EXPECT_EQ(note.getBlockType(), expected.type);
            EXPECT_FLOAT_EQ(note.getStartTime(), expected.start);
            EXPECT_FLOAT_EQ(note.getEndTime(), expected.end);
            EXPECT_EQ(note.getBackground(), expected.background);
            EXPECT_EQ(note.getBlockID(), 0);
        }
        EXPECT_EQ(song().getSongNoteModel(-1), nullptr);
        EXPECT_EQ(song().getSongNoteModel(song().getSongNoteCount()), nullptr);
    }
}

// The 10000 points of a song are divided by its units: a tap is 1, a long note 2, a slide 3 and a
// background mark 0. Three taps, a long note and a slide make 8 units of 1250 points. With 7 units
// each gets 1428, and the 4 points left over are kept as the compensation.
TEST_F(ChartLoaderTest, SplitsTheSongsPointsByUnits) {
    const std::string tap = R"({"beat":[1,0,1],"column":0})";
    const std::string hold = R"({"beat":[2,0,1],"endbeat":[3,0,1],"column":1})";
    const std::string slide = R"({"beat":[4,0,1],"column":2,"seg":[{"beat":[0,0,1],"x":0},{"beat":[1,0,1],"x":1}]})";
    const std::string mark = R"({"beat":[5,0,1],"column":4,"dir":9})";
    // A switch note is played as a long note, whatever shape its entry has, and on the second side too.
    const std::string switchTap = R"({"beat":[6,0,1],"column":5})";
    // Its segments would make any other note a slide of 3 units, but in a switch column it counts
    // 2.
    const std::string switchSlide = R"({"beat":[7,0,1],"column":6,"seg":[{"beat":[1,0,1],"x":1}]})";
    const struct {
        std::vector<std::string> notes;
        int units;
        int blockScore;
        int remainder;
    } cases[] = {
        {{tap, tap, tap, hold, slide}, 8, 1250, 0},
        {{tap, hold, tap, mark, hold, tap}, 7, 1428, 4},
        {{mark, slide}, 3, 3333, 1},
        {{switchTap, tap, switchTap, switchSlide}, 7, 1428, 4},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.units);
        ASSERT_TRUE(load(chart(oneTempo, test.notes)));
        // Despite its name this getter returns the number of units, not points.
        EXPECT_EQ(song().getBlockScoreNumber(), test.units);
        EXPECT_EQ(song().getCompensateScore(), test.remainder);
        ASSERT_EQ(song().getSongNoteCount(), static_cast<int>(test.notes.size()));
        // Each note holds the points of one unit, not its own total, so a slide has the same value
        // here as a tap.
        for (int index = 0; index < song().getSongNoteCount(); ++index)
            EXPECT_EQ(song().getSongNoteModel(index)->getBlockScore(), test.blockScore) << "marks too";
    }
}

TEST_F(ChartLoaderTest, SlideSegmentsStepInHalfBeatsOfTheBaseTempo) {
    // The entry without a "beat" is skipped together with its "x", and an "x" that is not a number
    // counts as 0.
    const std::string segments = R"("seg":[{"beat":[0,0,1],"x":0},{"beat":[0,1,2],"x":2},{"beat":[1,0,1],"x":3},)"
                                 R"({"x":1},{"beat":[2,0,1],"x":"left"}])";
    const struct {
        const char* name;
        const char* time;
        // Each step is the distance from the segment before, in half beats. The beats 0, 0.5, 1
        // and 2 give 0, 1, 1 and 2; at twice the tempo the same beats take half the time, so the
        // steps are halved.
        std::vector<float> steps;
    } cases[] = {
        {"one tempo", oneTempo, {0, 1, 1, 2}},
        {"twice the tempo", R"([{"beat":[0,0,1],"bpm":120.0},{"beat":[0,0,1],"bpm":240.0}])", {0, 0.5f, 0.5f, 1}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        ASSERT_TRUE(load(chart(test.time, {R"({"beat":[2,0,1],"column":1,)" + segments + "}"})));
        const SongNoteModel& note = *song().getSongNoteModel(0);
        EXPECT_EQ(note.getBlockType(), 1601);
        EXPECT_EQ(note.getSegBeatVec(), test.steps);
        EXPECT_EQ(note.getSegPosVec(), (std::vector<int>{0, 2, 3, 0}));
        // A slide counts 3 units however many segments it has.
        EXPECT_EQ(song().getBlockScoreNumber(), 3);
    }
    // Segments whose "x" is missing everywhere make no slide.
    ASSERT_TRUE(load(chart(oneTempo, {R"({"beat":[2,0,1],"column":1,"seg":[{"beat":[1,0,1]}]})"})));
    // The note is an ordinary tap then, yet its segment beat is still stored: one beat is 2 half
    // beats.
    EXPECT_EQ(song().getSongNoteModel(0)->getBlockType(), 1101);
    EXPECT_EQ(song().getSongNoteModel(0)->getSegBeatVec(), (std::vector<float>{2}));
}

TEST_F(ChartLoaderTest, AChartThatCannotBePlayedLeavesTheSongWithoutNotesOrPoints) {
    const std::string tap = R"({"beat":[1,0,1],"column":0})";
    const struct {
        // The end of the logged message, which names the first thing found wrong.
        const char* fault;
        // The closing entry is never read, so a chart with one entry has no notes, and one with
        // only a background mark has none to play. The first tempo must be in the first entry; a
        // later one does not replace it. 1e39 is too large for a float and counts as missing,
        // while 1e-40 is positive but makes the note's time infinite. A beat written as [4] has no
        // denominator, which is read as 0.
        std::string chart;
    } cases[] = {
        {"it is not JSON", R"({"time":)"},
        {"it is not JSON", std::string(100000, '[')},
        {"its root is not an object", std::string(100000, '[') + std::string(100000, ']')},
        {"it has no notes", R"({"time":[{"beat":[0,0,1],"bpm":120.0}],"note":[{"beat":[1,0,1]}]})"},
        {"it has no notes", R"({"time":[{"beat":[0,0,1],"bpm":120.0}],"note":{}})"},
        {"it has no note to play", chart(oneTempo, {R"({"beat":[1,0,1],"column":4,"dir":9})"})},
        {"its first tempo is missing", chart("[]", {tap})},
        {"its first tempo is missing", chart(R"([{"beat":[0,0,1]},{"beat":[4,0,1],"bpm":120.0}])", {tap})},
        {"its first tempo is missing", chart(R"([{"beat":[0,0,1],"bpm":1e39}])", {tap})},
        {"a tempo is not positive", chart(R"([{"beat":[0,0,1],"bpm":0.0}])", {tap})},
        {"a tempo is not positive", chart(R"([{"beat":[0,0,1],"bpm":120.0},{"beat":[4,0,1],"bpm":-60}])", {tap})},
        {"tempo change 1 has a zero denominator",
         chart(R"([{"beat":[0,0,1],"bpm":120.0},{"beat":[4,1,0],"bpm":60.0}])", {tap})},
        {"note 1 has a zero denominator", chart(oneTempo, {tap, R"({"beat":[4],"column":0})"})},
        {"note 0 has a zero denominator", chart(oneTempo, {R"({"beat":[4,0,1],"endbeat":[5,1,0],"column":0})"})},
        {"a segment of note 0 has a zero denominator",
         chart(oneTempo, {R"({"beat":[4,0,1],"column":0,"seg":[{"beat":[0,1,0],"x":0}]})"})},
        {"note 0 has a time that is not finite", chart(R"([{"beat":[0,0,1],"bpm":1e-40}])", {tap})},
    };
    // Three taps give 3 units and a remainder of 1, so the notes, the tempo, the units and the
    // compensation are all nonzero before the faulty chart is loaded. The zeros checked below can
    // then only come from the failed load.
    const std::string playable = chart(oneTempo, {tap, tap, tap});
    for (const auto& test : cases) {
        SCOPED_TRACE(test.fault);
        ASSERT_TRUE(load(playable));
        expectLog(std::string("Cannot load the chart song/first.mc: ") + test.fault);
        EXPECT_FALSE(load(test.chart));
        // The failed song stays the selected one, only without anything to play.
        EXPECT_EQ(SongManger::getInstance()->getSong(), SongManger::getInstance()->getSongByID(firstSideSong));
        EXPECT_EQ(song().getSongNoteCount(), 0);
        EXPECT_EQ(song().getBPM(), 0);
        EXPECT_EQ(song().getBlockScoreNumber(), 0);
        EXPECT_EQ(song().getCompensateScore(), 0);
    }
}

TEST_F(ChartLoaderTest, MissingChartsAndSongs) {
    // The fixture lists this song in the table but writes no chart for it. The song is still
    // selected after the failure.
    expectLog("Cannot load the chart song/second.mc: the file is missing");
    EXPECT_FALSE(SongManger::getInstance()->loadSong(secondSideSong, 0));
    EXPECT_EQ(SongManger::getInstance()->getSong()->getSongID(), secondSideSong);

    // This ID is not in the song table at all, so the selection made just before is dropped.
    EXPECT_FALSE(SongManger::getInstance()->loadSong(19002, 0));
    EXPECT_EQ(SongManger::getInstance()->getSong(), nullptr);
}

TEST_F(ChartLoaderTest, LoadingAgainStartsFromFreshNotes) {
    const std::string text = chart(oneTempo, {R"({"beat":[1,0,1],"column":0})"});
    ASSERT_TRUE(load(text));
    // Marks the note as it would be after a round. If loading again reused the old notes, these
    // flags would still be set and the song would start with notes already played.
    song().getSongNoteModel(0)->setIsPlayed(true);
    song().getSongNoteModel(0)->setIsPassBackground(true);
    song().getSongNoteModel(0)->setIsRobotPlayed(true);
    ASSERT_TRUE(load(text));
    ASSERT_EQ(song().getSongNoteCount(), 1);
    const SongNoteModel& note = *song().getSongNoteModel(0);
    EXPECT_FALSE(note.getIsPlayed());
    EXPECT_FALSE(note.getIsPassBackground());
    EXPECT_FALSE(note.getIsRobotPlayed());
}

} // namespace
