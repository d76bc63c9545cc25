/*
 * Runs the battle-pass screen on a reward table built by the test and checks what it shows,
 * claims, sells and saves. A test normally sets the stars, calls season to load the table, points
 * and time, then opens the screen and taps its rows. A claim stores the reward at once and opens a
 * popup; collecting from the popup only plays the effects and announces the new totals. Many
 * checks therefore compare balances and stored keys before and after the popup. Positions in the
 * code count from 0, while the levels on screen count from 1.
 */
#include "game/screens/meta/FGUIBattlePassLayer.h"

#include "game/data/PersonManger.h"
#include "game/data/Split.h"
#include "game/data/activity/ActivityManager.h"
#include "game/screens/meta/BattlePassTrack.h"
#include "game/screens/meta/FGUIBattlePassItem.h"
#include "game/screens/meta/FGUIBattlePassRewardLayer.h"
#include "game/screens/meta/FGUICoinLayer.h"

#include "ui/Controller.h"
#include "ui/ProgressBar.h"

#include "RewardFixture.h"

#include <optional>

namespace {

using Track = BattlePassTrack;

// One table row. In a braced list the order is free reward, premium reward, type, special, points,
// so {coins, diamonds, 1, 1} is a highlighted level with the default 10 points.
struct Level {
    Track free;
    Track premium;
    int type = 1;
    int special = 0;
    int points = 10;
};

// Ten cells in the order of the header's columns from Gold to File. The same text serves both
// tracks, because the premium columns repeat that order.
std::string cells(const Track& track) {
    return engine::format("%d,%d,%d,%d,%d,%d,%d,%d,%s,%s", track.coins, track.diamonds, track.avatar, track.frame,
                          track.banner, track.song, track.skin, track.box, track.name.c_str(), track.file.c_str());
}

// Each row must give 25 cells to match the header: four leading ones, ten for the free track, ten
// for the premium track and the type. Index and Level are written from 1, and the level's points
// go under Number.
std::string passTable(const std::vector<Level>& levels) {
    std::string table = "Index,Level,Number,Special,Gold,Diamond,CoverId,FrameId,BannerId,SongId,SkinId,BoxId,Name,"
                        "File,GoldPro,DiamondPro,CoverProId,FrameProId,BannerProId,SongProId,SkinProId,BoxProId,"
                        "NamePro,FilePro,Type\n";
    for (size_t index = 0; index < levels.size(); ++index) {
        const Level& level = levels[index];
        table += engine::format("%zu,%zu,%d,%d,%s,%s,%d\n", index + 1, index + 1, level.points, level.special,
                                cells(level.free).c_str(), cells(level.premium).c_str(), level.type);
    }
    return table;
}

const Track coins{.coins = 100, .name = "BP_reward_coins", .file = "ui/common/coin.png"};
const Track diamonds{.diamonds = 5, .name = "BP_reward_diamonds", .file = "ui/common/diamond.png"};
// Holds coins and diamonds together and is marked as a box, so it takes the popup's chest path,
// with an opening animation before anything flies.
const Track chest{.coins = 300, .diamonds = 5, .box = 1, .name = "BP_reward_chest", .file = "ui/common/chest.png"};
const Track avatar{.avatar = 1001, .name = "BP_reward_avatar", .file = "cover/1.png"};
const Track frame{.frame = 2002, .name = "BP_reward_frame", .file = "frame/ph_pic_2.png"};
const Track banner{.banner = 3002, .name = "BP_reward_banner", .file = "banner/pf_banner_2.png"};
const Track song{.song = 10002, .name = "BP_reward_song", .file = "cover/2.png"};
const Track skin{.skin = 102, .name = "BP_reward_skin", .file = "shop/102_block_shop_01.png"};

/// Every kind of reward on each track, the first and third levels highlighted.
const std::vector<Level> everyKind = {{coins, diamonds, 1, 1}, {avatar, frame}, {banner, song, 1, 1},
                                      {chest, skin},           {song, chest},   {diamonds, avatar}};

constexpr int seasonEnd = ActivityManager::seasonLastSecond;

class FGUIBattlePassLayerTest : public rewards::RewardFixture {
protected:
    // The extended catalogue must be written before initSongs, which reads the songs only once per
    // fixture; a row added later would not be seen.
    FGUIBattlePassLayerTest() {
        // The season's song among the test's own.
        std::vector<songlist::Song> rows = songlist::catalogue();
        rows.push_back({.id = FGUIBattlePassLayer::previewSong, .name = "Victory Lap", .cover = 72});
        writeCatalogue(rows);
        // The catalogue helper writes only the short previews, so the full song that this screen
        // plays needs a file of its own.
        writeResource("mp3/" + songlist::fileName(FGUIBattlePassLayer::previewSong) + ".mp3", "song");
        initSongs();
        PersonManger::getInstance()->init();
    }

    ActivityManager& pass() { return *ActivityManager::getInstance(); }

    /// The battle pass of `levels` with `points`, in a season that has `secondsLeft` to run.
    void season(const std::vector<Level>& levels, int points, int secondsLeft = 86400 * 20) {
        // The table is in place before the pass is initialised, and points and time are set on the
        // initialised pass.
        writeResource("data/FootballReward.csv", passTable(levels));
        pass().init();
        pass().setBattlePassNumber(points);
        // Stands in for the server's time answer. The time is counted back from the season's last
        // second, so the countdown does not depend on the real date.
        pass().onHttpComplete(true, engine::format(R"({"unixtime":%d})", seasonEnd - secondsLeft));
    }

    FGUIBattlePassLayer& open() {
        navigation::openBattlePass();
        FGUIBattlePassLayer* screen = front<FGUIBattlePassLayer>();
        // Not a fatal assertion, because those need a function returning void; the half second
        // afterwards lets the screen settle before it is touched.
        EXPECT_NE(screen, nullptr);
        wait(0.5);
        return *screen;
    }

    // Looks the screen up on each call, so it follows a reopened screen. It needs a battle pass to
    // be open, as the result is dereferenced unchecked.
    FGUIBattlePassLayer& screen() const { return *front<FGUIBattlePassLayer>(); }
    ui::List& levels() const { return *screen().child<ui::List>("m_list"); }

    /// The row of the level at `position`, scrolled to the top of the list.
    FGUIBattlePassItem& row(int position) {
        // The list holds row objects only for part of its items, so the row is scrolled into view
        // and given a frame before its item index is turned into a child index. Every call moves
        // the list, even one made just to read a value.
        levels().scrollToView(position, false, true);
        // Within the class this name is the fixture's frame length, not the reward constant
        // declared above.
        step(frame);
        auto* shown = dynamic_cast<FGUIBattlePassItem*>(levels().getChildAt(levels().itemIndexToChildIndex(position)));
        EXPECT_NE(shown, nullptr);
        return *shown;
    }

    ui::Object* reward(int position, bool isNomal) { return row(position).child(isNomal ? "m_smallBtn" : "m_bigBtn"); }

    // For a reward button, page 0 of c1 means closed or not reached, 1 claimable and 2 claimed. An
    // object that is no component gives -1, which matches no page.
    static int pageOf(const ui::Object* object, const std::string& controller = "c1") {
        const auto* component = dynamic_cast<const ui::Component*>(object);
        return component ? component->getController(controller)->getSelectedIndex() : -1;
    }

    std::string text(const std::string& path) const { return screen().child(path)->getText(); }

    FGUIBattlePassRewardLayer* popup() const { return front<FGUIBattlePassRewardLayer>(); }

    // The default of -1 keeps a key that was never written apart from a stored 0.
    int64_t saved(const std::string& key) const { return engine::Engine::instance().store().getInt(key, -1); }
};

TEST_F(FGUIBattlePassLayerTest, ShowsTheSeasonTheLevelReachedAndItsSong) {
    player().setTotalStar(12);
    // At 10 points a level, 25 points make level 2 with 5 of 10 towards the next, hence the bar at
    // 50. The time is 1 day, 1 hour, 1 minute and 1 second, of which the display drops the
    // seconds.
    season(everyKind, 25, 86400 + 3600 + 60 + 1);
    // Starts with the banner shown, so that the test can see it hidden while the screen is open
    // and shown again after closing.
    player().setIsSceneShowBanner(true);
    FGUIBattlePassLayer& shown = open();
    EXPECT_EQ(shown.getSortingOrder(), 9999);
    EXPECT_EQ(text("m_activityName"), "Summer Cup");
    EXPECT_EQ(text("m_activityWeek"), "Season 1");
    EXPECT_EQ(text("m_activityCountDown"), "01D 01H 01M");
    EXPECT_EQ(text("m_collectNote.m_level"), "2");
    EXPECT_EQ(text("m_collectNote.m_tips"), "Season pass");
    EXPECT_EQ(text("m_collectNote.m_rewardPro.score"), "5/10");
    EXPECT_EQ(shown.child<ui::ProgressBar>("m_collectNote.m_rewardPro")->getValue(), 50);

    EXPECT_EQ(pageOf(shown.child("m_starUnlock")), 0);
    EXPECT_EQ(text("m_starUnlock.m_premium"), "Premium");
    EXPECT_EQ(text("m_starUnlock.m_tips"), "50 stars open the premium track");
    EXPECT_EQ(text("m_starUnlock.m_finishnumber"), "([color=#59ee9b]12[/color]/50)");
    // 12 of the 50 stars needed is 24 percent.
    EXPECT_EQ(shown.child<ui::ProgressBar>("m_starUnlock.m_finishPro")->getValue(), 24);

    EXPECT_EQ(text("m_listenSong.name.title"), "Victory Lap");
    EXPECT_EQ(shown.child("m_listenSong.icon.icon.icon")->getIcon(), "cover/72.png");
    ASSERT_FALSE(speaker.music.empty());
    EXPECT_TRUE(speaker.music.back().path.ends_with("mp3/t12072.mp3"));
    EXPECT_TRUE(speaker.music.back().loop);
    EXPECT_EQ(speaker.music.back().start, 0);
    EXPECT_EQ(bannerCalls().back(), false);

    EXPECT_EQ(levels().getNumItems(), 6);
    EXPECT_EQ(row(0).child("m_level")->getText(), "1");
    // Position 1 is level 2, the one reached last. Position 2 is the level in progress, the only
    // one of the two checked that offers the purchase.
    EXPECT_EQ(pageOf(&row(1), "c2"), 1) << "the level reached last";
    EXPECT_EQ(pageOf(&row(0), "c2"), 0);
    EXPECT_EQ(pageOf(&row(2), "c3"), 0) << "not reached";
    EXPECT_TRUE(row(2).child("m_diamondBtn")->isVisible()) << "the level in progress can be bought";
    EXPECT_FALSE(row(1).child("m_diamondBtn")->isVisible());
    EXPECT_EQ(reward(0, true)->getText(), "Coins");
    EXPECT_EQ(row(0).child("m_smallBtn.m_reward")->getText(), "100");
    EXPECT_FALSE(row(3).child("m_smallBtn.m_reward")->isVisible()) << "a chest shows no amount";
    EXPECT_EQ(reward(1, false)->getIcon(), "frame/ph_pic_2.png");
    EXPECT_EQ(pageOf(reward(0, true)), 1);
    EXPECT_TRUE(reward(0, true)->isTouchable());
    EXPECT_EQ(pageOf(reward(0, false)), 0) << "the premium track is closed";
    EXPECT_FALSE(reward(0, false)->isTouchable());
    EXPECT_EQ(pageOf(reward(4, true)), 0);
    // Levels 1 and 3 are highlighted and level 2 is reached, so the next highlight is 3.
    EXPECT_EQ(text("m_specialBtn.m_level"), "3") << "the next highlighted level";
    EXPECT_EQ(text("m_specialBtn.m_tips"), "Banner");

    const int stops = speaker.stops;
    // Sets the song that the list was previewing, which closing the screen must start again in
    // place of the season's song.
    player().setTrySongID(10001);
    tap(shown.child("m_closeBtn"));
    EXPECT_EQ(count<FGUIBattlePassLayer>(), 0);
    EXPECT_EQ(speaker.stops, stops + 1);
    EXPECT_TRUE(speaker.music.back().path.ends_with("mp3/t10001_listen.mp3")) << "the song list's preview again";
    EXPECT_TRUE(player().getIsSceneShowBanner());
    EXPECT_EQ(bannerCalls().back(), true);
}

TEST_F(FGUIBattlePassLayerTest, TheSeasonRunsOutOnScreen) {
    // Starting from 62, two whole-second ticks leave 60, still one minute, and the third leaves
    // 59, which shows as 00M. The half second spent in open keeps the checks between ticks.
    season(everyKind, 0, 62);
    FGUIBattlePassLayer& shown = open();
    EXPECT_EQ(text("m_activityCountDown"), "00D 00H 01M");
    wait(2);
    EXPECT_EQ(text("m_activityCountDown"), "00D 00H 01M");
    wait(1);
    EXPECT_EQ(text("m_activityCountDown"), "00D 00H 00M");
    // Cleared before the end of the season, so that the single notification counted below is the
    // one posted when time runs out.
    posts.clear();
    wait(60);
    EXPECT_EQ(text("m_activityCountDown"), "00D 00H 00M");
    EXPECT_FALSE(pass().getIsActivitying());
    EXPECT_EQ(pass().getCurCountDownTime(), 0);
    EXPECT_EQ(postsOf({"activity_notification"}), std::vector<std::string>{"activity_notification"});
    wait(3);
    EXPECT_EQ(postsOf({"activity_notification"}).size(), 1u) << "the tick has stopped";
    EXPECT_EQ(count<FGUIBattlePassLayer>(), 1) << "the screen stays open";
    EXPECT_EQ(shown.getCountdown(), 0);
}

// One claim and its expected outcome. The flight is empty when no currency is won; landed lists
// the messages posted on arrival, in order; unlockedKey names the stored flag of an avatar, frame,
// banner or skin; playable tells whether the popup offers to start a song.
struct Kind {
    int position;
    bool isNomal;
    int coins = 0;
    int diamonds = 0;
    std::optional<int> flight;
    std::vector<std::string> landed;
    std::string unlockedKey;
    bool playable = false;
};

class Claims : public FGUIBattlePassLayerTest, public testing::WithParamInterface<Kind> {};

TEST_P(Claims, AClaimStoresItsRewardAndCollectingShowsIt) {
    const Kind kind = GetParam();
    player().setTotalStar(ActivityManager::premiumStars);
    // All six levels need 60 points, so 1000 reaches every one, and the star total opens the
    // premium track too.
    season(everyKind, 1000);
    open();
    posts.clear();
    speaker.effects.clear();
    tap(reward(kind.position, kind.isNomal));
    // The key ends in the position from 0, so the free reward of level 1 is stored under
    // FootballReward_Nomal_0.
    const std::string claimKey =
        (kind.isNomal ? "FootballReward_Nomal_" : "FootballReward_Special_") + std::to_string(kind.position);
    // The stored value 2 marks the reward as claimed.
    EXPECT_EQ(saved(claimKey), 2);
    EXPECT_EQ(postsOf({"activity_update_claim", "activity_notification"}),
              (std::vector<std::string>{"activity_update_claim", "activity_notification"}));
    // Stored with the claim, shown when collected.
    EXPECT_EQ(player().getTotalCoins(), 1000 + kind.coins);
    // The player starts with 1000 coins and 20 diamonds. Both totals are already raised here,
    // before the popup is touched.
    EXPECT_EQ(player().getTotalDiamond(), 20 + kind.diamonds);
    if (!kind.unlockedKey.empty()) {
        EXPECT_EQ(saved(kind.unlockedKey), 1) << kind.unlockedKey;
    }
    EXPECT_EQ(pageOf(reward(kind.position, kind.isNomal)), 2) << "claimed";
    EXPECT_FALSE(reward(kind.position, kind.isNomal)->isTouchable());
    FGUIBattlePassRewardLayer* shown = popup();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getSortingOrder(), 9999);
    EXPECT_EQ(effects(), (std::vector<std::string>{"sound/itemreward.mp3", "sound/startBtn.mp3"}));
    EXPECT_EQ(shown->child("m_rewardTips")->getText(), "Congratulations!");
    EXPECT_EQ(shown->child("m_getBtn")->getText(), "Tap to continue");
    const bool box = shown->getChest() != nullptr;
    // An amount appears only for plain currency: a box hides it, and so does a reward without
    // coins or diamonds.
    EXPECT_EQ(shown->child("m_number")->isVisible(), !box && kind.coins + kind.diamonds > 0);
    EXPECT_EQ(shown->child("m_playBtn")->isVisible(), kind.playable);
    wait(1);

    speaker.effects.clear();
    posts.clear();
    tap(shown->child("m_getBtn"));
    if (box) {
        EXPECT_EQ(effects(), (std::vector<std::string>{"sound/startBtn.mp3", "sound/boxopen.mp3"}));
        EXPECT_EQ(shown->getChest()->getAnimation(), "Animation1");
        // The chest has to finish opening first: the popup is still there after 2.4 seconds and
        // gone 0.2 later, and nothing flies in between. Other rewards close the popup on the tap
        // itself.
        wait(2.4);
        EXPECT_EQ(count<FGUIBattlePassRewardLayer>(), 1) << "still opening";
        EXPECT_TRUE(flights().empty());
        wait(0.2);
    }
    EXPECT_EQ(count<FGUIBattlePassRewardLayer>(), 0);
    ASSERT_EQ(flights().size(), kind.flight ? 1u : 0u);
    if (kind.flight) {
        EXPECT_EQ(flights().front()->getType(), *kind.flight);
        EXPECT_EQ(flights().front()->getSortingOrder(), 10000);
        EXPECT_TRUE(postsOf({"change_total_coins", "change_total_diamond"}).empty()) << "announced when it lands";
    }
    // The change messages wait for the landing, so that the shown totals move when the effect
    // arrives. The totals themselves must not move again, or the reward would be paid twice.
    untilLanded();
    EXPECT_EQ(postsOf({"change_total_coins", "change_total_diamond"}), kind.landed);
    EXPECT_EQ(player().getTotalCoins(), 1000 + kind.coins) << "paid once";
    EXPECT_EQ(player().getTotalDiamond(), 20 + kind.diamonds);
}

// Positions refer to everyKind. The cases {3, true} and {4, false} are both the chest, once on
// each track, and the avatar is likewise claimed from either side, so neither track can have a
// rule of its own for a reward.
INSTANTIATE_TEST_SUITE_P(
    Rewards, Claims,
    testing::Values(
        Kind{0, true, 100, 0, FGUICollectEffect::coinType, {"change_total_coins"}},
        Kind{0, false, 0, 5, FGUICollectEffect::diamondType, {"change_total_diamond"}},
        Kind{3, true, 300, 5, FGUICollectEffect::coinAndDiamondType, {"change_total_coins", "change_total_diamond"}},
        Kind{4, false, 300, 5, FGUICollectEffect::coinAndDiamondType, {"change_total_coins", "change_total_diamond"}},
        Kind{.position = 1, .isNomal = true, .unlockedKey = "key_skin_record_1001"},
        Kind{.position = 5, .isNomal = false, .unlockedKey = "key_skin_record_1001"},
        Kind{.position = 1, .isNomal = false, .unlockedKey = "key_skin_record_2002"},
        Kind{.position = 2, .isNomal = true, .unlockedKey = "key_skin_record_3002"},
        Kind{.position = 2, .isNomal = false, .playable = true}, Kind{.position = 4, .isNomal = true, .playable = true},
        Kind{.position = 3, .isNomal = false, .unlockedKey = "key_skin_record102", .playable = true}));

TEST_F(FGUIBattlePassLayerTest, ASongClaimedUnlocksItOnceOnEitherPath) {
    player().setTotalStar(ActivityManager::premiumStars);
    season(everyKind, 1000);
    open();
    SongRecordManager& records = *SongRecordManager::getInstance();
    // Counted before the claim, so the test can require exactly one more after it and no further
    // one when the popup starts the song.
    const int unlocks = records.getTotalUnlockSong();
    tap(reward(4, true));
    EXPECT_TRUE(record(10002).getIsUnlock());
    EXPECT_EQ(records.getTotalUnlockSong(), unlocks + 1);
    // Two fingers on the play button must start a single run, which the one entry in roads
    // confirms.
    pressWithTwoFingers(popup()->child("m_playBtn"));
    EXPECT_EQ(player().getSelectSongType(), FGUIBattlePassRewardLayer::songStart);
    EXPECT_EQ(records.getCurPlaySong()->getSongID(), 10002);
    EXPECT_EQ(roads, std::vector<std::string>{"download"}) << "one run";
    EXPECT_EQ(records.getTotalUnlockSong(), unlocks + 1) << "the play path stores nothing more";
    EXPECT_EQ(count<FGUIBattlePassRewardLayer>(), 0);
}

TEST_F(FGUIBattlePassLayerTest, APremiumSkinBesideAFreeSongPlaysThePlayersSongWithIt) {
    player().setTotalStar(ActivityManager::premiumStars);
    player().setPlaySongID(10001);
    // One level with a song on the free track and a skin on the premium one. Claiming only the
    // skin must leave song 10002 locked and start 10001, the player's own choice.
    season({{song, skin}}, 100);
    open();
    tap(reward(0, false));
    tap(popup()->child("m_playBtn"));
    EXPECT_EQ(player().getSelectSongType(), FGUIBattlePassRewardLayer::skinStart);
    EXPECT_EQ(SkinManger::getInstance()->getSkinID(), 102);
    EXPECT_TRUE(SkinManger::getInstance()->getSkinByID(102)->getIsUnLock());
    EXPECT_FALSE(record(10002).getIsUnlock()) << "the free song is not the premium track's";
    EXPECT_EQ(SongRecordManager::getInstance()->getCurPlaySong()->getSongID(), 10001);
    EXPECT_EQ(roads, std::vector<std::string>{"download"});
}

TEST_F(FGUIBattlePassLayerTest, AGameClosedBeforeCollectingKeepsWhatWasClaimed) {
    player().setTotalStar(ActivityManager::premiumStars);
    season(everyKind, 1000);
    open();
    tap(reward(3, true));
    ASSERT_NE(popup(), nullptr);
    tap(popup()->child("m_getBtn"));
    // One second in, the chest is still opening and its coins have not flown. The restart
    // therefore shows that 1000 + 300 coins and 20 + 5 diamonds were saved by the claim, not by
    // the animation.
    wait(1);
    restart();
    engine::KeyValueStore& store = engine::Engine::instance().store();
    EXPECT_EQ(store.getInt("FootballReward_Nomal_3"), 2);
    EXPECT_EQ(store.getInt("save_total_coins"), 1300);
    EXPECT_EQ(store.getInt("save_total_diamond"), 25);
}

TEST_F(FGUIBattlePassLayerTest, AClaimedSongLastsThroughARestartBeforeItsPopupIsTapped) {
    season(everyKind, 1000);
    open();
    tap(reward(4, true));
    // The popup is left untouched, so the unlocking must already be stored by the claim.
    restart();
    engine::KeyValueStore& store = engine::Engine::instance().store();
    EXPECT_EQ(store.getInt("FootballReward_Nomal_4"), 2);
    // The record is saved as fields separated by semicolons; the third one holds the unlocked
    // flag.
    EXPECT_EQ(split(store.getString("song_record_10002"), ";").at(2), "1");
}

TEST_F(FGUIBattlePassLayerTest, TwoFingersClaimAndCollectOnce) {
    season(everyKind, 1000);
    open();
    pressWithTwoFingers(reward(0, true));
    EXPECT_EQ(count<FGUIBattlePassRewardLayer>(), 1);
    EXPECT_EQ(player().getTotalCoins(), 1100);
    ui::Event event;
    // Calls the handler directly, because a claimed button is no longer touchable and a tap would
    // not reach it. The handler itself must refuse the second claim.
    row(0).onClickSmallBtn(event);
    EXPECT_EQ(count<FGUIBattlePassRewardLayer>(), 1) << "a claimed reward is not claimed again";
    EXPECT_EQ(player().getTotalCoins(), 1100);
    pressWithTwoFingers(popup()->child("m_getBtn"));
    EXPECT_EQ(flights().size(), 1u);
    untilLanded();
    EXPECT_EQ(postsOf({"change_total_coins"}).size(), 1u);
}

TEST_F(FGUIBattlePassLayerTest, ALevelBoughtThroughTheCurrencyPopupMakesItsRewardsClaimable) {
    // Four points are short of the 10 for level 1, so its reward starts closed and its row offers
    // the purchase.
    season(everyKind, 4);
    open();
    EXPECT_EQ(pageOf(reward(0, true)), 0);
    ui::Object* buy = row(0).child("m_diamondBtn");
    ASSERT_TRUE(buy->isVisible());
    speaker.effects.clear();
    pressWithTwoFingers(buy);
    EXPECT_EQ(count<FGUICoinLayer>(), 1);
    ASSERT_NE(front<FGUICoinLayer>(), nullptr);
    EXPECT_EQ(front<FGUICoinLayer>()->getCoinType(), FGUICoinLayer::battlePassPage);
    EXPECT_EQ(front<FGUICoinLayer>()->getSortingOrder(), 9999);
    EXPECT_EQ(effects(), std::vector<std::string>{"sound/startBtn.mp3"});
    wait(0.5);
    pressWithTwoFingers(front<FGUICoinLayer>()->child("m_battlePassItem.m_confirmBtn"));
    // From 20 diamonds the level costs 15. The second finger on the confirm button must not charge
    // again.
    EXPECT_EQ(player().getTotalDiamond(), 5) << "charged once";
    EXPECT_EQ(pass().getBattlePassLevel(), 1);
    EXPECT_EQ(count<FGUICoinLayer>(), 0);
    EXPECT_EQ(text("m_collectNote.m_level"), "1");
    // Buying brings the player exactly to the level: the progress shows 0 of 10 at level 1, and
    // the 4 earlier points are not carried over. The purchase button moves on to the next row.
    EXPECT_EQ(text("m_collectNote.m_rewardPro.score"), "0/10");
    EXPECT_EQ(pageOf(reward(0, true)), 1);
    EXPECT_TRUE(reward(0, true)->isTouchable());
    EXPECT_FALSE(row(0).child("m_diamondBtn")->isVisible());
    EXPECT_TRUE(row(1).child("m_diamondBtn")->isVisible());
}

TEST_F(FGUIBattlePassLayerTest, ThePremiumTrackOpensWithFiftyStars) {
    player().setTotalStar(49);
    season(everyKind, 15);
    open();
    EXPECT_EQ(pageOf(reward(0, false)), 0);
    player().setTotalStar(50);
    // Going from 15 to 16 points stays within level 1, so the reward opens because of the fiftieth
    // star and not because of a new level.
    pass().setBattlePassNumber(16);
    EXPECT_EQ(pageOf(reward(0, false)), 1);
    EXPECT_TRUE(reward(0, false)->isTouchable());
    EXPECT_EQ(pageOf(reward(1, false)), 0) << "not reached";
}

TEST_F(FGUIBattlePassLayerTest, TheSpecialButtonJumpsFromHighlightToHighlight) {
    // Twelve levels with highlights at positions 2, 5 and 9, which the button names as levels 3, 6
    // and 10.
    std::vector<Level> table(12, Level{coins, diamonds});
    for (int position : {2, 5, 9})
        table[position].special = 1;
    season(table, 0);
    open();
    EXPECT_EQ(text("m_specialBtn.m_level"), "3");
    tap(screen().child("m_specialBtn"));
    EXPECT_EQ(text("m_specialBtn.m_level"), "6");
    wait(1);
    // The tap moves on to position 5, and the list rests at that position's share of the last
    // index, 11. The second of waiting lets the scroll finish.
    EXPECT_NEAR(levels().getScrollPercent(), 5.f / 11, 0.01);
    tap(screen().child("m_specialBtn"));
    EXPECT_EQ(text("m_specialBtn.m_level"), "10");
}

TEST_F(FGUIBattlePassLayerTest, TablesOfOneRowOrNoneOpen) {
    // The edge cases for that share: an empty table has no position at all, and with one row the
    // last index is 0, so a plain division would fail. Opening and tapping must both leave the
    // list at 0.
    for (const std::vector<Level>& table : {std::vector<Level>{}, std::vector<Level>{{coins, diamonds, 1, 1}}}) {
        SCOPED_TRACE(table.size());
        season(table, 20);
        FGUIBattlePassLayer& shown = open();
        EXPECT_EQ(levels().getNumItems(), static_cast<int>(table.size()));
        EXPECT_EQ(levels().getScrollPercent(), 0);
        tap(shown.child("m_specialBtn"));
        EXPECT_EQ(levels().getScrollPercent(), 0);
        // The single level needs 10 points and the player has 20, so progress stops at full
        // instead of showing 20/10; without levels both numbers are 0.
        EXPECT_EQ(text("m_collectNote.m_rewardPro.score"), table.empty() ? "0/0" : "10/10");
        // Closes the screen, so that the next round opens and finds a new one built on its own
        // table.
        shown.removeFromParent();
    }
}

} // namespace
