/*
 * Checks how the match manager reads its tables and nicknames, and how the saved integral decides
 * the stage. Tests write resource files and stored values first, then start the engine and call
 * init(), because the tables and the store are read from there on. The fixture's storage outlives
 * an engine restart, which shows what was really saved. Where random draws matter, a copy of the
 * engine's generator is compared with the original, so one draw too many or too few fails the
 * test.
 */
#include "game/data/match/MatchManger.h"

#include "EngineFixture.h"

#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using engine::StoredValue;

// Both tables open with two heading rows, and data begin on the third. After the name come five
// difficulty shares, the mark to pass the stage, the diamonds, four look ids and the score prize.
constexpr char rankHeaders[] = "ID,level,stageName,easy,normal,hard,expert,crazy,rankIntegral,diamonds,profile,frame,"
                               "banner,song,scoreprize\nstage,level,name,%,%,%,%,%,pass,diamonds,pic,frame,banner,"
                               "song,first place\n";
constexpr char robotHeaders[] = "ID,rankLevel,accmin,accmax,greatRate,perfectRate,longnoteRate\nid,level,min,max,"
                                "1 point,2 points,hold bonus\n";
/// Three stages, passed at 0, 100 and 250.
constexpr char threeStages[] = "1,1,Bronze,100,0,0,0,0,0,10,0,0,0,0,20\n"
                               "2,2,Silver,100,0,0,0,0,100,20,0,0,0,0,30\n"
                               "3,3,Gold,100,0,0,0,0,250,30,0,0,0,0,40\n";

class MatchMangerTest : public support::EngineFixture {
protected:
    MatchManger& match() { return *MatchManger::getInstance(); }

    /// Starts the game on what the store holds and reads the PK data.
    void start() {
        startEngine();
        match().init();
    }
    void restart() {
        // Only what went into storage survives this, so values held in the manager's memory are
        // lost.
        stopEngine();
        start();
    }
    // Writes behind the manager's back, so it takes effect with the next start() or restart().
    void saveIntegral(int integral) { storage.values["key_match_integral"] = int64_t{integral}; }
};

TEST_F(MatchMangerTest, ReadsStagesInFileOrderWithoutGaps) {
    // The row without a level is left out, and its mark of 150 does not count either: Silver's
    // previous mark is Bronze's 100. "40x" reads as 40, blank cells and the cells missing from
    // Gold's short row as 0, and the extra 999 is ignored. The quotes keep the comma inside the
    // name.
    writeResource("data/rank.csv", std::string(rankHeaders) + "1,1,Bronze,70,30,0,0,0,100,10,5,1,2,19002,20\n"
                                                              "2,,Dropped,0,0,0,0,0,150,0,0,0,0,0,0\n"
                                                              "3,2,\"Silver, bright\",40,40x,20,,,250,15,,,,,25,999\n"
                                                              "4,3,Gold\n");
    start();

    struct Expected {
        int level;
        const char* name;
        std::array<int, 5> shares;
        int lastRankIntegral;
        int rankIntegral;
        int diamonds;
        std::vector<int> looks;
        int scoreprize;
    };
    const Expected expected[] = {
        {1, "Bronze", {70, 30, 0, 0, 0}, 0, 100, 10, {5, 1, 2, 19002}, 20},
        {2, "Silver, bright", {40, 40, 20, 0, 0}, 100, 250, 15, {0, 0, 0, 0}, 25},
        {3, "Gold", {0, 0, 0, 0, 0}, 250, 0, 0, {0, 0, 0, 0}, 0},
    };
    ASSERT_EQ(match().getStages().size(), std::size(expected));
    for (int index = 0; index < static_cast<int>(std::size(expected)); ++index) {
        SCOPED_TRACE(index);
        const MatchModel& stage = *match().getStages()[static_cast<size_t>(index)];
        const Expected& want = expected[index];
        // The index is the place in the list, not the ID column: Silver has ID 3 but index 1.
        EXPECT_EQ(stage.getIndex(), index);
        EXPECT_EQ(stage.getLevel(), want.level);
        EXPECT_EQ(stage.getStageName(), want.name);
        EXPECT_EQ(stage.getDifficultyShares(), want.shares);
        EXPECT_EQ(stage.getLastRankIntegral(), want.lastRankIntegral);
        EXPECT_EQ(stage.getRankIntegral(), want.rankIntegral);
        EXPECT_EQ(stage.getRewardDiamonds(), want.diamonds);
        EXPECT_EQ((std::vector<int>{stage.getProfileID(), stage.getFrameID(), stage.getBannerID(), stage.getSongID()}),
                  want.looks);
        EXPECT_EQ(stage.getScoreprize(), want.scoreprize);
    }
}

TEST_F(MatchMangerTest, ReadsRobotsInFileOrder) {
    // The second row has no ID and is skipped. In the third, "x" reads as 0, and so does the
    // missing hold rate.
    writeResource("data/robot.csv", std::string(robotHeaders) + "7,1,40,60,50,80,20\n"
                                                                ",1,10,10,10,10,10\n"
                                                                "8,2,100,100,x,5\n");
    start();

    ASSERT_EQ(match().getRobots().size(), 2u);
    const auto values = [](const RobotModel& robot) {
        return std::vector<int>{robot.getID(),        robot.getRankLevel(),   robot.getAccmin(),      robot.getAccmax(),
                                robot.getGreatRate(), robot.getPerfectRate(), robot.getLongnoteRate()};
    };
    EXPECT_EQ(values(*match().getRobots()[0]), (std::vector<int>{7, 1, 40, 60, 50, 80, 20}));
    EXPECT_EQ(values(*match().getRobots()[1]), (std::vector<int>{8, 2, 100, 100, 0, 5, 0}));
    EXPECT_FALSE(match().getRobots()[0]->getIsMe());
    EXPECT_EQ(match().getRobots()[0]->getRobotName(), "");
}

TEST_F(MatchMangerTest, NicknamesComeOnlyFromAnArrayNamedNickname) {
    struct Case {
        std::optional<std::string> file;
        std::vector<std::string> names;
    };
    // The first case needs to run before any file is written. The others overwrite one file, and
    // the empty results after a filled list show that each read replaces the old names, even when
    // the JSON is cut short. In the last case the entries that are not strings are skipped.
    const Case cases[] = {
        {std::nullopt, {}},
        {R"({"nickname": ["Ana", "Bo Lin", "Zoë"]})", {"Ana", "Bo Lin", "Zoë"}},
        {R"({"nickname": "Ana"})", {}},
        {R"({"names": ["Ana"]})", {}},
        {R"(["Ana"])", {}},
        {R"({"nickname": ["Ana",)", {}},
        {R"({"nickname": ["Ana", 7, null, "Bo"]})", {"Ana", "Bo"}},
    };
    startEngine();
    for (const Case& test : cases) {
        SCOPED_TRACE(test.file.value_or("no file"));
        if (test.file)
            writeResource("data/nick_name.json", *test.file);
        match().initNickName();
        EXPECT_EQ(match().getNickNames(), test.names);
        if (test.names.empty()) {
            // With no names the draw returns the text "null", not an empty string.
            EXPECT_EQ(match().getRandRobotName(), "null");
        }
    }
}

TEST_F(MatchMangerTest, NicknameDrawIsUniformOverTheList) {
    writeResource("data/nick_name.json", R"({"nickname": ["Ana", "Bo", "Cai", "Dee", "Eun"]})");
    start();
    // A copy taken before the draws. It has to make the same 20 draws over indexes 0 to 4 and end
    // in the same state, so each name costs exactly one draw.
    std::mt19937 mirror = engine::Engine::instance().random();
    for (int draw = 0; draw < 20; ++draw)
        EXPECT_EQ(match().getRandRobotName(), match().getNickNames()[std::uniform_int_distribution<int>(0, 4)(mirror)]);
    EXPECT_TRUE(engine::Engine::instance().random() == mirror);
}

TEST_F(MatchMangerTest, StageReachedFollowsTheSavedIntegral) {
    struct Case {
        int integral;
        int stageNumber;
        int level;
        int diamonds;
    };
    // A stage is passed once the integral reaches its mark; a mark of 0 is passed from the start.
    const Case cases[] = {{0, 1, 2, 20}, {99, 1, 2, 20}, {100, 2, 3, 30}, {249, 2, 3, 30}, {250, 2, 3, 30}};
    writeResource("data/rank.csv", std::string(rankHeaders) + threeStages);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.integral);
        saveIntegral(test.integral);
        restart();
        EXPECT_EQ(match().getMatchIntegral(), test.integral);
        EXPECT_EQ(match().getMatchStageNumber(), test.stageNumber);
        EXPECT_EQ(match().getMatchStageModel(), match().getStages()[static_cast<size_t>(test.stageNumber)].get());
        EXPECT_EQ(match().getMatchRobotLevel(), test.level);
        EXPECT_EQ(match().getMatchLevelUpDiamond(), test.diamonds);
        // A stage already passed when the game loads does not count as a level-up, or its diamonds
        // would be paid again at each start.
        EXPECT_FALSE(match().hasIsMatchLevelUp());
    }
}

// The match result adds the reward, asks whether a stage was passed, and if so pays it and moves on a stage.
TEST_F(MatchMangerTest, EachStageIsPassedAndPaidOnce) {
    writeResource("data/rank.csv", std::string(rankHeaders) + threeStages);
    start();
    ASSERT_EQ(match().getMatchStageNumber(), 1);

    struct Match {
        int reward;
        bool passes;
        int diamonds;
    };
    // The integral runs 60, 120, 220, 300, 340, 840. Silver is passed at 120 and Gold at 300;
    // after that even the 500 passes nothing.
    const Match matches[] = {{60, false, 0}, {60, true, 20}, {100, false, 0},
                             {80, true, 30}, {40, false, 0}, {500, false, 0}};
    for (const Match& played : matches) {
        SCOPED_TRACE(match().getMatchIntegral() + played.reward);
        // The lobby shows the stage before every match.
        match().getMatchStageNumber();
        match().setMatchIntegral(played.reward);
        ASSERT_EQ(match().hasIsMatchLevelUp(), played.passes);
        if (played.passes) {
            // The diamonds belong to the current stage, so they are read before the number moves
            // on.
            EXPECT_EQ(match().getMatchLevelUpDiamond(), played.diamonds);
            // After Gold this asks for stage 3, which does not exist; the number reads 2 again at
            // the end.
            match().setMatchStageNumber(match().getMatchStageNumber() + 1);
        }
    }
    EXPECT_EQ(match().getMatchIntegral(), 840);
    EXPECT_EQ(match().getMatchStageNumber(), 2);
    EXPECT_EQ(match().getMatchRobotLevel(), 3);

    restart();
    // Only the integral is stored. The stage is worked out from it, so 840 gives the last stage
    // with nothing left to pay.
    EXPECT_EQ(storage.values, (engine::StoredValues{{"key_match_integral", StoredValue(int64_t{840})}}));
    EXPECT_EQ(match().getMatchStageNumber(), 2);
    EXPECT_FALSE(match().hasIsMatchLevelUp());
}

TEST_F(MatchMangerTest, IntegralIsAddedAndPlayCountOnlyRead) {
    saveIntegral(100);
    storage.values["key_match_play_number"] = int64_t{7};
    start();
    match().setMatchIntegral(30);
    EXPECT_EQ(match().getMatchIntegral(), 130);
    EXPECT_EQ(match().getMatchPlayCount(), 7);
    // Neither of these two calls reaches the store: after the restart the play count is 7 again
    // and the song integral 0.
    match().setMatchPlayCount(8);
    match().setSongIntegral(12);

    restart();
    EXPECT_EQ(storage.values, (engine::StoredValues{{"key_match_integral", StoredValue(int64_t{130})},
                                                    {"key_match_play_number", StoredValue(int64_t{7})}}));
    EXPECT_EQ(match().getMatchIntegral(), 130);
    EXPECT_EQ(match().getMatchPlayCount(), 7);
    EXPECT_EQ(match().getSongIntegral(), 0);
}

TEST_F(MatchMangerTest, WithoutTablesThereIsNoStageAndNoMatch) {
    saveIntegral(500);
    start();
    // Kept to show that none of the calls below draws a random number when there is nothing to
    // draw from.
    const std::mt19937 before = engine::Engine::instance().random();
    EXPECT_EQ(match().getMatchStageModel(), nullptr);
    EXPECT_EQ(match().getMatchStageNumber(), 0);
    EXPECT_EQ(match().getMatchRobotLevel(), 0);
    EXPECT_EQ(match().getMatchLevelUpDiamond(), 0);
    EXPECT_FALSE(match().hasIsMatchLevelUp());
    EXPECT_EQ(match().getMatchPlaySongID(), 0);
    match().resetMatchRankInfo();
    match().updateRobotInfo(false, 0.5f, true);
    // Runs from one below the first place to one past the last, and each index has to give null.
    for (int index = -1; index <= MatchManger::participantCount; ++index)
        EXPECT_EQ(match().getRobotByIndex(index), nullptr);
    EXPECT_EQ(match().getEnddingRankNumber(), 0);
    match().setMyselfIsDead();
    match().setAllRobotIsDead();
    EXPECT_EQ(match().getRandRobotName(), "null");
    EXPECT_TRUE(engine::Engine::instance().random() == before);
}

} // namespace
