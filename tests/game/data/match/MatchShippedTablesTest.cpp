/*
 * Checks the match data that ships with the game for balance and gaps, using the game's own
 * readers instead of test rows. The fixture loads the tables once per test, and the tests then
 * compare stages, robots, songs and nicknames with each other. A failure here points at the data
 * files as much as at the code, since the rules concern numbers that can be edited without
 * touching any code.
 */
#include "game/data/match/MatchManger.h"
#include "game/data/songs/SongManger.h"

#include "ShippedResources.h"

#include <array>
#include <map>
#include <set>
#include <string>

namespace {

/// The PK tables of the built resources, read as the game reads them.
class MatchShippedTablesTest : public ShippedResources {
protected:
    MatchShippedTablesTest() { match().init(); }

    MatchManger& match() { return *MatchManger::getInstance(); }

    /// A robot's points on a plain note, on average: the strength that should rise with the level.
    static double meanPoints(const RobotModel& robot) {
        // A roll takes one of the 101 values from 0 to 100. Up to greatRate it gives 1 point, up
        // to perfectRate 2, and above that 3. Rates 50 and 80 give 51 ones, 30 twos and 20 threes:
        // 171 / 101, about 1.69. The + 1 counts the roll of 0.
        const double ones = robot.getGreatRate() + 1;
        const double twos = robot.getPerfectRate() - robot.getGreatRate();
        return (ones + 2 * twos + 3 * (101 - ones - twos)) / 101;
    }
};

TEST_F(MatchShippedTablesTest, StagesClimbAndDrawEveryMatchSong) {
    const auto& stages = match().getStages();
    ASSERT_GE(stages.size(), 6u);
    for (size_t index = 0; index < stages.size(); ++index) {
        const MatchModel& stage = *stages[index];
        SCOPED_TRACE(stage.getStageName());
        EXPECT_FALSE(stage.getStageName().empty());
        EXPECT_EQ(stage.getLevel(), static_cast<int>(index) + 1) << "levels name the stage icons 1, 2, 3, ...";
        EXPECT_GT(stage.getRankIntegral(), stage.getLastRankIntegral()) << "each stage asks for more";
        // The - 1 lets a stage pay the same diamonds as the one before, but not fewer. The score
        // prize below has to rise each time. The first stage needs more than 0 of both.
        EXPECT_GT(stage.getRewardDiamonds(), index ? stages[index - 1]->getRewardDiamonds() - 1 : 0);
        EXPECT_GT(stage.getScoreprize(), index ? stages[index - 1]->getScoreprize() : 0);
        const std::array<int, 5> shares = stage.getDifficultyShares();
        int sum = 0;
        for (const int share : shares) {
            EXPECT_GE(share, 0);
            sum += share;
        }
        // With a smaller sum, the rolls from that sum up to 99 would find no difficulty and so no
        // song.
        EXPECT_EQ(sum, 100) << "every draw finds a difficulty";
    }
}

// A difficulty without songs hands its draws on to harder ones, and past the hardest no match starts.
TEST_F(MatchShippedTablesTest, EveryDifficultyThatAStageDrawsHasSongs) {
    SongManger& songs = *SongManger::getInstance();
    songs.init();
    std::set<int> difficulties;
    // Only song ids from 10000 to 19999 are counted.
    for (int index = 0; index < songs.getSongCount(); ++index)
        if (songs.getSongList()[static_cast<size_t>(index)]->getSongID() / 10000 == 1)
            difficulties.insert(songs.getSongList()[static_cast<size_t>(index)]->getHardState());
    for (const auto& stage : match().getStages()) {
        const std::array<int, 5> shares = stage->getDifficultyShares();
        for (int difficulty = 1; difficulty <= 5; ++difficulty)
            if (shares[static_cast<size_t>(difficulty - 1)] > 0) {
                EXPECT_TRUE(difficulties.contains(difficulty))
                    << stage->getStageName() << " draws difficulty " << difficulty;
            }
    }
}

TEST_F(MatchShippedTablesTest, EveryStageHasRobotsThatGrowStrongerWithIt) {
    std::map<int, std::vector<const RobotModel*>> byLevel;
    std::set<int> ids;
    for (const auto& robot : match().getRobots()) {
        SCOPED_TRACE(robot->getID());
        EXPECT_TRUE(ids.insert(robot->getID()).second) << "robot ids are unique";
        EXPECT_LE(0, robot->getAccmin());
        EXPECT_LE(robot->getAccmin(), robot->getAccmax());
        EXPECT_LE(robot->getAccmax(), 100);
        EXPECT_LE(0, robot->getGreatRate());
        EXPECT_LE(robot->getGreatRate(), robot->getPerfectRate());
        EXPECT_LE(robot->getPerfectRate(), 100);
        EXPECT_LE(0, robot->getLongnoteRate());
        EXPECT_LE(robot->getLongnoteRate(), 100);
        byLevel[robot->getRankLevel()].push_back(robot.get());
    }
    // Equal counts, together with at least four robots for each stage below, mean that the robots'
    // levels are exactly the stages' levels.
    ASSERT_EQ(byLevel.size(), match().getStages().size()) << "no robot waits for a stage that is not there";
    double weaker = 0;
    double earlier = 0;
    for (const auto& stage : match().getStages()) {
        SCOPED_TRACE(stage->getLevel());
        const std::vector<const RobotModel*>& robots = byLevel[stage->getLevel()];
        EXPECT_GE(robots.size(), 4u);
        double points = 0;
        double stays = 0;
        for (const RobotModel* robot : robots) {
            // Each robot adds its share of the mean, so levels with different numbers of robots
            // compare fairly.
            points += meanPoints(*robot) / static_cast<double>(robots.size());
            stays += (robot->getAccmin() + robot->getAccmax()) / 2.0 / static_cast<double>(robots.size());
        }
        EXPECT_GT(points, weaker) << "scores more on each note";
        EXPECT_GT(stays, earlier) << "drops out later";
        weaker = points;
        earlier = stays;
    }
}

TEST_F(MatchShippedTablesTest, AHundredDifferentNicknames) {
    const auto& names = match().getNickNames();
    EXPECT_EQ(names.size(), 100u);
    std::set<std::string> distinct;
    for (const std::string& name : names) {
        EXPECT_FALSE(name.empty());
        // size() counts bytes, so a letter outside ASCII takes more than one of the 24.
        EXPECT_LE(name.size(), 24u) << name << " fits a player panel";
        EXPECT_TRUE(distinct.insert(name).second) << name;
    }
}

} // namespace
