#include "DriverSteps.h"
#include "FailOnLogFixture.h"
#include "Scratch.h"

#include "backends/sqlite/SqliteStorage.h"
#include "game/data/CStrinCfg.h"
#include "game/data/GameData.h"
#include "game/data/match/MatchManger.h"
#include "game/data/songs/SongManger.h"
#include "game/data/songs/SongRecordManager.h"
#include "ui/Component.h"
#include "ui/Controller.h"
#include "ui/Root.h"

#include "engine/Engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <vector>

namespace {

using support::Driver;
using support::DriverOptions;

#define EXPECT_DONE_OR_RETURN(outcome)                                                                                 \
    if (const support::Outcome done = (outcome); !done.isDone()) {                                                     \
        ADD_FAILURE() << done.failure;                                                                                 \
        return 0;                                                                                                      \
    }

GameData& player() {
    return *GameData::getInstance();
}

MatchManger& pk() {
    return *MatchManger::getInstance();
}

/// The stage prize and its shares for places 1 to 4, as the stage table gives them.
int placeReward(int prize, int place) {
    constexpr float shares[] = {1.0f, 0.7f, 0.4f, 0.1f};
    return static_cast<int>(std::ceil(shares[place - 1] * static_cast<float>(prize)));
}

/// How the player plays a match.
enum class Play {
    /// Every note on time, to the song's end.
    Well,
    /// No note at all: the first tile passes and the single life is gone while every robot is still in.
    NotAtAll,
    /// On time until the last robot has dropped out, then no more.
    UntilTheRobotsAreOut,
};

/// PK matches by real touches from the home scene's PK tab and back, on a fixed seed so that the drawn songs and
/// robots are the same every run. What the screens show is checked against the stage and robot tables and against
/// what is saved; every log line fails it.
class PkJourneyTest : public FailOnLogFixture {
protected:
    PkJourneyTest() : folder(support::scratchPath("pk-journey")) {
        // The song and avatar draws use the standard generator; it starts where a fresh process starts.
        std::srand(1);
    }
    ~PkJourneyTest() override {
        game.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    /// Saved values written before the game first starts, as an earlier install would have left them.
    void prepare(const engine::StoredValues& values) {
        std::filesystem::create_directories(folder);
        backends::SqliteStorage storage(folder);
        ASSERT_TRUE(storage.commit(values));
    }

    void startTheGame() {
        game = std::make_unique<Driver>(DriverOptions{.dataFolder = folder.string(), .seed = seed});
        ASSERT_DONE(game->start());
    }

    int shown(const std::string& path) const {
        const support::Outcome text = game->text(path);
        EXPECT_EQ(text.failure, "") << path;
        return text.isDone() ? std::atoi(text.output.c_str()) : -1;
    }

    /// Steps frames until `reached`, at most `seconds`.
    bool waitUntil(const std::function<bool()>& reached, double seconds = 10) {
        return ::waitUntil(*game, reached, seconds);
    }

    /// Home, with the day's challenge closed when it opens, then the PK tab; its rules page opens by itself the
    /// first time ever and is closed.
    void openTheLobby(bool rulesOpen) {
        ASSERT_DONE(game->untilScene("FGUIHomeScene"));
        ASSERT_DONE(game->wait(1.5));
        if (game->find("m_dailyText")) {
            ASSERT_DONE(game->tap("m_closeBtn"));
            ASSERT_TRUE(waitUntil([&] { return !game->find("m_dailyText"); }));
        }
        if (!game->find("m_MatchBtn")) {
            ASSERT_DONE(game->tap("m_pk"));
        }
        ASSERT_DONE(game->untilVisible("m_MatchBtn"));
        ASSERT_DONE(game->wait(1));
        EXPECT_EQ(game->find("m_tips1") != nullptr, rulesOpen);
        if (rulesOpen) {
            ASSERT_DONE(game->tap("m_closeBtn"));
            ASSERT_TRUE(waitUntil([&] { return !game->find("m_tips1"); }));
        }
        ASSERT_NO_FATAL_FAILURE(checkTheLobby());
    }

    /// The lobby's stage, integral and bar are the saved integral's against the stage table.
    void checkTheLobby() {
        const MatchModel& stage = *pk().getMatchStageModel();
        EXPECT_EQ(pk().getMatchIntegral(), integral);
        EXPECT_EQ(pk().getMatchStageNumber(), stageNumber);
        EXPECT_EQ(game->text("m_levelText").output,
                  std::to_string(integral) + " / " + std::to_string(stage.getRankIntegral()));
        EXPECT_EQ(game->text("m_stageText").output,
                  getLocalString(("Match_Rankname_" + std::to_string(stageNumber + 1)).c_str()));
        EXPECT_EQ(shown("m_myRank.m_totalSongWave"), integral);
    }

    /// The search with the audio present: the robots of the stage come in at 20, 50 and 85 percent of the fake
    /// progress, and the match starts once it reads 100.
    void searchWithTheAudioPresent() {
        ASSERT_DONE(game->untilScene("FGUIMatchChallengeScene"));
        const int song = SongRecordManager::getInstance()->getCurPlaySong()->getSongID();
        ASSERT_FALSE(SongManger::getInstance()->isNeedDownLoad(song, false)) << song;
        std::vector<int> revealedAt;
        ASSERT_NO_FATAL_FAILURE(watchTheRobotsComeIn(revealedAt));
        EXPECT_EQ(revealedAt, (std::vector<int>{20, 50, 85}));
        ASSERT_DONE(game->untilScene("FGUIMatchGameScene"));
    }

    /// Waits for the three robots' names to replace the waiting text, one after the other, and notes the percent
    /// of the search that each came in at.
    void watchTheRobotsComeIn(std::vector<int>& revealedAt) {
        const std::string waiting = getLocalString("Match_Waiting");
        for (int panel = 2; panel <= 4; ++panel) {
            const std::string name = "m_player" + std::to_string(panel) + ".m_playerName";
            ASSERT_TRUE(waitUntil([&] { return game->text(name).output != waiting; })) << panel;
            revealedAt.push_back(percentShown());
            EXPECT_EQ(game->text(name).output, pk().getRobotByIndex(panel - 1)->getRobotName());
        }
    }

    int percentShown() const {
        const std::string text = game->text("m_stateText").output;
        const size_t dots = text.rfind("...");
        return dots == std::string::npos ? -1 : std::atoi(text.c_str() + dots + 3);
    }

    /// The robots of a match are three distinct ones of the stage's level, each to drop out within its range.
    void checkTheRobots() {
        const int level = pk().getMatchStageModel()->getLevel();
        std::vector<int> ids;
        for (int index = 0; index < 4; ++index) {
            const RobotModel& entry = *pk().getRobotByIndex(index);
            if (entry.getIsMe())
                continue;
            EXPECT_EQ(entry.getRankLevel(), level);
            EXPECT_GE(entry.getFinish() * 100, entry.getAccmin() - 0.01f);
            EXPECT_LE(entry.getFinish() * 100, entry.getAccmax() + 0.01f);
            EXPECT_EQ(std::ranges::count(ids, entry.getID()), 0);
            ids.push_back(entry.getID());
        }
        EXPECT_EQ(ids.size(), 3u);
    }

    /// The match from its countdown to the result, played as asked, ending on the win or the lose banner.
    void playTheMatch(Play how, bool wins) {
        ASSERT_NO_FATAL_FAILURE(checkTheRobots());
        EXPECT_EQ(game->text("m_countdown").output, "3");
        ASSERT_TRUE(waitUntil([&] { return !game->find("m_countdown"); }));
        switch (how) {
        case Play::Well: ASSERT_DONE(game->play(0)); break;
        case Play::NotAtAll: ASSERT_DONE(game->play(0, [] { return true; })); break;
        case Play::UntilTheRobotsAreOut:
            ASSERT_DONE(game->play(0, [] { return pk().isRobotAllDead(); }));
            EXPECT_TRUE(pk().isRobotAllDead());
            break;
        }
        const size_t effectsBefore = game->speaker().effects.size();
        points = pk().getSongIntegral();
        // The result pays by the stage the match was played at, and a stage-up moves on from it at once.
        prize = pk().getMatchStageModel()->getScoreprize();
        stageDiamonds = pk().getMatchLevelUpDiamond();
        ASSERT_TRUE(
            waitUntil([&] { return game->find("matchEndding") || game->sceneName() != "FGUIMatchGameScene"; }, 60));
        EXPECT_EQ(shown("m_score"), points);
        const auto played = [&](const std::string& sound) {
            return std::any_of(game->speaker().effects.begin() + static_cast<std::ptrdiff_t>(effectsBefore),
                               game->speaker().effects.end(),
                               [&](const std::string& path) { return path.ends_with(sound); });
        };
        EXPECT_EQ(played("sound/matchWin.mp3"), wins);
        EXPECT_EQ(played("sound/matchClose.mp3"), !wins);
        ASSERT_DONE(game->untilScene("FGUIMatchOverScene"));
    }

    /// The result: the places of the four, the integral of the player's place paid once, the coins of the points
    /// paid as they fly in. Returns the player's place.
    int collectTheResult(int expectedPlace) {
        // Those still in rank first, then those out, each group in its order of score.
        std::vector<const RobotModel*> order;
        for (const bool out : {false, true})
            for (int index = 0; index < 4; ++index)
                if (const RobotModel* entry = pk().getRobotByIndex(index); entry->getIsDead() == out)
                    order.push_back(entry);
        int place = 0;
        for (int row = 0; row < 4; ++row) {
            SCOPED_TRACE(row);
            const std::string path = "m_list." + std::to_string(row);
            const char* ordinals[] = {"1st", "2nd", "3rd", "4th"};
            EXPECT_EQ(game->text(path + ".m_rankNumber").output, ordinals[row]);
            EXPECT_EQ(game->text(path + ".m_playName").output, order[row]->getRobotName());
            EXPECT_EQ(shown(path + ".m_totalScore"), order[row]->getScore());
            EXPECT_EQ(game->text(path + ".m_score").output, "+" + std::to_string(placeReward(prize, row + 1)));
            if (row > 0 && order[row]->getIsDead() == order[row - 1]->getIsDead()) {
                EXPECT_LE(order[row]->getScore(), order[row - 1]->getScore());
            }
            const auto* item = dynamic_cast<ui::Component*>(game->find(path));
            const ui::Controller* mine = item ? item->getController("c1") : nullptr;
            EXPECT_EQ(mine && mine->getSelectedIndex() == 1, order[row]->getIsMe());
            if (order[row]->getIsMe())
                place = row + 1;
        }
        EXPECT_EQ(place, expectedPlace);
        integral += placeReward(prize, place);
        EXPECT_EQ(shown("m_Integral"), integral);
        EXPECT_EQ(pk().getMatchIntegral(), integral);
        EXPECT_EQ(shown("m_coins"), coins) << "shown before the coins flew in";
        coins += static_cast<int>(std::ceil(0.1f * static_cast<float>(points)));
        EXPECT_EQ(player().getTotalCoins(), coins);
        EXPECT_TRUE(waitUntil([&] { return shown("m_coins") == coins; }));
        return place;
    }

    /// The stage-up popup after a result that passed the stage: it names the next stage and its diamonds, which
    /// are paid once, and the next matches are of the next stage.
    void passTheStage() {
        ASSERT_DONE(game->untilVisible("m_continueBtn"));
        ++stageNumber;
        EXPECT_EQ(shown("m_diamonds"), diamonds) << "shown before the popup was closed";
        diamonds += stageDiamonds;
        EXPECT_EQ(player().getTotalDiamond(), diamonds);
        EXPECT_EQ(game->text("m_rewardDiamond").output, "+" + std::to_string(stageDiamonds));
        EXPECT_EQ(game->text("m_stageName").output,
                  getLocalString(("Match_Rankname_" + std::to_string(stageNumber + 1)).c_str()));
        EXPECT_EQ(pk().getMatchStageNumber(), stageNumber);
        ASSERT_DONE(game->wait(1));
        ASSERT_DONE(game->tap("m_continueBtn"));
        EXPECT_FALSE(game->tap("m_continueBtn").isDone()) << "the popup left as it was closed";
        ASSERT_DONE(game->wait(2));
        EXPECT_EQ(shown("m_diamonds"), diamonds);
        EXPECT_EQ(player().getTotalDiamond(), diamonds);
    }

    /// From the result to home, which opens on the PK tab.
    void goToTheLobby() {
        ASSERT_DONE(game->tap("m_quitBtn"));
        ASSERT_NO_FATAL_FAILURE(openTheLobby(false));
    }

    /// The same game started again on its data folder: the PK tab, with what was saved.
    void restart() {
        game.reset();
        ASSERT_NO_FATAL_FAILURE(startTheGame());
        ASSERT_DONE(game->untilScene("FGUIHomeScene"));
        ASSERT_DONE(game->wait(1.5));
        EXPECT_EQ(player().getTotalCoins(), coins);
        EXPECT_EQ(player().getTotalDiamond(), diamonds);
        ASSERT_NO_FATAL_FAILURE(openTheLobby(false));
    }

    /// Presses the lobby's match button until the drawn song is `song`, leaving each other search in its middle
    /// by its quit button, which leads home for good. Returns the presses made.
    int drawUntil(int song, bool quitsOtherRoads = true) {
        for (int press = 1; press <= 100; ++press) {
            EXPECT_DONE_OR_RETURN(game->tap("m_MatchBtn"));
            EXPECT_DONE_OR_RETURN(game->untilScene("FGUIMatchChallengeScene"));
            if (SongRecordManager::getInstance()->getCurPlaySong()->getSongID() == song)
                return press;
            if (!quitsOtherRoads)
                return 0;
            quitTheSearch();
            if (testing::Test::HasFailure())
                return 0;
        }
        ADD_FAILURE() << "song " << song << " was never drawn";
        return 0;
    }

    /// Quits the search in its middle: home on the PK tab, and no match follows.
    void quitTheSearch() {
        ASSERT_TRUE(waitUntil([&] { return percentShown() >= 30; }));
        ASSERT_LT(percentShown(), 100);
        ASSERT_DONE(game->tap("m_QuitBrn"));
        ASSERT_DONE(game->untilScene("FGUIHomeScene"));
        ASSERT_DONE(game->untilVisible("m_MatchBtn"));
        ASSERT_DONE(game->wait(8));
        EXPECT_EQ(game->sceneName(), "FGUIHomeScene") << "a match started after the search was left";
        ++quits;
    }

    std::filesystem::path downloaded(const std::string& name) const {
        return std::filesystem::path(engine::Engine::instance().files().writablePath()) / "mp3" / (name + ".mp3");
    }

    /// Draws the songs and the robots; each test's is one under which its matches go as it says.
    uint32_t seed = 1;

    std::filesystem::path folder;
    std::unique_ptr<Driver> game;
    /// What the player has been shown so far.
    int integral = 0;
    int stageNumber = 0;
    int coins = 0;
    int diamonds = 0;
    /// The points of the match played last, the prize of its stage and the diamonds for passing it.
    int points = 0;
    int prize = 0;
    int stageDiamonds = 0;
    int quits = 0;
};

TEST_F(PkJourneyTest, FromAFreshInstallAWinTwoFailuresAndARestart) {
    ASSERT_NO_FATAL_FAILURE(startTheGame());
    // The first start plays the tutorial; home comes after its result.
    ASSERT_NO_FATAL_FAILURE(playTheTutorial(*game));
    ASSERT_DONE(game->wait(3));
    ASSERT_DONE(game->tap("m_Reset.n4"));
    coins = player().getTotalCoins();
    diamonds = player().getTotalDiamond();
    ASSERT_NO_FATAL_FAILURE(openTheLobby(true));

    // A song played to its end against robots that all drop out before it: first place.
    ASSERT_DONE(game->tap("m_MatchBtn"));
    ASSERT_NO_FATAL_FAILURE(searchWithTheAudioPresent());
    ASSERT_NO_FATAL_FAILURE(playTheMatch(Play::Well, true));
    EXPECT_EQ(collectTheResult(1), 1);
    ASSERT_NO_FATAL_FAILURE(goToTheLobby());

    // The single life lost at the first tile: every robot is still in and ranks above the player.
    ASSERT_DONE(game->tap("m_MatchBtn"));
    ASSERT_NO_FATAL_FAILURE(searchWithTheAudioPresent());
    ASSERT_NO_FATAL_FAILURE(playTheMatch(Play::NotAtAll, false));
    EXPECT_EQ(points, 0);
    EXPECT_EQ(collectTheResult(4), 4);
    ASSERT_NO_FATAL_FAILURE(goToTheLobby());

    // The life lost once every robot is out, the player ahead of them all: still first place.
    ASSERT_DONE(game->tap("m_MatchBtn"));
    ASSERT_NO_FATAL_FAILURE(searchWithTheAudioPresent());
    ASSERT_NO_FATAL_FAILURE(playTheMatch(Play::UntilTheRobotsAreOut, true));
    EXPECT_EQ(collectTheResult(1), 1);
    ASSERT_NO_FATAL_FAILURE(goToTheLobby());

    ASSERT_NO_FATAL_FAILURE(restart());
}

/// A player past the tutorial, without the lobby's rules page, on an integral saved short of the first stage's mark
/// by less than a first place pays: one won match passes the stage.
TEST_F(PkJourneyTest, AStageUpPaysItsDiamondsOnceThenARematchAndARestart) {
    integral = 90;
    ASSERT_NO_FATAL_FAILURE(prepare({{"key_frist_game", int64_t{0}},
                                     {"key_show_match_tips", int64_t{1}},
                                     {"key_match_integral", int64_t{integral}}}));
    ASSERT_NO_FATAL_FAILURE(startTheGame());
    ASSERT_NO_FATAL_FAILURE(openTheLobby(false));
    coins = player().getTotalCoins();
    diamonds = player().getTotalDiamond();

    ASSERT_DONE(game->tap("m_MatchBtn"));
    ASSERT_NO_FATAL_FAILURE(searchWithTheAudioPresent());
    ASSERT_NO_FATAL_FAILURE(playTheMatch(Play::Well, true));
    EXPECT_EQ(collectTheResult(1), 1);
    ASSERT_GE(integral, pk().getMatchStageModel()->getLastRankIntegral());
    ASSERT_NO_FATAL_FAILURE(passTheStage());

    // The rematch is of the new stage: its robots and its prize.
    ASSERT_DONE(game->tap("m_matchBtn"));
    ASSERT_NO_FATAL_FAILURE(searchWithTheAudioPresent());
    EXPECT_EQ(pk().getMatchStageModel()->getLevel(), 2);
    ASSERT_NO_FATAL_FAILURE(playTheMatch(Play::NotAtAll, false));
    EXPECT_EQ(collectTheResult(4), 4);
    ASSERT_DONE(game->wait(1));
    EXPECT_EQ(game->find("m_continueBtn"), nullptr) << "the stage was passed once";
    EXPECT_EQ(player().getTotalDiamond(), diamonds);
    ASSERT_NO_FATAL_FAILURE(goToTheLobby());

    // The stage comes back from the integral.
    ASSERT_NO_FATAL_FAILURE(restart());
}

/// The search on the road that fetches the song's audio from the song host: the opponents come with its progress
/// and the match follows. Then, without a network, the match button starts nothing; and a solo run after the
/// match scores as a solo run, with a solo run's relive offer.
TEST_F(PkJourneyTest, TheSearchFetchesTheAudioThenNoMatchOfflineAndASoloRunAfter) {
    seed = 4;
    ASSERT_NO_FATAL_FAILURE(prepare({{"key_frist_game", int64_t{0}}, {"key_show_match_tips", int64_t{1}}}));
    ASSERT_NO_FATAL_FAILURE(startTheGame());
    ASSERT_NO_FATAL_FAILURE(openTheLobby(false));
    coins = player().getTotalCoins();
    diamonds = player().getTotalDiamond();

    const int served = 10007;
    const std::string audio = SongRecordManager::getInstance()->getRecord(served)->getSongFile();
    ASSERT_TRUE(SongManger::getInstance()->isNeedDownLoad(served, false));
    ASSERT_GT(drawUntil(served), 0);
    std::vector<int> revealedAt;
    ASSERT_NO_FATAL_FAILURE(watchTheRobotsComeIn(revealedAt));
    // The local host sends the file in pieces, each with its progress, so the first two come on the way.
    EXPECT_GE(revealedAt[0], 20);
    EXPECT_LT(revealedAt[0], 30);
    EXPECT_GE(revealedAt[1], 50);
    EXPECT_LT(revealedAt[1], 70);
    ASSERT_DONE(game->untilScene("FGUIMatchGameScene"));
    EXPECT_TRUE(std::filesystem::exists(downloaded(audio)));
    EXPECT_FALSE(SongManger::getInstance()->isNeedDownLoad(served, false));
    ASSERT_NO_FATAL_FAILURE(playTheMatch(Play::NotAtAll, false));
    EXPECT_EQ(collectTheResult(4), 4);
    ASSERT_NO_FATAL_FAILURE(goToTheLobby());

    // Offline the button shows the notice once, however often it is pressed, and no search starts.
    game->java().setNetworkAvailable(false);
    ASSERT_DONE(game->wait(2));
    ASSERT_DONE(game->tap("m_MatchBtn"));
    ASSERT_DONE(game->wait(0.2));
    ASSERT_DONE(game->tap("m_MatchBtn"));
    const auto notices = [&] {
        int count = 0;
        for (const engine::Ref<engine::Node>& child : ui::Root::of(game->engine().getRunningScene())->getChildren())
            count += child->getName() == "NetWorkLayer";
        return count;
    };
    EXPECT_EQ(notices(), 1);
    ASSERT_DONE(game->wait(5));
    EXPECT_EQ(game->sceneName(), "FGUIHomeScene");
    EXPECT_EQ(pk().getMatchIntegral(), integral);
    game->java().setNetworkAvailable(true);

    // The songs tab, which shows the song of the match: a free song in view. A tap that would land on
    // something else, such as a row half scrolled away, touches nothing.
    ASSERT_DONE(game->untilVisible("m_song"));
    ASSERT_DONE(game->tap("m_song"));
    ASSERT_DONE(game->wait(1));
    bool started = false;
    for (int row = 0; row < 6 && !started; ++row)
        started = game->tap("m_songList." + std::to_string(row) + ".m_playBtn").isDone();
    ASSERT_TRUE(started) << game->tree();
    ASSERT_DONE(game->untilScene("FGUIGameScene"));
    EXPECT_FALSE(player().getIsMatchState());
    ASSERT_DONE(game->untilVisible("m_startBtn"));
    ASSERT_DONE(game->tap("m_startBtn"));
    ASSERT_DONE(game->play(0));
    ASSERT_DONE(game->untilScene("FGUIOverScene"));
    const SongModel& chart = *SongManger::getInstance()->getSong();
    EXPECT_EQ(shown("m_scoreItem.m_score"), 10000 + chart.getBlockScoreNumber());
    EXPECT_EQ(pk().getMatchIntegral(), integral);
    ASSERT_DONE(game->wait(3));

    // Its replay, lost at the first tile, offers a relive as a solo run does.
    ASSERT_DONE(game->tap("m_Reset.n6"));
    ASSERT_DONE(game->untilScene("FGUIGameScene"));
    ASSERT_DONE(game->untilVisible("m_startBtn"));
    ASSERT_DONE(game->tap("m_startBtn"));
    ASSERT_DONE(game->play(0, [] { return true; }));
    ASSERT_DONE(game->untilVisible("m_relive"));
    EXPECT_EQ(game->sceneName(), "FGUIGameScene");
}

/// Leaving the search in its middle on either road leads home, and no match follows; a download left running
/// still lands its file.
TEST_F(PkJourneyTest, QuittingTheSearchOnEitherRoadLeadsHomeForGood) {
    seed = 4;
    ASSERT_NO_FATAL_FAILURE(prepare({{"key_frist_game", int64_t{0}}, {"key_show_match_tips", int64_t{1}}}));
    ASSERT_NO_FATAL_FAILURE(startTheGame());
    ASSERT_NO_FATAL_FAILURE(openTheLobby(false));
    const int served = 10007;
    ASSERT_GT(drawUntil(served), 0);
    EXPECT_GE(quits, 1) << "no search on the road with the audio present was left";
    ASSERT_TRUE(SongManger::getInstance()->isNeedDownLoad(served, false));
    ASSERT_NO_FATAL_FAILURE(quitTheSearch());
    EXPECT_FALSE(SongManger::getInstance()->isNeedDownLoad(served, false));
    EXPECT_EQ(pk().getMatchIntegral(), 0);
}

} // namespace
