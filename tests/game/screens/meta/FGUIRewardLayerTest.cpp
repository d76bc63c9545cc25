/*
 * Opens the reward popup over a scene and checks what its pages show, pay and post. The star task
 * page is left through the close button or a video that ends in one of three ways; the token box
 * pages are built from a table of one reward. The base fixture sets 1000 coins and 20 diamonds, so
 * expected totals are read against those. Claims are caught by an observer that the fixture
 * registers before a popup exists, while payouts show as player totals, flights on the UI root and
 * posted notifications.
 */
#include "game/screens/meta/FGUIRewardLayer.h"

#include "game/data/NotificationPayloads.h"
#include "game/screens/home/SongListNotifications.h"

#include "ui/ProgressBar.h"

#include "engine/Skeleton.h"

#include "RewardFixture.h"

namespace {

using songlist::Video;

class FGUIRewardLayerTest : public rewards::RewardFixture {
protected:
    FGUIRewardLayerTest() {
        engine::Engine::instance().notifications().observe(_listener, notifyChangeStarTaskUi,
                                                           [this](engine::Object* payload) {
                                                               // The ASSERT below returns from this lambda alone,
                                                               // so a payload of another type fails the test and
                                                               // adds no level, while the test itself runs on.
                                                               const auto* level = dynamic_cast<CCInt*>(payload);
                                                               ASSERT_NE(level, nullptr);
                                                               claimedLevels.push_back(level->value);
                                                           });
    }

    // One frame is stepped after opening, which leaves the popup still coming in. Tests that press
    // its buttons wait a second first.
    FGUIRewardLayer& openStarTask(int level) {
        initSongs();
        navigation::openRewardLayer(level, FGUIRewardLayer::starTaskPage);
        step(frame);
        FGUIRewardLayer* popup = front<FGUIRewardLayer>();
        EXPECT_NE(popup, nullptr);
        return *popup;
    }

    // Relies on the popup's first child being the component that holds the controller "c1" and the
    // "dim"; a child put in front of it would break these lookups.
    ui::Component& view(const FGUIRewardLayer& popup) const {
        return *dynamic_cast<ui::Component*>(popup.getChildren().front().get());
    }

    // Levels in the order of their claims. Comparing the whole vector catches a missing claim as
    // well as a repeated one.
    std::vector<int> claimedLevels;

private:
    engine::Ref<engine::Object> _listener = engine::make<engine::Object>();
};

TEST_F(FGUIRewardLayerTest, CollectingAStarTaskPaysAtOnceWithOneFlightAndClaimsTheMilestoneOnce) {
    FGUIRewardLayer& popup = openStarTask(2);
    EXPECT_EQ(popup.getSortingOrder(), 9999);
    EXPECT_EQ(popup.getSize(), (engine::Size{720, 1280}));
    EXPECT_EQ(view(popup).getController("c1")->getSelectedIndex(), 0);
    EXPECT_LT(view(popup).child("dim")->getAlpha(), 1) << "the popup is still coming in";
    wait(1);
    EXPECT_EQ(view(popup).child("dim")->getAlpha(), 1);
    EXPECT_EQ(popup.child("m_reward")->getText(), "Congratulations!");
    EXPECT_EQ(popup.child("m_coin")->getText(), "+100");
    EXPECT_EQ(popup.child("m_diamond")->getText(), "+1");
    EXPECT_EQ(popup.child("m_closeBtn")->getText(), "Tap to continue");
    EXPECT_TRUE(isShown(*popup.child("m_videoBtn")));
    EXPECT_FALSE(isShown(*popup.child("m_playBtn"))) << "the token box's button is on its own pages";
    EXPECT_EQ(bannerCalls(), std::vector<bool>{true});

    // Dropped here so that the single click counted at the end can come only from the presses that
    // follow.
    speaker.effects.clear();
    pressWithTwoFingers(popup.child("m_closeBtn"));
    // 1000 + 100 coins and 20 + 1 diamonds. A second payment by the other finger would give 1200
    // and 22.
    EXPECT_EQ(player().getTotalCoins(), 1100);
    EXPECT_EQ(player().getTotalDiamond(), 21);
    EXPECT_EQ(claimedLevels, std::vector<int>{2});
    EXPECT_EQ(count<FGUIRewardLayer>(), 0);
    EXPECT_EQ(bannerCalls(), (std::vector<bool>{true, false})) << "the scene shows no banner";
    ASSERT_EQ(flights().size(), 1u);
    EXPECT_EQ(flights().front()->getType(), FGUICollectEffect::coinAndDiamondType);
    EXPECT_EQ(flights().front()->getSortingOrder(), 10000);
    // The totals checked above have already grown, yet their change is posted only after the
    // flight ends, so a display that listens to these names updates on landing.
    EXPECT_TRUE(postsOf({"change_total_coins", "change_total_diamond"}).empty()) << "announced when they land";
    untilLanded();
    EXPECT_EQ(postsOf({"change_total_coins", "change_total_diamond"}),
              (std::vector<std::string>{"change_total_coins", "change_total_diamond"}));
    EXPECT_EQ(played("sound/startBtn.mp3"), 1);
}

// How a video ends and what must follow. The field `closes` also decides whether one claim and one
// flight are expected, or none.
struct StarVideo {
    Video video;
    int coins;
    int diamonds;
    bool closes;
};

class StarVideoTest : public FGUIRewardLayerTest, public testing::WithParamInterface<StarVideo> {};

TEST_P(StarVideoTest, OnlyAWatchedVideoPaysThreeTimesOver) {
    const StarVideo answer = GetParam();
    hostHasVideo(answer.video != Video::Missing);
    FGUIRewardLayer& popup = openStarTask(3);
    wait(1);
    pressWithTwoFingers(popup.child("m_videoBtn"));
    finishVideo(answer.video);
    EXPECT_EQ(player().getTotalCoins(), answer.coins);
    EXPECT_EQ(player().getTotalDiamond(), answer.diamonds);
    EXPECT_EQ(count<FGUIRewardLayer>(), answer.closes ? 0 : 1);
    EXPECT_EQ(claimedLevels, answer.closes ? std::vector<int>{3} : std::vector<int>{});
    EXPECT_EQ(flights().size(), answer.closes ? 1u : 0u);
    // The checks below count requested videos, so the case without one ends with its alert.
    if (answer.video == Video::Missing) {
        EXPECT_EQ(alerts(), std::vector<std::string>{"No video is ready right now. Please try again later."});
        return;
    }
    EXPECT_EQ(videoPlacements(), std::vector<std::string>{"starreward"}) << "one video for two fingers";
    if (answer.closes)
        return;
    // The popup that stays takes the next try.
    tap(popup.child("m_videoBtn"));
    // The first request and this one make two. A popup still locked by its unfinished try would
    // leave the count at 1.
    EXPECT_EQ(videoPlacements().size(), 2u);
}

// The watched video adds 300 coins and 3 diamonds to the starting 1000 and 20, three times the 100
// and 1 that the test above collects.
INSTANTIATE_TEST_SUITE_P(Videos, StarVideoTest,
                         testing::Values(StarVideo{Video::Watched, 1300, 23, true},
                                         StarVideo{Video::Cancelled, 1000, 20, false},
                                         StarVideo{Video::Missing, 1000, 20, false}));

// The parameter serves as the chest kind in the table, the page asked for and the expected index
// of "c1", so these three numberings must agree.
class TokenBoxPageTest : public FGUIRewardLayerTest, public testing::WithParamInterface<int> {};

TEST_P(TokenBoxPageTest, ShowsTheChestOfItsKindAndTheTokensTowardIt) {
    const int kind = GetParam();
    // A single row that needs 20 tokens, with 7 collected. This call also loads the songs, so the
    // test opens the popup without openStarTask.
    collectToward({{.kind = kind, .tokens = 20}}, 0, 7);
    navigation::openRewardLayer(0, kind);
    step(frame);
    FGUIRewardLayer* popup = front<FGUIRewardLayer>();
    ASSERT_NE(popup, nullptr);
    wait(1);
    EXPECT_EQ(view(*popup).getController("c1")->getSelectedIndex(), kind);
    // The bar counts in percent: 7 of 20 tokens is 35.
    EXPECT_FLOAT_EQ(popup->child<ui::ProgressBar>("m_rewardPro")->getValue(), 35);
    EXPECT_EQ(popup->child("m_rewardPro.score")->getText(), "7/20");
    EXPECT_EQ(popup->child("m_tips")->getText(), "Collect tokens to open the box");
    EXPECT_EQ(popup->child("m_playBtn")->getText(), "Play");
    EXPECT_FALSE(isShown(*popup->child("m_videoBtn"))) << "the star task's buttons are on its own page";
    const auto* chest = dynamic_cast<const engine::Skeleton*>(popup->child("m_chest")->getContent());
    ASSERT_NE(chest, nullptr);
    EXPECT_EQ(chest->getAnimation(), "idle");
    EXPECT_TRUE(chest->isPlaying()) << "the closed chest waits, bobbing";

    player().setPlaySongID(10001);
    speaker.effects.clear();
    pressWithTwoFingers(popup->child("m_playBtn"));
    EXPECT_EQ(player().getSelectSongType(), 222);
    EXPECT_EQ(SongRecordManager::getInstance()->getCurPlaySong()->getSongID(), 10001);
    EXPECT_EQ(roads, std::vector<std::string>{"download"}) << "one run for two fingers";
    // The fixture records the road instead of taking it, so the scene is not replaced and the same
    // popup can still be closed below.
    EXPECT_EQ(count<FGUIRewardLayer>(), 1) << "the new scene takes the popup with it";
    EXPECT_EQ(played("sound/startBtn.mp3"), 1);

    tap(popup->child("m_returnBtn"));
    EXPECT_EQ(count<FGUIRewardLayer>(), 0);
    EXPECT_EQ(player().getTotalCoins(), 1000);
}

// Index 0 of the controller belongs to the star task, so the chest pages start at 1.
INSTANTIATE_TEST_SUITE_P(Chests, TokenBoxPageTest, testing::Values(1, 2, 3));

} // namespace
