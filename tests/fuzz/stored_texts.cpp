// Stored texts: the bytes are a saved store, one value a line, "key=text" for a text and "key#number" for a number,
// which the game starts on: the player data and every manager read it as a start does, then the daily cycle, the
// rankings clock and the player's record for the service run on it.
#include "FuzzEngine.h"

#include "game/data/GameData.h"
#include "game/data/PersonManger.h"
#include "game/data/SkinManger.h"
#include "game/data/SongWaveManger.h"
#include "game/data/activity/ActivityManager.h"
#include "game/data/match/MatchManger.h"
#include "game/data/rank/RankInfoManager.h"
#include "game/data/songs/SongManger.h"
#include "game/data/songs/SongRecordManager.h"
#include "game/platform/OrvellaClientLibrary.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

/// A level of three songs with the tutorial, enough for a daily challenge.
constexpr char songTable[] = "songID,listID,songName\nid,position,title\nint,int,text\n"
                             "20001,1,Level 1,,,,,,,,,,,,,,,,,\n"
                             "40001,2,Level 1 stars,,,,,,,,,,,,,,,,,\n"
                             "19002,3,Tutorial,,1,1,30,0,0,1,0,19002,19002,19002_listen,120,1.0,0,0,60,\n"
                             "10001,4,First,,2,1,30,2,90,2,1,10001,10001,10001_listen,96,1.0,0,0,70,\n"
                             "10002,5,Second,,3,2,30,1,5,3,2,10002,10002,10002_listen,132,1.2,0,1,80,football\n";

fuzz::FuzzEngine& game() {
    static fuzz::FuzzEngine* fuzzEngine = new fuzz::FuzzEngine([](fuzz::FuzzEngine& made) {
        made.writeResource("data/song_list.csv", songTable);
        made.writeResource("data/skin_list.csv", "ID,SkinName,UnlockType,UseMoney\nid,name,unlock,price\n"
                                                 "101,Classic,0,0\n102,Neon,1,0\n");
    });
    return *fuzzEngine;
}

/// A number the way a store keeps it: whole numbers as such, anything else as a real number.
engine::StoredValue numberOf(const std::string& text) {
    const double value = std::strtod(text.c_str(), nullptr);
    if (value >= -9.0e18 && value <= 9.0e18 && value == static_cast<double>(static_cast<int64_t>(value)))
        return static_cast<int64_t>(value);
    return value;
}

engine::StoredValues storeOf(std::string_view bytes) {
    engine::StoredValues values;
    while (!bytes.empty()) {
        const size_t end = bytes.find('\n');
        const std::string_view line = bytes.substr(0, end);
        bytes = end == std::string_view::npos ? std::string_view() : bytes.substr(end + 1);
        const size_t split = line.find_first_of("=#");
        if (split == std::string_view::npos)
            continue;
        const std::string key(line.substr(0, split));
        const std::string value(line.substr(split + 1));
        values.insert_or_assign(key, line[split] == '=' ? engine::StoredValue(value) : numberOf(value));
    }
    return values;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzEngine& fuzzEngine = game();
    fuzzEngine.quietLog();
    fuzzEngine.storage.values = storeOf({reinterpret_cast<const char*>(data), size});
    fuzzEngine.java.calls.clear();
    fuzzEngine.start();

    GameData& player = *GameData::getInstance();
    ActivityManager::getInstance()->init();
    MatchManger::getInstance()->init();
    SongManger::getInstance()->init();
    SongRecordManager& records = *SongRecordManager::getInstance();
    records.init();
    RankInfoManager::getInstance()->init();
    PersonManger::getInstance()->init();
    SongWaveManger::getInstance()->init();
    SkinManger::getInstance()->init();
    player.updateRankingsInfo();
    player.updateDailyLocalTime();
    player.updateDailyDoubleTime();
    OrvellaClientLibrary::getInstance()->initData();

    // What the screens ask of the records, and what a finished run writes back.
    for (int index = 0; index < records.getRecordCount(); ++index) {
        SongRecordModel& record = *records.getRecordByIndex(index);
        records.saveBestScore(record.getSongID(), 5200);
        records.saveBestStar(record.getSongID(), 3);
    }
    for (int challenge = 0; player.getDailyChellengeModel(challenge); ++challenge)
        records.getRecord(player.getDailyChellengeModel(challenge)->getSongID());
    RankInfoManager::getInstance()->generateLeaderboardJSONString();

    fuzzEngine.stop();
    return 0;
}
