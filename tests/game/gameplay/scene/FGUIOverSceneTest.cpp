/*
 * Covers the result scene that follows a run, from its first frame to the player's way out. The
 * main fixture writes a small chart, sets the current song and the run's figures in the player
 * data, then opens the scene through navigation. That order matters, because the result is built
 * from what the data holds when it opens. The tests then step game time past the entry and read
 * the views, the song records, the player data and the counted notifications. The last fixture
 * instead plays a run with touches and lets the game scene open the result itself.
 */
#include "game/gameplay/scene/FGUIOverScene.h"

#include "game/core/Navigation.h"
#include "game/data/CStrinCfg.h"
#include "game/data/CurrencyNotifications.h"
#include "game/data/MultiLanguageManager.h"
#include "game/data/NotificationPayloads.h"
#include "game/data/activity/ActivityManager.h"
#include "game/platform/FGUIAdMobHandler.h"
#include "game/platform/MyConnectivityManager.h"
#include "game/screens/home/FGUICollectEffect.h"
#include "game/screens/home/FGUIHomeScene.h"
#include "game/screens/home/FGUINetWorkLayer.h"
#include "game/screens/home/FGUINewSongItem.h"

#include "ui/Button.h"
#include "ui/List.h"
#include "ui/Transition.h"

#include "engine/ParticleSystem.h"

#include "gameplay/scene/GameSceneFixture.h"
#include "screens/home/SongListFixture.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

using songlist::Song;
using songlist::Video;

/// What a run of a song left in the player data. The song is free, and followed in the catalogue by the tutorial,
/// which is free too.
struct RunEnd {
    int song = 10001;
    int score = 5000;
    int stars = 2;
    // Share of the song that was played, which scales the song's reward: 0.5 of a reward of 21
    // pays 10.
    float progress = 1;
    // Coins picked up during the run, paid in full on top of the reward's share.
    int coins = 0;
    // Tokens earned in the run; they are credited doubled on a daily double or for the challenge
    // song.
    int waves = 30;
    // Shown against the number of taps in the chart, so 3 reads "3 / 4" with the four taps that
    // endRun writes.
    int perfectPlus = 3;
};

/// A run of a song of the test's catalogue that has just ended, and the result that the game opens for it.
class FGUIOverSceneTest : public songlist::SongListFixture {
protected:
    // Taken from RunEnd's default, so it names the right song only in tests that leave `.song` out
    // of the run they open.
    static constexpr int playedSong = RunEnd{}.song;
    /// The entry waits 0.1 s and lasts under 0.9 s.
    static constexpr double entrySeconds = 1.0;

    explicit FGUIOverSceneTest(engine::Size design = {720, 1280}) : songlist::SongListFixture(design) {
        initSongs();
        // A run after the tutorial, on a day whose ranking week and month have begun.
        player().setIsFirstGameTA(false);
        player().updateRankingsInfo();
        // Counts posts, not amounts. Storing a new total does not post by itself: the tests set
        // 100 coins first and still expect 0 posts until the coins land.
        engine::Engine::instance().notifications().observe(listener, notifyChangeTotalCoins,
                                                           [this](engine::Object*) { ++coinPosts; });
    }

    // The recorder holds a pointer to `roads`, a member of this fixture. It is cleared here,
    // before the members are destroyed, so that no later navigation writes into a dead vector.
    ~FGUIOverSceneTest() override { navigation::recordRoadsIn(nullptr); }

    /// Ends a run as the play field leaves it, with the song's chart of four taps loaded.
    void endRun(const RunEnd& run) {
        // The file has to be written before loadSong reads it. The last entry, at beat 99, has no
        // column and does not count as a tap, which is why the result shows a total of 4 and not
        // 5.
        writeResource("song/" + songlist::fileName(run.song) + ".mc",
                      R"({"time":[{"beat":[0,0,1],"bpm":120.0}],"note":[)"
                      R"({"beat":[2,0,1],"column":0},{"beat":[3,0,1],"column":1},{"beat":[4,0,1],"column":2},)"
                      R"({"beat":[5,0,1],"column":3},{"beat":[99,0,1]}]})");
        // A failed ASSERT returns from this function, which is allowed only because it returns
        // void.
        ASSERT_TRUE(SongManger::getInstance()->loadSong(run.song, 0));
        // The result needs a current song: with none set, the scene stays without its main view.
        SongRecordManager::getInstance()->setCurPlaySong(&record(run.song));
        GameData& data = player();
        data.setSongScore(run.score);
        data.setSongStar(run.stars);
        data.setSongProgress(run.progress);
        data.setSongCoins(run.coins);
        data.setSongWaveNumber(run.waves);
        data.setPerfectPlusNumber(run.perfectPlus);
    }

    /// Opens the result as the game scene does, and lets it take over.
    FGUIOverScene& openResult(const RunEnd& run = {}) {
        // The run's data goes in before the scene opens, since coins, tokens, season points and
        // best values are already stored by the time this method returns.
        endRun(run);
        navigation::openOver();
        auto* result = takeOver<FGUIOverScene>();
        return *result;
    }

    ui::Component& main() const { return *root->child<ui::Component>("main"); }
    // A dot in the path steps into a child component, so "m_scoreItem.m_score" is the m_score
    // inside m_scoreItem.
    ui::Object* view(const std::string& path) const { return main().child(path); }
    // The view's state is the selected page of its controller "c1"; for m_star that page equals
    // the number of stars shown.
    int page(const std::string& path) const {
        return main().child<ui::Component>(path)->getController("c1")->getSelectedIndex();
    }
    /// Whether the battle-pass item shows, by the page of the view.
    int mainPage() const { return main().getController("c1")->getSelectedIndex(); }
    bool shows(const std::string& path) const { return isShown(*view(path)); }

    int javaCalls(const std::string& method) const {
        return static_cast<int>(
            std::ranges::count_if(java.calls, [&](const engine::JavaCall& call) { return call.method == method; }));
    }

    std::vector<int> rowSongs(const FGUIOverScene& result) const {
        std::vector<int> ids;
        for (const SongRecordModel* row : result.getNextSongList())
            ids.push_back(row->getSongID());
        return ids;
    }

    // Initialised before the constructor's body runs, so it already exists when the observer is
    // registered with it.
    engine::Ref<engine::Object> listener = engine::make<engine::Object>();
    int coinPosts = 0;
    std::vector<std::string> roads;
};

// Checks the same views in two stages: what is there on opening, and what comes after the entry. A
// third step changes the language while the scene is open.
TEST_F(FGUIOverSceneTest, ShowsTheRunAndTheSongAndBringsTheButtonsInAfterTheEntry) {
    player().setTotalCoins(100, "test");
    openResult({.score = 5000, .stars = 2, .perfectPlus = 3});
    EXPECT_EQ(view("m_scoreItem.m_score")->getText(), "5000");
    EXPECT_EQ(view("m_scoreItem.m_perfect2")->getText(), "3 / 4");
    EXPECT_EQ(view("m_name")->getText(), "Sunrise");
    EXPECT_EQ(view("m_author")->getText(), "Composer 10001");
    EXPECT_EQ(page("m_hardState"), 2);
    EXPECT_EQ(view("m_songIcon.icon.icon")->getIcon(), "cover/1.png");
    EXPECT_EQ(page("m_star"), 0) << "the stars wait for the entry";
    EXPECT_TRUE(shows("m_Reset.n7")) << "the tutorial comes next, and is free";
    EXPECT_FALSE(shows("m_Reset.n5"));
    EXPECT_EQ(view("m_Reset.n7")->getText(), "Next song");
    EXPECT_EQ(view("m_collectNote.m_tips")->getText(), "Collect tokens to open the box");
    // The buttons exist from the start but are fully transparent; they reach alpha 1 by half a
    // second after the entry.
    EXPECT_EQ(main().child("m_Reset")->getAlpha(), 0);
    EXPECT_EQ(played("sound/switchscene2.mp3"), 1);
    EXPECT_EQ(std::ranges::count(bannerCalls(), true), 1);

    wait(entrySeconds);
    EXPECT_EQ(page("m_star"), 2);
    wait(0.5);
    EXPECT_EQ(main().child("m_Reset")->getAlpha(), 1);

    writeResource("language/test/strMap.xml",
                  "<string><item key=\"Next_Game\" value=\"Suivante\"/><item key=\"Info_TokenBox\" value=\"Jetons\"/>"
                  "</string>");
    // The new strings have to be loaded before the language notification goes out, because the
    // open scene refreshes its texts in answer to that post.
    CStrinCfg::setStringFile("language/test/strMap.xml");
    CStrinCfg::getInstance()->loadString();
    engine::Engine::instance().notifications().post(notifyLanguage);
    EXPECT_EQ(view("m_Reset.n7")->getText(), "Suivante");
    EXPECT_EQ(view("m_collectNote.m_tips")->getText(), "Jetons");
}

// One run's figures and the sum it must pay: the share of the reward is cut to a whole number,
// then the collected coins are added. For the first row, 0.5 x 21 is 10.5, cut to 10, and 3 more
// make 13; rounding up would give 14.
struct Coins {
    float progress;
    int rewardCount;
    int collected;
    int paid;
};

class FGUIOverSceneCoins : public FGUIOverSceneTest, public testing::WithParamInterface<Coins> {};

TEST_P(FGUIOverSceneCoins, ThePaidCoinsAreTheSongsShareAndTheCollectedOnesInSinglePrecision) {
    const Coins coins = GetParam();
    // Set on the record before the result opens, because the payment is worked out on opening.
    record(playedSong).setRewardCount(coins.rewardCount);
    player().setTotalCoins(100, "test");
    openResult({.stars = 1, .progress = coins.progress, .coins = coins.collected});
    // Stored with the run's stars, so that a game closed during the entry keeps them; they fly when it ends.
    EXPECT_EQ(player().getTotalCoins(), 100 + coins.paid);
    wait(0.5);
    EXPECT_EQ(front<FGUICollectEffect>(), nullptr) << "no flight before the entry has ended";
    // Completes the entry: 0.5 s have passed already, so this brings the total to exactly
    // entrySeconds.
    wait(entrySeconds - 0.5);
    // The total is the same as on opening, so the flight shows coins already stored and does not
    // pay them again.
    EXPECT_EQ(player().getTotalCoins(), 100 + coins.paid);
    EXPECT_EQ(front<FGUICollectEffect>() != nullptr, coins.paid > 0);
    EXPECT_EQ(coinPosts, 0) << "the top bar counts them once they land";
    // Long enough for the coins to land and the effect to remove itself. The whole sum gives a
    // single post, and a run that paid nothing gives none.
    wait(1.5);
    EXPECT_EQ(coinPosts, coins.paid > 0 ? 1 : 0);
    EXPECT_EQ(front<FGUICollectEffect>(), nullptr);
}

// 0.7 x 10 is 7 in single precision, and 6.99999988 in double precision.
INSTANTIATE_TEST_SUITE_P(Runs, FGUIOverSceneCoins,
                         testing::Values(Coins{0.5f, 21, 3, 13}, Coins{0.7f, 10, 0, 7}, Coins{1.0f, 20, 4, 24},
                                         Coins{0.0f, 20, 0, 0}));

// `credited` is what each token counter must gain from a run of 30 tokens, and `entryWave` is what
// the daily challenge's own entry must hold afterwards.
struct Tokens {
    const char* name;
    bool dailyDouble;
    bool challengeSong;
    int credited;
    int entryWave;
};

class FGUIOverSceneTokens : public FGUIOverSceneTest, public testing::WithParamInterface<Tokens> {};

TEST_P(FGUIOverSceneTokens, AreDoubledOnceByTheDailyDoubleOrByTheChallenge) {
    const Tokens tokens = GetParam();
    GameData& data = player();
    // Comes first because the day's challenge entry is fetched and dereferenced on the next line,
    // so it has to exist by then.
    data.updateDailyLocalTime();
    ChellengeModel& entry = *data.getDailyChellengeModel(0);
    const int song = entry.getSongID();
    // Emptied so that the entry's later value is this run's contribution alone.
    entry.setSongWave(0);
    if (tokens.dailyDouble) {
        data.setIsDailyDouble(true);
        // An hour ahead of the test's clock, so the daily double is still running when the result
        // opens.
        data.setDailyDoubleTime(clock.wallTime() + 3600);
    }
    // The value 0 matches no song, so the run then counts as an ordinary one.
    data.setPlayChellengeSongID(tokens.challengeSong ? song : 0);
    SongRecordManager& records = *SongRecordManager::getInstance();
    // Each counter starts from a different value other than zero, so a credit that overwrites a
    // counter or goes to the wrong one shows. A plain run of 30 must leave 35, 80, 530 and 130.
    records.setWeekSongWave(5);
    records.setMonthSongWave(50);
    records.setTotalSongWave(500);
    SongWaveManger::getInstance()->setCurSongWaveNumber(100);

    openResult({.song = song, .waves = 30});
    EXPECT_EQ(records.getWeekSongWave(), 5 + tokens.credited);
    EXPECT_EQ(records.getMonthSongWave(), 50 + tokens.credited);
    EXPECT_EQ(records.getTotalSongWave(), 500 + tokens.credited);
    EXPECT_EQ(SongWaveManger::getInstance()->getCurSongWaveNumber(), 100 + tokens.credited);
    EXPECT_EQ(view("m_collectNote.m_rewardPro.score")->getText(), engine::format("%d/500", 100 + tokens.credited));
    EXPECT_EQ(entry.getSongWave(), tokens.entryWave);
    // Reads the entries again from the store. The next line looks the song up anew instead of
    // using `entry`, which was fetched before the reload.
    data.updateDailyChellengeModel();
    EXPECT_EQ(data.getDailyChellengeModelByID(song)->getSongWave(), tokens.entryWave) << "saved";
}

// The two doublings do not multiply: with both, 30 tokens become 60 and not 120. The daily double
// then takes precedence, and the challenge's entry gets nothing; it receives its 60 only when the
// challenge alone doubles.
INSTANTIATE_TEST_SUITE_P(Days, FGUIOverSceneTokens,
                         testing::Values(Tokens{"plain", false, false, 30, 0}, Tokens{"double", true, false, 60, 0},
                                         Tokens{"doubleAndChallenge", true, true, 60, 0},
                                         Tokens{"challenge", false, true, 60, 60}),
                         [](const testing::TestParamInfo<Tokens>& info) { return std::string(info.param.name); });

TEST_F(FGUIOverSceneTest, TheChallengeSongDoublesItsTokensEvenWithoutAnEntry) {
    player().updateDailyLocalTime();
    int song = 0;
    // Looks for a song without an entry in today's challenge; if several qualify, the last one in
    // the records is used.
    for (const auto& each : SongRecordManager::getInstance()->getRecords())
        if (each && each->isSong() && !player().getDailyChellengeModelByID(each->getSongID()))
            song = each->getSongID();
    player().setPlayChellengeSongID(song);
    openResult({.song = song, .waves = 30});
    // The week's counter was not preset here, so 60 is the doubled 30 alone.
    EXPECT_EQ(SongRecordManager::getInstance()->getWeekSongWave(), 60);
}

class FGUIOverSceneStars : public FGUIOverSceneTest, public testing::WithParamInterface<int> {};

TEST_P(FGUIOverSceneStars, PopInOneByOneWithTheirSoundsAndPayTheSeason) {
    const int stars = GetParam();
    ActivityManager::getInstance()->setIsActivitying(true);
    openResult({.stars = stars});
    EXPECT_EQ(mainPage(), 1) << "the battle-pass item shows";
    // Season points indexed by the number of stars. They are checked before any waiting, so they
    // must be credited on opening and not when the stars appear.
    const int points[] = {0, 2, 6, 12};
    EXPECT_EQ(ActivityManager::getInstance()->getBattlePassNumber(), points[stars]);
    EXPECT_EQ(view("m_activityItem.m_score")->getText(), engine::format(" +%d", points[stars]));
    EXPECT_EQ(record(playedSong).getBestStar(), stars);

    wait(entrySeconds);
    EXPECT_EQ(page("m_star"), stars);
    auto& starView = *main().child<ui::Component>("m_star");
    for (int each = 0; each < 3; ++each)
        EXPECT_EQ(starView.getTransition(engine::format("t%d", each))->isPlaying(), each == stars - 1) << each;
    // The confetti is recognised by its type among the direct children of the main view, since it
    // is a particle system there.
    const bool confetti = std::ranges::any_of(main().getChildren(), [](const engine::Ref<engine::Node>& child) {
        return dynamic_cast<engine::ParticleSystem*>(child.get()) != nullptr;
    });
    EXPECT_EQ(confetti, stars > 0);
    EXPECT_EQ(played("sound/failed.mp3"), stars == 0 ? 1 : 0);
    EXPECT_EQ(played("sound/cheer.mp3"), stars > 0 ? 1 : 0);
    // The star sounds follow one another after the entry, so the third needs this extra second
    // before it can be counted.
    wait(1);
    EXPECT_EQ(played("sound/firstStarSound.mp3"), stars >= 1 ? 1 : 0);
    EXPECT_EQ(played("sound/secondStarSound.mp3"), stars >= 2 ? 1 : 0);
    EXPECT_EQ(played("sound/thirdStarSound.mp3"), stars == 3 ? 1 : 0);
    // Only a run with three stars counts toward the day's three-star number.
    EXPECT_EQ(player().getDaily3StarNum(), stars == 3 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Won, FGUIOverSceneStars, testing::Values(0, 1, 2, 3));

/// The result on a screen as wide as a tablet's, with the battle-pass item or without it.
class FGUIOverSceneWide : public FGUIOverSceneTest, public testing::WithParamInterface<bool> {
protected:
    // Only the width differs from the default design of 720 x 1280, so a view that is not centred
    // again shows in its x position.
    FGUIOverSceneWide() : FGUIOverSceneTest({960, 1280}) {}
};

TEST_P(FGUIOverSceneWide, TheStarsAndTheScoreStayInTheMiddleAndMakeRoomForTheItem) {
    const bool battlePass = GetParam();
    ActivityManager::getInstance()->setIsActivitying(battlePass);
    openResult();
    wait(entrySeconds);
    ASSERT_EQ(main().getWidth(), 960);
    EXPECT_EQ(mainPage(), battlePass ? 1 : 0);
    // Centred on 960: 260 + 440 / 2 is 480, and for the score below 180 + 600 / 2 is 480 too. With
    // the battle-pass item the stars sit 24 higher and the score 30 higher.
    EXPECT_EQ(view("m_star")->getBox(), (engine::Rect{260, battlePass ? 114.f : 138.f, 440, 200}));
    EXPECT_EQ(view("m_scoreItem")->getBox(), (engine::Rect{180, battlePass ? 312.f : 342.f, 600, 152}));
    EXPECT_EQ(view("m_activityItem")->getBox().x, 300);
    if (battlePass) {
        // The score's lower edge, 312 + 152 = 464, must not reach below the item's top.
        EXPECT_LE(view("m_scoreItem")->getBox().y + 152, view("m_activityItem")->getBox().y) << "room for the item";
    }
}

INSTANTIATE_TEST_SUITE_P(BattlePass, FGUIOverSceneWide, testing::Bool());

TEST_F(FGUIOverSceneTest, TheFirstGameStartsTheAdsShowsNoSeasonAndOffersLockedSongsAsPlayable) {
    ActivityManager::getInstance()->setIsActivitying(true);
    // Undoes the fixture's setting. Three stars would otherwise earn 12 season points, so the 0
    // expected below comes from the first game and not from a poor run.
    player().setIsFirstGameTA(true);
    openResult({.song = 19002, .stars = 3});
    EXPECT_EQ(mainPage(), 0);
    EXPECT_FALSE(shows("m_activityItem"));
    EXPECT_EQ(ActivityManager::getInstance()->getBattlePassNumber(), 0);
    EXPECT_EQ(player().getRemoteConfigNumber(), 0);
    EXPECT_EQ(javaCalls("initializeMobileAdsUIThread"), 1);
    // Opening the result uses the flag up, so the next result is an ordinary one.
    EXPECT_FALSE(player().getIsFirstGameTA());
    const auto* first = dynamic_cast<const FGUINewSongItem*>(main().child<ui::List>("m_list")->getChildAt(0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getSongRecordModel()->getSongID(), 10002) << "a locked song leads the list";
    // In the first game a locked song offers the play button in place of its price; the next test
    // checks the ordinary case, where that button is hidden.
    EXPECT_TRUE(first->child("m_playBtn")->isVisible());
    EXPECT_FALSE(first->child("m_goldBtn")->isVisible());
}

// The catalogue holds 12 songs besides the one played: three locked and nine others. The locked
// ones take the first three rows, and seven of the nine are drawn for the rest, so the test checks
// membership and not order.
TEST_F(FGUIOverSceneTest, MoreThanTenOtherSongsGiveTenRowsLockedFirst) {
    FGUIOverScene& result = openResult();
    const std::vector<int> rows = rowSongs(result);
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(main().child<ui::List>("m_list")->getNumItems(), 10);
    EXPECT_EQ(std::vector<int>(rows.begin(), rows.begin() + 3), (std::vector<int>{10002, 10003, 12071}));
    const std::set<int> others{19002, 10004, 10005, 10006, 10007, 10008, 10009, 10010, 10011};
    const std::set<int> drawn(rows.begin() + 3, rows.end());
    EXPECT_EQ(drawn.size(), 7u) << "no song twice";
    // std::includes needs both ranges sorted, which the sets provide.
    EXPECT_TRUE(std::ranges::includes(others, drawn));
    const auto* first = dynamic_cast<const FGUINewSongItem*>(main().child<ui::List>("m_list")->getChildAt(0));
    EXPECT_FALSE(first->child("m_playBtn")->isVisible()) << "a locked row shows its price";
}

// The other side of the limit: the catalogue has 11 songs, ten besides the one played. Nothing is
// drawn or moved then, so the list has 11 rows, includes the played 10001 and leaves the locked
// 10004 in its place.
TEST_F(FGUIOverSceneTest, TenOtherSongsGiveTheWholeCatalogueInItsOrder) {
    std::vector<Song> songs{{.id = 19002}};
    for (int id = 10001; id <= 10010; ++id)
        songs.push_back({.id = id, .unlockType = id == 10004 ? 1 : 0, .price = 10});
    // Replaces the catalogue that the fixture's constructor loaded. The songs are read again
    // before the records, and both before the result opens, or the list would still come from the
    // old catalogue.
    writeCatalogue(songlist::level(1, songs));
    SongManger::getInstance()->init();
    SongRecordManager::getInstance()->init();
    FGUIOverScene& result = openResult();
    EXPECT_EQ(rowSongs(result),
              (std::vector<int>{19002, 10001, 10002, 10003, 10004, 10005, 10006, 10007, 10008, 10009, 10010}));
}

// The comparison is strict: against a run of 5000, an earlier best of 4999 is beaten, while an
// equal 5000 is not.
struct Best {
    int before;
    bool isNew;
};

class FGUIOverSceneBest : public FGUIOverSceneTest, public testing::WithParamInterface<Best> {};

TEST_P(FGUIOverSceneBest, OnlyABetterScoreIsNew) {
    // Saved before the result opens, because opening both compares the run's score with the best
    // one and stores the higher of the two.
    SongRecordManager::getInstance()->saveBestScore(playedSong, GetParam().before);
    openResult({.score = 5000});
    EXPECT_EQ(shows("m_scoreItem.m_new"), GetParam().isNew);
    EXPECT_EQ(view("m_scoreItem.m_new.title")->getText(), "NEW");
    EXPECT_EQ(record(playedSong).getBestScore(), std::max(GetParam().before, 5000));
}

INSTANTIATE_TEST_SUITE_P(Scores, FGUIOverSceneBest,
                         testing::Values(Best{0, true}, Best{4999, true}, Best{5000, false}, Best{5001, false}));

// What a button must lead to: the roads taken, the start code left in the player data, and the
// song that is current afterwards.
struct Way {
    const char* name;
    const char* button;
    std::vector<std::string> roads;
    int startCode;
    int song;
};

class FGUIOverSceneWays : public FGUIOverSceneTest, public testing::WithParamInterface<Way> {};

TEST_P(FGUIOverSceneWays, EachWayOnIsTakenOnceHoweverOftenItIsTouched) {
    const Way& way = GetParam();
    // A value that neither replay (777) nor next (555) sets, so that the home button can be seen
    // to leave it alone.
    player().setSelectSongType(1);
    openResult();
    // Recording starts after the result has opened, so its own opening is not among the roads.
    navigation::recordRoadsIn(&roads);
    ui::Object& button = *view(way.button);
    tap(&button);
    EXPECT_EQ(roads, way.roads);
    EXPECT_EQ(player().getSelectSongType(), way.startCode);
    EXPECT_EQ(SongRecordManager::getInstance()->getCurPlaySong()->getSongID(), way.song);
    EXPECT_EQ(played("sound/startBtn.mp3"), 1);
    // Tries the same button again, then with two fingers, then all three buttons in turn. Neither
    // the roads nor the count of start sounds may grow.
    tap(button);
    pressWithTwoFingers(&button);
    for (const char* other : {"m_Reset.n4", "m_Reset.n6", "m_Reset.n7"})
        tap(*view(other));
    EXPECT_EQ(roads, way.roads) << "the first way taken is the only one";
    EXPECT_EQ(played("sound/startBtn.mp3"), 1);
}

INSTANTIATE_TEST_SUITE_P(Buttons, FGUIOverSceneWays,
                         testing::Values(Way{"home", "m_Reset.n4", {"home"}, 1, 10001},
                                         Way{"replay", "m_Reset.n6", {"download"}, 777, 10001},
                                         Way{"next", "m_Reset.n7", {"download"}, 555, 19002}),
                         [](const testing::TestParamInfo<Way>& info) { return std::string(info.param.name); });

// Here the very first press already has two fingers, while the test above adds them after a way
// has been taken.
TEST_F(FGUIOverSceneTest, TwoFingersOnReplayStartOneRun) {
    openResult();
    navigation::recordRoadsIn(&roads);
    pressWithTwoFingers(view("m_Reset.n6"));
    EXPECT_EQ(roads, std::vector<std::string>{"download"});
}

// A null `alert` means that no alert may appear; otherwise it is the key of the localised text
// expected.
struct NextByVideo {
    const char* name;
    Video answer;
    const char* alert;
};

class FGUIOverSceneVideo : public FGUIOverSceneTest, public testing::WithParamInterface<NextByVideo> {};

TEST_P(FGUIOverSceneVideo, ALockedNextSongIsUnlockedByAWatchedVideoOnly) {
    const NextByVideo& video = GetParam();
    const bool watched = video.answer == Video::Watched;
    // Whether a video is available has to be settled before the tap that asks for one.
    hostHasVideo(video.answer != Video::Missing);
    // The song after 10002 in the catalogue is 10003, which costs diamonds.
    openResult({.song = 10002});
    navigation::recordRoadsIn(&roads);
    // A locked next song swaps the buttons: n7, which starts a free song, is hidden, and n5 asks
    // for a video.
    EXPECT_FALSE(shows("m_Reset.n7"));
    auto& next = *main().child<ui::Button>("m_Reset.n5");
    EXPECT_EQ(next.getText(), "Next song");
    tap(&next);
    // The button is blocked while the answer is pending, so a second tap cannot ask for another
    // video. It opens again below unless the video was watched.
    EXPECT_FALSE(next.isTouchable());
    finishVideo(video.answer);
    EXPECT_EQ(FGUIAdMobHandler::getInstance()->getPlacement(), "nextsong");
    EXPECT_EQ(record(10003).getIsUnlock(), watched);
    EXPECT_EQ(SongRecordManager::getInstance()->getVideoUnlockSong(), watched ? 1 : 0);
    EXPECT_EQ(roads, watched ? std::vector<std::string>{"download"} : std::vector<std::string>{});
    // Compares two truths: the start code is 555 exactly when the video was watched.
    EXPECT_EQ(player().getSelectSongType() == 555, watched);
    EXPECT_EQ(next.isTouchable(), !watched);
    EXPECT_EQ(alerts(),
              video.alert ? std::vector<std::string>{getLocalString(video.alert)} : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Answers, FGUIOverSceneVideo,
                         testing::Values(NextByVideo{"watched", Video::Watched, nullptr},
                                         NextByVideo{"cancelled", Video::Cancelled, nullptr},
                                         NextByVideo{"none", Video::Missing, "Tips_NoAds"}),
                         [](const testing::TestParamInfo<NextByVideo>& info) { return std::string(info.param.name); });

class FGUIOverScenePaysOnce : public FGUIOverSceneTest, public testing::WithParamInterface<bool> {};

// The 22 coins are the whole reward of 20 for a finished song and the 2 collected. They must be
// announced once, whether the landing does it or the early departure has to.
TEST_P(FGUIOverScenePaysOnce, TheCoinsTheThreeStarsAndTheUploadHoweverEarlyThePlayerLeaves) {
    const bool leavesAtOnce = GetParam();
    player().setTotalCoins(100, "test");
    openResult({.stars = 3, .progress = 1, .coins = 2});
    // Waits 2.5 s, past the entry and the coins' landing, so the post has already been made and
    // leaving must not repeat it.
    if (!leavesAtOnce)
        wait(entrySeconds + 1.5);
    tap(view("m_Reset.n4"));
    // No roads are recorded in this test, so the change to the home scene really takes place and
    // needs time to finish.
    wait(2);
    ASSERT_NE(dynamic_cast<FGUIHomeScene*>(engine::Engine::instance().getRunningScene()), nullptr);
    EXPECT_EQ(player().getTotalCoins(), 122);
    EXPECT_EQ(coinPosts, 1) << "the home's top bar hears of them";
    EXPECT_EQ(player().getDaily3StarNum(), 1);
    EXPECT_EQ(javaCalls("saveOrvellaPlayerInfo"), 1);
    // Leaving clears this scene's tweens only: the home's delayed opening of the daily challenge still comes.
    EXPECT_TRUE(player().getIsShowChellenge());
}

INSTANTIATE_TEST_SUITE_P(Leaving, FGUIOverScenePaysOnce, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "atOnce" : "afterTheEntry");
                         });

TEST_F(FGUIOverSceneTest, AFullTokenBoxOpensItsChestShortlyAfterTheEntry) {
    // Ten short of the target of 500, so the run's 30 tokens fill the box and leave 20 over.
    SongWaveManger::getInstance()->setCurSongWaveNumber(490);
    openResult({.waves = 30});
    auto& chest = *main().child<ui::Button>("m_collectNote.m_rewardBtn");
    EXPECT_EQ(chest.getController("c1")->getSelectedIndex(), 3);
    EXPECT_TRUE(chest.getTransition("t0")->isPlaying());
    EXPECT_EQ(chest.getIcon(), "ui://Common/sy_bx_ic_2_5");
    // The chest pays as it opens, so it waits for the run's coins to land: the top bar counts the two apart.
    wait(entrySeconds + 0.8);
    EXPECT_EQ(coinPosts, 0);
    // Still 490 + 30: the target is not taken off until the chest opens.
    EXPECT_EQ(SongWaveManger::getInstance()->getCurSongWaveNumber(), 520);
    wait(1.5);
    EXPECT_EQ(coinPosts, 1);
    // The chest pays the reward, and the tokens beyond its target go on toward the next one.
    const SongWaveManger& waves = *SongWaveManger::getInstance();
    // 520 less the target of 500. The next target is read from the manager, since it changes once
    // the reward is paid.
    EXPECT_EQ(waves.getCurSongWaveNumber(), 20);
    EXPECT_EQ(view("m_collectNote.m_rewardPro.score")->getText(),
              engine::format("20/%d", waves.getRewardSongWaveNumber()));
    EXPECT_FALSE(chest.getTransition("t0")->isPlaying());
}

TEST_F(FGUIOverSceneTest, ShowsTheNoNetworkToastWhileTheNetworkIsLost) {
    openResult();
    const auto post = [](bool available) {
        auto state = engine::make<CCCBool>();
        state->value = available;
        engine::Engine::instance().notifications().post(notifyNetworkAvailableChanged, state);
    };
    // The loss is reported twice on purpose: a repeated report must not add a second layer that
    // blocks touches.
    post(false);
    post(false);
    ASSERT_NE(front<FGUINetWorkLayer>(), nullptr);
    EXPECT_EQ(front<FGUINetWorkLayer>()->getSortingOrder(), 10000);
    EXPECT_EQ(std::ranges::count_if(root->getChildren(),
                                    [](const auto& child) { return child->getName() == networkTouchLayerName; }),
              1);
    post(true);
    EXPECT_EQ(front<FGUINetWorkLayer>(), nullptr);
}

TEST_F(FGUIOverSceneTest, WithoutACurrentSongTheSceneStaysEmpty) {
    SongRecordManager::getInstance()->setCurPlaySong(nullptr);
    // Opened without openResult, which would set a current song. The main view is then looked up
    // with optionalChild, because it is expected to be absent.
    navigation::openOver();
    step(frame);
    auto* result = dynamic_cast<FGUIOverScene*>(engine::Engine::instance().getRunningScene());
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->getUIRoot()->optionalChild("main"), nullptr);
    // Longer than the entry, so an upload delayed until its end would have been made by now.
    wait(2);
    EXPECT_EQ(javaCalls("saveOrvellaPlayerInfo"), 0);
}

/// A whole run of the game scene, played by real touches, ends in the result.
class FGUIOverSceneAfterARun : public GameSceneFixture {};

TEST_F(FGUIOverSceneAfterARun, TheGameSceneOpensItWithTheRunJustPlayed) {
    // At 120 beats per minute these beats fall 1, 2, 3 and 4 seconds into the song, one tap on
    // each of the four lanes.
    openRun(taps({2, 4, 6, 8}));
    startPlaying();
    for (int note = 0; note < 4; ++note)
        hit(note);
    // The game scene changes to the result by itself after the last note, so the running scene is
    // polled until it has the right type.
    ASSERT_TRUE(until([] { return dynamic_cast<FGUIOverScene*>(engine::Engine::instance().getRunningScene()); }));
    auto& result = *dynamic_cast<FGUIOverScene*>(engine::Engine::instance().getRunningScene());
    // Read from the result's own root, because the fixture's main() looks under the root it holds
    // itself.
    ui::Component& view = *result.getUIRoot()->child<ui::Component>("main");
    // The score comes from real judging, so the test takes it from the player data and compares
    // the view and the record with it.
    const int score = GameData::getInstance()->getSongScore();
    EXPECT_GE(score, 10000);
    EXPECT_EQ(view.child("m_scoreItem.m_score")->getText(), std::to_string(score));
    EXPECT_EQ(view.child("m_scoreItem.m_perfect2")->getText(), "4 / 4");
    EXPECT_EQ(SongRecordManager::getInstance()->getRecord(songID)->getBestScore(), score);
    EXPECT_EQ(SongRecordManager::getInstance()->getRecord(songID)->getBestStar(), 3);
    wait(1);
    EXPECT_EQ(view.child<ui::Component>("m_star")->getController("c1")->getSelectedIndex(), 3);
}

} // namespace
