/*
 * Feeds leaderboard replies to the rank manager as JSON text and checks the rows, the player's own
 * rank, the top percentage and the record sent to the player service. A request goes out as a Java
 * call, the reply comes back through the client library, and the parser fills one of four boards
 * and posts a notification that the fixture writes into a list. Boards are numbered from 1 in rank
 * types, notifications and getTopNum, but from 0 where rows and the player's rank are looked up.
 */
#include "game/data/rank/RankInfoManager.h"

#include "game/data/GameData.h"
#include "game/data/NotificationPayloads.h"
#include "game/data/songs/SongRecordManager.h"
#include "game/platform/OrvellaClientLibrary.h"

#include "EngineFixture.h"

#include <string>
#include <vector>

namespace {

constexpr char playerId[] = "me-42";

/// A row's values in declaration order, the texts apart.
struct Row {
    // Holds rank type, rank, banner, head, frame, score, stars, then the week, month and total
    // waves. The expected rows in the tests rely on this order.
    std::vector<int> numbers;
    std::string country;
    std::string author;

    bool operator==(const Row&) const = default;
};

// GoogleTest finds this function through the namespace of Row and uses it to print the values when
// a comparison fails.
void PrintTo(const Row& row, std::ostream* out) {
    *out << testing::PrintToString(row.numbers) << " \"" << row.country << "\" \"" << row.author << "\"";
}

Row rowOf(const SongRankModel& row) {
    return {{row.getRankType(), row.getRankNumber(), row.getBannerID(), row.getHeadID(), row.getFrameID(),
             row.getScoreNumber(), row.getStarNumber(), row.getWeekWaveNumber(), row.getMonthWaveNumber(),
             row.getTotalWaveNumber()},
            row.getCountryID(),
            row.getAuthor()};
}

/// A reply of `count` players, each with only an id.
std::string replyOf(int count, int playerAt = -1) {
    std::string reply = "[";
    // A comma goes before each player but the first. The default playerAt of -1 matches no index,
    // so the reply then leaves the player out.
    for (int index = 0; index < count; ++index)
        reply += std::string(index ? "," : "") + R"({"_id":")" + (index == playerAt ? playerId : "p") + "\"}";
    return reply + "]";
}

class RankInfoManagerTest : public support::EngineFixture {
protected:
    RankInfoManagerTest() {
        startEngine();
        // The player's ID is set before any reply is parsed, because rows are matched against it.
        OrvellaClientLibrary::getInstance()->setOrvellaPlayerID(playerId);
        ranks().init();
        engine::Notifications& notifications = engine::Engine::instance().notifications();
        // A filled board is announced with its number, counted from 1, as a CCInt payload.
        notifications.observe(_observer, notifyChangeSongRankInfo, [this](engine::Object* payload) {
            const auto* board = dynamic_cast<CCInt*>(payload);
            ASSERT_NE(board, nullptr);
            posts.push_back("board " + std::to_string(board->value));
        });
        // A failed reply is announced without a payload, so an observer cannot tell from it which
        // board was meant.
        notifications.observe(_observer, notifyChangeLoadInfo, [this](engine::Object* payload) {
            EXPECT_EQ(payload, nullptr);
            posts.push_back("failed");
        });
    }

    RankInfoManager& ranks() { return *RankInfoManager::getInstance(); }

    // Takes the board index counted from 0, so the rows of RankMonth, announced as board 2, are at
    // index 1.
    std::vector<Row> rows(int boardIndex) {
        std::vector<Row> result;
        for (int row = 0; row < ranks().getSongRankRecordCount(boardIndex); ++row)
            result.push_back(rowOf(*ranks().getSongRankRecord(boardIndex, row)));
        return result;
    }

    std::vector<std::string> posts;

private:
    // One object is the observer for both notifications, and the fixture holds it for the length
    // of the test.
    engine::Ref<engine::Object> _observer = engine::make<engine::Object>();
};

TEST_F(RankInfoManagerTest, ReadsEachRowOfAReplyAsFarAsItsMembersAllow) {
    // "Avatar" is split at the underscores into banner, head, frame and country, and a fifth part
    // is ignored. The numbers are read as far as their digits go, so " 7x", "-3" and "+4" give 7,
    // -3 and 4. A country that is really a path is replaced by "Aearth", while "GB-SCT" is kept.
    // Markup in a name stays as it was sent.
    ranks().parseLeaderboardJSONString("RankMonth", R"([
        {"_id":"a1","Avatar":"3_1005_2_NO","Name":"Kiko","weekWave":120,"monthWave":450,"totalWave":9000,
         "totalScore":52000,"totalStar":33,"Location":"fr"},
        {"_id":"me-42","Avatar":"1_2_3","Name":"Zo\u00eb"},
        {"Avatar":"4_5_6_DE_extra","weekWave":2.5,"monthWave":"7","totalWave":-1,"totalScore":4294967297,
         "totalStar":true},
        {"Avatar":"","Name":42,"weekWave":2147483648,"totalWave":2147483648},
        "not a player",
        {"Name":"First","Name":"Second","_id":"me-42x"},
        {"Avatar":" 7x_-3_+4_../../etc/flag"},
        {"Avatar":"0_0_0_GB-SCT","Name":"[color=#ff0000]red[/color]"}
    ])");
    // Every array element takes a rank, even the string in fifth place. Fractions, strings and
    // booleans count as 0 where a number is wanted. Too large a weekWave gives 0, but totalWave
    // and totalScore keep their low 32 bits: 4294967297 is 2^32 + 1 and becomes 1, and 2147483648
    // becomes INT32_MIN. Of two members with the same name the first one counts.
    const std::vector<Row> expected = {
        {{2, 1, 3, 1005, 2, 52000, 33, 120, 450, 9000}, "NO", "Kiko"},
        {{2, 2, 1, 2, 3, 0, 0, 0, 0, 0}, "", "Zo\xC3\xAB"},
        {{2, 3, 4, 5, 6, 1, 0, 0, 0, -1}, "DE", ""},
        {{2, 4, 0, 0, 0, 0, 0, 0, 0, INT32_MIN}, "", ""},
        {{2, 5, 0, 0, 0, 0, 0, 0, 0, 0}, "", ""},
        {{2, 6, 0, 0, 0, 0, 0, 0, 0, 0}, "", "First"},
        {{2, 7, 7, -3, 4, 0, 0, 0, 0, 0}, "Aearth", ""},
        {{2, 8, 0, 0, 0, 0, 0, 0, 0, 0}, "GB-SCT", "[color=#ff0000]red[/color]"},
    };
    EXPECT_EQ(rows(1), expected);
    EXPECT_EQ(ranks().getMySongRankNumber(1), 2);
    EXPECT_TRUE(ranks().isMySongRankRecord(1, 1));
    // The ID "me-42x" only begins with the player's; the whole text has to match.
    EXPECT_FALSE(ranks().isMySongRankRecord(1, 5));
    EXPECT_EQ(posts, std::vector<std::string>{"board 2"});
    EXPECT_EQ(ranks().getSongRankRecordCount(0), 0) << "other boards stay as they were";
}

TEST_F(RankInfoManagerTest, ABoardIsChosenByNameAndKeptThroughFailedReplies) {
    struct Named {
        const char* name;
        int board;
    };
    // Names are matched exactly, and any other name, such as "rankweek" or an empty one, falls
    // back to the fourth board.
    for (const Named& named : {Named{"RankWeek", 1}, Named{"RankMonth", 2}, Named{"RankTotal", 3},
                               Named{"TotalScore", 4}, Named{"rankweek", 4}, Named{"", 4}}) {
        SCOPED_TRACE(named.name);
        posts.clear();
        // The reply has as many players as the board's number, so the row count shows which board
        // was filled. The first board is left with one row and the fourth with four, and the
        // checks below build on that.
        ranks().parseLeaderboardJSONString(named.name, replyOf(named.board).c_str());
        EXPECT_EQ(ranks().getSongRankRecordCount(named.board - 1), named.board);
        EXPECT_EQ(posts, std::vector<std::string>{"board " + std::to_string(named.board)});
    }

    struct Failure {
        const char* name;
        std::string reply;
    };
    // A missing name fails even with a valid reply. The others fail because the root is no array,
    // the JSON is malformed, the text is not valid UTF-8 or the nesting is never closed. None of
    // them may touch the one row already on the board.
    const Failure failures[] = {
        {nullptr, "[]"},
        {"RankWeek", ""},
        {"RankWeek", "{}"},
        {"RankWeek", "null"},
        {"RankWeek", "\"[]\""},
        {"RankWeek", "[{},]"},
        {"RankWeek", "[{\"Name\":\"\xFF\"}]"},
        {"RankWeek", std::string(100000, '{')},
        // Ending inside a character, on the heap: nothing past the text's end may be read.
        {"RankWeek", "[\"" + std::string(20, '.') + "\xF0"},
        {"RankWeek", "[\"" + std::string(20, '.') + "\xE2\x82"},
    };
    for (const Failure& failure : failures) {
        SCOPED_TRACE(failure.reply.substr(0, 20));
        posts.clear();
        ranks().parseLeaderboardJSONString(failure.name, failure.reply.c_str());
        EXPECT_EQ(posts, std::vector<std::string>{"failed"});
        EXPECT_EQ(ranks().getSongRankRecordCount(0), 1);
    }
    posts.clear();
    // A null reply is tried apart from the table because a std::string cannot hold one.
    ranks().parseLeaderboardJSONString("RankWeek", nullptr);
    EXPECT_EQ(posts, std::vector<std::string>{"failed"});

    // The nesting is closed this time, so the text is valid and its single element becomes a blank
    // row. Parsing must not use up the call stack on 100000 levels.
    const std::string deep = "[" + std::string(100000, '[') + std::string(100000, ']') + "]";
    ranks().parseLeaderboardJSONString("RankWeek", deep.c_str());
    EXPECT_EQ(rows(0), (std::vector<Row>{{{1, 1, 0, 0, 0, 0, 0, 0, 0, 0}, "", ""}})) << "an array in an array";

    ranks().parseLeaderboardJSONString("RankWeek", "[]");
    EXPECT_EQ(ranks().getSongRankRecordCount(0), 0);
    // An empty array is a valid reply that clears the board. A player who is not on a board has
    // the rank 101.
    EXPECT_EQ(ranks().getMySongRankNumber(0), 101);
    EXPECT_EQ(ranks().getSongRankRecordCount(3), 4);
}

TEST_F(RankInfoManagerTest, OnlyTheRowWithThePlayersIdIsThePlayers) {
    ranks().parseLeaderboardJSONString("RankTotal", replyOf(5, 2).c_str());
    EXPECT_EQ(ranks().getMySongRankNumber(2), 3);
    // A new reply without the player has to forget the rank 3 found before.
    ranks().parseLeaderboardJSONString("RankTotal", replyOf(5).c_str());
    EXPECT_EQ(ranks().getMySongRankNumber(2), 101);

    expectLog("more than 101 rows");
    // Only 101 rows are kept, and the player at index 120 is beyond them.
    ranks().parseLeaderboardJSONString("RankTotal", replyOf(150, 120).c_str());
    ASSERT_EQ(ranks().getSongRankRecordCount(2), 101);
    EXPECT_EQ(ranks().getSongRankRecord(2, 100)->getRankNumber(), 101);
    EXPECT_EQ(ranks().getMySongRankNumber(2), 101) << "a dropped row ranks nobody";
    // Rank 101 means both the last row and no row at all, so comparing ranks cannot tell whose row
    // this is.
    EXPECT_FALSE(ranks().isMySongRankRecord(2, 100)) << "the 101st row is someone else's";

    // Here the player really is in the last row, at index 100.
    ranks().parseLeaderboardJSONString("RankTotal", replyOf(101, 100).c_str());
    EXPECT_TRUE(ranks().isMySongRankRecord(2, 100));
    EXPECT_FALSE(ranks().isMySongRankRecord(2, 99));

    // Indexes run from 0 to 3. Outside them a board counts as empty instead of failing.
    for (int board : {-1, 4})
        EXPECT_EQ(ranks().getSongRankRecordCount(board), 0);
    EXPECT_EQ(ranks().getMySongRankNumber(4), 101);
    EXPECT_EQ(ranks().getSongRankRecord(4, 0), nullptr);
    EXPECT_EQ(ranks().getSongRankRecord(2, -1), nullptr);
    EXPECT_EQ(ranks().getSongRankRecord(2, 101), nullptr);
    EXPECT_FALSE(ranks().isMySongRankRecord(4, 0));
}

TEST_F(RankInfoManagerTest, TheTopPercentageFallsAlongOneCurve) {
    struct Case {
        int top, last, own;
        float result;
    };
    // The result depends on the player's value divided by the last row's: 1 against 2 gives 20 and
    // 70 against 100 gives 10.5. It is -1 when either value is 0 or the player is above the first
    // row. Between the last and the first row the curve goes on below zero, as 200 against 100
    // under a top of 1000 gives -10.
    const Case cases[] = {
        {100, 100, 0, -1},           {100, 0, 5, -1},          {100, 100, 101, -1},
        {100, 100, 100, 0},          {100000, 100000, 50, 90}, {1000, 100, 3, 68.163265f},
        {1000, 100, 10, 53.333332f}, {10, 2, 1, 20},           {1000, 100, 70, 10.5f},
        {1000, 100, 200, -10},
    };
    SongRecordManager& records = *SongRecordManager::getInstance();
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << test.top << " " << test.last << " " << test.own);
        // The 7 in the middle row must not matter, since only the first and the last row are used.
        const std::string reply =
            engine::format(R"([{"weekWave":%d},{"weekWave":7},{"weekWave":%d}])", test.top, test.last);
        ranks().parseLeaderboardJSONString("RankWeek", reply.c_str());
        records.setWeekSongWave(test.own);
        EXPECT_FLOAT_EQ(ranks().getTopNum(1), test.result);
    }

    // Each board compares its own value with its own column: own n against a last row of 2n gives 20.
    records.setWeekSongWave(1);
    records.setMonthSongWave(2);
    records.setTotalSongWave(3);
    records.setTotalSongScore(4);
    const char* members[] = {"weekWave", "monthWave", "totalWave", "totalScore"};
    const char* names[] = {"RankWeek", "RankMonth", "RankTotal", "TotalScore"};
    // All four boards are filled before any is read. A value paired with another board's column
    // would give a ratio other than one half, and so not 20.
    for (int board = 1; board <= 4; ++board) {
        const std::string reply =
            engine::format(R"([{"%s":100},{"%s":%d}])", members[board - 1], members[board - 1], 2 * board);
        ranks().parseLeaderboardJSONString(names[board - 1], reply.c_str());
    }
    for (int board = 1; board <= 4; ++board)
        EXPECT_FLOAT_EQ(ranks().getTopNum(board), 20) << board;
    // Calling init again empties the boards.
    ranks().init();
    EXPECT_EQ(ranks().getTopNum(1), -1) << "an empty board";
    EXPECT_EQ(ranks().getTopNum(5), -1);
    EXPECT_EQ(ranks().getTopNum(0), -1);
}

TEST_F(RankInfoManagerTest, TheRecordAndTheBoardsTravelThroughThePlayerService) {
    java.answers["FunctionLibrary.getThinkingDeviceId"] = std::string("device-7");
    GameData& player = *GameData::getInstance();
    // The quotes, the line break and the backslash have to be escaped in the JSON, while the two
    // bytes of the accented letter are written as they are.
    player.setPlayerName("Zo\xC3\xAB \"Z\"\n\\ 1");
    player.setFirstLanguage("fr");
    player.setPlayerBannerID(3);
    player.setPlayerProFileID(1005);
    player.setPlayerFrameID(2);
    player.setPlayerCountryID("NO");
    player.setTotalStar(41);
    SongRecordManager& records = *SongRecordManager::getInstance();
    records.setWeekSongWave(120);
    records.setMonthSongWave(450);
    records.setTotalSongWave(9000);
    records.setTotalSongScore(52000);
    // Forgets the Java calls made so far, so that the count below covers only the save.
    java.calls.clear();

    ranks().savePlayerRankInfo();
    ASSERT_EQ(java.calls.size(), 1u);
    EXPECT_EQ(java.calls[0].method, "saveOrvellaPlayerInfo");
    EXPECT_EQ(java.calls[0].arguments, std::vector<engine::JavaValue>{ranks().generateLeaderboardJSONString()});
    // "Avatar" is joined in the form the reply parser splits: banner, profile, frame and country.
    // The text is compared as a whole, so the order of the members is fixed too.
    EXPECT_EQ(ranks().generateLeaderboardJSONString(),
              "{\"properties\":{\"ThinkingID\":\"device-7\"},\"player\":{\"Name\":\"Zo\xC3\xAB \\\"Z\\\"\\n\\\\ 1\","
              "\"Location\":\"fr\",\"Avatar\":\"3_1005_2_NO\"},\"rankInfo\":{\"weekWave\":120,"
              "\"monthWave\":450,\"totalWave\":9000,\"totalScore\":52000,\"totalStar\":41}}");

    struct Request {
        RankInfoManager::RankType type;
        const char* name;
    };
    // A rank type outside the enum is requested as "TotalScore", as unknown names are when a reply
    // is parsed.
    for (const Request& request : {Request{RankInfoManager::RankMonth, "RankMonth"},
                                   Request{static_cast<RankInfoManager::RankType>(9), "TotalScore"}}) {
        SCOPED_TRACE(request.name);
        java.calls.clear();
        posts.clear();
        ranks().onGetRankList(request.type);
        ASSERT_EQ(java.calls.size(), 1u);
        EXPECT_EQ(java.calls[0].method, "getLeaderboard");
        // The request carries the board's name and the player's first language.
        EXPECT_EQ(java.calls[0].arguments, (std::vector<engine::JavaValue>{request.name, "fr"}));
        // The reply takes the route of a real one, through the client library. The player is its
        // second entry and so gets rank 2 on each requested board.
        OrvellaClientLibrary::getInstance()->onLeaderboardFinish(request.name, replyOf(3, 1).c_str());
        EXPECT_EQ(posts.size(), 1u);
    }
    EXPECT_EQ(ranks().getMySongRankNumber(1), 2);
    EXPECT_EQ(ranks().getMySongRankNumber(3), 2);

    ranks().onGetRankList(RankInfoManager::RankWeek);
    posts.clear();
    OrvellaClientLibrary::getInstance()->onLeaderboardFinish(nullptr, nullptr);
    EXPECT_EQ(posts, std::vector<std::string>{"failed"});
}

} // namespace
