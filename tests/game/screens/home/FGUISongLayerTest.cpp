/*
 * Opens the song page and checks its tabs, banner, daily button, token box, battle pass button and
 * texts. State that the page should start with is set before openPage(); a later change reaches it
 * through a tap, a clock step or a posted notification. Tabs, banner and rows share the player's
 * selected song type and previewed song, so a tap in one place is often checked in another. The
 * box and banner tests run one body over several cases, with the expected result worked out from
 * the case.
 */
#include "game/data/MultiLanguageManager.h"
#include "game/data/NotificationPayloads.h"
#include "game/data/activity/ActivityManager.h"
#include "game/screens/home/SongListNotifications.h"

#include "ui/Loader.h"
#include "ui/ProgressBar.h"
#include "ui/Transition.h"

#include "SongPageFixture.h"

#include <optional>

namespace {

using songlist::SongPageFixture;
using songlist::Video;

/// Tall enough for every row of the catalogue to be made at once.
class WholeSongListTest : public SongPageFixture {
protected:
    // Rows are made only as far as the page needs them, so madeRows() gives the full list of a tab
    // only at this height.
    WholeSongListTest() : SongPageFixture({720, 4600}) {}
};

TEST_F(WholeSongListTest, TheTutorialLeadsTheSongsAndEachTabFiltersInCatalogueOrder) {
    openPage();
    EXPECT_EQ(madeRows(), songlist::allSongsOrder());
    // Marked after the page was opened, so the favourites tab has to filter by the records as they
    // are when it is tapped.
    SongRecordManager::getInstance()->saveCollection(10004, true);
    const struct {
        int tab;
        std::vector<int> rows;
    } tabs[] = {
        {2, {10001, 10002}},
        // The tutorial keeps its place in the catalogue on the other tabs.
        {3, {10001, 19002, 10003, 10011}},
        {4, {10004}},
        {1, songlist::allSongsOrder()},
    };
    // Ends on tab 1 again, which shows that a filter leaves nothing behind. The made rows and the
    // item count are both compared, so a row that is counted but not built would be noticed.
    for (const auto& each : tabs) {
        SCOPED_TRACE(each.tab);
        tap(&tab(each.tab));
        EXPECT_EQ(player().getSelectSongType(), each.tab);
        EXPECT_EQ(madeRows(), each.rows);
        EXPECT_EQ(list().getNumItems(), static_cast<int>(each.rows.size()));
    }
}

TEST_F(WholeSongListTest, AFavouritesTabWithoutFavouritesIsEmptyAtItsTop) {
    openPage();
    tap(&tab(4));
    EXPECT_EQ(list().getNumItems(), 0);
    EXPECT_EQ(list().getScrollPos(), 0);
}

class FGUISongLayerTest : public SongPageFixture {};

// Sliding left means going to a lower tab number. From tab 1 the taps go 1 to 3 right, 3 to 1
// left, 1 to 1 not left, 1 to 4 right and 4 to 2 left.
TEST_F(FGUISongLayerTest, ATabToTheLeftComesInFromTheLeftAndTheSameTabIsRebuilt) {
    openPage();
    std::vector<bool> toTheLeft;
    const engine::Ref<engine::Object> observer = engine::make<engine::Object>();
    engine::Engine::instance().notifications().observe(observer, notifyChangeSongList, [&](engine::Object* payload) {
        // The cast to a reference throws if the payload is of another type, so a wrong payload
        // cannot pass as false.
        toTheLeft.push_back(dynamic_cast<CCCBool&>(*payload).value);
    });
    const struct {
        int tab;
        bool left;
    } taps[] = {{3, false}, {1, true}, {1, false}, {4, false}, {2, true}};
    for (const auto& each : taps) {
        SCOPED_TRACE(each.tab);
        speaker.effects.clear();
        tap(&tab(each.tab));
        ASSERT_FALSE(toTheLeft.empty());
        EXPECT_EQ(toTheLeft.back(), each.left);
        // The rows slide in from the side of the new tab.
        EXPECT_EQ(list().getX() < 0, each.left);
        // Tabs count from 1 and controller pages from 0, hence the minus 1.
        EXPECT_EQ(page->child<ui::Component>("m_selectwitch")->getController("c1")->getSelectedIndex(), each.tab - 1);
        EXPECT_EQ(effects(), std::vector<std::string>{"sound/switchPage_new.mp3"});
    }
    // Five taps must post five notifications; the second tap on tab 1 counts too, because it
    // rebuilds the list.
    EXPECT_EQ(toTheLeft.size(), std::size(taps));
    // Half a second is enough for the slide to end, and the list must then rest at exactly 0.
    wait(0.5);
    EXPECT_EQ(list().getX(), 0);
}

TEST_F(FGUISongLayerTest, TheTopButtonShowsFarDownTheAllSongsListAndRemembersOverOtherTabs) {
    openPage();
    // Called before any scrolling, so the list can reach the positions below and report them
    // unchanged.
    measureEveryRow();
    ui::Object& top = *pageChild("m_topBtn");
    // The button appears at 1500 and is gone again at 1499. The last entry leaves the list at 2000
    // for the tab change that follows.
    const struct {
        float position;
        bool shown;
    } scrolls[] = {{1499, false}, {1500, true}, {1499, false}, {0, false}, {2000, true}};
    for (const auto& each : scrolls) {
        SCOPED_TRACE(each.position);
        list().setScrollPos(each.position);
        // One frame has to pass before the button and the saved position are compared with the new
        // scroll position.
        step(frame);
        EXPECT_EQ(list().getScrollPos(), each.position);
        EXPECT_EQ(top.isVisible(), each.shown);
        EXPECT_EQ(player().getHomeSongListPosY(), each.position);
    }
    tap(&tab(3));
    EXPECT_FALSE(top.isVisible());
    tap(&tab(1));
    EXPECT_TRUE(top.isVisible()) << "the all-songs list comes back about where it was left";
    // The list was left at 2000 but need not return to that exact spot; it only has to be far
    // enough down for the button to show.
    EXPECT_GT(list().getScrollPos(), 1500);

    tap(&top);
    EXPECT_EQ(list().getScrollPos(), 0);
    EXPECT_FALSE(top.isVisible());
}

// The song last played and what the page must open with. previewed differs from playSong when that
// song cannot be previewed at once.
struct Opening {
    int playSong;
    int previewed;
    int cover;
    // Whether the play button of the banner shows m_icon, as it does for a song that is still
    // locked.
    bool locked;
};

class PreviewedSongTest : public SongPageFixture, public testing::WithParamInterface<Opening> {};

TEST_P(PreviewedSongTest, ThePageOpensOnTheFirstTabPlayingThePreviewOfTheSongLastPlayed) {
    const Opening opening = GetParam();
    // Tab 4 is stored on purpose, to show that opening the page goes back to tab 1 whatever was
    // selected before.
    player().setSelectSongType(4);
    player().setPlaySongID(opening.playSong);
    openPage();
    EXPECT_EQ(player().getSelectSongType(), 1);
    EXPECT_EQ(player().getTrySongID(), opening.previewed);
    EXPECT_NE(player().getPlaySongID(), 55555) << "a song that is not in the catalogue is forgotten";
    ASSERT_FALSE(speaker.music.empty());
    EXPECT_TRUE(speaker.music.back().path.ends_with(engine::format("mp3/t%d_listen.mp3", opening.previewed)));
    EXPECT_TRUE(speaker.music.back().loop);
    EXPECT_EQ(page->child<ui::Loader>("m_title.icon.icon")->getIcon(), engine::format("cover/%d.png", opening.cover));
    EXPECT_EQ(pageChild("m_playBtn.m_icon")->isVisible(), opening.locked);
    EXPECT_TRUE(page->child<ui::Component>("m_title")->getTransition("t0")->isPlaying());

    // The list opens with the previewed song's row in view.
    const std::vector<int> rows = madeRows();
    EXPECT_NE(std::ranges::find(rows, opening.previewed), rows.end());
}

// 19002 is the fallback: no last song (0), a preview that is not on the device (10002) and an
// unknown ID (55555) all lead to it. The other songs open with their own preview.
INSTANTIATE_TEST_SUITE_P(LastPlayed, PreviewedSongTest,
                         testing::Values(Opening{0, 19002, 5, false}, Opening{10003, 10003, 3, true},
                                         // Its preview must be downloaded first.
                                         Opening{10002, 19002, 5, false}, Opening{55555, 19002, 5, false},
                                         Opening{10011, 10011, 6, false}));

struct BannerPlay {
    int previewed;
    // Empty for a song that starts without a video; otherwise how the video ends.
    std::optional<Video> video;
    bool starts;
};

class BannerPlayTest : public SongPageFixture, public testing::WithParamInterface<BannerPlay> {};

TEST_P(BannerPlayTest, PlaysTheBannersSongAfterAVideoWhenItIsLocked) {
    const BannerPlay play = GetParam();
    player().setPlaySongID(play.previewed);
    // An empty optional is unequal to Video::Missing, so the free case has a video at hand as
    // well. That no placement is recorded then shows that none was asked for.
    hostHasVideo(play.video != Video::Missing);
    openPage();
    tap(pageChild("m_playBtn"));
    // Tests whether a video is part of the case at all, not how it ends.
    if (play.video) {
        // A video that is not there is waited for, and never shown.
        EXPECT_EQ(videoPlacements(),
                  play.video == Video::Missing ? std::vector<std::string>{} : std::vector<std::string>{"listen"});
        finishVideo(*play.video);
    } else {
        EXPECT_TRUE(videoPlacements().empty());
    }
    SongRecordModel* started = SongRecordManager::getInstance()->getCurPlaySong();
    EXPECT_EQ(started ? started->getSongID() : 0, play.starts ? play.previewed : 0);
    // A song started from the banner is played under 666; if nothing starts, the tab number 1 must
    // stay.
    EXPECT_EQ(player().getSelectSongType(), play.starts ? 666 : 1);
    // The free song 19002 starts without being marked as unlocked, so the flag is expected only
    // when a video was watched.
    EXPECT_EQ(record(play.previewed).getIsUnlock(), play.starts && play.video);
    EXPECT_EQ(alerts(), play.video == Video::Missing
                            ? std::vector<std::string>{"No video is ready right now. Please try again later."}
                            : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(FreeAndLocked, BannerPlayTest,
                         testing::Values(BannerPlay{19002, std::nullopt, true}, BannerPlay{10003, Video::Watched, true},
                                         BannerPlay{10003, Video::Cancelled, false},
                                         BannerPlay{10003, Video::Missing, false}));

TEST_F(FGUISongLayerTest, ARowsPreviewTakesOverTheBannerAndItsPlayButton) {
    openPage();
    FGUINewSongItem* row = showRow(10001);
    ASSERT_NE(row, nullptr);
    tap(row->child("m_tryBtn"));
    EXPECT_EQ(player().getTrySongID(), 10001);
    EXPECT_TRUE(speaker.music.back().path.ends_with("mp3/t10001_listen.mp3"));
    EXPECT_EQ(page->child<ui::Loader>("m_title.icon.icon")->getIcon(), "cover/1.png");

    // A second tap on the same button stops the preview: the previewed song becomes 0, the
    // banner's t0 ends and t1 plays instead.
    tap(row->child("m_tryBtn"));
    EXPECT_EQ(player().getTrySongID(), 0);
    EXPECT_FALSE(page->child<ui::Component>("m_title")->getTransition("t0")->isPlaying());
    EXPECT_TRUE(page->child<ui::Component>("m_ItemAni")->getTransition("t1")->isPlaying());

    // The banner still plays the song that was previewed last.
    tap(pageChild("m_playBtn"));
    ASSERT_NE(SongRecordManager::getInstance()->getCurPlaySong(), nullptr);
    EXPECT_EQ(SongRecordManager::getInstance()->getCurPlaySong()->getSongID(), 10001);
    EXPECT_EQ(player().getSelectSongType(), 666);
}

TEST_F(FGUISongLayerTest, TheDailyButtonCountsDownToLocalMidnightAndTheNewDayStartsAgain) {
    constexpr int64_t midnight = 1'800'057'600;
    // Two seconds before midnight, so four readings one second apart cover both sides of the
    // change of day.
    clock.setWallTime(midnight - 2);
    player().updateDailyLocalTime();
    // Set after updateDailyLocalTime(), so a false value at the end can only come from the reset
    // at midnight.
    player().setIsShowChellenge(true);
    openPage();
    ui::Object& daily = *pageChild("m_dailyBtn");
    std::vector<std::string> shown{daily.getText()};
    for (int second = 0; second < 3; ++second) {
        step(1.0);
        shown.push_back(daily.getText());
    }
    // The first text is read before any step. At midnight the button shows 24:00:00, the full new
    // day, and not 00:00:00.
    EXPECT_EQ(shown, (std::vector<std::string>{"00:00:02", "00:00:01", "24:00:00", "23:59:59"}));
    EXPECT_FALSE(player().getIsShowChellenge()) << "the daily values were reset at midnight";

    speaker.effects.clear();
    tap(&daily);
    EXPECT_EQ(effects(), std::vector<std::string>{"sound/windowsopen.mp3"});
}

TEST_F(FGUISongLayerTest, TheDailyButtonShowsTheTimeThatTheDailyChallengeShows) {
    // 3600 + 61 = 3661 seconds before midnight, which reads as 01:01:01.
    clock.setWallTime(1'800'057'600 - 3600 - 61);
    openPage();
    tap(pageChild("m_dailyBtn"));
    const ui::Object& button = *pageChild("m_dailyBtn");
    const ui::Object* popup = root->findPath("m_countTime1");
    ASSERT_NE(popup, nullptr);
    // Both texts are compared before each step, so button and popup must change in the same
    // second.
    for (const char* shown : {"01:01:01", "01:01:00", "01:00:59"}) {
        EXPECT_EQ(button.getText(), shown);
        EXPECT_EQ(popup->getText(), shown);
        step(1.0);
    }
}

TEST_F(FGUISongLayerTest, TheDailyDoubleEndsWhenItsTimeIsUp) {
    player().setIsDailyDouble(true);
    // Two seconds are left: after one step the double still runs, after the second its time is
    // reached and it must end.
    player().setDailyDoubleTime(clock.wallTime() + 2);
    openPage();
    step(1.0);
    EXPECT_TRUE(player().getIsDailyDouble());
    step(1.0);
    EXPECT_FALSE(player().getIsDailyDouble());
}

struct TokenBox {
    int collected;
    int needed;
    bool seasonOpen;
};

class TokenBoxTest : public SongPageFixture, public testing::WithParamInterface<TokenBox> {};

// Expected values are worked out from the tokens and from the chest type the game picked, so the
// body does not depend on which reward that is.
TEST_P(TokenBoxTest, ShowsTheTokensAndOpensTheChestOnceTheyAreComplete) {
    const TokenBox box = GetParam();
    initSongs();
    SongWaveManger& waves = *SongWaveManger::getInstance();
    waves.setCurSongWaveNumber(box.collected);
    waves.setRewardSongWaveNumber(box.needed);
    ActivityManager::getInstance()->setIsActivitying(box.seasonOpen);
    openPage();
    // Reaching the number exactly is enough, as with 5 of 5.
    const bool reached = box.collected >= box.needed;
    // Read before the tap, because opening the chest moves the box on to the next reward.
    const int chest = waves.getSongWaveModel()->getRewardType();
    ui::Component& tokenBox = *page->child<ui::Component>("m_collectReward");
    EXPECT_EQ(tokenBox.getController("c1")->getSelectedIndex(), box.seasonOpen ? 0 : 1);
    // The box has one layout for an open season and one for a closed one; bar, score and chest
    // button are looked up under the one that shows.
    const std::string note = box.seasonOpen ? "m_collectNote1" : "m_collectNote";
    auto* bar = tokenBox.child<ui::ProgressBar>(note + ".m_rewardPro");
    // 3 of 500 gives 0.6. The bar stops at 100 when there are more tokens than needed, while the
    // score still shows the real numbers, such as 7/5.
    EXPECT_FLOAT_EQ(bar->getValue(), reached ? 100 : box.collected * 100.f / box.needed);
    EXPECT_EQ(tokenBox.child(note + ".m_rewardPro.score")->getText(),
              engine::format("%d/%d", box.collected, box.needed));
    auto* chestButton = tokenBox.child<ui::Button>(note + ".m_rewardBtn");
    // Page 3 stands for a chest that is ready, whatever its type. Otherwise the page follows the
    // type, which counts from 1.
    EXPECT_EQ(chestButton->getController("c1")->getSelectedIndex(), reached ? 3 : chest - 1);
    EXPECT_EQ(chestButton->getTransition("t0")->isPlaying(), reached);
    if (reached) {
        EXPECT_EQ(chestButton->getIcon(), engine::format("ui://Common/sy_bx_ic_2_%d", chest + 3));
    }

    speaker.effects.clear();
    tap(tokenBox.child(box.seasonOpen ? "m_collectNote1.n6" : "m_collectNote.m_rewardBtn"));
    if (reached) {
        // The chest opens and takes the tokens; the box collects toward the next reward.
        const int surplus = box.collected - box.needed;
        // Tokens beyond the price are kept: 7 collected and 5 needed leave 2 for the next chest.
        EXPECT_EQ(waves.getCurSongWaveNumber(), surplus);
        // The needed number is asked for again, since the next reward may need a different one.
        EXPECT_EQ(tokenBox.child(note + ".m_rewardPro.score")->getText(),
                  engine::format("%d/%d", surplus, waves.getRewardSongWaveNumber()));
        EXPECT_EQ(effects(), std::vector<std::string>{"sound/startBtn.mp3"});
    } else {
        EXPECT_EQ(waves.getCurSongWaveNumber(), box.collected);
        // An incomplete box plays two sounds where a complete one plays one; comparing the whole
        // list keeps the two outcomes apart.
        EXPECT_EQ(effects(), (std::vector<std::string>{"sound/itemreward.mp3", "sound/startBtn.mp3"}));
    }
}

INSTANTIATE_TEST_SUITE_P(CollectedAndComplete, TokenBoxTest,
                         testing::Values(TokenBox{3, 500, false}, TokenBox{7, 5, false}, TokenBox{5, 5, true},
                                         TokenBox{0, 800, true}));

TEST_F(FGUISongLayerTest, WithoutRewardsTheBoxStaysAClosedChestThatOpensNothing) {
    // Replaces the reward table with its two heading lines and no reward. It must be written
    // before openPage(), so the box is set up from it.
    writeResource("data/musicbox.csv", "ID,rateNum,rewardType,finishNum\nid,weight,chest,tokens\n");
    openPage();
    ui::Component& tokenBox = *page->child<ui::Component>("m_collectReward");
    auto* chestButton = tokenBox.child<ui::Button>("m_collectNote.m_rewardBtn");
    EXPECT_EQ(chestButton->getController("c1")->getSelectedIndex(), 0);
    EXPECT_FALSE(chestButton->getTransition("t0")->isPlaying());
    speaker.effects.clear();
    tap(chestButton);
    EXPECT_EQ(effects(), std::vector<std::string>{"sound/startBtn.mp3"});
    // 0 of 0 must not count as complete here, although 0 >= 0 holds; otherwise the empty box would
    // offer a chest.
    EXPECT_EQ(tokenBox.child("m_collectNote.m_rewardPro.score")->getText(), "0/0");
}

TEST_F(FGUISongLayerTest, TheBattlePassShowsWhileTheSeasonIsOpenAndALevelOfNoPointsIsFull) {
    openPage();
    ui::Component& tokenBox = *page->child<ui::Component>("m_collectReward");
    EXPECT_FALSE(pageChild("m_battlepassBtn")->isVisible());
    ActivityManager::getInstance()->setIsActivitying(true);
    // Posted after the season flag is set, because the open page takes up the new state when it
    // hears this.
    engine::Engine::instance().notifications().post(notifyActivityNotification);
    EXPECT_TRUE(isShown(*pageChild("m_battlepassBtn")));
    // With no points needed the bar is full, unlike the token box, where 0/0 stays closed.
    EXPECT_EQ(tokenBox.child<ui::ProgressBar>("m_battlepassBtn.m_rewardPro")->getValue(), 100);
    EXPECT_EQ(tokenBox.child("m_battlepassBtn.m_rewardPro.score")->getText(), "0/0");
    EXPECT_EQ(tokenBox.child("m_battlepassBtn.m_level")->getText(), "0");
    EXPECT_EQ(tokenBox.child<ui::Component>("m_battlepassBtn")->getController("c1")->getSelectedIndex(), 0);
    speaker.effects.clear();
    tap(pageChild("m_battlepassBtn"));
    EXPECT_TRUE(speaker.effects.empty());
}

TEST_F(FGUISongLayerTest, TextsFollowTheLanguage) {
    openPage();
    // Reads the texts from the page anew on each call, so the same list can be compared before and
    // after the change of language.
    const auto texts = [&] {
        return std::vector<std::string>{
            tab(1).getText(), tab(4).getText(), pageChild("m_collectNote.m_tips")->getText(),
            pageChild("m_battlepassBtn.m_tips")->getText(), pageChild("m_battlepassBtn")->getText()};
    };
    EXPECT_EQ(texts(), (std::vector<std::string>{"All", "Favourites", "Collect tokens to open the box", "Season pass",
                                                 "Rewards to claim!"}));
    writeResource("language/test/strMap.xml",
                  "<string><item key=\"All_Songs\" value=\"Tout\"/><item key=\"Favorite_Songs\" value=\"Favoris\"/>"
                  "<item key=\"Info_TokenBox\" value=\"Jetons\"/><item key=\"BP_mission\" value=\"Saison\"/>"
                  "<item key=\"BP_available\" value=\"Cadeaux\"/><item key=\"Play_Game\" value=\"Jouer\"/></string>");
    CStrinCfg::setStringFile("language/test/strMap.xml");
    CStrinCfg::getInstance()->loadString();
    // The order matters: the file is chosen, its strings are loaded and only then is the change
    // posted, or the page would read the old texts again.
    engine::Engine::instance().notifications().post(notifyLanguage);
    EXPECT_EQ(texts(), (std::vector<std::string>{"Tout", "Favoris", "Jetons", "Saison", "Cadeaux"}));
    // The rows of the list have to follow the new language as well, not only the fixed parts of
    // the page.
    EXPECT_EQ(showRow(10001)->child("m_playBtn")->getText(), "Jouer");
}

} // namespace
