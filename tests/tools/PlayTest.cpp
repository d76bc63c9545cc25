#include "Driver.h"
#include "FailOnLogFixture.h"
#include "Scratch.h"

#include "game/data/GameData.h"
#include "game/data/songs/SongManger.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

using support::Driver;
using support::DriverOptions;

/// Runs the real game into its first run, the tutorial, and fails on every log line.
class PlayTest : public FailOnLogFixture {
protected:
    ~PlayTest() override {
        driver.reset();
        std::error_code ignored;
        if (!resources.empty())
            std::filesystem::remove_all(resources, ignored);
    }

    /// Starts the game and the tutorial's run: the tips are closed and the start button pressed.
    Driver& startTutorial(DriverOptions options = {}) {
        driver = std::make_unique<Driver>(std::move(options));
        EXPECT_EQ(driver->start().failure, "");
        EXPECT_EQ(driver->untilScene("FGUIGameScene").failure, "");
        EXPECT_EQ(driver->untilVisible("closeBtn").failure, "");
        EXPECT_EQ(driver->tap("closeBtn").failure, "");
        EXPECT_EQ(driver->untilVisible("m_startBtn").failure, "");
        EXPECT_EQ(driver->tap("m_startBtn").failure, "");
        return *driver;
    }

    /// A resource folder whose tutorial chart is this one, at 120 beats a minute.
    std::string withTutorialChart(const std::string& notes) {
        resources = support::scratchPath("play");
        std::filesystem::create_directories(resources / "song");
        std::ofstream(resources / "song" / "19002.mc")
            << R"({"time":[{"beat":[0,0,1],"bpm":120.0}],"note":[)" << notes << R"(,{"beat":[999,0,1]}]})";
        return resources.string();
    }

    static const SongModel& song() { return *SongManger::getInstance()->getSong(); }
    static int units() { return song().getBlockScoreNumber(); }

    /// Lets the last tile leave the screen, so that the song's end pays what is left over.
    void finish() { EXPECT_EQ(driver->wait(2).failure, ""); }

    std::unique_ptr<Driver> driver;
    std::filesystem::path resources;
};

/// When the play clock has left the end of a note by a fifth of a second, with at least 0.7 s to the next.
double restOf(const SongModel& song) {
    float end = 0;
    for (int index = 0; index + 1 < song.getSongNoteCount(); ++index) {
        const SongNoteModel& note = *song.getSongNoteModel(index);
        end = std::max({end, note.getStartTime(), note.getEndTime()});
        if (song.getSongNoteModel(index + 1)->getStartTime() - end >= 700)
            return end / 1000.0 + 0.2;
    }
    return -1;
}

TEST_F(PlayTest, APerfectTutorialScoresTenThousandAndItsUnitsAtAnyPaceSizeAndStall) {
    const struct {
        double framesPerSecond;
        engine::Size size;
        bool stalls;
    } cases[] = {
        {30, {720, 1280}, true},   {60, {720, 1280}, true},   {144, {720, 1280}, true},
        {60, {1080, 2400}, false}, {60, {1536, 2048}, false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(testing::Message() << test.framesPerSecond << " fps at " << test.size.width << "x"
                                        << test.size.height);
        // One frame of 300 ms once the clock is in a rest of the song.
        double rest = -1;
        bool stalled = false;
        Driver& game = startTutorial({.size = test.size, .frameTime = [&] {
                                          const double clock = GameData::getInstance()->getPlaySongTime();
                                          if (test.stalls && !stalled && rest > 0 && clock >= rest) {
                                              stalled = true;
                                              return 0.3;
                                          }
                                          return 1 / test.framesPerSecond;
                                      }});
        rest = restOf(song());
        ASSERT_GT(rest, 0);
        EXPECT_EQ(game.play(0).failure, "");
        finish();
        EXPECT_EQ(stalled, test.stalls);
        EXPECT_EQ(GameData::getInstance()->getSongScore(), 10000 + units());
        EXPECT_EQ(GameData::getInstance()->getPerfectPlusNumber(), units());
        EXPECT_EQ(GameData::getInstance()->getGreatNumber(), 0);
        driver.reset();
    }
}

TEST_F(PlayTest, PlaysEveryKindOfTileThroughTheGameSceneAsLateAsAsked) {
    // Twelve taps make the first ten hits, which are always perfect+; then a chord, a long tile, a switch note and
    // slides both ways, each a unit's time apart from the one before.
    std::string notes;
    for (int index = 0; index < 12; ++index)
        notes += R"({"beat":[)" + std::to_string(2 + index) + R"(,0,1],"column":)" + std::to_string(index % 4) + "},";
    notes +=
        R"({"beat":[15,0,1],"column":0},{"beat":[15,0,1],"column":3},)"
        R"({"beat":[16,0,1],"endbeat":[17,0,1],"column":1},)"
        R"({"beat":[18,0,1],"endbeat":[19,0,1],"column":6},)"
        R"({"beat":[20,0,1],"endbeat":[22,0,1],"column":1,"seg":[{"beat":[1,0,1],"x":0},{"beat":[2,0,1],"x":1}]},)"
        R"({"beat":[24,0,1],"endbeat":[26,0,1],"column":2,"seg":[{"beat":[1,0,1],"x":-1},{"beat":[2,0,1],"x":-2}]})";
    const struct {
        double late;
        int judge;
    } cases[] = {{-45, 2}, {80, 1}, {-160, 0}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.late);
        Driver& game = startTutorial({.resourceFolder = withTutorialChart(notes)});
        EXPECT_EQ(game.play(test.late).failure, "");
        GameData& data = *GameData::getInstance();
        // Ten units of free hits, then the last two taps, the chord's two, two of the long tile and of the switch
        // note, and three of each slide.
        const int later = units() - 10;
        EXPECT_EQ(later, 14);
        EXPECT_EQ(data.getPerfectPlusNumber(), test.judge == 2 ? units() : 10);
        EXPECT_EQ(data.getPerfectNumber(), test.judge == 1 ? later : 0);
        EXPECT_EQ(data.getGreatNumber(), test.judge == 0 ? later : 0);
        EXPECT_EQ(data.getSongLife(), 3);
        driver.reset();
    }
}

TEST_F(PlayTest, PlayNeedsAStartedRun) {
    driver = std::make_unique<Driver>(DriverOptions{});
    ASSERT_EQ(driver->start().failure, "");
    EXPECT_EQ(driver->play(0).failure, "no run is on the field of " + driver->sceneName());
    EXPECT_EQ(driver->untilScene("FGUIGameScene").failure, "");
    EXPECT_EQ(driver->play(0).failure, "the run on the field has not been started");
}

} // namespace
