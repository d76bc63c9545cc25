#include "DriverSteps.h"
#include "FailOnLogFixture.h"
#include "Scratch.h"

#include "game/data/CStrinCfg.h"
#include "game/data/GameData.h"
#include "game/data/SongWaveManger.h"
#include "game/data/songs/SongManger.h"
#include "game/data/songs/SongRecordManager.h"
#include "game/screens/home/FGUINewSongItem.h"
#include "ui/Button.h"
#include "ui/Component.h"
#include "ui/Controller.h"
#include "ui/List.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>

namespace {

using support::Driver;
using support::DriverOptions;

/// The top bar's counters.
constexpr char coinCounter[] = "coinswitch.n0";
constexpr char diamondCounter[] = "coinswitch.n1";
constexpr char starCounter[] = "coinswitch.n2.n2";
/// The token box of the result and of the song page: "collected/needed".
constexpr char tokenScore[] = "m_collectNote.m_rewardPro.score";
/// The song page's filter tabs are named by their numbers, which a path reads as indexes: 0 is the first tab.
constexpr char allSongsTab[] = "m_selectwitch.0";
constexpr char hotSongsTab[] = "m_selectwitch.1";
constexpr char favouritesTab[] = "m_selectwitch.3";

GameData& player() {
    return *GameData::getInstance();
}

SongRecordManager& records() {
    return *SongRecordManager::getInstance();
}

SongWaveManger& tokenBox() {
    return *SongWaveManger::getInstance();
}

/// Everything of the player's that a restart must keep.
struct Progress {
    struct Record {
        bool unlocked = false;
        bool favourite = false;
        int bestScore = 0;
        int bestStars = 0;
        bool operator==(const Record&) const = default;
    };

    int coins = 0;
    int diamonds = 0;
    int stars = 0;
    int tokens = 0;
    int tokensNeeded = 0;
    int rewardRow = 0;
    int firstLevelClaims = 0;
    std::map<int, Record> songs;

    bool operator==(const Progress&) const = default;

    static Progress now() {
        Progress progress{player().getTotalCoins(),
                          player().getTotalDiamond(),
                          player().getTotalStar(),
                          tokenBox().getCurSongWaveNumber(),
                          tokenBox().getRewardSongWaveNumber(),
                          tokenBox().getRewardID(),
                          records().getTotalRewardNumByLevel(1),
                          {}};
        for (int index = 0; index < records().getRecordCount(); ++index)
            if (const SongRecordModel* record = records().getRecordByIndex(index); record->isSong())
                progress.songs[record->getSongID()] = {record->getIsUnlock(), record->getIsCollection(),
                                                       record->getBestScore(), record->getBestStar()};
        return progress;
    }
};

/// One player's way through the solo game from a fresh install, by real touches only, and the same game started
/// again on what it saved. Every step checks what the screens show against what the player was shown before and
/// against the tables; every log line fails it.
class SoloJourneyTest : public FailOnLogFixture {
protected:
    SoloJourneyTest() : folder(support::scratchPath("journey")) {}
    ~SoloJourneyTest() override {
        game.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    void startTheGame() {
        game = std::make_unique<Driver>(DriverOptions{
            .dataFolder = folder.string(),
            .trace =
                [this](const std::string& line) {
                    if (line.starts_with("java "))
                        javaCalls.push_back(line);
                },
        });
        ASSERT_DONE(game->start());
    }

    int shown(const std::string& counter) const {
        const support::Outcome text = game->text(counter);
        EXPECT_EQ(text.failure, "") << counter;
        return text.isDone() ? std::atoi(text.output.c_str()) : -1;
    }

    /// The collected and needed tokens that the token box in view shows.
    std::pair<int, int> shownTokens() const {
        std::pair<int, int> tokens{-1, -1};
        const support::Outcome text = game->text(tokenScore);
        EXPECT_EQ(text.failure, "");
        std::sscanf(text.output.c_str(), "%d/%d", &tokens.first, &tokens.second);
        return tokens;
    }

    /// The page of the controller "c1" of the component at `path`.
    int pageOf(const std::string& path) const {
        auto* component = dynamic_cast<ui::Component*>(game->find(path));
        const ui::Controller* controller = component ? component->getController("c1") : nullptr;
        return controller ? controller->getSelectedIndex() : -1;
    }

    /// The first row in view of the song list that shows the button `name`; empty when none does.
    std::string firstRowWith(const std::string& name) const {
        for (int row = 0; row < 6; ++row)
            if (const std::string path = "m_songList." + std::to_string(row); game->find(path + "." + name))
                return path;
        return {};
    }

    /// The song of the list row at `path`.
    int songOf(const std::string& path) const {
        const auto* row = dynamic_cast<FGUINewSongItem*>(game->find(path));
        return row && row->getSongRecordModel() ? row->getSongRecordModel()->getSongID() : 0;
    }

    /// Steps frames until `reached`, at most `seconds`.
    bool waitUntil(const std::function<bool()>& reached, double seconds = 10) {
        return ::waitUntil(*game, reached, seconds);
    }

    /// From a start on some screen to the result: the download scene when the run passes through it, the start
    /// tile, and every note played on time.
    void playTheRun(int song, int startCode) {
        EXPECT_EQ(player().getSelectSongType(), startCode);
        EXPECT_EQ(records().getCurPlaySong()->getSongID(), song);
        if (song != tutorialSong) {
            ASSERT_DONE(game->untilScene("FGUIDownLoadScene"));
        }
        ASSERT_DONE(game->untilScene("FGUIGameScene"));
        ASSERT_DONE(game->untilVisible("m_startBtn"));
        ASSERT_DONE(game->tap("m_startBtn"));
        ASSERT_DONE(game->play(0));
        ASSERT_DONE(game->untilScene("FGUIOverScene"));
        ASSERT_NO_FATAL_FAILURE(collectTheResult(song));
    }

    /// The result of a perfect run: its score and three stars are the song's best, its tokens fill the box, and
    /// its coins, stored at once, fly to the top bar when the entry has ended. A box that is full then opens its
    /// chest by itself.
    void collectTheResult(int song) {
        const SongRecordModel& record = *records().getRecord(song);
        const SongModel& chart = *SongManger::getInstance()->getSong();
        // One token a unit of the chart, the units that a perfect run scores.
        tokens += chart.getBlockScoreNumber();
        const bool chestDue = tokens >= tokensNeeded;
        // The chest pays as it is built, the reward that the tokens were collected toward.
        const SongWaveModel* chest = chestDue ? tokenBox().getSongWaveModel() : nullptr;
        const int chestCoins = chest ? chest->getCoinsNum() : 0;
        const int chestDiamonds = chest ? chest->getDiamondsNum() : 0;
        EXPECT_EQ(shown(coinCounter), coins) << "counted before their flight landed";
        // The run's coins are stored as the result opens; a chest's when it is built, after they land.
        const int stored = player().getTotalCoins() - coins;
        const int score = shown("m_scoreItem.m_score");
        EXPECT_EQ(score, 10000 + chart.getBlockScoreNumber());
        EXPECT_EQ(record.getBestScore(), score);

        ASSERT_TRUE(waitUntil([&] { return shown(coinCounter) != coins; }));
        const int paid = shown(coinCounter) - coins;
        // A complete run pays the coins of the catalogue, less what the last frame's progress truncates.
        EXPECT_GE(paid, record.getRewardCount() - 1);
        EXPECT_LE(paid, record.getRewardCount());
        EXPECT_EQ(paid, stored);
        coins += paid;
        EXPECT_EQ(player().getTotalCoins(), coins + chestCoins);
        EXPECT_EQ(player().getTotalDiamond(), diamonds + chestDiamonds);
        EXPECT_EQ(pageOf("m_star"), 3);
        EXPECT_EQ(record.getBestStar(), 3);
        best[song] = score;

        if (chestDue) {
            ASSERT_NO_FATAL_FAILURE(openTheChest(chestCoins, chestDiamonds));
        } else {
            EXPECT_EQ(shownTokens(), std::make_pair(tokens, tokensNeeded));
        }
        ASSERT_DONE(game->wait(1));
    }

    /// The chest shows the reward that the tokens were collected toward; a tap opens it and its flight adds the
    /// reward to the top bar, once. The box goes on with the tokens left over.
    void openTheChest(int chestCoins, int chestDiamonds) {
        ASSERT_DONE(game->untilVisible("rewardAni.n5"));
        tokens -= tokensNeeded;
        tokensNeeded = tokenBox().getRewardSongWaveNumber();
        EXPECT_EQ(shownTokens(), std::make_pair(tokens, tokensNeeded));
        ASSERT_DONE(game->wait(1));
        EXPECT_EQ(shown(coinCounter), coins) << "shown before the chest opened";
        EXPECT_EQ(shown(diamondCounter), diamonds) << "shown before the chest opened";
        ASSERT_DONE(game->tap("rewardAni.n5"));
        EXPECT_FALSE(game->tap("rewardAni.n5").isDone()) << "a second tap finds the chest open";
        ASSERT_TRUE(waitUntil([&] { return !game->find("rewardAni"); }));
        ASSERT_DONE(game->wait(1.5));
        coins += chestCoins;
        diamonds += chestDiamonds;
        EXPECT_EQ(shown(coinCounter), coins);
        EXPECT_EQ(shown(diamondCounter), diamonds);
        EXPECT_EQ(player().getTotalCoins(), coins);
        EXPECT_EQ(player().getTotalDiamond(), diamonds);
        ++chestsOpened;
    }

    /// Drags the song list down until it shows its start. The finger rests before it lifts, so that the list does
    /// not glide on and catch the next touch.
    void scrollTheListToItsStart() {
        const auto* list = dynamic_cast<const ui::List*>(game->find("m_songList"));
        ASSERT_NE(list, nullptr);
        for (int drag = 0; drag < 10 && list->getScrollPos() > 0; ++drag) {
            ASSERT_DONE(game->down(0, {360, 560}));
            for (float y = 560; y <= 1100; y += 30) {
                ASSERT_DONE(game->wait(Driver::frameSeconds));
                ASSERT_DONE(game->move(0, {360, y}));
            }
            ASSERT_DONE(game->wait(0.2));
            ASSERT_DONE(game->up(0));
            ASSERT_DONE(game->wait(1));
        }
        EXPECT_EQ(list->getScrollPos(), 0);
    }

    /// From the result to home, where the daily challenge opens by itself once a day and is closed.
    void goHome(bool challengeOpens) {
        ASSERT_DONE(game->tap("m_Reset.n4"));
        ASSERT_DONE(game->untilScene("FGUIHomeScene"));
        ASSERT_DONE(game->wait(1.5));
        EXPECT_EQ(game->find("m_dailyText") != nullptr, challengeOpens);
        if (challengeOpens) {
            ASSERT_DONE(game->tap("m_closeBtn"));
            ASSERT_TRUE(waitUntil([&] { return !game->find("m_dailyText"); }));
        }
        EXPECT_EQ(shown(coinCounter), coins);
        EXPECT_EQ(shown(diamondCounter), diamonds);
        EXPECT_EQ(shownTokens(), std::make_pair(tokens, tokensNeeded));
    }

    /// The heart of a row marks its song a favourite; the first time ever a hint explains the favourites tab.
    void favourite(const std::string& row) {
        const int song = songOf(row);
        ASSERT_NE(song, 0) << row;
        ASSERT_DONE(game->tap(row + ".m_collection"));
        EXPECT_TRUE(records().getRecord(song)->getIsCollection());
        EXPECT_NE(game->find("favoriteHint"), nullptr);
        ASSERT_TRUE(waitUntil([&] { return !game->find("favoriteHint"); }));

        ASSERT_DONE(game->tap(favouritesTab));
        ASSERT_DONE(game->wait(0.5));
        EXPECT_EQ(songOf("m_songList.0"), song);
        EXPECT_EQ(game->find("m_songList.1"), nullptr);
        ASSERT_DONE(game->tap(allSongsTab));
    }

    /// A song whose audio is not packaged downloads its preview first, then plays it and shows it on the banner.
    void preview(const std::string& row) {
        const int song = songOf(row);
        ASSERT_NE(song, 0) << row;
        const std::string listen = records().getRecord(song)->getListenFile();
        ASSERT_DONE(game->tap(row + ".m_tryBtn"));
        ASSERT_TRUE(waitUntil([&] {
            return !game->speaker().music.empty() && game->speaker().music.back().path.ends_with(listen + ".mp3");
        }));
        EXPECT_EQ(player().getTrySongID(), song);
        ASSERT_DONE(game->wait(0.5));
        EXPECT_EQ(game->find("m_title.icon.icon")->getIcon(),
                  "cover/" + std::to_string(records().getRecord(song)->getCoverID()) + ".png");
        const auto* listening = dynamic_cast<ui::Button*>(game->find(row + ".m_tryBtn"));
        EXPECT_TRUE(listening && listening->isSelected());
    }

    /// Neither too few coins nor a video that is not watched changes a balance or unlocks the song.
    void failToUnlock(const std::string& row) {
        const int song = songOf(row);
        ASSERT_NE(song, 0) << row;
        const Progress before = Progress::now();
        ASSERT_LT(player().getTotalCoins(), records().getRecord(song)->getUnlockNum());
        ASSERT_DONE(game->tap(row + ".m_goldBtn"));
        ASSERT_DONE(game->untilVisible("m_CoinItem.m_closeBtn"));
        ASSERT_DONE(game->wait(0.5));
        ASSERT_DONE(game->tap("m_CoinItem.m_closeBtn"));
        ASSERT_TRUE(waitUntil([&] { return !game->find("m_CoinItem"); }));

        for (const desktop::VideoAnswer answer : {desktop::VideoAnswer::Cancelled, desktop::VideoAnswer::None}) {
            game->java().setVideoAnswer(answer);
            javaCalls.clear();
            ASSERT_DONE(game->tap(row + ".m_videoBtn"));
            ASSERT_DONE(game->wait(8));
            EXPECT_EQ(game->sceneName(), "FGUIHomeScene");
            const bool alerted = std::ranges::any_of(javaCalls, [](const std::string& call) {
                return call.starts_with("java FunctionLibrary.alert(\"" + std::string(getLocalString("Tips_NoAds")));
            });
            EXPECT_EQ(alerted, answer == desktop::VideoAnswer::None);
        }
        game->java().setVideoAnswer(desktop::VideoAnswer::Watched);
        EXPECT_TRUE(Progress::now() == before);
        EXPECT_EQ(shown(coinCounter), coins);
        EXPECT_EQ(shown(diamondCounter), diamonds);
        EXPECT_FALSE(records().getRecord(song)->getIsUnlock());
    }

    /// The next playable song of the catalogue after `song`, as the result offers it.
    static int songAfter(int song) {
        bool passed = false;
        for (int index = 0; index < records().getRecordCount(); ++index) {
            const SongRecordModel& record = *records().getRecordByIndex(index);
            if (passed && record.isSong())
                return record.getSongID();
            passed |= record.getSongID() == song;
        }
        return 0;
    }

    /// A song bought with coins costs its price once, is unlocked and starts.
    void buyWithCoins(const std::string& row, int tab) {
        const int song = songOf(row);
        ASSERT_NE(song, 0) << row;
        const int price = records().getRecord(song)->getUnlockNum();
        ASSERT_GE(coins, price);
        const int unlocks = records().getTotalUnlockSong();
        ASSERT_DONE(game->tap(row + ".m_goldBtn"));
        coins -= price;
        EXPECT_EQ(player().getTotalCoins(), coins);
        EXPECT_TRUE(records().getRecord(song)->getIsUnlock());
        EXPECT_EQ(records().getTotalUnlockSong(), unlocks + 1);
        unlocked.push_back(song);
        ASSERT_NO_FATAL_FAILURE(playTheRun(song, tab));
    }

    /// A locked song unlocked by a video watched to its end starts at once.
    void unlockByVideo(const std::string& row, int startCode) {
        const int song = songOf(row);
        ASSERT_NE(song, 0) << row;
        ASSERT_FALSE(records().getRecord(song)->getIsUnlock());
        const int byVideo = records().getVideoUnlockSong();
        const Progress before = Progress::now();
        ASSERT_DONE(game->tap(row + ".m_videoBtn"));
        ASSERT_DONE(game->untilScene("FGUIDownLoadScene"));
        EXPECT_TRUE(records().getRecord(song)->getIsUnlock());
        EXPECT_EQ(records().getVideoUnlockSong(), byVideo + 1);
        unlocked.push_back(song);
        EXPECT_EQ(player().getTotalCoins(), before.coins);
        EXPECT_EQ(player().getTotalDiamond(), before.diamonds);
        ASSERT_NO_FATAL_FAILURE(playTheRun(song, startCode));
    }

    /// The star task of the first level: its first milestone, once its stars are gathered, pays 100 coins and a
    /// diamond, once, however many fingers press the button; then it shows as claimed.
    void claimTheFirstStarTask() {
        const std::string row = "m_songList.1";
        ASSERT_EQ(songOf(row), 40001);
        ASSERT_GE(records().getCurStarNumByLevel(1), 5);
        EXPECT_EQ(pageOf(row + ".m_task1"), claimable);
        ASSERT_DONE(game->tap(row + ".m_task1"));
        ASSERT_DONE(game->untilVisible("m_reward"));
        ASSERT_DONE(game->wait(0.5));
        // Two fingers on the collect button at once, and a tap after.
        const ui::Object* collect = game->find("m_closeBtn");
        ASSERT_NE(collect, nullptr);
        const engine::Vec2 centre = collect->worldTransform().apply(collect->localBox().centre());
        ASSERT_DONE(game->down(0, centre));
        ASSERT_DONE(game->down(1, centre + engine::Vec2{12, 0}));
        ASSERT_DONE(game->wait(Driver::frameSeconds));
        ASSERT_DONE(game->up(0));
        ASSERT_DONE(game->up(1));
        EXPECT_FALSE(game->tap("m_closeBtn").isDone()) << "the popup left as it paid";
        ASSERT_TRUE(waitUntil([&] { return shown(coinCounter) != coins; }));
        ASSERT_DONE(game->wait(1));
        coins += 100;
        diamonds += 1;
        EXPECT_EQ(shown(coinCounter), coins);
        EXPECT_EQ(shown(diamondCounter), diamonds);
        EXPECT_EQ(player().getTotalCoins(), coins);
        EXPECT_EQ(player().getTotalDiamond(), diamonds);
        EXPECT_EQ(records().getTotalRewardNumByLevel(1), 1);
        EXPECT_EQ(pageOf(row + ".m_task1"), claimed);
        EXPECT_EQ(game->text(row + ".m_task2.title").output, "10");
    }

    /// The same game started again on what it saved: home at once, without the tutorial or the day's challenge,
    /// and every balance, record, unlock, favourite, token and claim as the player left them.
    void restart() {
        const Progress before = Progress::now();
        game.reset();
        ASSERT_NO_FATAL_FAILURE(startTheGame());
        ASSERT_TRUE(waitUntil([&] {
            const std::string scene = game->sceneName();
            return !scene.empty() && scene != "FGUILoadScene";
        }));
        ASSERT_EQ(game->sceneName(), "FGUIHomeScene") << "the tutorial is played once";
        ASSERT_DONE(game->wait(1.5));
        EXPECT_EQ(game->find("m_dailyText"), nullptr);
        EXPECT_FALSE(player().getIsFirstGame());
        const Progress after = Progress::now();
        EXPECT_TRUE(after == before);
        EXPECT_EQ(after.coins, coins);
        EXPECT_EQ(after.diamonds, diamonds);
        EXPECT_EQ(shown(coinCounter), coins);
        EXPECT_EQ(shown(diamondCounter), diamonds);
        EXPECT_EQ(shown(starCounter), 3 * static_cast<int>(best.size()));
        EXPECT_EQ(shownTokens(), std::make_pair(tokens, tokensNeeded));
        EXPECT_EQ(after.firstLevelClaims, 1);
        for (const auto& [song, score] : best) {
            SCOPED_TRACE(song);
            EXPECT_EQ(after.songs.at(song).bestScore, score);
            EXPECT_EQ(after.songs.at(song).bestStars, 3);
        }
        for (const int song : unlocked)
            EXPECT_TRUE(after.songs.at(song).unlocked) << song;
        for (const auto& [song, record] : after.songs)
            EXPECT_EQ(record.favourite, song == tutorialSong) << song;
    }

    static constexpr int tutorialSong = 19002;
    /// The pages of a star-task milestone.
    static constexpr int claimed = 0;
    static constexpr int claimable = 1;

    std::filesystem::path folder;
    std::unique_ptr<Driver> game;
    std::vector<std::string> javaCalls;
    /// What the player has been shown so far.
    int coins = 0;
    int diamonds = 0;
    int tokens = 0;
    int tokensNeeded = 0;
    int chestsOpened = 0;
    /// The best score of each song played.
    std::map<int, int> best;
    /// The songs that the player unlocked.
    std::vector<int> unlocked;
};

TEST_F(SoloJourneyTest, FromAFreshInstallThroughHomeUnlocksRunsRewardsAndARestart) {
    ASSERT_NO_FATAL_FAILURE(startTheGame());

    // The first start plays the tutorial, with its tips, and pays it on the result.
    ASSERT_DONE(game->untilScene("FGUIGameScene"));
    tokensNeeded = tokenBox().getRewardSongWaveNumber();
    ASSERT_DONE(game->untilVisible("closeBtn"));
    ASSERT_DONE(game->tap("closeBtn"));
    ASSERT_NO_FATAL_FAILURE(playTheRun(tutorialSong, 999));

    ASSERT_NO_FATAL_FAILURE(goHome(true));
    // The all-songs list: the level's title, its star task, then the tutorial's song first.
    ASSERT_NO_FATAL_FAILURE(favourite("m_songList.2"));
    ASSERT_DONE(game->tap(hotSongsTab));
    ASSERT_DONE(game->wait(0.5));
    ASSERT_NO_FATAL_FAILURE(preview("m_songList.0"));
    ASSERT_NO_FATAL_FAILURE(failToUnlock(firstRowWith("m_goldBtn")));

    // A free song from its row, on the hot tab; then from its result a replay and the next song.
    const int hosted = songOf("m_songList.0");
    ASSERT_DONE(game->tap("m_songList.0.m_playBtn"));
    ASSERT_NO_FATAL_FAILURE(playTheRun(hosted, 2));
    ASSERT_DONE(game->tap("m_Reset.n6"));
    ASSERT_NO_FATAL_FAILURE(playTheRun(hosted, 777));
    ASSERT_DONE(game->tap("m_Reset.n7"));
    ASSERT_NO_FATAL_FAILURE(playTheRun(songAfter(hosted), 555));
    // The result's list offers the locked songs first, each by a video.
    ASSERT_NO_FATAL_FAILURE(unlockByVideo("m_list.1", 888));

    ASSERT_NO_FATAL_FAILURE(goHome(false));
    ASSERT_NO_FATAL_FAILURE(scrollTheListToItsStart());
    ASSERT_NO_FATAL_FAILURE(claimTheFirstStarTask());
    ASSERT_DONE(game->tap(hotSongsTab));
    ASSERT_DONE(game->wait(0.5));
    ASSERT_NO_FATAL_FAILURE(buyWithCoins(firstRowWith("m_goldBtn"), 2));
    EXPECT_GE(chestsOpened, 1);

    ASSERT_NO_FATAL_FAILURE(restart());
}

} // namespace
