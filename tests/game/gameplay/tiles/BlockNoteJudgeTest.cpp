/*
 * Checks what a touch on a tile earns: its judge, points and combo and, for long tiles and slides,
 * how the hold ends. Every test loads a small chart, starts a run, steps the clock to a chosen
 * distance from a note's time, touches the tile's head or a point off it, and reads back judges,
 * points or posted notifications. Match state and match points live in singletons outside the run,
 * so the tests that use them set both for each case and put the match state back at the end.
 */
#include "../PlayFieldFixture.h"

#include "game/data/GameData.h"
#include "game/data/match/MatchManger.h"
#include "game/gameplay/RunNotifications.h"

namespace {

constexpr int good = 0;
constexpr int perfect = 1;
constexpr int perfectPlus = 2;

class BlockNoteJudgeTest : public PlayFieldFixture {
protected:
    /// Starts a run of these notes past its free hits, so that the clock alone judges.
    void play(const std::vector<std::string>& notes) {
        loadChart(notes);
        startRun();
        // Ten hits are free, so a count already at 10 makes the next touch the eleventh.
        GameData::getInstance()->setCheckBlockNumber(10);
    }

    /// A finger on the note's head at its time and `late` seconds; it stays down.
    void press(int index, double late, int finger = 1) {
        stepTo(song->getSongNoteModel(index)->getStartTime() / 1000.0 + late);
        // The head is looked up after the step because it scrolls with the clock.
        touchDown(finger, headOf(index));
    }
};

// Each limit belongs to the better judge: 0.05 s early or late is still perfect-plus and 0.051 s
// is perfect, 0.1 s is perfect and 0.101 s is good. A touch 0.4 s late still counts, as good.
TEST_F(BlockNoteJudgeTest, JudgesATouchByTheClockOnBothSidesOfEachWindow) {
    const struct {
        double late;
        int judge;
    } cases[] = {
        {-0.101, good},      {-0.1, perfect},  {-0.051, perfect}, {-0.05, perfectPlus}, {0, perfectPlus},
        {0.05, perfectPlus}, {0.051, perfect}, {0.1, perfect},    {0.101, good},        {0.4, good},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.late);
        play({note(2, 1)});
        press(0, test.late);
        EXPECT_EQ(judges(), std::vector<int>{test.judge});
        touchUp(1, headOf(0));
    }
}

TEST_F(BlockNoteJudgeTest, TheFirstTenHitsArePerfectPlusWhereverTheClockIs) {
    std::vector<std::string> notes;
    for (int index = 0; index < 12; ++index)
        notes.push_back(note(2 + index, index % 4));
    loadChart(notes);
    startRun();
    for (int index = 0; index < 12; ++index) {
        // By the clock 0.3 s late is good, which is what the last two touches get. play() is not
        // used here, since it would skip the free hits.
        press(index, 0.3);
        touchUp(1, headOf(index));
    }
    EXPECT_EQ(judges(), (std::vector<int>{2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 0, 0}));
}

// Perfect-plus adds one point for each unit of the tile, all at the touch: a long tile pays 5000 +
// 2, then 5000 at its end. Good pays six tenths of the first unit, rounded down, and leaves the
// rest whole: a slide pays 1999, then 2 * 3333, together 8665. In a match the touch pays 3, 2 or 1
// by its judge, and completing a long tile or slide adds 5.
TEST_F(BlockNoteJudgeTest, PaysEachKindOfTileByItsJudgeAndItsEnd) {
    // A tap is one unit, a long tile two and a slide three: the chart of one tile pays 10000, 5000 or 3333 a unit.
    const struct {
        const char* name;
        std::string chart;
        double late;
        bool match;
        int atTouch;
        int atEnd;
    } cases[] = {
        {"tap perfect+", note(2, 1), 0, false, 10001, 10001},
        {"tap perfect", note(2, 1), 0.08, false, 10000, 10000},
        {"tap good", note(2, 1), 0.2, false, 6000, 6000},
        {"long perfect+", hold(2, 4, 1), 0, false, 5002, 10002},
        {"long perfect", hold(2, 4, 1), -0.08, false, 5000, 10000},
        {"long good", hold(2, 4, 1), 0.2, false, 3000, 8000},
        {"slide perfect+", slide(2, 1, {{2, 0}, {2, 1}}), 0, false, 3336, 10002},
        {"slide perfect", slide(2, 1, {{2, 0}, {2, 1}}), 0.08, false, 3333, 9999},
        {"slide good", slide(2, 1, {{2, 0}, {2, 1}}), 0.2, false, 1999, 8665},
        {"match tap perfect+", note(2, 1), 0, true, 3, 3},
        {"match tap good", note(2, 1), 0.2, true, 1, 1},
        {"match long perfect", hold(2, 4, 1), 0.08, true, 2, 7},
        {"match slide perfect+", slide(2, 1, {{2, 0}, {2, 1}}), 0, true, 3, 8},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        GameData::getInstance()->setIsMatchState(test.match);
        MatchManger::getInstance()->setSongIntegral(0);
        play({test.chart});
        const auto points = [&] { return test.match ? MatchManger::getInstance()->getSongIntegral() : score(); };
        press(0, test.late);
        EXPECT_EQ(points(), test.atTouch);
        // A finger that follows a slide stays on its path: the path check of each frame looks 60 pixels ahead.
        for (int frames = 0; frames < 120 && tileOf(0) && tileOf(0)->isHolding(); ++frames) {
            // The point is asked for anew in each frame, since the held height grows; where the
            // path gives none, the finger stays put.
            if (const auto on = tileOf(0)->pathPoint(tileOf(0)->getHoldHeight()))
                touchMove(1, *on);
            stepFor(1.0 / 60);
        }
        EXPECT_EQ(points(), test.atEnd);
        touchUp(1, {0, 0});
        EXPECT_EQ(points(), test.atEnd);
    }
    GameData::getInstance()->setIsMatchState(false);
}

TEST_F(BlockNoteJudgeTest, AJudgeOfGoodEndsTheCombo) {
    play({note(2, 0), note(3, 1), note(4, 2)});
    press(0, 0);
    touchUp(1, headOf(0));
    press(1, 0.03);
    touchUp(1, headOf(1));
    press(2, 0.3);
    touchUp(1, headOf(2));
    const std::vector<Posted> posts = postsOf(notifyChangeBlockJudge);
    ASSERT_EQ(posts.size(), 3u);
    EXPECT_EQ(posts[0].values, (std::vector<float>{2, 1}));
    EXPECT_EQ(posts[1].values, (std::vector<float>{2, 2}));
    EXPECT_EQ(posts[2].values, (std::vector<float>{0, 0}));
    EXPECT_EQ(GameData::getInstance()->getSongComob(), 0);
    // The effect of a tap stands on the middle of its picture, on the judge line when it is on time.
    const std::vector<Posted> effects = postsOf(notifyShowBlockAni);
    ASSERT_EQ(effects.size(), 3u);
    ASSERT_EQ(effects[0].values.size(), 3u);
    EXPECT_FLOAT_EQ(effects[0].values[0], 90);
    EXPECT_NEAR(effects[0].values[1], judgeLine, 0.01);
    EXPECT_EQ(effects[0].values[2], 0);
}

// The share is the held height over the tile's height. A quarter second adds 320 pixels to the
// first 240, and 560 / 960 of 5000 is 2916 with the fraction dropped. The end counts as reached
// after (895 - 240) / 1280 = 0.51 s.
TEST_F(BlockNoteJudgeTest, AHoldPaysItsShareWhenLiftedOrMovedOffAndNothingMoreInAMatch) {
    // A hold of 3 units, 960 pixels: touched on time its head is 240 pixels above the tile's bottom, and it grows
    // 1280 pixels a second until it passes 960 - 65.
    const struct {
        const char* name;
        bool match;
        bool slideOff;
        double heldFor;
        int bonus;
    } cases[] = {
        {"held to its end", false, false, 1.0, 5000},
        {"lifted after a quarter second", false, false, 0.25, 2916},
        {"moved off its lane", false, true, 0.25, 2916},
        {"lifted in a match", true, false, 0.25, 0},
        {"held to its end in a match", true, false, 1.0, 5},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        GameData::getInstance()->setIsMatchState(test.match);
        MatchManger::getInstance()->setSongIntegral(0);
        play({hold(2, 3.5, 2)});
        const auto points = [&] { return test.match ? MatchManger::getInstance()->getSongIntegral() : score(); };
        press(0, 0);
        const int atTouch = points();
        stepFor(test.heldFor);
        const engine::Vec2 head = headOf(0);
        // The finger goes 140 pixels sideways, past the lane's half width of 90. That move already
        // ends the hold and pays, so the lift after it adds nothing.
        if (test.slideOff)
            touchMove(1, {head.x + 140, head.y});
        touchUp(1, {head.x + 140, head.y});
        EXPECT_EQ(points() - atTouch, test.bonus);
        EXPECT_FALSE(tileOf(0)->isHolding());
    }
    GameData::getInstance()->setIsMatchState(false);
}

TEST_F(BlockNoteJudgeTest, ALongTileTouchedNearItsTopIsCompletedSoon) {
    play({hold(2, 3.5, 2)});
    stepTo(1.0);
    const engine::Vec2 head = headOf(0);
    // The held height starts at 240 + 640 = 880 here. One frame adds about 21 pixels, which takes
    // it past 895 and pays the whole end bonus.
    touchDown(1, {head.x, head.y - 640});
    const int atTouch = score();
    stepFor(3.0 / 60);
    EXPECT_EQ(score() - atTouch, 5000);
}

TEST_F(BlockNoteJudgeTest, ASlideKeepsAFingerThatLeavesItsPathForLessThanHalfASecond) {
    const struct {
        const char* name;
        double away;
        bool kept;
    } cases[] = {{"back after 0.4 s", 0.4, true}, {"away for 0.5 s", 0.55, false}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // Straight up for 4 units, then a step right and 4 more: 2.5 seconds in all.
        play({slide(2, 1, {{4, 0}, {2, 1}, {4, 1}})});
        press(0, 0);
        const auto follow = [&] {
            if (const auto on = tileOf(0)->pathPoint(tileOf(0)->getHoldHeight()))
                touchMove(1, *on);
        };
        stepFor(0.2);
        follow();
        touchMove(1, {700, 200});
        stepFor(test.away);
        // At most one second is stepped here, so the 2.5-second slide is still under way after it.
        // That way isHolding() tells a kept finger from a lost one, and a finished slide cannot be
        // mistaken for either.
        for (int frames = 0; frames < 60 && tileOf(0)->isHolding(); ++frames) {
            follow();
            stepFor(1.0 / 60);
        }
        EXPECT_EQ(tileOf(0)->isHolding(), test.kept);
        touchUp(1, {700, 200});
    }
}

TEST_F(BlockNoteJudgeTest, ASlideTouchedOffItsPathWaitsForAnotherTouch) {
    play({slide(2, 1, {{2, 1}, {2, 1}})});
    stepTo(1.0);
    // The first segment leans right from the tile's lane: far to the left of it is off the path.
    const engine::Vec2 head = headOf(0);
    touchDown(1, {head.x - 130, head.y});
    EXPECT_TRUE(judges().empty());
    EXPECT_FALSE(song->getSongNoteModel(0)->getIsPlayed());
    touchUp(1, {head.x - 130, head.y});
    // The clock has not moved since the first touch, so this one is still on time.
    touchDown(1, head);
    EXPECT_EQ(judges(), std::vector<int>{perfectPlus});
}

TEST_F(BlockNoteJudgeTest, AChordIsTwoFingersAndASecondFingerOnATileIsIgnored) {
    play({note(2, 0), note(2, 3)});
    press(0, 0.02, 1);
    touchDown(2, headOf(0));
    touchDown(3, headOf(1));
    EXPECT_EQ(judges(), (std::vector<int>{2, 2}));
    EXPECT_EQ(GameData::getInstance()->getSongComob(), 2);
    // Two taps share 10000 points, 5000 each, and each perfect-plus adds one.
    EXPECT_EQ(score(), 2 * 5001);
}

} // namespace
