/*
 * Opens the result of a match and checks the places, the payments, the rows and the ways on from
 * there. The fixture plays the match through setUpMatch, score and finish or fail, or through
 * winMatch in one go; then the scene ranks the four entries and pays the player. Points and coins
 * are stored at once, while the coin counter waits for a flight, so the tests check stored amounts
 * and labels apart. Where a button leads on, the road is recorded instead of taken, which keeps
 * the scene open for further touches.
 */
#include "game/gameplay/scene/FGUIMatchOverScene.h"

#include "game/gameplay/scene/FGUIMatchLevelUpLayer.h"
#include "game/gameplay/scene/FGUIMatchOverItem.h"
#include "game/screens/home/FGUICollectEffect.h"
#include "game/screens/home/FGUIHomeScene.h"

#include "ui/List.h"
#include "ui/Transition.h"

#include "gameplay/scene/MatchOverFixture.h"

#include <ostream>
#include <string>
#include <vector>

namespace {

class FGUIMatchOverSceneTest : public MatchOverFixture {
protected:
    // Counts the posts about coins from before the match starts, so a second post at any moment of
    // a test would show.
    FGUIMatchOverSceneTest() {
        engine::Engine::instance().notifications().observe(listener, notifyChangeTotalCoins,
                                                           [this](engine::Object*) { ++coinPosts; });
    }

    // Counts places from 0, as the list does, while getRankNumber and placeReward count from 1.
    // The rows exist only once the result is open.
    FGUIMatchOverItem& row(int place) const {
        return *dynamic_cast<FGUIMatchOverItem*>(main().child<ui::List>("m_list")->getChildAt(place));
    }

    int coinPosts = 0;
};

TEST(FGUIMatchOverScenePlaces, PayTheirShareOfThePrizeRoundedUpInSinglePrecision) {
    struct Prize {
        int prize;
        std::array<int, 4> rewards;
    };
    // In double precision 0.4 x 10 and 0.1 x 10 would round up to 5 and 2.
    const Prize prizes[] = {{10, {10, 7, 4, 1}}, {15, {15, 11, 6, 2}}, {0, {0, 0, 0, 0}}, {60, {60, 42, 24, 6}}};
    for (const Prize& each : prizes)
        for (int place = 1; place <= 4; ++place)
            EXPECT_EQ(FGUIMatchOverScene::placeReward(each.prize, place), each.rewards[static_cast<size_t>(place - 1)])
                << each.prize << " place " << place;
}

/// How a match ended, and the places that the result gives: 0 is the player, 1 to 3 the robots.
struct Ending {
    const char* name;
    // The totals after each step, not what was added: the player's points, then those of the three
    // robots. Several steps are needed where an earlier order decides a tie.
    std::vector<std::pair<int, std::array<int, 3>>> steps;
    /// The robots out when the player failed; empty for a finished song.
    std::vector<bool> droppedOut;
    // Lists who stands on each place, first place first: {2, 0, 3, 1} means robot 2, the player,
    // robot 3, robot 1.
    std::array<int, 4> places;
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of Ending. Without
// it a failing case would be printed as raw bytes.
void PrintTo(const Ending& ending, std::ostream* out) {
    *out << ending.name;
}

class FGUIMatchOverSceneEndings : public FGUIMatchOverSceneTest, public testing::WithParamInterface<Ending> {};

TEST_P(FGUIMatchOverSceneEndings, PlaceThoseStillPlayingFirstAndPayThePlayersPlace) {
    const Ending& ending = GetParam();
    setUpMatch();
    for (const auto& [mine, theirs] : ending.steps)
        score(mine, theirs);
    if (ending.droppedOut.empty())
        finish();
    else
        fail({ending.droppedOut[0], ending.droppedOut[1], ending.droppedOut[2]});
    // Fixes the numbering of `places` before the result sorts anything. The entries are then
    // compared by address, so two with equal points can't be mistaken for each other.
    const std::array<RobotModel*, 4> entries{me, robots[0], robots[1], robots[2]};
    const FGUIMatchOverScene& result = openResult();

    // The shares of a prize of 10, the stage's prize in this set-up.
    const int rewards[] = {10, 7, 4, 1};
    for (int place = 0; place < 4; ++place) {
        SCOPED_TRACE(place + 1);
        const RobotModel& entry = *entries[static_cast<size_t>(ending.places[static_cast<size_t>(place)])];
        EXPECT_EQ(result.getEnddingRobots()[static_cast<size_t>(place)].get(), &entry);
        EXPECT_EQ(entry.getRankNumber(), place + 1);
        EXPECT_EQ(entry.getRewardScore(), rewards[place]);
        const FGUIMatchOverItem& shown = row(place);
        EXPECT_EQ(shown.child("m_rankNumber")->getText(), (std::array{"1st", "2nd", "3rd", "4th"}[place]));
        EXPECT_EQ(page(shown, "place"), place);
        EXPECT_EQ(shown.child("m_playName")->getText(), entry.getRobotName());
        EXPECT_EQ(shown.child("m_totalScore")->getText(), std::to_string(entry.getScore()));
        EXPECT_EQ(shown.child("m_score")->getText(), "+" + std::to_string(rewards[place]));
        EXPECT_EQ(page(shown, "c1"), entry.getIsMe() ? 1 : 0);
        EXPECT_EQ(page(shown, "c2"), entry.getIsDead() ? 0 : 1);
        EXPECT_EQ(shown.child("m_headBtn.frame")->getIcon(), "frame/ph_pic_0.png");
        EXPECT_FALSE(shown.child("m_headBtn.icon.icon")->getIcon().empty());
    }
    // Finds the player's place from the expected order: in {2, 0, 3, 1} the 0 stands second, so 7
    // points go to the match integral. The robots' rewards are shown in their rows but not added
    // to it.
    const int myPlace = static_cast<int>(std::ranges::find(ending.places, 0) - ending.places.begin());
    EXPECT_EQ(match().getMatchIntegral(), rewards[myPlace]);
    EXPECT_EQ(text("m_Integral"), std::to_string(rewards[myPlace]));
}

// "finishedSecond" sorts 90, 80, 70 and 60 by points alone. In "failedWhileTwoPlay" the robots
// with 50 and 40 stand above the player's 120, and the two who are out follow by points, 120
// before 100. In "failedLastToPlay" nobody is left playing, so points decide again: 50, 40, 30,
// 20.
INSTANTIATE_TEST_SUITE_P(
    Matches, FGUIMatchOverSceneEndings,
    testing::Values(Ending{"finishedSecond", {{80, {60, 90, 70}}}, {}, {2, 0, 3, 1}},
                    // The player's best score counts for nothing once out: both robots still playing rank above.
                    Ending{"failedWhileTwoPlay", {{120, {50, 40, 100}}}, {false, false, true}, {1, 2, 0, 3}},
                    Ending{"failedLastToPlay", {{30, {50, 40, 20}}}, {true, true, true}, {1, 2, 0, 3}},
                    // A tie keeps the order of the step before it: whoever got there first stays ahead.
                    Ending{"tieWonEarlier", {{50, {40, 30, 20}}, {50, {50, 30, 20}}}, {}, {0, 1, 2, 3}},
                    Ending{"tieLostEarlier", {{40, {50, 30, 20}}, {50, {50, 30, 20}}}, {}, {1, 0, 2, 3}}),
    [](const testing::TestParamInfo<Ending>& info) { return std::string(info.param.name); });

TEST_F(FGUIMatchOverSceneTest, ShowsTheSongTheCountersAndTheRowsOneByOne) {
    data().setTotalCoins(300, "test");
    data().setTotalDiamond(12, "test");
    winMatch();
    EXPECT_EQ(text("m_finish"), "Match over");
    EXPECT_EQ(text("m_name"), "Moonlight Sonata");
    EXPECT_EQ(text("m_author"), "Ludwig van Beethoven");
    EXPECT_EQ(page(*main().child<ui::Component>("m_hardState"), "c1"), 2);
    EXPECT_EQ(text("m_coins"), "300") << "before this match's coins";
    EXPECT_EQ(text("m_diamonds"), "12");
    EXPECT_EQ(text("m_quitBtn"), "Home");
    EXPECT_EQ(text("m_matchBtn"), "Rematch");
    EXPECT_EQ(row(0).child("m_progress")->getText(), "Still playing…");
    EXPECT_EQ(std::ranges::count(bannerCalls(), true), 1);
    EXPECT_EQ(main().child<ui::List>("m_list")->getNumChildren(), 4);
    EXPECT_EQ(main().child<ui::List>("m_list")->getScrollAxis(), ui::ScrollPane::Axis::None);

    // The rows come 0.15 s apart.
    wait(0.2);
    // After 0.2 s the second row, due at 0.15 s, is moving, and the fourth, due at 0.45 s, is
    // still unseen. One second in, all four have arrived.
    EXPECT_TRUE(row(1).getTransition("t0")->isPlaying());
    EXPECT_EQ(row(3).getAlpha(), 0);
    EXPECT_FALSE(row(3).getTransition("t0")->isPlaying());
    wait(0.8);
    for (int place = 0; place < 4; ++place)
        EXPECT_EQ(row(place).getAlpha(), 1) << place;
}

struct Coins {
    int points;
    int paid;
};

class FGUIMatchOverSceneCoins : public FGUIMatchOverSceneTest, public testing::WithParamInterface<Coins> {};

// Rounds up: 95 points give 9.5 and pay 10, 11 give 1.1 and pay 2. The stored total changes before
// the flight, the label after it.
TEST_P(FGUIMatchOverSceneCoins, ATenthOfThePointsIsPaidAtOnceAndFliesToTheCounter) {
    data().setTotalCoins(300, "test");
    winMatch(GetParam().points);
    EXPECT_EQ(data().getTotalCoins(), 300 + GetParam().paid);
    EXPECT_NE(front<FGUICollectEffect>(), nullptr) << "the flight plays even for no coins";
    EXPECT_EQ(front<FGUICollectEffect>()->getSortingOrder(), 10000);
    EXPECT_EQ(text("m_coins"), "300");
    // Outlasts the flight. Its end brings the one post, also when no coins were won, and removes
    // the effect.
    wait(1.5);
    EXPECT_EQ(coinPosts, 1);
    EXPECT_EQ(text("m_coins"), std::to_string(300 + GetParam().paid));
    EXPECT_EQ(front<FGUICollectEffect>(), nullptr);
}

// 0.1 x 10 is 1 in single precision, and a little more than 1 in double precision.
INSTANTIATE_TEST_SUITE_P(Points, FGUIMatchOverSceneCoins,
                         testing::Values(Coins{95, 10}, Coins{0, 0}, Coins{10, 1}, Coins{11, 2}));

TEST_F(FGUIMatchOverSceneTest, APlayerWhoLeavesAtOnceIsPaidOnce) {
    data().setTotalCoins(300, "test");
    winMatch(95);
    tap("m_quitBtn");
    // Longer than the flight would have taken, so a payment tied to its end would show as a second
    // one on top of 310.
    wait(2);
    ASSERT_NE(dynamic_cast<FGUIHomeScene*>(engine::Engine::instance().getRunningScene()), nullptr);
    EXPECT_EQ(data().getTotalCoins(), 310);
    EXPECT_EQ(match().getMatchIntegral(), 10);

    restart();
    EXPECT_EQ(GameData::getInstance()->getTotalCoins(), 310);
    EXPECT_EQ(match().getMatchIntegral(), 10);
}

struct Way {
    const char* name;
    const char* button;
    std::vector<std::string> roads;
};

class FGUIMatchOverSceneWays : public FGUIMatchOverSceneTest, public testing::WithParamInterface<Way> {};

// Touches the button with two fingers, then again, then both buttons. The recorded road leaves the
// scene open, so these later touches reach it and could add a second road.
TEST_P(FGUIMatchOverSceneWays, EachWayOnIsTakenOnceHoweverOftenItIsTouched) {
    const Way& way = GetParam();
    winMatch();
    navigation::recordRoadsIn(&roads);
    ui::Object& button = *main().child(way.button);
    pressWithTwoFingers(&button);
    EXPECT_EQ(roads, way.roads);
    // The button is switched off by the first touch. The other button is held back too, as the
    // same list of roads after the loop shows.
    EXPECT_FALSE(button.isTouchable());
    tap(button);
    for (const char* other : {"m_quitBtn", "m_matchBtn"})
        tap(*main().child(other));
    EXPECT_EQ(roads, way.roads) << "the first way taken is the only one";
    EXPECT_EQ(played("sound/startBtn.mp3"), 1);
    EXPECT_TRUE(data().getIsMatchState()) << "the home opens on its PK tab, and a rematch is a match";
}

INSTANTIATE_TEST_SUITE_P(Buttons, FGUIMatchOverSceneWays,
                         testing::Values(Way{"home", "m_quitBtn", {"home"}}, Way{"rematch", "m_matchBtn", {"match"}}),
                         [](const testing::TestParamInfo<Way>& info) { return std::string(info.param.name); });

// The road is recorded only, so the state seen here is what the button itself prepared: a new
// song, and four entries with no points and nobody out.
TEST_F(FGUIMatchOverSceneTest, ARematchSetsUpANewMatchOnASongOfTheStage) {
    winMatch();
    navigation::recordRoadsIn(&roads);
    tap("m_matchBtn");
    ASSERT_EQ(roads, std::vector<std::string>{"match"});
    const SongRecordModel* song = SongRecordManager::getInstance()->getCurPlaySong();
    ASSERT_NE(song, nullptr);
    EXPECT_EQ(song->getHardState(), 1) << "the stage's songs are all easy";
    for (int index = 0; index < 4; ++index) {
        EXPECT_EQ(match().getRobotByIndex(index)->getScore(), 0) << index;
        EXPECT_FALSE(match().getRobotByIndex(index)->getIsDead()) << index;
    }
}

TEST_F(FGUIMatchOverSceneTest, ARematchWithoutASongStartsNothingAndLeavesTheWayHome) {
    // Replaces the stage with one that finds no song for a match. startPk has to follow, so that
    // the match is set up from this table.
    writeResource("data/rank.csv", "ID,level\nid,level\n1,1,Bronze,0,0,0,0,0,100,20,0,0,0,0,10\n");
    startPk();
    winMatch();
    navigation::recordRoadsIn(&roads);
    tap("m_matchBtn");
    // A rematch that finds no song uses up its own button but does not count as the way taken, so
    // the home button still works.
    EXPECT_EQ(roads, std::vector<std::string>{});
    EXPECT_FALSE(main().child("m_matchBtn")->isTouchable());
    tap("m_quitBtn");
    EXPECT_EQ(roads, std::vector<std::string>{"home"});
}

class FGUIMatchOverSceneFavourite : public FGUIMatchOverSceneTest, public testing::WithParamInterface<bool> {};

TEST_P(FGUIMatchOverSceneFavourite, TheHeartStartsFromTheSavedFlagAndSavesEachChange) {
    const bool saved = GetParam();
    // Saved before the result opens, because the heart takes its state from the record at that
    // moment.
    SongRecordManager::getInstance()->saveCollection(songID, saved);
    winMatch();
    auto& heart = *main().child<ui::Button>("m_collectBtn");
    EXPECT_EQ(heart.isSelected(), saved);
    EXPECT_EQ(played("sound/favoriteBtn.mp3"), 0) << "showing the flag changes nothing";

    tap(heart);
    EXPECT_EQ(SongRecordManager::getInstance()->getRecord(songID)->getIsCollection(), !saved);
    // The transition plays when the flag is set and not when it is cleared: starting from false
    // the first tap plays it, starting from true it doesn't.
    EXPECT_EQ(heart.getTransition("t0")->isPlaying(), !saved) << "the heart pops as it fills";
    tap(heart);
    EXPECT_EQ(SongRecordManager::getInstance()->getRecord(songID)->getIsCollection(), saved);
    EXPECT_EQ(played("sound/favoriteBtn.mp3"), 2);

    // Two taps bring the flag back to its first value. Loading songs and records anew shows that
    // the second change was saved as well, not just held in memory.
    restart();
    SongManger::getInstance()->init();
    SongRecordManager::getInstance()->init();
    EXPECT_EQ(SongRecordManager::getInstance()->getRecord(songID)->getIsCollection(), saved);
}

INSTANTIATE_TEST_SUITE_P(Saved, FGUIMatchOverSceneFavourite, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "favourite" : "notFavourite");
                         });

TEST_F(FGUIMatchOverSceneTest, WithoutACurrentSongTheSceneStaysEmptyAndPaysNothing) {
    setUpMatch();
    score(80, {10, 20, 30});
    finish();
    // The match is finished and would pay, so the missing song is the one thing that keeps the
    // integral and the coins at 0.
    SongRecordManager::getInstance()->setCurPlaySong(nullptr);
    navigation::openMatchOver();
    // The result scene takes over in this step, and it must do so even though it builds no "main"
    // component.
    step(frame);
    auto* result = dynamic_cast<FGUIMatchOverScene*>(engine::Engine::instance().getRunningScene());
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->getUIRoot()->optionalChild("main"), nullptr);
    EXPECT_EQ(match().getMatchIntegral(), 0);
    EXPECT_EQ(data().getTotalCoins(), 0);
}

} // namespace
