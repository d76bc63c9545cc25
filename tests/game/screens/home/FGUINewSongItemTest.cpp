/*
 * Opens song rows on a song page or on their own, taps their buttons and checks what changes in
 * the player, the song records, the sounds and the running scene. Page tests prepare this shared
 * state first, then call openPage() and fetch a row by song ID with showRow(). The result-row
 * tests build a single row with makeRow() instead. Videos and downloads stay pending after a tap
 * until finishVideo() or network.answerNext() ends them, so a test can look at the row in between.
 * Several tests give one row a second song, because a reused row must drop what the first one left
 * on it.
 */
#include "game/data/CurrencyNotifications.h"
#include "game/data/NotificationPayloads.h"
#include "game/data/activity/ActivityManager.h"
#include "game/gameplay/scene/FGUIDownLoadScene.h"
#include "game/platform/HttpDownLoadingHelper.h"
#include "game/screens/home/FGUIFavoriteDialog.h"
#include "game/screens/home/SongListNotifications.h"
#include "game/screens/meta/FGUICoinLayer.h"

#include "ui/Loader.h"
#include "ui/Package.h"
#include "ui/ProgressBar.h"
#include "ui/Transition.h"

#include "engine/ParticleSystem.h"

#include "SongPageFixture.h"

#include <fstream>
#include <set>

namespace {

using songlist::SongPageFixture;
using songlist::Video;

/// The buttons of a song row that show, by name.
std::set<std::string> shownButtons(const FGUINewSongItem& row) {
    // A set compares without regard to order, and a button too many fails a test just as a missing
    // one does. The five names must exist in the row, shown or hidden, since each child is used
    // without a null check.
    std::set<std::string> shown;
    for (const char* name : {"m_goldBtn", "m_diamond", "m_videoBtn", "m_playBtn", "m_activityBtn"})
        if (row.child(name)->isVisible())
            shown.insert(name);
    return shown;
}

// One song and the look its row must have. There is no field for the lock: the test takes a song
// as open when m_playBtn is among the expected buttons.
struct LockedLook {
    int songID;
    bool seasonOpen;
    std::set<std::string> buttons;
    // Empty when neither the coin button nor the diamond button is expected.
    std::string price;
};

class RowLookTest : public SongPageFixture, public testing::WithParamInterface<LockedLook> {};

TEST_P(RowLookTest, ALockedSongOffersItsWayOfUnlockingAndAnOpenOneItsStars) {
    const LockedLook look = GetParam();
    // Set before openPage(), so the row is built with the right season; nothing in this test posts
    // a notification that would refresh it later.
    ActivityManager::getInstance()->setIsActivitying(look.seasonOpen);
    openPage();
    FGUINewSongItem& row = *showRow(look.songID);
    EXPECT_EQ(shownButtons(row), look.buttons);
    // For {"m_goldBtn", "m_videoBtn"} there is no m_playBtn, so locked is true: m_suo must show
    // and m_totalStar must be hidden.
    const bool locked = !look.buttons.contains("m_playBtn");
    EXPECT_EQ(row.child("m_suo")->isVisible(), locked);
    EXPECT_EQ(row.child("m_totalStar")->isVisible(), !locked);
    // Joins the texts of the price buttons that show. Song 10002 gives "500" + "" = "500"; if both
    // buttons showed, the joined text would no longer match. The text of a hidden button is
    // ignored, whatever it holds.
    std::string price;
    for (const char* name : {"m_goldBtn", "m_diamond"})
        price += row.child(name)->isVisible() ? row.child(name)->getText() : "";
    EXPECT_EQ(price, look.price);
    EXPECT_EQ(row.child("m_bpm")->getText(), "120");
    EXPECT_EQ(row.child("m_time")->getText(), "01:12");
    EXPECT_EQ(row.child("m_icon")->getSize(), (engine::Size{147, 147}));
    EXPECT_EQ(row.child("m_songName.title")->getText(), record(look.songID).getSongName());
}

// The two cases of 12071 differ only in the season flag, so that flag alone must turn
// m_activityBtn into a diamond price of 20.
INSTANTIATE_TEST_SUITE_P(Songs, RowLookTest,
                         testing::Values(LockedLook{10001, false, {"m_playBtn"}, ""},
                                         LockedLook{10002, false, {"m_goldBtn", "m_videoBtn"}, "500"},
                                         LockedLook{10003, false, {"m_diamond", "m_videoBtn"}, "10"},
                                         // The event's song is earned in the battle pass while the season is open.
                                         LockedLook{12071, true, {"m_activityBtn"}, ""},
                                         LockedLook{12071, false, {"m_diamond", "m_videoBtn"}, "20"}));

class FGUINewSongItemTest : public SongPageFixture {};

// The row shows a coin price first, and the assertion makes sure of it. Without that, a row that
// never clears its old price button would pass.
TEST_F(FGUINewSongItemTest, ARowReusedForAnUnknownWayOfUnlockingOrKindOffersNoPrice) {
    openPage();
    FGUINewSongItem& row = *showRow(10002);
    ASSERT_EQ(shownButtons(row), (std::set<std::string>{"m_goldBtn", "m_videoBtn"}));

    // A separate record filled from that of 10003, so the odd unlock type and song ID are not set
    // on the catalogue's own record.
    const engine::Ref<SongRecordModel> strange = engine::make<SongRecordModel>();
    strange->copyRow(record(10003));
    // Type 3 matches neither price button, yet the video button stays: the offer of a video does
    // not depend on the unlock type here.
    strange->setUnlockType(3);
    row.setNewSongItem(strange, false, false, false);
    EXPECT_EQ(shownButtons(row), (std::set<std::string>{"m_videoBtn"}));

    // The song ID decides which look the row takes; 20003, for example, shows n3 in a later test.
    // 30001 fits none of them, so all three must be hidden.
    strange->setSongID(30001);
    row.setNewSongItem(strange, false, false, false);
    for (const char* look : {"n0", "n2", "n3"})
        EXPECT_FALSE(row.child(look)->isVisible()) << look;
}

struct Purchase {
    int songID;
    bool withDiamonds;
    // In the currency that withDiamonds picks. The paying cases hold exactly the price, which is
    // why the test expects 0 to be left.
    int balance;
    bool pays;
};

class PurchaseTest : public SongPageFixture, public testing::WithParamInterface<Purchase> {};

// One body covers both outcomes. A purchase that pays takes the balance, unlocks the song, starts
// it and posts one change; a refused one leaves all of that alone and puts the shop on top.
TEST_P(PurchaseTest, APriceThatCanBePaidUnlocksAndStartsTheSongElseTheShopOpens) {
    const Purchase purchase = GetParam();
    initSongs();
    if (purchase.withDiamonds)
        player().setTotalDiamond(purchase.balance, "test");
    else
        player().setTotalCoins(purchase.balance, "test");
    openPage();
    // Counting starts after the balance is set and the page is open, so only changes caused by the
    // tap are counted.
    int changes = 0;
    // The callback holds a reference to the local counter, so it must not run after the test body
    // has returned.
    const engine::Ref<engine::Object> observer = engine::make<engine::Object>();
    engine::Engine::instance().notifications().observe(
        observer, purchase.withDiamonds ? notifyChangeTotalDiamond : notifyChangeTotalCoins,
        [&](engine::Object*) { ++changes; });

    FGUINewSongItem& row = *showRow(purchase.songID);
    // Drops the sounds made while the page opened, so the front of the list is the first sound of
    // the tap.
    speaker.effects.clear();
    tap(row.child(purchase.withDiamonds ? "m_diamond" : "m_goldBtn"));
    const int left = purchase.withDiamonds ? player().getTotalDiamond() : player().getTotalCoins();
    // With 500 coins and a price of 500 nothing is left; with 499 the purchase is refused and 499
    // remain.
    EXPECT_EQ(left, purchase.pays ? 0 : purchase.balance);
    EXPECT_EQ(record(purchase.songID).getIsUnlock(), purchase.pays);
    // The pointer is null as long as no song has started; the test turns that into 0, which is no
    // song's ID.
    SongRecordModel* started = SongRecordManager::getInstance()->getCurPlaySong();
    EXPECT_EQ(started ? started->getSongID() : 0, purchase.pays ? purchase.songID : 0);
    EXPECT_EQ(changes, purchase.pays ? 1 : 0);
    EXPECT_EQ(player().getSelectSongType(), 1) << "the tab stays the start code";
    // The shop is expected as the last child of the root. The cast gives null for a node of
    // another type, which is the result the paying cases need.
    const auto* shop = dynamic_cast<const FGUICoinLayer*>(root->getChildren().back().get());
    EXPECT_EQ(shop != nullptr, !purchase.pays);
    if (shop) {
        EXPECT_EQ(shop->getCoinType(), purchase.withDiamonds ? 2 : 1);
        EXPECT_EQ(shop->getSortingOrder(), 9999);
    }
    // Only the first sound is compared, so a shop or scene that opens after the tap may add its
    // own.
    EXPECT_EQ(effects().front(), "sound/startBtn.mp3");
}

// Each pair sits on both sides of a price: 499 and 500 coins, 9 and 10 diamonds.
INSTANTIATE_TEST_SUITE_P(CoinsAndDiamonds, PurchaseTest,
                         testing::Values(Purchase{10002, false, 499, false}, Purchase{10002, false, 500, true},
                                         Purchase{10003, true, 9, false}, Purchase{10003, true, 10, true}));

// Both balances are far above the prices, so a lack of money cannot be what stops the second
// purchase. The coins fall from 1000 to 500 and the diamonds must stay at 1000.
TEST_F(FGUINewSongItemTest, TwoFingersOnPricesBuyOnlyTheSongThatStarts) {
    initSongs();
    player().setTotalCoins(1000, "test");
    player().setTotalDiamond(1000, "test");
    openPage();
    const ui::Object* coins = showRow(10002)->child("m_goldBtn");
    const ui::Object* diamonds = nullptr;
    // Looks through the rows the list holds right now, because both buttons have to be on screen
    // at the same moment. Children that are not song rows are skipped by the cast.
    for (int index = 0; index < list().getNumChildren(); ++index)
        if (const auto* row = dynamic_cast<const FGUINewSongItem*>(list().getChildAt(index)))
            if (row->getSongRecordModel()->getSongID() == 10003)
                diamonds = row->child("m_diamond");
    // Checks the pointer before isShown() uses it, and stops the test if the second button cannot
    // be pressed.
    ASSERT_TRUE(diamonds && isShown(*diamonds));
    pressTogether({centreOf(*coins), centreOf(*diamonds)});
    EXPECT_EQ(player().getTotalCoins(), 500);
    EXPECT_EQ(player().getTotalDiamond(), 1000);
    EXPECT_FALSE(record(10003).getIsUnlock());
    EXPECT_NE(dynamic_cast<FGUIDownLoadScene*>(engine::Engine::instance().getRunningScene()), nullptr);
}

TEST_F(FGUINewSongItemTest, AVideoUnlocksASongOfTheListAndStartsIt) {
    hostHasVideo(true);
    openPage();
    tap(showRow(10002)->child("m_videoBtn"));
    // The placement tells a video of the list from one of the result row, which asks for
    // "recommendsong".
    EXPECT_EQ(videoPlacements(), std::vector<std::string>{"unlockmainsong"});
    finishVideo(Video::Watched);
    EXPECT_TRUE(record(10002).getIsUnlock());
    // A video unlock is counted on its own, apart from unlocks that are free.
    EXPECT_EQ(SongRecordManager::getInstance()->getVideoUnlockSong(), 1);
    ASSERT_NE(SongRecordManager::getInstance()->getCurPlaySong(), nullptr);
    EXPECT_EQ(SongRecordManager::getInstance()->getCurPlaySong()->getSongID(), 10002);
    EXPECT_EQ(player().getSelectSongType(), 1);
}

TEST_F(FGUINewSongItemTest, AnArtistJustTooLongForItsRoomKeepsItsFirstLetterAsItScrolls) {
    // 26 characters of 22-pixel type, 11 pixels each: one pixel more than the room holds at rest.
    initSongs();
    // Changed before the page opens, so the row is laid out with the long name from the start.
    record(10001).setAuthor(std::string(26, 'W'));
    openPage();
    const FGUINewSongItem* row = showRow(10001);
    ASSERT_NE(row, nullptr);
    // In the coordinates of the room, which clips it.
    const ui::Object& artist = *row->child("m_author.title");
    ASSERT_EQ(artist.getWidth(), 286);
    const float home = artist.getX();
    wait(1.5 + 4.6);
    // The two checks leave a narrow window: x must be below home - 9 but not below -1. A text that
    // scrolled its whole width out of the room would pass the first and fail the second.
    EXPECT_LT(artist.getX(), home - 9) << "near the end of its scroll";
    EXPECT_LE(-artist.getX(), 1) << "no more of its start is cut than it overflows";
}

/// A row of the result's list of suggested songs, made on its own.
class ResultRowTest : public songlist::SongListFixture {
protected:
    // The packages are added and the class is bound before the object is created, since the cast
    // below finds a FGUINewSongItem only if the package builds its item as that class.
    FGUINewSongItem& makeRow(int songID, bool firstGame) {
        initSongs();
        ui::Package::addPackage("UI/Common");
        ui::Package::addPackage("UI/SongItem");
        FGUINewSongItem::bindToPackage();
        engine::Ref<ui::Object> made = ui::Package::createObjectFromURL(FGUINewSongItem::itemURL);
        row = engine::Ref<FGUINewSongItem>(dynamic_cast<FGUINewSongItem*>(made.get()));
        root->addChild(row, 5);
        // The page tests pass false for all three flags. Here the first two are true, and
        // firstGame decides between the video offer and the free play button.
        row->setNewSongItem(&record(songID), true, true, firstGame);
        step(frame);
        return *row;
    }

    // Holds its own reference, so what makeRow() returns stays valid for the whole test even if
    // the row leaves the root.
    engine::Ref<FGUINewSongItem> row;
};

// On the page, song 10002 also offers its price of 500 coins; here the video must be the only way
// to unlock it.
TEST_F(ResultRowTest, OffersOnlyTheGlowingVideoAndUnlocksByItForTheResult) {
    hostHasVideo(true);
    FGUINewSongItem& shown = makeRow(10002, false);
    EXPECT_EQ(shownButtons(shown), (std::set<std::string>{"m_videoBtn"}));
    EXPECT_TRUE(shown.child("m_videoBtn.n5")->isVisible());
    EXPECT_TRUE(shown.child<ui::Component>("m_videoBtn.n5")->getTransition("t0")->isPlaying());
    tap(shown.child("m_videoBtn"));
    EXPECT_EQ(videoPlacements(), std::vector<std::string>{"recommendsong"});
    finishVideo(Video::Watched);
    // The result starts songs under 888, where the list keeps the number of its tab.
    EXPECT_EQ(player().getSelectSongType(), 888);
    EXPECT_TRUE(record(10002).getIsUnlock());
    EXPECT_EQ(SongRecordManager::getInstance()->getCurPlaySong()->getSongID(), 10002);
}

TEST_F(ResultRowTest, AfterTheFirstGameTheLockedSongPlaysFreeWithACallForAttention) {
    FGUINewSongItem& shown = makeRow(10002, true);
    EXPECT_EQ(shownButtons(shown), (std::set<std::string>{"m_playBtn"}));
    EXPECT_TRUE(shown.child<ui::Component>("m_playBtn.n4")->getTransition("t0")->isPlaying());
    tap(shown.child("m_playBtn"));
    EXPECT_EQ(player().getSelectSongType(), 888);
    EXPECT_TRUE(record(10002).getIsUnlock());
    // One unlock in total and none by video: the free unlock must not be counted as a watched one.
    EXPECT_EQ(SongRecordManager::getInstance()->getTotalUnlockSong(), 1);
    EXPECT_EQ(SongRecordManager::getInstance()->getVideoUnlockSong(), 0);
    EXPECT_TRUE(SongRecordManager::getInstance()->getIsFirstRecommendSong());
    EXPECT_EQ(SongRecordManager::getInstance()->getCurPlaySong()->getSongID(), 10002);
}

TEST_F(ResultRowTest, TheLastLevelsTitleSparklesUntilTheRowShowsAnotherLevel) {
    FGUINewSongItem& shown = makeRow(20003, false);
    EXPECT_EQ(shown.getSize(), (engine::Size{720, 400}));
    auto* titleView = shown.child<ui::Component>("n3");
    EXPECT_TRUE(titleView->isVisible());
    EXPECT_EQ(titleView->getController("c1")->getSelectedIndex(), 2);
    // Searches the children anew on each call, so it also reports whether the sparkle is still
    // there after the row has changed its song.
    const auto sparkle = [&]() -> engine::ParticleSystem* {
        for (const engine::Ref<engine::Node>& child : titleView->getChildren())
            if (auto* particles = dynamic_cast<engine::ParticleSystem*>(child.get()))
                return particles;
        return nullptr;
    };
    ASSERT_NE(sparkle(), nullptr);
    EXPECT_TRUE(sparkle()->isVisible());
    // The middle of the 720 by 400 row: 720 / 2 = 360 and 400 / 2 = 200.
    EXPECT_EQ(sparkle()->getPosition(), (engine::Vec2{360, 200}));

    // The same row now shows another level. The sparkle must be hidden but stay a child, because
    // the check below uses the pointer without testing it.
    shown.setNewSongItem(&record(20001), true, true, false);
    EXPECT_EQ(titleView->getController("c1")->getSelectedIndex(), 0);
    EXPECT_FALSE(sparkle()->isVisible());
    speaker.effects.clear();
    tap(shown.child("m_turnTable"));
    EXPECT_EQ(effects(), std::vector<std::string>{"sound/startBtn.mp3"});

    // Going from a level title to a song must also shrink the row from 400 to 160, or the list
    // would keep a gap below it.
    shown.setNewSongItem(&record(10001), true, true, false);
    EXPECT_FALSE(titleView->isVisible());
    EXPECT_EQ(shown.getSize(), (engine::Size{720, 160}));
}

// One state of the star task of level 1 and the row expected for it. The bar fits 30 stars from
// empty to full.
struct StarTask {
    // How many rewards of the level have been taken already. With 0 the milestones start at 5,
    // with 2 they start at 10, so the last claimed one stays in view.
    int claimed;
    // Best stars of the first songs in levelOne, in that order; songs beyond the end get none
    // saved. The list must not be longer than that array.
    std::vector<int> bestStars;
    std::vector<std::string> milestones;
    // The page of each milestone: 0 when its reward is claimed, 1 when it can be claimed, 2 when
    // the stars do not reach it yet.
    std::vector<int> states;
    double bar;
};

class StarTaskTest : public SongPageFixture, public testing::WithParamInterface<StarTask> {};

TEST_P(StarTaskTest, ShowsTheMilestonesOfTheLevelsStarsAndCountsAClaimOnce) {
    const StarTask task = GetParam();
    // Stored before initSongs(), so the claims are already there when the song records are set up.
    engine::Engine::instance().store().setInt("key_star_reward_record_1", task.claimed);
    initSongs();
    const int levelOne[] = {10001, 19002, 10002, 10003, 12071};
    for (size_t index = 0; index < task.bestStars.size(); ++index)
        SongRecordManager::getInstance()->saveBestStar(levelOne[index], task.bestStars[index]);
    openPage();
    FGUINewSongItem& row = *showRow(40001);
    std::vector<std::string> milestones;
    std::vector<int> states;
    for (int index = 1; index <= 5; ++index) {
        auto* milestone = row.child<ui::Component>(engine::format("m_task%d", index));
        milestones.push_back(milestone->child("title")->getText());
        states.push_back(milestone->getController("c1")->getSelectedIndex());
        EXPECT_EQ(milestone->isTouchable(), states.back() == 1) << "only a milestone to claim takes a finger";
    }
    EXPECT_EQ(milestones, task.milestones);
    EXPECT_EQ(states, task.states);
    // The tolerance is needed because 13.33 and 33.33 are rounded thirds.
    EXPECT_NEAR(row.child<ui::ProgressBar>("m_taskPro")->getValue(), task.bar, 0.01);

    // Every row hears the claim; the level counts it once.
    const engine::Ref<CCInt> claim = engine::make<CCInt>();
    // The value is the level, the same 1 that is passed to getTotalRewardNumByLevel() below.
    claim->value = 1;
    engine::Engine::instance().notifications().post(notifyChangeStarTaskUi, claim);
    EXPECT_EQ(SongRecordManager::getInstance()->getTotalRewardNumByLevel(1), task.claimed + 1);
    // After the claim the first milestone is the one just claimed: a count of 0 becomes 1 and
    // shows 5, a count of 2 becomes 3 and shows 15.
    EXPECT_EQ(row.child("m_task1.title")->getText(), std::to_string(5 * (task.claimed + 1)));
}

INSTANTIATE_TEST_SUITE_P(
    ClaimedAndEarned, StarTaskTest,
    testing::Values(StarTask{0, {3, 1}, {"5", "10", "15", "20", "25"}, {2, 2, 2, 2, 2}, 13.33},
                    StarTask{0, {3, 3}, {"5", "10", "15", "20", "25"}, {1, 2, 2, 2, 2}, 20},
                    StarTask{2, {3, 3, 3, 3, 3}, {"10", "15", "20", "25", "30"}, {0, 1, 2, 2, 2}, 33.33},
                    StarTask{2, {3, 3, 3, 3, 2}, {"10", "15", "20", "25", "30"}, {0, 2, 2, 2, 2}, 30}));

class PreviewDownloadTest : public SongPageFixture, public testing::WithParamInterface<bool> {};

// The parameter says whether the download succeeds. Both runs share the progress part and must end
// with the bar gone and the preview button back.
TEST_P(PreviewDownloadTest, APreviewThatIsNotThereIsDownloadedFirstWithItsBarEmptying) {
    const bool succeeds = GetParam();
    openPage();
    FGUINewSongItem& row = *showRow(10002);
    tap(row.child("m_tryBtn"));
    auto& bar = *row.child<ui::ProgressBar>("m_download");
    EXPECT_FALSE(row.child("m_tryBtn")->isVisible());
    EXPECT_TRUE(bar.isVisible());
    EXPECT_EQ(bar.getValue(), 100);
    ASSERT_EQ(network.requests.size(), 1u);
    EXPECT_EQ(network.requests.front().url, "https://songs.example.invalid/mp3/t10002_listen.mp3");

    // The request is put back at the front after its progress report, so the next answerNext() can
    // finish the same download.
    network.answerNext([this](support::ScriptedNetwork::Request& request) {
        request.callbacks.onProgress(30, 100);
        network.requests.push_front(request);
    });
    step(frame);
    // The bar shows what is left: 30 of 100 loaded gives 70.
    EXPECT_FLOAT_EQ(bar.getValue(), 70);
    // Another row's download ending leaves this one's bar running.
    const engine::Ref<CCDownLoadState> other = engine::make<CCDownLoadState>();
    // A success, but for another file name: the row has to compare the name before it takes the
    // end of a download as its own.
    other->fileName = "another_listen";
    other->resultCode = other->innerCode = CCDownLoadState::success;
    engine::Engine::instance().notifications().post(notifyDownloadMusicState, other);
    EXPECT_TRUE(bar.isVisible());

    network.answerNext([succeeds](support::ScriptedNetwork::Request& request) {
        if (!succeeds) {
            request.callbacks.onError({engine::DownloadError::Transfer, 7, "refused"});
            return;
        }
        // The temporary stream closes at the end of this statement, so the file is complete before
        // onSuccess() lets the game play it.
        std::ofstream(request.path) << "preview";
        request.callbacks.onSuccess();
    });
    step(frame);
    EXPECT_FALSE(bar.isVisible());
    EXPECT_TRUE(row.child("m_tryBtn")->isVisible());
    EXPECT_EQ(row.child<ui::Button>("m_tryBtn")->isSelected(), succeeds);
    // After a failure the song previewed when the page opened, 19002, is still the current one,
    // and so is its cover in the banner.
    EXPECT_EQ(player().getTrySongID(), succeeds ? 10002 : 19002);
    EXPECT_EQ(speaker.music.back().path.ends_with("mp3/t10002_listen.mp3"), succeeds);
    EXPECT_EQ(page->child<ui::Loader>("m_title.icon.icon")->getIcon(), succeeds ? "cover/2.png" : "cover/5.png");
}

INSTANTIATE_TEST_SUITE_P(EndsWell, PreviewDownloadTest, testing::Bool());

// A running download belongs to the song, not to the row that started it. The row therefore has to
// work out its button and bar again each time it gets a song.
TEST_F(FGUINewSongItemTest, APreviewDownloadStaysWithItsSongWhenTheRowShowsAnother) {
    openPage();
    FGUINewSongItem& row = *showRow(10002);
    tap(row.child("m_tryBtn"));
    const auto& bar = *row.child<ui::ProgressBar>("m_download");
    const ui::Object& tryBtn = *row.child("m_tryBtn");

    row.setNewSongItem(&record(10003), false, false, false);
    EXPECT_TRUE(tryBtn.isVisible()) << "another song can be previewed";
    EXPECT_FALSE(bar.isVisible());

    row.setNewSongItem(&record(10002), false, false, false);
    EXPECT_FALSE(tryBtn.isVisible()) << "the download runs on";
    EXPECT_TRUE(bar.isVisible());

    // The download ends while the row shows 10003, so on its return to 10002 the row must find the
    // finished state without having had that song at the time.
    row.setNewSongItem(&record(10003), false, false, false);
    network.answerNext([](support::ScriptedNetwork::Request& request) {
        std::ofstream(request.path) << "preview";
        request.callbacks.onSuccess();
    });
    step(frame);
    row.setNewSongItem(&record(10002), false, false, false);
    EXPECT_TRUE(tryBtn.isVisible());
    EXPECT_FALSE(bar.isVisible());
}

class FavouriteTest : public SongPageFixture, public testing::WithParamInterface<bool> {};

// The parameter is the mark before the first press, so the hint must come up even when that press
// removes a favourite.
TEST_P(FavouriteTest, TheFirstFavouritePressEverExplainsTheFavouritesOnce) {
    const bool wasFavourite = GetParam();
    initSongs();
    SongRecordManager::getInstance()->saveCollection(10001, wasFavourite);
    openPage();
    FGUINewSongItem& row = *showRow(10001);
    EXPECT_EQ(row.child<ui::Button>("m_collection")->isSelected(), wasFavourite);
    const auto toasts = [&] {
        // Counts the dialogs on the root; each comparison adds 1 for a dialog and 0 for any other
        // node.
        int count = 0;
        for (const engine::Ref<engine::Node>& child : root->getChildren())
            count += dynamic_cast<FGUIFavoriteDialog*>(child.get()) != nullptr;
        return count;
    };
    speaker.effects.clear();
    tap(row.child("m_collection"));
    EXPECT_EQ(record(10001).getIsCollection(), !wasFavourite);
    EXPECT_TRUE(player().getIsFavoriteHint());
    ASSERT_EQ(toasts(), 1);
    // A cast to a reference throws if the last child is not the dialog. The assertion above has
    // already made sure that one exists.
    const auto& toast = dynamic_cast<const FGUIFavoriteDialog&>(*root->getChildren().back());
    EXPECT_EQ(toast.getXY(), (engine::Vec2{360, 640}));
    EXPECT_EQ(toast.getSortingOrder(), 9999);
    EXPECT_EQ(toast.child("title")->getText(), "Saved to your favourites. Find it any time in the Favourites tab.");
    EXPECT_EQ(effects(), std::vector<std::string>{"sound/favoriteBtn.mp3"});

    // The first toast is still up, so a count of 1 means that no second one was added.
    tap(row.child("m_collection"));
    EXPECT_EQ(record(10001).getIsCollection(), wasFavourite);
    EXPECT_EQ(toasts(), 1) << "the second press shows no toast";
    // The dialog removes itself during this wait, so toast must not be used from here on.
    wait(3);
    EXPECT_EQ(toasts(), 0) << "the toast leaves by itself";
}

INSTANTIATE_TEST_SUITE_P(MarkOrUnmark, FavouriteTest, testing::Bool());

TEST_F(FGUINewSongItemTest, PlayButtonsMarkTheDailyDoubleWhileItRuns) {
    player().setIsDailyDouble(true);
    // The end lies an hour ahead, so the double cannot run out while the page is open.
    player().setDailyDoubleTime(clock.wallTime() + 3600);
    ActivityManager::getInstance()->setIsActivitying(false);
    openPage();
    // Two songs with three buttons each give six pages, read whether or not a button shows. A
    // hidden button must carry the right mark too, since the row may show it later.
    const auto pages = [&] {
        std::vector<int> shown;
        for (int songID : {10001, 10002})
            for (const char* button : {"m_playBtn", "m_videoBtn", "m_activityBtn"})
                shown.push_back(showRow(songID)->child<ui::Component>(button)->getController("c1")->getSelectedIndex());
        return shown;
    };
    EXPECT_EQ(pages(), std::vector<int>(6, 1));
    player().setIsDailyDouble(false);
    // The flag is cleared first and the notification sent after it, so the rows read the new value
    // when they hear it.
    engine::Engine::instance().notifications().post(notifyDailyLocalTimeChange);
    EXPECT_EQ(pages(), std::vector<int>(6, 0));
}

} // namespace
