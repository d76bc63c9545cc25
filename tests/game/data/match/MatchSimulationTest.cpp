/*
 * Plays whole matches against robots whose rates leave little or nothing to chance, then checks
 * places, scores, dropouts, emojis and the song draw. start() writes the tables and the player's
 * stored values, starts the engine and loads the match data; resetMatchRankInfo() then fills the
 * four places, and updateRobotInfo() moves the match on. Many tests copy the engine's generator as
 * a mirror and repeat the expected draws on it. Equal states at the end prove the number and order
 * of the draws, so a harmless-looking extra draw in the match code breaks them.
 */
#include "game/data/GameData.h"
#include "game/data/match/MatchManger.h"
#include "game/data/songs/SongManger.h"
#include "game/data/songs/SongRecordManager.h"

#include "EngineFixture.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr char robotHeaders[] = "ID,rankLevel,accmin,accmax,greatRate,perfectRate,longnoteRate\nid,level,min,max,"
                                "1 point,2 points,hold bonus\n";
// Seven names, so a name draw covers indexes 0 to 6. The order matters, because the mirror looks
// names up by index.
const std::vector<std::string> nickNames = {"Ana", "Bo", "Cai", "Dee", "Eun", "Fia", "Gus"};
/// The id given to the player's entry by `ids`.
constexpr int me = 0;

/// A match against robots that never drop out before the song's end: 31 always scores 1 and 5 more on a hold,
/// 32 always 2 and never the hold bonus, 33 always 3 and the bonus.
constexpr char fixedRobots[] = "31,1,100,100,100,100,100\n"
                               "32,1,100,100,-1,100,-1\n"
                               "33,1,100,100,-1,-1,100\n";

class MatchSimulationTest : public support::EngineFixture {
protected:
    MatchManger& match() { return *MatchManger::getInstance(); }
    static std::mt19937& random() { return engine::Engine::instance().random(); }
    // Advances the mirror as the match code advances the shared generator. The bounds have to be
    // the same as in the match code, since they can change both the result and how much of the
    // generator is used.
    static int uniform(std::mt19937& mirror, int lowest, int highest) {
        return std::uniform_int_distribution<int>(lowest, highest)(mirror);
    }

    /// Starts the game with one stage of `level` and these robots, the player "Ana" with avatar 7 and `integral`.
    void start(const std::string& robots, int level = 1, int integral = 0) {
        std::string names;
        for (const std::string& name : nickNames)
            names += (names.empty() ? "\"" : ",\"") + name + "\"";
        writeResource("data/nick_name.json", "{\"nickname\": [" + names + "]}");
        // The mark of 1000 lies far above the integrals used here. The level is a column of its
        // own, so one stage can stand for whichever level a test needs.
        writeResource("data/rank.csv", "h\nh\n1," + std::to_string(level) + ",Stage,100,0,0,0,0,1000,10,0,0,0,0,20\n");
        writeResource("data/robot.csv", robotHeaders + robots);
        // The store is filled before the engine starts, so the values are there when the game
        // first reads them.
        storage.values["key_match_integral"] = int64_t{integral};
        storage.values["save_player_name"] = std::string("Ana");
        storage.values["save_palyer_profile"] = int64_t{7};
        startEngine();
        match().init();
    }

    /// The participants' robot ids in place order, `me` for the player.
    std::vector<int> ids() {
        std::vector<int> order;
        for (int index = 0; index < MatchManger::participantCount; ++index)
            order.push_back(match().getRobotByIndex(index)->getIsMe() ? me : match().getRobotByIndex(index)->getID());
        return order;
    }
    /// The participant with that robot id, or the player for `me`.
    RobotModel& robot(int id) {
        for (int index = 0; index < MatchManger::participantCount; ++index) {
            RobotModel& entry = *match().getRobotByIndex(index);
            // The player's entry is found by its flag alone, whatever id it carries, so it cannot
            // be mistaken for a robot.
            if (entry.getIsMe() ? id == me : entry.getID() == id)
                return entry;
        }
        ADD_FAILURE() << "robot " << id << " is not in the match";
        // The function has to return a reference even after the failure; a static entry outlives
        // the call.
        static RobotModel nobody;
        return nobody;
    }
};

TEST_F(MatchSimulationTest, SetUpDrawsThreeDistinctRobotsOfTheStageLevel) {
    struct Row {
        int id;
        int accmin;
        int accmax;
    };
    const std::vector<Row> levelOne = {{11, 40, 60}, {12, 100, 100}, {13, 50, 50}, {14, 70, 90}};
    // Level 2 robots stand between those of level 1, so picking by file position instead of level
    // would show.
    start("21,2,40,60,50,80,20\n"
          "11,1,40,60,50,80,20\n"
          "12,1,100,100,50,80,20\n"
          "22,2,40,60,50,80,20\n"
          "13,1,50,50,50,80,20\n"
          "14,1,70,90,50,80,20\n"
          "23,2,40,60,50,80,20\n",
          1, 50);
    // Copied after start(), so draws made while loading do not matter.
    std::mt19937 mirror = random();
    match().resetMatchRankInfo();

    const RobotModel& player = *match().getRobotByIndex(0);
    EXPECT_TRUE(player.getIsMe());
    EXPECT_EQ(player.getRobotName(), "Ana");
    EXPECT_EQ(player.getRobotHeadID(), 7);
    EXPECT_EQ(player.getMatchIntegral(), 50);
    EXPECT_EQ(player.getRankNumber(), 1);
    EXPECT_EQ(player.getScore(), 0);

    std::vector<Row> candidates = levelOne;
    for (int entry = 1; entry < MatchManger::participantCount; ++entry) {
        SCOPED_TRACE(entry);
        // The pick is a draw over the full int range modulo the robots left. With four left, a
        // draw of 10 gives 10 % 4 = 2, the third candidate.
        const auto chosen = candidates.begin() + uniform(mirror, 0, 2147483647) % static_cast<int>(candidates.size());
        // Robot 12 has an accmin of 100 and finishes at 1 without a draw. The others draw a
        // percentage: 55 gives 0.55.
        const float finish =
            chosen->accmin == 100 ? 1.0f : static_cast<float>(uniform(mirror, chosen->accmin, chosen->accmax)) / 100;
        // The range is the player's 50 give or take 100, and a result below zero becomes 0: a draw
        // of -20 gives 0.
        const int integral = std::max(0, uniform(mirror, -50, 150));
        const std::string name = nickNames[static_cast<size_t>(uniform(mirror, 0, 6))];
        const RobotModel& robot = *match().getRobotByIndex(entry);
        EXPECT_EQ(robot.getID(), chosen->id);
        EXPECT_EQ(robot.getFinish(), finish);
        EXPECT_EQ(robot.getMatchIntegral(), integral);
        EXPECT_EQ(robot.getRobotName(), name);
        EXPECT_EQ(robot.getRobotHeadID(), 1001) << "a song cover, here the stand-in of an empty catalogue";
        EXPECT_EQ(robot.getRankNumber(), entry + 1);
        EXPECT_FALSE(robot.getIsMe());
        EXPECT_FALSE(robot.getIsDead());
        EXPECT_EQ(robot.getScore(), 0);
        // A robot is drawn at most once. The rest keep their file order, which the next modulo
        // depends on.
        candidates.erase(chosen);
    }
    EXPECT_TRUE(random() == mirror) << "no other draw was made";
}

TEST_F(MatchSimulationTest, ASecondSetUpStartsTheSameRobotsAfresh) {
    start(fixedRobots);
    match().resetMatchRankInfo();
    // This and the next calls leave scores, a changed order and dropouts behind, all of which the
    // second set-up has to clear.
    match().updateRobotInfo(false, 0.5f, false);
    match().setSongIntegral(9);
    match().updateRobotInfo(true, 0, false);
    match().setAllRobotIsDead();

    match().resetMatchRankInfo();
    for (int id : {me, 31, 32, 33}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(robot(id).getScore(), 0);
        EXPECT_FALSE(robot(id).getIsDead());
        if (id != me) {
            // The pool is in file order, so id 31 is entry 0. The match works on the pool's robots
            // themselves, so an old score would come back if it were not reset.
            EXPECT_EQ(&robot(id), match().getRobots()[static_cast<size_t>(id - 31)].get()) << "the pool's own robot";
        }
    }
    // The player had not been leading the first match, but starts in first place again.
    EXPECT_EQ(ids().front(), me);
}

TEST_F(MatchSimulationTest, RobotsScoreByTheirRatesAndTheFieldIsResorted) {
    start(fixedRobots);
    match().resetMatchRankInfo();
    std::mt19937 mirror = random();

    struct Step {
        bool isMe;
        bool isLongNote;
        int songIntegral;
        std::map<int, int> scores;
        std::vector<int> order;
        int draws;
    };
    // On the hold, 31 gets 1 + 5 and reaches 7, 32 gets only its 2 and reaches 4, and 33 gets 3 +
    // 5 and reaches 11. Each robot then rolls twice, hence six draws. The player's score is
    // replaced, not added to: 5, then 7. That 7 ties with 31, which keeps its place ahead.
    const Step steps[] = {
        {false, false, 0, {{31, 1}, {32, 2}, {33, 3}, {me, 0}}, {33, 32, 31, me}, 3},
        {false, true, 0, {{31, 7}, {32, 4}, {33, 11}, {me, 0}}, {33, 31, 32, me}, 6},
        {true, false, 5, {{31, 7}, {32, 4}, {33, 11}, {me, 5}}, {33, 31, me, 32}, 0},
        {true, false, 7, {{31, 7}, {32, 4}, {33, 11}, {me, 7}}, {33, 31, me, 32}, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << "isMe " << step.isMe << ", hold " << step.isLongNote);
        // Set before the update, which copies it into the player's score when isMe is true.
        match().setSongIntegral(step.songIntegral);
        match().updateRobotInfo(step.isMe, 0.5f, step.isLongNote);
        EXPECT_EQ(ids(), step.order);
        for (const auto& [id, score] : step.scores)
            EXPECT_EQ(robot(id).getScore(), score) << id;
        for (int place = 0; place < MatchManger::participantCount; ++place)
            EXPECT_EQ(match().getRobotByIndex(place)->getRankNumber(), place + 1);
        // Each roll covers 0 to 100, both ends included. The player's own steps roll nothing.
        for (int draw = 0; draw < step.draws; ++draw)
            uniform(mirror, 0, 100);
        EXPECT_TRUE(random() == mirror);
    }
    // The player ended the last step in third place, behind 33 and 31.
    EXPECT_EQ(match().getEnddingRankNumber(), 3);
}

TEST_F(MatchSimulationTest, RobotsDropOutAtTheirFinish) {
    // 41 drops out half-way, 42 and 43 only at the very end; all of them score 1 on every note they play.
    start("41,1,50,50,100,100,0\n"
          "42,1,100,100,100,100,0\n"
          "43,1,100,100,100,100,0\n");
    match().resetMatchRankInfo();
    ASSERT_EQ(robot(41).getFinish(), 0.5f);
    ASSERT_EQ(robot(42).getFinish(), 1.0f);
    std::mt19937 mirror = random();

    struct Step {
        float progress;
        std::vector<int> scores;
        std::vector<bool> dead;
        int draws;
    };
    // A robot is out as soon as the progress reaches its finish, and it is checked before it
    // scores. At 0.5 robot 41 stays on 1 point and no longer rolls, so the draws fall from three
    // to two. At 1.0 the last two leave without scoring, and nothing is drawn.
    const Step steps[] = {
        {0.49f, {1, 1, 1}, {false, false, false}, 3}, {0.5f, {1, 2, 2}, {true, false, false}, 2},
        {0.6f, {1, 3, 3}, {true, false, false}, 2},   {0.999f, {1, 4, 4}, {true, false, false}, 2},
        {1.0f, {1, 4, 4}, {true, true, true}, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.progress);
        match().updateRobotInfo(false, step.progress, false);
        EXPECT_EQ((std::vector<int>{robot(41).getScore(), robot(42).getScore(), robot(43).getScore()}), step.scores);
        EXPECT_EQ((std::vector<bool>{robot(41).getIsDead(), robot(42).getIsDead(), robot(43).getIsDead()}), step.dead);
        // All three have to be out; one or two are not enough.
        EXPECT_EQ(match().isRobotAllDead(), (step.dead == std::vector<bool>{true, true, true}));
        for (int draw = 0; draw < step.draws; ++draw)
            uniform(mirror, 0, 100);
        EXPECT_TRUE(random() == mirror);
    }
}

TEST_F(MatchSimulationTest, TiesNeverChangePlacesAndTheEndIsRead) {
    start(fixedRobots);
    match().resetMatchRankInfo();
    // The draw decides which robot stands where, so the order is recorded instead of written down.
    const std::vector<int> setUp = ids();
    ASSERT_EQ(setUp.front(), me);

    // At 1.0 the robots drop out before they score, even on a hold, so all four stay tied at 0.
    match().updateRobotInfo(false, 1.0f, true);
    EXPECT_EQ(ids(), setUp) << "nobody scored, so nobody moved";
    for (int place = 0; place < MatchManger::participantCount; ++place)
        EXPECT_EQ(match().getRobotByIndex(place)->getRankNumber(), place + 1);
    // Only robots count here: the player is still in, as the check two lines further down shows.
    EXPECT_TRUE(match().isRobotAllDead());
    EXPECT_EQ(match().getEnddingRankNumber(), 1);
    EXPECT_FALSE(match().getRobotByIndex(0)->getIsDead());

    match().setMyselfIsDead();
    EXPECT_TRUE(match().getRobotByIndex(0)->getIsDead());
    EXPECT_EQ(match().getRobotByIndex(-1), nullptr);
    EXPECT_EQ(match().getRobotByIndex(4), nullptr);
}

TEST_F(MatchSimulationTest, TheEndPutsEveryoneOut) {
    start(fixedRobots);
    match().resetMatchRankInfo();
    // Despite its name this puts the player out too, so the loop starts at place 0.
    match().setAllRobotIsDead();
    for (int place = 0; place < MatchManger::participantCount; ++place)
        EXPECT_TRUE(match().getRobotByIndex(place)->getIsDead());
    EXPECT_TRUE(match().isRobotAllDead());
}

TEST_F(MatchSimulationTest, EveryEntryRollsForAnEmojiButOnlyThoseStillInShowOne) {
    start(fixedRobots);
    match().resetMatchRankInfo();
    // Puts the robots out while the scores stay tied at 0, so the player keeps place 0, the one
    // that lucky[0] stands for.
    match().updateRobotInfo(false, 1.0f, false);
    ASSERT_TRUE(match().isRobotAllDead());

    const auto rolls = [] {
        std::vector<bool> lucky;
        // Scales a roll to the range from 0 to 1, where a result below 0.05 is lucky: about one
        // roll in twenty. These rolls come from std::rand, not from the engine's generator.
        for (int entry = 0; entry < MatchManger::participantCount; ++entry)
            lucky.push_back(static_cast<float>(std::rand()) * 0x1p-31f < 0.05f);
        return lucky;
    };
    // A seed under which the player and at least one robot that is out roll lucky.
    unsigned seed = 1;
    // The search has no upper bound and stops at the first seed that fits.
    for (;; ++seed) {
        std::srand(seed);
        const std::vector<bool> lucky = rolls();
        if (lucky[0] && std::count(lucky.begin() + 1, lucky.end(), true) > 0)
            break;
    }
    // The search used up rolls, so the seed is set again and the update gets exactly the tested
    // ones.
    std::srand(seed);
    match().updateRobotInfo(true, 0, false);
    EXPECT_TRUE(match().getRobotByIndex(0)->getIsShowEmoj());
    for (int entry = 1; entry < MatchManger::participantCount; ++entry)
        EXPECT_FALSE(match().getRobotByIndex(entry)->getIsShowEmoj()) << entry;
    // The fifth value after seeding if the update took four. Robots that are out still have to use
    // up their roll.
    const int next = std::rand();
    std::srand(seed);
    rolls();
    EXPECT_EQ(next, std::rand()) << "one roll for each of the four entries";
}

TEST_F(MatchSimulationTest, ALevelShortOfRobotsBorrowsFromTheNearestLevels) {
    struct Case {
        int level;
        std::vector<int> candidates;
    };
    // Whole levels are borrowed, nearest first and the lower of two as near, until three robots can be drawn.
    const Case cases[] = {{1, {11, 1, 21, 22}}, {2, {21, 22, 11}}, {5, {31, 21, 22}}, {3, {31, 21, 22}}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.level);
        start("31,3,100,100,50,80,20\n"
              "21,2,100,100,50,80,20\n"
              "1,0,100,100,50,80,20\n"
              "11,1,100,100,50,80,20\n"
              "22,2,100,100,50,80,20\n",
              test.level);
        std::mt19937 mirror = random();
        match().resetMatchRankInfo();
        std::vector<int> candidates = test.candidates;
        for (int entry = 1; entry < MatchManger::participantCount; ++entry) {
            const auto chosen =
                candidates.begin() + uniform(mirror, 0, 2147483647) % static_cast<int>(candidates.size());
            // The candidates have to be in the order of borrowing, not of the file, or the modulo
            // would pick another robot.
            EXPECT_EQ(match().getRobotByIndex(entry)->getID(), *chosen);
            // The integral draw, here around a player with 0. No finish is drawn before it,
            // because each accmin is 100.
            uniform(mirror, -100, 100);
            uniform(mirror, 0, static_cast<int>(nickNames.size()) - 1);
            candidates.erase(chosen);
        }
        EXPECT_TRUE(random() == mirror);
        // The next case starts the engine again, so this one has to be stopped inside the loop.
        stopEngine();
    }
}

TEST_F(MatchSimulationTest, FewerThanThreeRobotsInAllStartNoMatch) {
    // Borrowing from each level still gives only two robots, one short of a full match.
    start("11,1,100,100,50,80,20\n"
          "21,2,100,100,50,80,20\n");
    const std::mt19937 before = random();
    match().resetMatchRankInfo();
    // Not even the player is entered, and the generator stays untouched.
    EXPECT_EQ(match().getRobotByIndex(0), nullptr);
    EXPECT_EQ(match().getMatchPlaySongID(), 0);
    EXPECT_TRUE(random() == before);
}

/// A seed of the shared generator whose first draw over 0..2147483647 leaves `remainder` modulo 100.
unsigned seedDrawing(int remainder) {
    for (unsigned seed = 1;; ++seed) {
        // A new generator for each seed, as only the first draw counts. About one seed in a
        // hundred fits, so the search is short.
        std::mt19937 generator(seed);
        if (std::uniform_int_distribution<int>(0, 2147483647)(generator) % 100 == remainder)
            return seed;
    }
}

TEST_F(MatchSimulationTest, TheSongIsDrawnByTheStageChancesAndHandedOnToHarderSongs) {
    struct Case {
        std::vector<int> shares;
        std::vector<int> difficulties;
        int roll;
        int song;
    };
    // Added up, these shares give the limits 10, 30, 60, 80 and 100. A roll of 9 falls to
    // difficulty 1, 10 to difficulty 2 and 99 to difficulty 5.
    const std::vector<int> even = {10, 20, 30, 20, 20};
    // With songs only for 3 and 4, a roll of 9 passes from difficulty 1 up to 3. A roll of 99
    // without a song for 5 has nowhere harder to go and gives 0. Shares adding up to 60 cover the
    // roll 59 but not 60. In the row that begins with zeros, the roll 0 skips the empty shares and
    // reaches difficulty 5.
    const Case cases[] = {
        {even, {1, 2, 3, 4, 5}, 9, 10001},
        {even, {3, 4}, 9, 10003},
        {even, {}, 9, 0},
        {even, {1, 2, 3, 4, 5}, 10, 10002},
        {even, {1, 2, 3, 4, 5}, 99, 10005},
        {even, {1, 2, 3, 4}, 99, 0},
        {{20, 20, 20, 0, 0}, {1, 2, 3, 4, 5}, 59, 10003},
        {{20, 20, 20, 0, 0}, {1, 2, 3, 4, 5}, 60, 0},
        {{0, 0, 0, 0, 100}, {1, 2, 3, 4, 5}, 0, 10005},
        // Shares whose sum is past what an int holds still hand the draw on.
        {{2147483647, 2147483647, 0, 0, 0}, {2}, 9, 10002},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << "roll " << test.roll << ", songs " << test.difficulties.size());
        std::string stage = "h\nh\n1,1,Stage";
        for (const int share : test.shares)
            stage += "," + std::to_string(share);
        writeResource("data/rank.csv", stage + ",1000,10,0,0,0,0,20\n");
        // One song of each difficulty, whose id and cover end in its difficulty.
        std::string songs = "id\nid\nid\n";
        for (const int difficulty : test.difficulties)
            songs += engine::format("1000%d,1,Song,Artist,%d,1,10,0,0,%d,0,s,s,s,100,1,0,0,60,\n", difficulty,
                                    difficulty, difficulty);
        writeResource("data/song_list.csv", songs);
        writeResource("data/robot.csv", std::string(robotHeaders) + fixedRobots);
        startEngine();
        SongManger::getInstance()->init();
        SongRecordManager::getInstance()->init();
        match().init();

        // Seeded after the loading, so that the song roll is the first draw from this seed.
        random().seed(seedDrawing(test.roll));
        EXPECT_EQ(match().getMatchPlaySongID(), test.song);
        stopEngine();
    }
}

} // namespace
