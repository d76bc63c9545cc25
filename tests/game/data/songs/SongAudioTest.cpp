/*
 * Checks which audio file the catalogue hands to the speaker, and with what loop, start and
 * volume. The fixture writes a table of one song and its chart, then each test puts packaged or
 * downloaded files in place, calls the catalogue, and reads what the test speaker recorded. Full
 * songs need a loaded chart before they play, while previews are asked for by id.
 */
#include "game/data/songs/SongManger.h"

#include "EngineFixture.h"
#include "SongTables.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr int songID = 10001;
constexpr char tap[] = R"({"time":[{"beat":[0,0,1],"bpm":120.0}],"note":[{"beat":[1,0,1]},{}]})";

class SongAudioTest : public support::EngineFixture {
protected:
    // The table and the chart are written before `init`, so that the catalogue is built from them.
    // The names in the row become song/moon.mc, mp3/moon_full.mp3 and mp3/moon_try.mp3.
    SongAudioTest() {
        startEngine();
        writeResource(songs::songTable,
                      songs::table({{.id = songID, .chart = "moon", .audio = "moon_full", .preview = "moon_try"}}));
        writeResource("song/moon.mc", tap);
        songs().init();
    }

    SongManger& songs() { return *SongManger::getInstance(); }

    std::string packaged(const std::string& name) { return (folder / "resources" / "mp3" / name).string(); }

    /// A file of the downloader in the writable folder.
    std::string download(const std::string& name, const char* contents = "ID3") {
        const std::filesystem::path path =
            std::filesystem::path(engine::Engine::instance().files().writablePath()) / "mp3" / name;
        // An output stream creates a file but not its folders, so these have to exist first.
        std::filesystem::create_directories(path.parent_path());
        // The temporary stream closes at the end of this statement, so the contents are written
        // out before the path is returned.
        std::ofstream(path) << contents;
        return path.string();
    }
};

TEST_F(SongAudioTest, PrefersTheDownloadedCopy) {
    const struct {
        const char* name;
        bool isPackaged;
        bool isDownloaded;
        bool isDownloadEmpty;
    } cases[] = {{"packaged only", true, false, false},
                 {"downloaded only", false, true, false},
                 {"both", true, true, false},
                 {"packaged, and an empty download", true, true, true}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // Each case starts without the files of the one before; `remove_all` accepts a folder that
        // does not exist.
        std::filesystem::remove_all(folder / "resources" / "mp3");
        std::filesystem::remove_all(folder / "data" / "mp3");
        std::string expected;
        if (test.isPackaged) {
            writeResource("mp3/moon_full.mp3", "ID3");
            expected = packaged("moon_full.mp3");
        }
        // An empty download leaves `expected` at the packaged path, while a filled one replaces
        // it.
        if (test.isDownloaded && test.isDownloadEmpty)
            download("moon_full.mp3", "");
        else if (test.isDownloaded)
            expected = download("moon_full.mp3");
        EXPECT_FALSE(songs().isNeedDownLoad(songID, false));
        EXPECT_TRUE(songs().isNeedDownLoad(songID, true)) << "the preview is still missing";

        speaker.music.clear();
        ASSERT_TRUE(songs().loadSong(songID, 0));
        // The third argument does not ask for a loop: it is true here, and the speaker still gets
        // `loop` as false.
        songs().playMusic(12.5f, 1.0f, true);
        ASSERT_EQ(speaker.music.size(), 1u);
        EXPECT_EQ(speaker.music[0].path, expected);
        EXPECT_FALSE(speaker.music[0].loop);
        EXPECT_DOUBLE_EQ(speaker.music[0].start, 12.5);
        EXPECT_FLOAT_EQ(speaker.volume, 1.0f);
    }
}

TEST_F(SongAudioTest, PreviewsLoopAtHalfVolumeAndASongRunPutsFullVolumeBack) {
    writeResource("mp3/moon_full.mp3", "ID3");
    const std::string preview = download("moon_try.mp3");
    EXPECT_FALSE(songs().isNeedDownLoad(songID, true));

    // `playMusic` takes no id and plays the song loaded last, so before `loadSong` it has to leave
    // the speaker alone.
    songs().playMusic(0, 1, true);
    EXPECT_TRUE(speaker.music.empty()) << "no chart was loaded yet";

    songs().listenMusic(songID);
    ASSERT_EQ(speaker.music.size(), 1u);
    EXPECT_EQ(speaker.music[0].path, preview);
    EXPECT_TRUE(speaker.music[0].loop);
    EXPECT_DOUBLE_EQ(speaker.music[0].start, 0);
    EXPECT_FLOAT_EQ(speaker.volume, 0.5f);

    songs().stopMusic();
    EXPECT_EQ(speaker.stops, 1);
    ASSERT_TRUE(songs().loadSong(songID, 0));
    songs().playMusic(0, 1, true);
    // The preview left the speaker at 0.5, so this fails if a run does not set its own volume.
    EXPECT_FLOAT_EQ(speaker.volume, 1.0f);
    songs().setMusicVolume(0.25f);
    EXPECT_FLOAT_EQ(speaker.volume, 0.25f);
}

TEST_F(SongAudioTest, MissingAudioIsSilentWithOneWarning) {
    EXPECT_TRUE(songs().isNeedDownLoad(songID, false));
    download("moon_full.mp3", "");
    EXPECT_TRUE(songs().isNeedDownLoad(songID, false)) << "an empty download is fetched again";
    EXPECT_TRUE(songs().isNeedDownLoad(19002, false)) << "a song that is not in the catalogue";
    ASSERT_TRUE(songs().loadSong(songID, 0));
    // A volume that is neither the preview's 0.5 nor the run's 1 shows whether a call without
    // audio touches the speaker.
    speaker.volume = 0.3f;

    expectLog("Missing sound mp3/moon_full.mp3");
    songs().preLoadMusic(songID);
    songs().playMusic(0, 1, true);
    expectLog("Missing sound mp3/moon_try.mp3");
    songs().listenMusic(songID);
    // No warning is announced for this id, which has no row to name a file.
    songs().listenMusic(19002);
    EXPECT_TRUE(speaker.music.empty());
    EXPECT_EQ(speaker.stops, 0) << "the music that plays goes on";
    EXPECT_FLOAT_EQ(speaker.volume, 0.3f);
}

} // namespace
