// Comma-separated tables: the bytes are every table of the game at once, read by the managers that own them, which
// then make the draws and the walks that their tables drive.
#include "FuzzEngine.h"

#include "game/data/PersonManger.h"
#include "game/data/SkinManger.h"
#include "game/data/SongWaveManger.h"
#include "game/data/activity/ActivityManager.h"
#include "game/data/match/MatchManger.h"
#include "game/data/songs/SongManger.h"
#include "game/data/songs/SongRecordManager.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// These names all receive the same input; a manager whose table is missing from the list would not
// read the fuzzed bytes.
constexpr const char* tables[] = {"data/song_list.csv", "data/skin_list.csv",     "data/personlist.csv",
                                  "data/country.csv",   "data/musicbox.csv",      "data/rank.csv",
                                  "data/robot.csv",     "data/FootballReward.csv"};

// The engine is started on the first call and kept until the process ends, so later inputs reuse
// it.
fuzz::FuzzEngine& game() {
    static fuzz::FuzzEngine* fuzzEngine = new fuzz::FuzzEngine([](fuzz::FuzzEngine& made) { made.start(); });
    return *fuzzEngine;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzEngine& fuzzEngine = game();
    fuzzEngine.quietLog();
    // The size is passed along because the input has no terminator and may hold zero bytes.
    const std::string table(reinterpret_cast<const char*>(data), size);
    for (const char* name : tables)
        fuzzEngine.writeResource(name, table);

    // All tables are in place before the first init. The inits run again in the same process for
    // each input, so they meet whatever the previous one loaded.
    SongManger::getInstance()->init();
    SongRecordManager::getInstance()->init();
    SkinManger::getInstance()->init();
    PersonManger::getInstance()->init();
    SongWaveManger& wave = *SongWaveManger::getInstance();
    wave.init();
    wave.updateSongWaveReward();
    MatchManger& match = *MatchManger::getInstance();
    match.init();
    match.getMatchPlaySongID();
    match.resetMatchRankInfo();
    match.resetMatchTotalRankInfo();
    ActivityManager& activity = *ActivityManager::getInstance();
    activity.init();
    // The number is raised before the two reward searches, so both run on the higher value.
    activity.setBattlePassNumber(activity.getBattlePassNumber() + 1000);
    activity.nextPecialReward(true);
    activity.nextNoGetRewardIndex();
    return 0;
}
