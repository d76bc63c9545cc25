/*
 * Exercises the battle pass: a CSV of levels, the walk of a point total through them, the claim
 * states of the free and premium tracks, and the season window that a world-time reply opens or
 * closes. Tests build a table with tableOf() and load() it, then set points and read levels,
 * states and saved values back. The fixture records the manager's two notifications in the order
 * in which they are posted. Network replies are either passed straight to onHttpComplete() or
 * scripted through the fixture's network, so no real request is needed.
 */
#include "game/data/activity/ActivityManager.h"

#include "game/data/GameData.h"
#include "game/platform/HostSettings.h"

#include "EngineFixture.h"

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using engine::StoredValue;

constexpr char rewardTable[] = "data/FootballReward.csv";
// This table has a single header line. The columns of the free track come first, those of the
// premium track carry "Pro", and Type closes the row.
constexpr char header[] = "Index,Level,Number,Special,Gold,Diamond,CoverId,FrameId,BannerId,SongId,SkinId,BoxId,Name,"
                          "File,GoldPro,DiamondPro,CoverProId,FrameProId,BannerProId,SongProId,SkinProId,BoxProId,"
                          "NamePro,FilePro,Type\n";

/// A row of the table that matters to the level walk; its rewards are coins and diamonds.
struct Level {
    // Points needed to complete this level alone, not a running total.
    int number = 100;
    // Decides which tracks the level offers: 0 the premium one, 1 both, 2 the free one. With other
    // values nothing on the level can be claimed.
    int type = 1;
    // Anything but 0 highlights the level, which makes it a stop for nextPecialReward().
    int special = 0;
};

std::string tableOf(const std::vector<Level>& levels) {
    std::string text = header;
    for (size_t position = 0; position < levels.size(); ++position) {
        const Level& level = levels[position];
        const int index = static_cast<int>(position) + 1;
        text += engine::format("%d,%d,%d,%d,50,0,0,0,0,0,0,0,BP_Coins,ui/common/coin.png,0,5,0,0,0,0,0,0,BP_Diamonds,"
                               "ui/common/diamond.png,%d\n",
                               index, index, level.number, level.special, level.type);
    }
    return text;
}

class ActivityManagerTest : public support::EngineFixture {
protected:
    ActivityManagerTest() {
        startEngine();
        observe();
    }

    // The host settings are reached through a static accessor and do not belong to the fixture, so
    // they are reset here; otherwise a world-time host set by one test would make init() send
    // requests in the next.
    ~ActivityManagerTest() override { HostSettings::current() = {}; }

    ActivityManager& activity() { return *ActivityManager::getInstance(); }

    void load(const std::vector<Level>& levels) {
        writeResource(rewardTable, tableOf(levels));
        activity().init();
    }

    void restart() {
        // Follows the order of the constructor and load(): the engine first, then the observers,
        // and init() last, so that what it posts is recorded too.
        stopEngine();
        startEngine();
        observe();
        activity().init();
    }

    void observe() {
        // Both names go into one list, which lets a test compare the order of the posts as well as
        // their number. The name is captured by value because the loop variable is gone when the
        // callback runs.
        for (const char* name : {notifyActivityUpdateClaim, notifyActivityNotification})
            engine::Engine::instance().notifications().observe(
                _observer, name, [this, name](engine::Object*) { posts.push_back(name); });
    }

    /// Level, points into it and points it needs.
    std::vector<int> progress() {
        return {activity().getBattlePassLevel(), activity().getCurActivityNumber(),
                activity().getFinalActivityNumber()};
    }

    /// Free and premium state of every row.
    std::vector<std::vector<int>> states() {
        std::vector<std::vector<int>> result;
        for (int position = 0; position < activity().getActivityCount(); ++position) {
            const VAReward& row = *activity().getActivityReward(position);
            result.push_back({row.getRewardState(), row.getRewardProState()});
        }
        return result;
    }

    /// The saved values of the battle pass.
    engine::StoredValues savedBattlePass() const {
        engine::StoredValues saved;
        // The store is shared, so whatever GameData saves there, such as the star total, is kept
        // out of the comparison.
        for (const auto& [key, value] : storage.values)
            if (key.starts_with("Football"))
                saved.emplace(key, value);
        return saved;
    }

    std::vector<std::string> posts;

private:
    engine::Ref<engine::Object> _observer = engine::make<engine::Object>();
};

TEST_F(ActivityManagerTest, ReadsEveryColumnOfALevelInFileOrder) {
    // The first row has one cell more than the header, which is ignored, and a comma inside
    // quotes. The third stops after Number, so its other numbers are 0 and its texts empty. In the
    // last, "3x" reads as 3 and " 90 points" as 90 despite the leading blank, and the type -2 is
    // kept as it is.
    writeResource(rewardTable, std::string(header) +
                                   "1,1,120,1,200,3,1001,2001,3001,12072,102,1,\"BP_Coins, many\",ui/common/chest.png,"
                                   "400,6,1002,2002,3002,12073,103,2,BP_Skin,shop/102_block_shop_01.png,1,ignored\n"
                                   ",2,100,0,50,0,0,0,0,0,0,0,BP_Coins,ui/common/coin.png,0,0,0,0,0,0,0,0,,,1\n"
                                   "2,2,150\n"
                                   "3x,3, 90 points,,,,,,,,,,,,,,,,,,,,,,-2\n");
    activity().init();
    ASSERT_EQ(activity().getActivityCount(), 3) << "a row without an index is no level";

    const VAReward& full = *activity().getActivityReward(0);
    EXPECT_EQ((std::vector<int>{full.getIndex(), full.getLevel(), full.getNumber(), full.getSpecial(), full.getGold(),
                                full.getDiamond(), full.getCoverId(), full.getFrameId(), full.getBannerId(),
                                full.getSongId(), full.getSkinId(), full.getBoxId()}),
              (std::vector<int>{1, 1, 120, 1, 200, 3, 1001, 2001, 3001, 12072, 102, 1}));
    EXPECT_EQ((std::vector<int>{full.getGoldPro(), full.getDiamondPro(), full.getCoverProId(), full.getFrameProId(),
                                full.getBannerProId(), full.getSongProId(), full.getSkinProId(), full.getBoxProId(),
                                full.getType()}),
              (std::vector<int>{400, 6, 1002, 2002, 3002, 12073, 103, 2, 1}));
    EXPECT_EQ(
        (std::vector<std::string>{full.getName(), full.getFile(), full.getNamePro(), full.getFilePro()}),
        (std::vector<std::string>{"BP_Coins, many", "ui/common/chest.png", "BP_Skin", "shop/102_block_shop_01.png"}));

    // The dropped row takes up no position, so the row with index 2 is at position 1.
    const VAReward& shortRow = *activity().getActivityReward(1);
    EXPECT_EQ((std::vector<int>{shortRow.getIndex(), shortRow.getNumber(), shortRow.getGold(), shortRow.getType()}),
              (std::vector<int>{2, 150, 0, 0}));
    EXPECT_EQ(shortRow.getName() + shortRow.getFilePro(), "");
    const VAReward& loose = *activity().getActivityReward(2);
    EXPECT_EQ((std::vector<int>{loose.getIndex(), loose.getNumber(), loose.getType()}), (std::vector<int>{3, 90, -2}));

    EXPECT_EQ(activity().getActivityReward(-1), nullptr);
    EXPECT_EQ(activity().getActivityReward(3), nullptr);
}

TEST_F(ActivityManagerTest, PointsWalkThroughTheLevels) {
    load({{100}, {200}, {300}});
    struct Case {
        int points;
        std::vector<int> progress;
    };
    // Each level takes its number off the points while they suffice. 299 - 100 leaves 199, short
    // of 200, so the level is 1; 300 completes two levels exactly. After 600 points all three are
    // done and the bar keeps the last level's 300: 650 shows 50, and 1000 would leave 400 but is
    // held at 300.
    const Case cases[] = {
        {-5, {0, -5, 100}}, {0, {0, 0, 100}},   {99, {0, 99, 100}},  {100, {1, 0, 200}},    {299, {1, 199, 200}},
        {300, {2, 0, 300}}, {600, {3, 0, 300}}, {650, {3, 50, 300}}, {1000, {3, 300, 300}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.points);
        activity().setBattlePassNumber(test.points);
        EXPECT_EQ(progress(), test.progress);
        // The total is saved as given, even when it is negative or beyond the last level.
        EXPECT_EQ(storage.values.at("Football_RewardNumber"), StoredValue(int64_t{test.points}));
    }

    // Points below 0 at a level of no points get the bar of the last level.
    load({{0}, {100}, {40}});
    activity().setBattlePassNumber(-5);
    EXPECT_EQ(progress(), (std::vector<int>{0, -5, 40}));
}

TEST_F(ActivityManagerTest, ReachedLevelsBecomeClaimableAndClaimsLastAcrossARestart) {
    load({{100}, {100}, {100}});
    // Loading may already have posted, so the list starts empty for the posts that are counted
    // below.
    posts.clear();
    // 250 points complete the first two levels, 100 each. Each reward that becomes claimable posts
    // both notifications, hence four posts. A state is 0 before the reward can be claimed, 1 when
    // it can and 2 once it has been.
    activity().setBattlePassNumber(250);
    EXPECT_EQ(states(), (std::vector<std::vector<int>>{{1, 0}, {1, 0}, {0, 0}})) << "below 50 stars: free track only";
    EXPECT_FALSE(activity().getIsUnlockSpecial());
    EXPECT_EQ(posts, (std::vector<std::string>{"activity_update_claim", "activity_notification",
                                               "activity_update_claim", "activity_notification"}));

    activity().setNomalActivityState(0, 2);
    // Fifty stars open the premium track. The update to 260 reaches no further level, but it turns
    // the premium rewards of the two reached levels from 0 to 1, which makes two times two posts.
    GameData::getInstance()->setTotalStar(50);
    posts.clear();
    activity().setBattlePassNumber(260);
    EXPECT_TRUE(activity().getIsUnlockSpecial());
    EXPECT_EQ(states(), (std::vector<std::vector<int>>{{2, 1}, {1, 1}, {0, 0}})) << "a claim stays claimed";
    EXPECT_EQ(posts.size(), 4u) << "the two premium rewards now reached";

    activity().setSpecialActivityState(1, 2);
    // Positions 3 and -1 lie outside the three rows, so neither may leave a key in the store.
    activity().setNomalActivityState(3, 1);
    activity().setSpecialActivityState(-1, 1);
    restart();
    EXPECT_EQ(savedBattlePass(), (engine::StoredValues{{"FootballReward_Nomal_0", StoredValue(int64_t{2})},
                                                       {"FootballReward_Nomal_1", StoredValue(int64_t{1})},
                                                       {"FootballReward_Special_0", StoredValue(int64_t{1})},
                                                       {"FootballReward_Special_1", StoredValue(int64_t{2})},
                                                       {"Football_RewardNumber", StoredValue(int64_t{260})}}));
    EXPECT_EQ(states(), (std::vector<std::vector<int>>{{2, 1}, {1, 2}, {0, 0}}));
    // 260 points are two levels of 100 and 60 toward the third; the level is worked out again from
    // the saved total.
    EXPECT_EQ(progress(), (std::vector<int>{2, 60, 100}));
}

TEST_F(ActivityManagerTest, OnlyAReachedRowWithAClaimOnATrackThatItOffersIsClaimable) {
    struct Case {
        int type, free, premium;
        bool claimable;
    };
    // A claim state counts only on a track that the type offers. Type 0 ignores a free state of 1
    // and type 2 a premium state of 1, while types 3 and -1 offer nothing even with both states at
    // 1.
    const Case cases[] = {
        {1, 1, 0, true},  {1, 0, 1, true}, {1, 2, 2, false}, {0, 1, 2, false},  {0, 2, 1, true},
        {2, 2, 1, false}, {2, 1, 2, true}, {3, 1, 1, false}, {-1, 1, 1, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << test.type << ": " << test.free << ", " << test.premium);
        // Levels of no points are all reached at once; the middle one holds the case, the others are claimed.
        load({{0}, {0, test.type}, {0}, {100}});
        for (int position = 0; position < 3; ++position) {
            activity().setNomalActivityState(position, position == 1 ? test.free : 2);
            activity().setSpecialActivityState(position, position == 1 ? test.premium : 2);
        }
        EXPECT_EQ(activity().isClaimReward(), test.claimable);
        // With nothing to claim the answer is 3, the position of the first level not yet reached.
        EXPECT_EQ(activity().nextNoGetRewardIndex(), test.claimable ? 1 : 3);
    }

    // The last case, type -1, left nothing else to claim. Position 3 needs 100 points and the
    // total is 0, so its state of 1 is not enough.
    activity().setNomalActivityState(3, 1);
    EXPECT_FALSE(activity().isClaimReward()) << "a level not yet reached";
}

TEST_F(ActivityManagerTest, TheSpecialButtonJumpsBetweenHighlightedLevels) {
    // The highlighted positions are 1, 3 and 4.
    load({{100}, {100, 1, 1}, {100}, {100, 1, 1}, {100, 1, 1}, {100}});
    struct Step {
        int points;
        bool fromCurrentLevel;
        int position;
    };
    // True searches from the current level, false goes on from the last answer. At 200 points the
    // level is 2, so the answers are 3, then 4, and then 4 again because no later one exists. At
    // 500 points the level is 5, with no highlighted level ahead, and the answer is 0.
    const Step steps[] = {
        {200, true, 3}, {200, false, 4}, {200, false, 4}, {0, true, 1},
        {0, false, 3},  {0, false, 4},   {500, true, 0},  {500, false, 3},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << step.points << (step.fromCurrentLevel ? " from the level" : " next"));
        // The points are set only when they change, so a "next" step follows the step before it
        // with no update in between.
        if (step.points != activity().getBattlePassNumber())
            activity().setBattlePassNumber(step.points);
        EXPECT_EQ(activity().nextPecialReward(step.fromCurrentLevel), step.position);
    }
}

TEST_F(ActivityManagerTest, TablesOfOneRowOrNoneStayUsable) {
    // With a host configured, the missing request can be put down to the empty table.
    HostSettings::current().worldTimeHost = "https://time.example.invalid";
    load({});
    activity().setBattlePassNumber(500);
    EXPECT_EQ(progress(), (std::vector<int>{0, 0, 0}));
    EXPECT_FALSE(activity().isClaimReward());
    EXPECT_EQ(activity().getListFraction(0), 0);
    EXPECT_TRUE(network.urls.empty()) << "no levels, no season";

    load({{100}});
    EXPECT_EQ(activity().getListFraction(0), 0);
    EXPECT_EQ(network.urls.size(), 1u);

    load({{100}, {100}, {100}, {100}, {100}});
    // The fraction is the position over the count less one: 2 / 4 is 0.5. Positions outside the
    // list are held to 0 and 1. For a single row that divisor would be 0, so the answer is simply
    // 0.
    EXPECT_EQ(activity().getListFraction(2), 0.5f);
    EXPECT_EQ(activity().getListFraction(9), 1);
    EXPECT_EQ(activity().getListFraction(-1), 0);
}

TEST_F(ActivityManagerTest, TheWorldTimeOpensTheSeasonInsideItsWindowOnly) {
    // 100000 nested arrays check that a deeply nested reply cannot exhaust the stack. On its own
    // it holds no time; beside a valid unixtime it must not keep that from being read.
    std::string deep(100000, '[');
    deep += std::string(100000, ']');
    struct Case {
        std::string reply;
        bool open;
        int countdown;
    };
    // A countdown that no accepted reply in the table produces, so finding it afterwards shows
    // that the reply left the countdown alone.
    constexpr int kept = 777;
    // The countdown is 1727107199 less the time, and the season is open from 1721750400 up to that
    // second: one second early gives 5356800 and closed, one late gives -1 and closed. For
    // -2147483648 the difference exceeds an int and is held at INT_MAX. A time beyond 32 bits, a
    // fraction, a string, a missing key or a body that is no JSON object closes the season and
    // keeps the countdown.
    const Case cases[] = {
        {R"({"unixtime":1721750400,"timezone":"Etc/UTC"})", true, 5356799},
        {R"({"unixtime":1727107199})", true, 0},
        {R"({"unixtime":1721750399})", false, 5356800},
        {R"({"unixtime":1727107200})", false, -1},
        {R"({"unixtime":-2147483648})", false, INT_MAX},
        {R"({"unixtime":5000000000})", false, kept},
        {R"({"unixtime":1722000000.0})", false, kept},
        {R"({"unixtime":"1722000000"})", false, kept},
        {R"({"time":1722000000})", false, kept},
        {R"([{"unixtime":1722000000}])", false, kept},
        {"{}", false, kept},
        {"<html>busy</html>", false, kept},
        {deep, false, kept},
        {R"({"nested":)" + deep + R"(,"unixtime":1722000000})", true, 5107199},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.reply.substr(0, 60));
        // Starting from the opposite state shows that the reply sets the flag, whichever way it
        // goes.
        activity().setIsActivitying(!test.open);
        activity().setCurCountDownTime(kept);
        posts.clear();
        activity().onHttpComplete(true, test.reply);
        EXPECT_EQ(activity().getIsActivitying(), test.open);
        EXPECT_EQ(activity().getCurCountDownTime(), test.countdown);
        EXPECT_EQ(posts, std::vector<std::string>{"activity_notification"});
    }

    posts.clear();
    // The body would be valid, but the request counts as failed. The last case left the season
    // open, and it stays so.
    activity().onHttpComplete(false, R"({"unixtime":1722000000})");
    EXPECT_TRUE(posts.empty()) << "a failed request changes nothing";
    EXPECT_TRUE(activity().getIsActivitying());
}

TEST_F(ActivityManagerTest, AsksTheWorldTimeOnceAtStartThroughTheEngine) {
    load({{100}});
    EXPECT_TRUE(network.urls.empty()) << "without a world-time service the season stays closed";

    // The trailing slash of the host must not be doubled in the address that is asked for.
    HostSettings::current().worldTimeHost = "https://time.example.invalid/";
    load({{100}});
    ASSERT_EQ(network.urls, std::vector<std::string>{"https://time.example.invalid/api/timezone/Etc/UTC"});
    network.answerNext([](support::ScriptedNetwork::Request& request) {
        request.onReply({.succeeded = true, .body = R"({"unixtime":1727020800})"});
    });
    // The scripted answer reaches the manager by the time this frame has run. Its countdown is
    // 1727107199 - 1727020800 = 86399.
    step(1.0 / 60);
    EXPECT_TRUE(activity().getIsActivitying());
    EXPECT_EQ(activity().getCurCountDownTime(), 86399);
}

} // namespace
