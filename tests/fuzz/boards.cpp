// Leaderboard replies: the first byte picks the board that the reply is for, the rest is the reply as the player
// service sends it. The boards are then read as the leaderboard screen reads them.
#include "FuzzEngine.h"

#include "game/data/rank/RankInfoManager.h"
#include "game/platform/OrvellaClientLibrary.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

/// The four boards of the service, and a name that it does not know.
constexpr const char* boardNames[] = {"RankWeek", "RankMonth", "RankTotal", "TotalScore", "RankYear"};

fuzz::FuzzEngine& game() {
    static fuzz::FuzzEngine* fuzzEngine = new fuzz::FuzzEngine([](fuzz::FuzzEngine& made) {
        made.start();
        OrvellaClientLibrary::getInstance()->setOrvellaPlayerID("fuzz-player");
        RankInfoManager::getInstance()->init();
    });
    return *fuzzEngine;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    game().quietLog();
    const char* board = boardNames[data[0] % std::size(boardNames)];
    // The reply comes as a C string, so it ends at its first zero byte.
    const std::string reply(reinterpret_cast<const char*>(data) + 1, size - 1);
    RankInfoManager& ranks = *RankInfoManager::getInstance();
    ranks.parseLeaderboardJSONString(board, reply.c_str());
    for (int boardIndex = 0; boardIndex < RankInfoManager::boardCount; ++boardIndex) {
        const int count = ranks.getSongRankRecordCount(boardIndex);
        fuzz::expect(count >= 0 && count <= RankInfoManager::boardRoom, "a board holds at most its room");
        for (int row = 0; row < count; ++row) {
            const SongRankModel* record = ranks.getSongRankRecord(boardIndex, row);
            fuzz::expect(record != nullptr, "every counted row is there");
            ranks.isMySongRankRecord(boardIndex, row);
            const std::string& country = record->getCountryID();
            fuzz::expect(country.find('/') == std::string::npos && country.find('.') == std::string::npos,
                         "a country code names no other file");
        }
        ranks.getMySongRankNumber(boardIndex);
        ranks.getTopNum(boardIndex + 1);
    }
    return 0;
}
