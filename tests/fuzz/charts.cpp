// Song charts: the bytes are the chart of two songs, one starting on each side of the tiles, loaded the way a run
// loads them, and each slide is laid out as its tile lays it out.
#include "FuzzEngine.h"

#include "game/data/songs/SongManger.h"
#include "game/gameplay/tiles/SlidePath.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

namespace {

constexpr int firstSideSong = 10001;
constexpr int secondSideSong = 10002;
/// A lane's width and a tap tile's height on the design screen.
constexpr float unitWidth = 180;
constexpr float unitHeight = 320;

fuzz::FuzzEngine& game() {
    static fuzz::FuzzEngine* fuzzEngine = new fuzz::FuzzEngine([](fuzz::FuzzEngine& made) {
        made.start();
        made.writeResource("data/song_list.csv", "songID,listID,songName\nid,position,title\nint,int,text\n"
                                                 "10001,1,First,,1,1,30,0,0,2,0,fuzzed,,,120,1.0,0,0,60,\n"
                                                 "10002,2,Second,,2,1,30,0,0,2,0,fuzzed,,,120,1.0,0,1,60,\n");
        SongManger::getInstance()->init();
    });
    return *fuzzEngine;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzEngine& fuzzEngine = game();
    fuzzEngine.quietLog();
    fuzzEngine.writeResource("song/fuzzed.mc", std::string(reinterpret_cast<const char*>(data), size));
    SongManger& songs = *SongManger::getInstance();
    for (const int songID : {firstSideSong, secondSideSong}) {
        if (!songs.loadSong(songID, 0))
            continue;
        const SongModel& song = *songs.getSong();
        fuzz::expect(song.getBlockScoreNumber() > 0, "a chart that loads has a note to play");
        for (int index = 0; index < song.getSongNoteCount(); ++index) {
            const SongNoteModel& note = *song.getSongNoteModel(index);
            fuzz::expect(std::isfinite(note.getStartTime()) && std::isfinite(note.getEndTime()),
                         "a chart that loads has finite times");
            const SlidePath path(note.getSegBeatVec(), note.getSegPosVec(), song.getElseSpeed(), unitWidth, unitHeight);
            const engine::Size view = path.getViewSize();
            fuzz::expect(std::isfinite(view.width) && std::isfinite(view.height), "a slide's view has a size");
        }
    }
    return 0;
}
