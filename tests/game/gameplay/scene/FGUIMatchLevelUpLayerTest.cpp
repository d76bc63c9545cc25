/*
 * Wins matches from a chosen integral and checks when a stage counts as passed, what it pays and
 * what the popup shows. The integral and the diamonds are stored as soon as the result opens; the
 * popup comes half a second later and only shows them, so leaving early loses nothing. The tests
 * look at the stored values and the labels separately, and restart the game to see that a stage is
 * not paid twice.
 */
#include "game/gameplay/scene/FGUIMatchLevelUpLayer.h"

#include "game/screens/home/FGUICollectEffect.h"
#include "game/screens/home/FGUIHomeScene.h"

#include "gameplay/scene/MatchOverFixture.h"

#include <algorithm>
#include <string>

namespace {

/// Matches won from a saved integral: each first place pays the prize of the stage reached.
class FGUIMatchLevelUpLayerTest : public MatchOverFixture {
protected:
    /// The integral saved by earlier matches, as the next start of the game reads it.
    void saveIntegral(int integral) {
        // setMatchIntegral adds to the integral, so the difference is passed: from 0, a target of
        // 90 adds 90. startPk then sets the match up from the saved value.
        match().setMatchIntegral(integral - match().getMatchIntegral());
        startPk();
    }

    // Null while no popup is open, which the tests use to check that it has not come yet.
    FGUIMatchLevelUpLayer* popup() const { return front<FGUIMatchLevelUpLayer>(); }
};

TEST_F(FGUIMatchLevelUpLayerTest, ReachingTheMarkPassesTheStageAndShowsItHalfASecondLater) {
    saveIntegral(90);
    data().setTotalDiamond(5, "test");
    winMatch();
    ASSERT_EQ(match().getMatchIntegral(), 100) << "exactly the first stage's mark";
    EXPECT_EQ(match().getMatchStageNumber(), 1);
    EXPECT_EQ(data().getTotalDiamond(), 25) << "the stage's diamonds are stored with the integral";
    // The two waits stand on both sides of the half second: no popup at 0.45 s, the popup at 0.55
    // s.
    wait(0.45);
    EXPECT_EQ(popup(), nullptr);
    wait(0.1);
    ASSERT_NE(popup(), nullptr);
    EXPECT_EQ(popup()->getSortingOrder(), 9999);
    EXPECT_EQ(popup()->getReward(), 20);
    EXPECT_EQ(text("m_title"), "Stage up!");
    // The popup names the stage reached. Stages count from 0 and pictures from 1, so stage 1 is
    // "Silver" with pk_lv_2.
    EXPECT_EQ(text("m_stageName"), "Silver");
    EXPECT_EQ(text("m_reward"), "Congratulations!");
    EXPECT_EQ(text("m_rewardDiamond"), "+20");
    EXPECT_EQ(text("m_continueBtn"), "Tap to continue");
    EXPECT_EQ(root->child("m_stageLoader")->getIcon(), "match/pk_lv_2.png");
    EXPECT_EQ(played("sound/matchRankup.mp3"), 1);
    EXPECT_EQ(text("m_diamonds"), "5") << "the counter waits for the flight";

    const engine::Vec2 button = centreOf(*root->child("m_continueBtn"));
    // Two fingers at once and a tap after them must still close the popup once and start a single
    // flight.
    pressTogether({button, button});
    tapAt(button);
    EXPECT_EQ(popup(), nullptr);
    // The flight of the match's coins can still be on the root, so flights are counted by type.
    const auto diamondFlights = std::ranges::count_if(root->getChildren(), [](const engine::Ref<engine::Node>& child) {
        const auto* flight = dynamic_cast<const FGUICollectEffect*>(child.get());
        return flight && flight->getType() == FGUICollectEffect::diamondType;
    });
    EXPECT_EQ(diamondFlights, 1);
    EXPECT_EQ(played("sound/startBtn.mp3"), 1);
    // Long enough for the flight to land. Its one post moves the counter from 5 to 25, the amount
    // stored all along.
    wait(1.5);
    EXPECT_EQ(diamondPosts, 1);
    EXPECT_EQ(text("m_diamonds"), "25");
    EXPECT_EQ(data().getTotalDiamond(), 25) << "continuing pays nothing more";
}

TEST_F(FGUIMatchLevelUpLayerTest, BelowTheMarkThereIsNoStageUp) {
    // The first place pays 10, so 89 ends at 99, one short of the mark.
    saveIntegral(89);
    winMatch();
    EXPECT_EQ(match().getMatchIntegral(), 99);
    wait(1);
    EXPECT_EQ(popup(), nullptr);
    EXPECT_EQ(match().getMatchStageNumber(), 0);
    EXPECT_EQ(data().getTotalDiamond(), 0);
}

/// Where the player goes once the stage is passed, before tapping to continue.
enum class Leaves { homeBeforeThePopup, closingTheGameWithThePopupOpen };

class FGUIMatchLevelUpLayerLeaving : public FGUIMatchLevelUpLayerTest, public testing::WithParamInterface<Leaves> {};

TEST_P(FGUIMatchLevelUpLayerLeaving, KeepsTheDiamondsPaidOnceAndTheStageNeverPaysAgain) {
    saveIntegral(90);
    winMatch();
    // Going home happens before the popup is due, and the wait of 1 s runs past that moment to
    // show that it doesn't follow the player. The other way leaves the popup open without a tap.
    if (GetParam() == Leaves::homeBeforeThePopup) {
        tap("m_quitBtn");
        wait(1);
        ASSERT_NE(dynamic_cast<FGUIHomeScene*>(engine::Engine::instance().getRunningScene()), nullptr);
        EXPECT_EQ(popup(), nullptr);
    } else {
        wait(0.6);
        ASSERT_NE(popup(), nullptr);
    }
    EXPECT_EQ(data().getTotalDiamond(), 20);

    // After the restart the integral still stands on the mark of 100, so only the stored stage
    // keeps the prize from being paid again.
    restart();
    EXPECT_EQ(GameData::getInstance()->getTotalDiamond(), 20);
    EXPECT_EQ(match().getMatchIntegral(), 100);
    EXPECT_EQ(match().getMatchStageNumber(), 1);
    EXPECT_FALSE(match().hasIsMatchLevelUp());
}

INSTANTIATE_TEST_SUITE_P(Ways, FGUIMatchLevelUpLayerLeaving,
                         testing::Values(Leaves::homeBeforeThePopup, Leaves::closingTheGameWithThePopupOpen),
                         [](const testing::TestParamInfo<Leaves>& info) {
                             return std::string(info.param == Leaves::homeBeforeThePopup ? "home" : "closed");
                         });

TEST_F(FGUIMatchLevelUpLayerTest, TheLastStagePaysOnceAndStaysTheStageShown) {
    // The last stage's prize is 20: 385 becomes 405 and passes the stage, and the two later wins
    // make 425 and 445 without more diamonds.
    saveIntegral(385);
    ASSERT_EQ(match().getMatchStageNumber(), 2);
    winMatch();
    ASSERT_EQ(match().getMatchIntegral(), 405);
    wait(0.6);
    ASSERT_NE(popup(), nullptr);
    EXPECT_EQ(popup()->getReward(), 40);
    EXPECT_EQ(text("m_stageName"), "Gold") << "there is no stage after the last";
    EXPECT_EQ(root->child("m_stageLoader")->getIcon(), "match/pk_lv_3.png");
    EXPECT_EQ(data().getTotalDiamond(), 40);

    for (int later = 0; later < 2; ++later) {
        SCOPED_TRACE(later);
        // The lobby shows the stage before each match.
        EXPECT_EQ(match().getMatchStageNumber(), 2);
        winMatch();
        // Longer than the popup's half second, so one that was due would be open by now.
        wait(1);
        EXPECT_EQ(popup(), nullptr);
    }
    EXPECT_EQ(match().getMatchIntegral(), 445) << "the last stage's prize is still paid";
    EXPECT_EQ(data().getTotalDiamond(), 40);

    restart();
    EXPECT_EQ(match().getMatchStageNumber(), 2);
    EXPECT_FALSE(match().hasIsMatchLevelUp());
    EXPECT_EQ(GameData::getInstance()->getTotalDiamond(), 40);
}

} // namespace
