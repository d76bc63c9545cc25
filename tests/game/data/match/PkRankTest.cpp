/*
 * Checks how a player's global rank is estimated and how a table of five rows is built around it.
 * The estimate and the day count are tested alone, then through the match manager, with the date
 * coming from the fixture's clock and the play count and integral from its storage. The table is
 * filled with random robots, so its test copies the engine's generator before the build and
 * repeats the draws on the copy. The order of the draws is therefore part of what is checked.
 */
#include "game/data/GameData.h"
#include "game/data/match/MatchManger.h"
#include "game/data/match/PkRankEstimate.h"

#include "EngineFixture.h"

#include <cstdint>
#include <random>
#include <vector>

namespace {

/// Noon UTC on the day the PK ladder opened, 26 April 2024.
constexpr int64_t ladderOpened = 1'714'132'800;
constexpr int64_t day = 86400;

// Between two thresholds the rank follows a straight line and is rounded up. An integral of 26
// lies 1/65 of the way from 25 to 90, so 100000 - 90000 / 65 = 98615.4 gives 98616. Below the
// first threshold the rank stays 100000, and from the last one on it stays 1.
TEST(PkRankEstimateTest, BandsFollowTheDaysAndTheMatchesPlayed) {
    struct Case {
        int days;
        int playCount;
        int integral;
        int rank;
    };
    // On the first day, with no match played, the thresholds are 25, 90, 175, 400, 900 and 1400. After 100 days
    // they are 275, 990, 1740, 3060, 4630 and 4950; after 100 matches on the first day the last three are 2075,
    // 2900 and 3700.
    const Case cases[] = {
        {0, 0, 0, 100000}, {0, 0, 24, 100000}, {0, 0, 25, 100000},   {0, 0, 26, 98616},     {0, 0, 89, 11385},
        {0, 0, 90, 10000}, {0, 0, 175, 1000},  {0, 0, 400, 100},     {0, 0, 900, 10},       {0, 0, 1399, 2},
        {0, 0, 1400, 1},   {0, 0, 99999, 1},   {100, 0, 1000, 9880}, {100, 0, 274, 100000}, {100, 0, 4949, 2},
        {100, 0, 4950, 1}, {0, 100, 400, 894}, {0, 100, 2075, 100},  {0, 100, 3699, 2},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << test.days << " days, " << test.playCount << " matches, integral "
                                        << test.integral);
        EXPECT_EQ(estimatePkRank(test.days, test.playCount, test.integral), test.rank);
    }
}

class PkRankTest : public support::EngineFixture {
protected:
    MatchManger& match() { return *MatchManger::getInstance(); }
    // Returns the live generator by reference. Copying the result into a value takes a snapshot
    // that later draws in the engine leave alone.
    static std::mt19937& random() { return engine::Engine::instance().random(); }
    // Advances the generator it is given, so the copy moves on draw by draw as the engine's own
    // did. The bounds are inclusive.
    static int uniform(std::mt19937& mirror, int lowest, int highest) {
        return std::uniform_int_distribution<int>(lowest, highest)(mirror);
    }

    /// Starts on the day the ladder opened with this integral and the player "Ana" with avatar 7.
    void start(int integral, const std::string& nickNames = R"({"nickname": ["Bo", "Cai", "Dee"]})") {
        clock.setWallTime(ladderOpened);
        writeResource("data/nick_name.json", nickNames);
        // The names and stored values are in place before the engine starts and init runs, so
        // whichever of the two reads them finds them.
        storage.values["key_match_integral"] = int64_t{integral};
        storage.values["save_player_name"] = std::string("Ana");
        storage.values["save_palyer_profile"] = int64_t{7};
        startEngine();
        match().init();
    }
};

TEST_F(PkRankTest, DaysAreCountedOnTheLocalCalendar) {
    struct Case {
        int64_t wallTime;
        int zoneOffset;
        int days;
    };
    // Calendar dates are compared, not elapsed time: one second short of 24 hours after noon is
    // already the next day and counts as 1. A time before the opening gives 0, never a negative
    // count.
    const Case cases[] = {
        {ladderOpened, 0, 0},
        {ladderOpened - day, 0, 0},
        {ladderOpened + day - 1, 0, 1},
        {ladderOpened + 100 * day, 0, 100},
        // 23:30 UTC on the first day is already the next day nine hours east; 01:00 UTC on the next day is still
        // the first ten hours west.
        {ladderOpened + 11 * 3600 + 1800, 9 * 3600, 1},
        {ladderOpened + day - 11 * 3600, -10 * 3600, 0},
        {ladderOpened - 2 * day, -10 * 3600, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.wallTime);
        clock.setWallTime(test.wallTime);
        clock.setZoneOffset(test.zoneOffset);
        EXPECT_EQ(daysSincePkLadderOpened(clock), test.days);
    }
}

TEST_F(PkRankTest, GlobalRankUsesTheClockThePlayCountAndTheIntegral) {
    storage.values["key_match_play_number"] = int64_t{100};
    start(400);
    EXPECT_EQ(match().getMatchTotalRankNumber(), 894);
    clock.setWallTime(ladderOpened + 100 * day);
    // The setter adds to the integral instead of replacing it: 400 + 600 = 1000, which ranks 9880
    // after 100 days.
    match().setMatchIntegral(600);
    EXPECT_EQ(match().getMatchTotalRankNumber(), 9880);
}

TEST_F(PkRankTest, RankTableSurroundsThePlayer) {
    // A robot's integral is the player's plus an offset drawn from lowest to highest. The robots
    // are listed in the order in which they are drawn, which skips the player's row.
    struct Robot {
        int row;
        int lowest;
        int highest;
        // Tells whether a negative sum becomes 0. An integral of 3 with the offset -4 would give
        // -1, and the row then shows 0.
        bool raisedToZero;
    };
    struct Case {
        int integral;
        int rank;
        int playerRow;
        std::vector<int> rankNumbers;
        std::vector<Robot> robots;
    };
    // Rank 1 and rank 2 put the player at the top; further down the player is in the middle.
    const Case cases[] = {
        {1400, 1, 0, {1, 2, 3, 4, 5}, {{1, -2, 0, true}, {2, -4, -2, true}, {3, -6, -4, true}, {4, -8, -6, true}}},
        {1399, 2, 1, {1, 2, 3, 4, 5}, {{0, 0, 3, false}, {2, -2, 0, true}, {3, -4, -2, true}, {4, -6, -4, true}}},
        {900, 10, 2, {8, 9, 10, 11, 12}, {{0, 2, 4, true}, {1, 0, 2, true}, {3, -4, -2, true}, {4, -6, -4, true}}},
        {3,
         100000,
         2,
         {99998, 99999, 100000, 100001, 100002},
         {{0, 2, 4, true}, {1, 0, 2, true}, {3, -4, -2, true}, {4, -6, -4, true}}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.integral);
        start(test.integral);
        ASSERT_EQ(match().getMatchTotalRankNumber(), test.rank);
        // The snapshot has to be taken before the table is built, or the draws below would not
        // start where the build started.
        std::mt19937 mirror = random();
        match().resetMatchTotalRankInfo();

        const RobotModel& player = *match().getMatchTotalRankRobotByIndex(test.playerRow);
        EXPECT_TRUE(player.getIsMe());
        EXPECT_EQ(player.getMatchIntegral(), test.integral);
        EXPECT_EQ(player.getRobotName(), "Ana");
        EXPECT_EQ(player.getRobotHeadID(), 7);
        for (const Robot& expected : test.robots) {
            SCOPED_TRACE(expected.row);
            // The offset is drawn before the name for each robot. Swapping these two lines would
            // shift every later draw.
            const int offset = uniform(mirror, expected.lowest, expected.highest);
            const char* name = std::vector<const char*>{"Bo", "Cai", "Dee"}[static_cast<size_t>(uniform(mirror, 0, 2))];
            const int integral = test.integral + offset;
            const RobotModel& row = *match().getMatchTotalRankRobotByIndex(expected.row);
            EXPECT_FALSE(row.getIsMe());
            EXPECT_EQ(row.getMatchIntegral(), expected.raisedToZero ? std::max(0, integral) : integral);
            EXPECT_EQ(row.getRobotName(), name);
            EXPECT_EQ(row.getRobotHeadID(), 1001);
        }
        for (int row = 0; row < MatchManger::totalRankRowCount; ++row)
            EXPECT_EQ(match().getMatchTotalRankRobotByIndex(row)->getRankNumber(), test.rankNumbers[row]);
        // Equal states show that the build drew the offsets and names and nothing else; the head
        // ID 1001 is fixed.
        EXPECT_TRUE(random() == mirror);
        EXPECT_EQ(match().getMatchTotalRankRobotByIndex(-1), nullptr);
        EXPECT_EQ(match().getMatchTotalRankRobotByIndex(5), nullptr);
        // The integrals fall from case to case, while a table is only built again for a larger
        // one, so each case has to start without the table before it.
        stopEngine();
    }
}

TEST_F(PkRankTest, RankTableIsBuiltAgainOnlyWhenTheIntegralGrew) {
    // Without a nickname list the robots are called "null".
    start(0, "{}");
    match().resetMatchTotalRankInfo();
    EXPECT_EQ(match().getMatchTotalRankRobotByIndex(0), nullptr) << "no table for an integral of 0";

    match().setMatchIntegral(500);
    match().resetMatchTotalRankInfo();
    const RobotModel* top = match().getMatchTotalRankRobotByIndex(0);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->getRobotName(), "null");
    const std::mt19937 before = random();
    // The integral is unchanged, so the row must be the same object and the generator must not
    // have moved.
    match().resetMatchTotalRankInfo();
    EXPECT_EQ(match().getMatchTotalRankRobotByIndex(0), top);
    EXPECT_TRUE(random() == before);

    match().setMatchIntegral(10);
    match().resetMatchTotalRankInfo();
    EXPECT_NE(match().getMatchTotalRankRobotByIndex(0), top);
    // 500 + 10 = 510, and at that integral the player is far enough from the top to stand in the
    // middle row.
    EXPECT_EQ(match().getMatchTotalRankRobotByIndex(2)->getMatchIntegral(), 510);
}

} // namespace
