#pragma once

#include "game/data/rank/SongRankModel.h"

#include "engine/Object.h"
#include "engine/Singletons.h"

#include <array>
#include <string>

/// Posted with a `CCInt` holding the board, 1 to 4, once a reply has filled that board.
inline constexpr char notifyChangeSongRankInfo[] = "change_song_rank_info";
/// Posted with no payload when a board could not be loaded: no reply, no JSON, or no array.
inline constexpr char notifyChangeLoadInfo[] = "change_load_info";

/// The four online leaderboards of the player service: the rows of each board as the last reply gave them, the
/// player's own place on each, an estimate of the player's top percentage, and the player's record that the service
/// ranks. Boards are numbered 1 to 4; the accessors of stored rows take the board index 0 to 3.
class RankInfoManager : public engine::Object {
public:
    /// Any other value asks for the score board, so the type holds every int.
    enum RankType : int { RankWeek = 1, RankMonth = 2, RankTotal = 3, TotalScore = 4 };

    /// A board holds at most this many rows; the rest of a reply is dropped.
    static constexpr int boardRoom = 101;
    /// The own rank of a player who is not among the rows.
    static constexpr int notRanked = 101;
    static constexpr int boardCount = 4;

    static RankInfoManager* getInstance();

    ~RankInfoManager() override = default;

    /// Empties every board. Requests nothing.
    void init();
    /// Asks the player service for one board; any type but the first three asks for the score board. The answer
    /// comes to `parseLeaderboardJSONString`.
    void onGetRankList(RankType type);
    /// Refills the named board from a reply and posts `notifyChangeSongRankInfo`; or, when either text is missing,
    /// the reply is no JSON or not an array, posts `notifyChangeLoadInfo` and keeps every board as it was.
    void parseLeaderboardJSONString(const char* boardName, const char* json);
    /// The player's record for the service: compact JSON built from the current values.
    std::string generateLeaderboardJSONString() const;
    /// Hands the player's record to the player service; nothing comes back.
    void savePlayerRankInfo() const;

    /// The row, or null outside the board's rows or for a board index outside 0 to 3.
    SongRankModel* getSongRankRecord(int boardIndex, int row) const;
    int getSongRankRecordCount(int boardIndex) const;
    /// The player's rank on the board, or `notRanked`.
    int getMySongRankNumber(int boardIndex) const;
    /// Whether the row is the player's own, which the service told by the player's id. A row whose number merely
    /// equals `notRanked` is not.
    bool isMySongRankRecord(int boardIndex, int row) const;
    /// The player's estimated top percentage on board 1 to 4, or -1 when it cannot be estimated.
    float getTopNum(int board) const;

private:
    friend RankInfoManager* engine::single<RankInfoManager>();

    struct Board {
        std::array<engine::Ref<SongRankModel>, boardRoom> rows;
        int count = 0;
        int ownRank = notRanked;
        /// The own rank came from a row with the player's id.
        bool ownFound = false;
    };

    RankInfoManager() = default;
    static bool isBoardIndex(int index) { return index >= 0 && index < boardCount; }
    /// The player's own value on a board, and a row's, as the estimate compares them.
    static int ownValue(int board);
    static int rowValue(const SongRankModel& row, int board);

    std::array<Board, boardCount> _boards;
};
