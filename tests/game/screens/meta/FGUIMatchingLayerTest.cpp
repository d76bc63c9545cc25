/*
 * Checks the PK lobby on a test scene: what it shows for a saved integral, the rules and rank
 * popups it opens, and what a press of the match button starts. The fixture's constructor sets the
 * clock, the network answer, the stage table and the robots' names; a test then calls startWith to
 * load the match data and buildLobby to put a lobby on the root, in that order. Departures to
 * other scenes end up as strings in roads and are not travelled. MatchingTabTest switches that
 * recording off to enter a real home scene, and the last test walks the shipped stages instead of
 * the four written here.
 */
#include "game/screens/meta/FGUIMatchingLayer.h"

#include "game/core/Navigation.h"
#include "game/core/SortingOrders.h"
#include "game/data/SongWaveManger.h"
#include "game/data/activity/ActivityManager.h"
#include "game/data/match/MatchManger.h"
#include "game/screens/ProfilePictures.h"
#include "game/screens/home/FGUIChangView.h"
#include "game/screens/home/FGUICoinsView.h"
#include "game/screens/home/FGUIHomeScene.h"
#include "game/screens/home/FGUINetWorkLayer.h"
#include "game/screens/meta/FGUIMatchRankDialog.h"
#include "game/screens/meta/FGUIMatchRankItem.h"
#include "game/screens/meta/FGUIMatchRuleLayer.h"

#include "ui/Controller.h"
#include "ui/List.h"
#include "ui/Loader.h"
#include "ui/ProgressBar.h"

#include "ShippedResources.h"
#include "screens/ScreenFixture.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

/// Noon UTC on the day the PK ladder opened: the global rank of an integral is then the same on every run.
constexpr int64_t ladderOpened = 1'714'132'800;

// Two lines stand before the first stage: the column keys, then a line of captions. Read against
// them, the Bronze row below has 100 under easy, 100 under rankIntegral, 10 under diamonds and 20
// under scoreprize.
constexpr char rankHeaders[] = "ID,level,stageName,easy,normal,hard,expert,crazy,rankIntegral,diamonds,profile,frame,"
                               "banner,song,scoreprize\nstage,level,name,%,%,%,%,%,pass,diamonds,pic,frame,banner,"
                               "song,first place\n";
/// Four stages passed at 100, 200, 200 and 300; the third has no width. Every match song is easy.
constexpr char stages[] = "1,1,Bronze,100,0,0,0,0,100,10,0,0,0,0,20\n"
                          "2,2,Silver,100,0,0,0,0,200,20,0,0,0,0,30\n"
                          "3,3,Gold,100,0,0,0,0,200,30,0,0,0,0,40\n"
                          "4,4,Platinum,100,0,0,0,0,300,40,0,0,0,0,50\n";

/// The PK tab on the shipped catalogue and robots, the stages above, and a player called Ana. The roads to other
/// scenes are written down.
class FGUIMatchingLayerTest : public ScreenFixture {
protected:
    // The tables are only written here; they take effect when startWith calls init, so a test can
    // still replace one before that call. The recorder gets the address of roads, which the
    // destructor has to take back.
    FGUIMatchingLayerTest() {
        clock.setWallTime(ladderOpened);
        hasNetwork(true);
        writeResource("data/rank.csv", std::string(rankHeaders) + stages);
        writeResource("data/nick_name.json", R"({"nickname": ["Bo", "Cai", "Dee", "Eli", "Fay"]})");
        data().setPlayerName("Ana");
        openScene();
        navigation::recordRoadsIn(&roads);
    }
    // A destructor's body runs before the members are destroyed, so the recorder lets go of roads
    // while the vector still exists.
    ~FGUIMatchingLayerTest() override { navigation::recordRoadsIn(nullptr); }

    // Sets the answer to the platform's network question. It may be changed while a lobby is up:
    // the next press of the match button goes by the new answer.
    void hasNetwork(bool connected) { java.answers["FunctionLibrary.isNetworkConnect"] = connected; }

    /// The PK data as the start-up reads it, with this integral saved; the rules have been seen.
    static void startWith(int integral, bool tipsSeen = true) {
        // Both values are stored before init, which works out the player's stage from the saved
        // integral. Setting the integral afterwards would leave the stage of the earlier one.
        engine::Engine::instance().store().setInt("key_match_integral", integral);
        // True means that the rules have already been shown, so the lobby leaves them closed;
        // false lets the next lobby open them by itself.
        data().setIsShowMatchTips(tipsSeen);
        MatchManger::getInstance()->init();
    }

    /// A lobby as the home scene builds its PK page, on the running scene.
    FGUIMatchingLayer& buildLobby() {
        // The local handle ends with this call, and from then on the root keeps the lobby alive.
        // The returned reference is good until the lobby is removed from its parent.
        auto lobby = engine::make<FGUIMatchingLayer>();
        lobby->handleInit();
        root->addChild(lobby, 7);
        step(frame);
        return *lobby;
    }

    template <class T>
    std::vector<T*> onRoot() const {
        // Looks at the root's direct children and not deeper, which is where the popups are put.
        // The size of the result serves two checks: 0 for a closed popup, and 1 for one that was
        // not stacked.
        std::vector<T*> found;
        for (const auto& child : root->getChildren())
            if (auto* typed = dynamic_cast<T*>(child.get()))
                found.push_back(typed);
        return found;
    }

    std::string text(const std::string& path) const { return root->child(path)->getText(); }
    static int page(const ui::Component& component) { return component.getController("c1")->getSelectedIndex(); }

    std::vector<std::string> roads;
};

TEST_F(FGUIMatchingLayerTest, ShowsTheStageTheBarAndTheRankOfTheSavedIntegral) {
    struct Case {
        int integral;
        /// The stage that the player stands on, as a stage-up leaves it; -1 for the one the integral reaches.
        int stage;
        // The name and the level belong to the stage the player stands on, not to the one the
        // integral would reach: 80 on stage 1 is still Silver, level 2.
        const char* name;
        int level;
        // The plain integral over the stage's pass mark, without clamping, so 250 on Silver reads
        // "250 / 200" while the bar stops at 100.
        const char* integralText;
        // Percent of the way from the previous stage's pass mark to this one's, held between 0 and
        // 100. For 150 on Silver it is (150 - 100) / (200 - 100) = 50; 80 would fall below 0 and
        // shows 0.
        float bar;
        /// On the day the ladder opened, with no match played.
        int rank;
    };
    // The rank follows from the integral and not from the stage: 150 gives 3648 on Silver and on
    // Gold, and 200 gives 900 on Gold and on Platinum. More points give a smaller number.
    const Case cases[] = {
        {0, -1, "Bronze", 1, "0 / 100", 0, 100000},
        {60, -1, "Bronze", 1, "60 / 100", 60, 51539},
        {150, -1, "Silver", 2, "150 / 200", 50, 3648},
        // Below the stage's start, and past its end.
        {80, 1, "Silver", 2, "80 / 200", 0, 23847},
        {250, 1, "Silver", 2, "250 / 200", 100, 700},
        // A stage of no width is empty until it is reached, and full from then on.
        {150, 2, "Gold", 3, "150 / 200", 0, 3648},
        {200, 2, "Gold", 3, "200 / 200", 100, 900},
        // Reaching 200 passes both stages that end there.
        {200, -1, "Platinum", 4, "200 / 300", 0, 900},
        // Past every stage, the last one shows, full.
        {400, -1, "Platinum", 4, "400 / 300", 100, 100},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << "integral " << test.integral << " on stage " << test.stage);
        startWith(test.integral);
        // Comes after init, which has just chosen a stage from the integral, and before the lobby
        // is built from it. The number counts from zero, so 1 is Silver, whose level is 2.
        if (test.stage >= 0)
            MatchManger::getInstance()->setMatchStageNumber(test.stage);
        FGUIMatchingLayer& lobby = buildLobby();
        EXPECT_EQ(lobby.child("m_stageText")->getText(), test.name);
        EXPECT_EQ(lobby.child("m_stageIcon")->getIcon(), engine::format("match/pk_lv_%d.png", test.level));
        EXPECT_EQ(lobby.child("m_levelText")->getText(), test.integralText);
        EXPECT_FLOAT_EQ(static_cast<float>(lobby.child<ui::ProgressBar>("m_matchPro")->getValue()), test.bar);
        const ui::Object& rankButton = *lobby.child("m_rankingBtn");
        // 100000 is where the ranks stop being counted: the text becomes "100000+" and the button
        // is hidden. A rank of 51539 is still shown as it is.
        const bool ranked = test.rank < 100000;
        EXPECT_EQ(rankButton.getText(), std::to_string(test.rank) + (ranked ? "" : "+"));
        EXPECT_EQ(rankButton.isVisible(), ranked) << "a rank too far down has no table";
        EXPECT_EQ(lobby.child("m_myRank.m_totalSongWave")->getText(), std::to_string(test.integral));
        // Takes the lobby away before the next case builds its own, or they would pile up on the
        // root. The reference must not be used after this line.
        lobby.removeFromParent();
    }
}

TEST_F(FGUIMatchingLayerTest, ShowsThePlayerWithTheTutorialCoverUntilAPictureIsChosen) {
    // Zero stands for no picture chosen. By the time the lobby is up, the cover of song 19002 has
    // taken its place in the stored data, not just on the screen.
    data().setPlayerProFileID(0);
    data().setPlayerFrameID(3);
    startWith(0);
    FGUIMatchingLayer& lobby = buildLobby();
    const int tutorialCover = SongRecordManager::getInstance()->getRecord(19002)->getCoverID();
    EXPECT_EQ(data().getPlayerProFileID(), tutorialCover) << "it becomes the stored picture";
    EXPECT_EQ(lobby.child("m_myRank.m_headBtn.icon.icon")->getIcon(), ProfilePictures::avatar(tutorialCover));
    EXPECT_EQ(lobby.child("m_myRank.m_headBtn.frame")->getIcon(), "frame/ph_pic_3.png");
    EXPECT_EQ(lobby.child("m_myRank.m_playName")->getText(), "Ana");
    EXPECT_EQ(lobby.child("m_bettleText")->getText(), getLocalString("PK_Title"));
    EXPECT_EQ(lobby.child("m_MatchBtn")->getText(), getLocalString("Match_Button"));
}

TEST_F(FGUIMatchingLayerTest, OpensTheRulesByItselfOnlyTheFirstTimeEver) {
    startWith(0, false);
    buildLobby();
    EXPECT_TRUE(data().getIsShowMatchTips()) << "stored before the page opens";
    // The two waits bracket the opening: nothing after 0.4 seconds, the page after 0.6. The flag
    // is already stored by then, so a player who leaves in between does not get the page again on
    // the next visit.
    wait(0.4);
    EXPECT_TRUE(onRoot<FGUIMatchRuleLayer>().empty());
    wait(0.2);
    ASSERT_EQ(onRoot<FGUIMatchRuleLayer>().size(), 1u);
    FGUIMatchRuleLayer& rules = *onRoot<FGUIMatchRuleLayer>().front();
    EXPECT_EQ(rules.getSortingOrder(), popupOrder);
    EXPECT_EQ(rules.child("m_title")->getText(), getLocalString("PK_Rule_Title"));
    EXPECT_EQ(rules.child("m_match")->getText(), getLocalString("Match_Button"));
    // A text equal to its own key counts as not written, so each of the three rules must differ
    // from its key.
    for (const char* tip : {"PK_Rule_Info1", "PK_Rule_Info2", "PK_Rule_Info3"})
        EXPECT_NE(getLocalString(tip), std::string(tip)) << "the rules are written";
    EXPECT_EQ(rules.child("m_tips3")->getText(), getLocalString("PK_Rule_Info3"));
    EXPECT_EQ(rules.child("m_closeBtn")->getText(), getLocalString("Continue_Button"));
    EXPECT_EQ(bannerCalls(), std::vector<bool>{true});

    // Two fingers on the button must still count as one press: one sound, and a single false after
    // the banner's true.
    pressWithTwoFingers(rules.child("m_closeBtn"));
    EXPECT_TRUE(onRoot<FGUIMatchRuleLayer>().empty());
    EXPECT_EQ(played("sound/startBtn.mp3"), 1);
    EXPECT_EQ(bannerCalls(), (std::vector<bool>{true, false})) << "the home shows no banner";
    // Reads the raw storage instead of the getter, to prove that the flag got there. A missing key
    // or a value of another type throws and fails the test.
    EXPECT_EQ(std::get<int64_t>(storage.values.at("key_show_match_tips")), 1);

    // Another visit home builds another lobby, which leaves the rules closed; the button still opens them.
    buildLobby();
    // A full second is well past the 0.6 in which the first lobby had opened the page.
    wait(1);
    EXPECT_TRUE(onRoot<FGUIMatchRuleLayer>().empty());
    tap("m_tipsBtn");
    EXPECT_EQ(onRoot<FGUIMatchRuleLayer>().size(), 1u);
}

TEST_F(FGUIMatchingLayerTest, TheRankDialogShowsFiveRowsAroundThePlayersRankWhichIsMarked) {
    startWith(400);
    buildLobby();
    EXPECT_EQ(text("m_rankingBtn"), "100");
    tap("m_rankingBtn");
    ASSERT_EQ(onRoot<FGUIMatchRankDialog>().size(), 1u);
    FGUIMatchRankDialog& dialog = *onRoot<FGUIMatchRankDialog>().front();
    EXPECT_EQ(dialog.getSortingOrder(), popupOrder);
    EXPECT_EQ(dialog.child("m_title")->getText(), getLocalString("Match_Rank_Title"));
    EXPECT_EQ(bannerCalls(), std::vector<bool>{true});

    auto& list = *dialog.child<ui::List>("m_list");
    EXPECT_EQ(list.getScrollAxis(), ui::ScrollPane::Axis::None) << "five rows stand still";
    ASSERT_EQ(list.getNumChildren(), 5);
    struct Row {
        int rank;
        int lowest;
        int highest;
        bool isMe;
    };
    // The player's rank stands in the middle with two ranks on each side. A robot's integral is
    // checked against a range and the player's must be exactly 400. The ranges fall from row to
    // row and at most touch, as at 402 between ranks 98 and 99, so a worse rank cannot show more
    // points than a better one.
    const Row rows[] = {{98, 402, 404, false},
                        {99, 400, 402, false},
                        {100, 400, 400, true},
                        {101, 396, 398, false},
                        {102, 394, 396, false}};
    for (int index = 0; index < 5; ++index) {
        SCOPED_TRACE(index);
        auto& row = *dynamic_cast<FGUIMatchRankItem*>(list.getChildAt(index));
        const Row& want = rows[index];
        EXPECT_EQ(row.child("m_rankNumber")->getText(), std::to_string(want.rank));
        const int integral = std::stoi(row.child("m_score")->getText());
        EXPECT_GE(integral, want.lowest);
        EXPECT_LE(integral, want.highest);
        // Page 1 of the row's controller is the player's mark; the four robots stay on page 0.
        EXPECT_EQ(page(row), want.isMe ? 1 : 0);
        EXPECT_EQ(row.child("m_headBtn.frame")->getIcon(), "frame/ph_pic_0.png");
        const std::string name = row.child("m_playName")->getText();
        if (want.isMe)
            EXPECT_EQ(name, "Ana");
        else
            EXPECT_NE(std::string("Bo Cai Dee Eli Fay").find(name), std::string::npos) << name;
        EXPECT_TRUE(row.child("m_headBtn.icon.icon")->getIcon().starts_with("cover/"));
    }

    tap("rankDialog.m_closeBtn");
    EXPECT_TRUE(onRoot<FGUIMatchRankDialog>().empty());
    EXPECT_EQ(bannerCalls(), (std::vector<bool>{true, false}));
}

TEST_F(FGUIMatchingLayerTest, TheMatchButtonSetsUpOneMatchHoweverItIsPressed) {
    startWith(0);
    data().setPlayerProFileID(7);
    FGUIMatchingLayer& lobby = buildLobby();
    // The two-finger press already starts the match, and the tap after it must be ignored. As the
    // road is recorded and not travelled, the lobby is still there to be tapped.
    pressWithTwoFingers(lobby.child("m_MatchBtn"));
    tap(*lobby.child("m_MatchBtn"));
    EXPECT_EQ(roads, std::vector<std::string>{"match"});
    EXPECT_EQ(played("sound/matchClick.mp3"), 1);
    const MatchManger& match = *MatchManger::getInstance();
    // Index 0 holds the player, who sits among the robots with the stored picture 7. A null there
    // means that no match is set up, which the test without network relies on.
    ASSERT_NE(match.getRobotByIndex(0), nullptr) << "the match is set up";
    EXPECT_TRUE(match.getRobotByIndex(0)->getIsMe());
    EXPECT_EQ(match.getRobotByIndex(0)->getRobotHeadID(), 7);
    // Every song of the Bronze stage is easy.
    ASSERT_NE(SongRecordManager::getInstance()->getCurPlaySong(), nullptr);
    EXPECT_EQ(SongRecordManager::getInstance()->getCurPlaySong()->getHardState(), 1);
}

TEST_F(FGUIMatchingLayerTest, WithoutNetworkTheMatchButtonShowsOneToastAndStartsNothing) {
    hasNetwork(false);
    startWith(0);
    FGUIMatchingLayer& lobby = buildLobby();
    // Searches the root afresh at each call and keeps the layers with the toast's name, since the
    // type alone does not tell which layer it is.
    const auto toasts = [this] {
        std::vector<FGUINetWorkLayer*> named;
        for (FGUINetWorkLayer* toast : onRoot<FGUINetWorkLayer>())
            if (toast->getName() == networkLayerName)
                named.push_back(toast);
        return named;
    };
    tap(*lobby.child("m_MatchBtn"));
    tap(*lobby.child("m_MatchBtn"));
    ASSERT_EQ(toasts().size(), 1u) << "not stacked";
    EXPECT_EQ(toasts().front()->getSortingOrder(), popupOrder);
    // The sound answers each press, even though the second one adds no second toast.
    EXPECT_EQ(played("sound/matchClick.mp3"), 2);
    EXPECT_TRUE(roads.empty());
    EXPECT_EQ(MatchManger::getInstance()->getRobotByIndex(0), nullptr) << "no match is set up";

    // Once the toast has gone, the network is back, and the button works.
    wait(3);
    // The toast goes by itself within these three seconds, with no tap to close it.
    EXPECT_TRUE(toasts().empty());
    hasNetwork(true);
    tap(*lobby.child("m_MatchBtn"));
    EXPECT_EQ(roads, std::vector<std::string>{"match"});
}

TEST_F(FGUIMatchingLayerTest, AStageWithoutSongsStartsNoMatchAndTheLobbyStays) {
    // No difficulty has a chance.
    writeResource("data/rank.csv", std::string(rankHeaders) + "1,1,Bronze,0,0,0,0,0,100,10,0,0,0,0,20\n");
    startWith(0);
    FGUIMatchingLayer& lobby = buildLobby();
    tap(*lobby.child("m_MatchBtn"));
    tap(*lobby.child("m_MatchBtn"));
    EXPECT_TRUE(roads.empty());
    // A started match blocks further presses, but a failed try must not: both taps play the sound,
    // and the button stays usable.
    EXPECT_EQ(played("sound/matchClick.mp3"), 2) << "each press is another try";
    EXPECT_TRUE(lobby.isVisible());
}

/// The lobby as the PK tab of a real home scene.
class MatchingTabTest : public FGUIMatchingLayerTest {
protected:
    // The base constructor has switched the recording of roads on. It is switched off last here,
    // so that opening home really changes the scene.
    MatchingTabTest() {
        SongWaveManger::getInstance()->init();
        ActivityManager::getInstance()->init();
        startWith(0);
        navigation::recordRoadsIn(nullptr);
    }

    FGUIHomeScene& openHome() {
        navigation::openHome();
        // The new scene gets one frame before the engine is asked for the running one.
        step(frame);
        auto* home = dynamic_cast<FGUIHomeScene*>(engine::Engine::instance().getRunningScene());
        EXPECT_NE(home, nullptr);
        // Points the fixture at the home scene's own root. Without this, tap and onRoot would go
        // on searching the scene that the constructor opened.
        root = ui::Root::of(home);
        return *home;
    }
};

TEST_F(MatchingTabTest, ThePkTabShowsTheLobbyWithoutTheTopBar) {
    openHome();
    tap("m_pk");
    ASSERT_EQ(onRoot<FGUIMatchingLayer>().size(), 1u);
    FGUIMatchingLayer& lobby = *onRoot<FGUIMatchingLayer>().front();
    EXPECT_TRUE(lobby.isVisible());
    EXPECT_EQ(lobby.getSortingOrder(), 7);
    EXPECT_FALSE(onRoot<FGUICoinsView>().front()->isVisible());
    tap("m_song");
    EXPECT_FALSE(lobby.isVisible());
    tap("m_pk");
    // Coming back must show the same lobby again: the count stays 1, and the reference taken on
    // the first visit turns visible.
    EXPECT_EQ(onRoot<FGUIMatchingLayer>().size(), 1u) << "built once";
    EXPECT_TRUE(lobby.isVisible());
}

TEST_F(MatchingTabTest, AfterAMatchTheHomeOpensOnTheLobby) {
    // Set before home opens, which then chooses the PK tab by itself; nothing is tapped here.
    data().setIsMatchState(true);
    openHome();
    EXPECT_EQ(onRoot<FGUIMatchingLayer>().size(), 1u);
    EXPECT_TRUE(dynamic_cast<const ui::Button*>(root->findPath("m_pk"))->isSelected());
}

using ShippedEmblemsTest = ShippedResources;

TEST_F(ShippedEmblemsTest, EveryShippedStageHasItsOwnEmblem) {
    MatchManger::getInstance()->init();
    std::vector<int> levels;
    for (const engine::Ref<MatchModel>& stage : MatchManger::getInstance()->getStages()) {
        EXPECT_TRUE(engine::Engine::instance().files().exists(engine::format("match/pk_lv_%d.png", stage->getLevel())))
            << stage->getStageName();
        levels.push_back(stage->getLevel());
    }
    // With no stages at all, the loop and the order check below would both pass, so an empty list
    // has to fail by itself.
    EXPECT_FALSE(levels.empty());
    // Sorted with no equal neighbours means strictly rising: 1, 2, 3 passes, while 1, 2, 2 is
    // sorted but has a pair that adjacent_find stops at.
    EXPECT_TRUE(std::ranges::is_sorted(levels) && std::ranges::adjacent_find(levels) == levels.end())
        << "each stage rises to an emblem of its own";
}

} // namespace
