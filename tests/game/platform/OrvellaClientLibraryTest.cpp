/*
 * Checks that OrvellaClientLibrary keeps the player id in storage and hands each leaderboard
 * answer to at most one callback. The fixture does not start the engine itself, so a test can put
 * an id into storage first or restart the engine midway. Answers are fed in directly or through
 * the exported Java functions, and noting records them in answers.
 */
#include "game/platform/OrvellaClientLibrary.h"

#include "game/platform/JavaExports.h"

#include "EngineFixture.h"

#include <string>
#include <vector>

namespace {

class OrvellaClientLibraryTest : public support::EngineFixture {
protected:
    OrvellaClientLibrary& service() { return *OrvellaClientLibrary::getInstance(); }

    // Clears the recorded calls first, so that the call at index 0 is the one initData makes, with
    // the id as its first argument.
    std::string idPassedByInitData() {
        java.calls.clear();
        service().initData();
        const auto* id = std::get_if<std::string>(&java.calls.at(0).arguments.at(0));
        return id ? *id : "(not a text)";
    }

    /// A callback that writes down what it got.
    OrvellaClientLibrary::LeaderboardCallback noting(const std::string& who) {
        return [this, who](const char* board, const char* reply) {
            // Null pointers are spelled out because appending one to a std::string is undefined.
            answers.push_back(who + ": " + (board ? board : "null") + " " + (reply ? reply : "null"));
        };
    }

    std::vector<std::string> answers;
};

TEST_F(OrvellaClientLibraryTest, TheIdIsZeroUntilTheServiceGivesOneAndIsKeptAcrossStarts) {
    startEngine();
    EXPECT_EQ(idPassedByInitData(), "0");

    service().setOrvellaPlayerID("Zoë 🎹");
    EXPECT_EQ(service().getOrvellaPlayerID(), "Zoë 🎹");
    EXPECT_EQ(storage.values.at("orvella_player_id"), engine::StoredValue(std::string("Zoë 🎹")));

    // The storage outlives the engine, so the second start has to read the id back from it.
    stopEngine();
    startEngine();
    EXPECT_EQ(idPassedByInitData(), "Zoë 🎹");
}

TEST_F(OrvellaClientLibraryTest, ANullIdKeepsTheStoredOne) {
    storage.values["orvella_player_id"] = std::string("p-17");
    startEngine();
    expectLog("no player id");
    Java_com_velmora_game_OrvellaClientLibrary_setOrvellaPlayerID(nullptr, nullptr, nullptr);
    EXPECT_EQ(service().getOrvellaPlayerID(), "p-17");
    EXPECT_EQ(storage.values.at("orvella_player_id"), engine::StoredValue(std::string("p-17")));
}

TEST_F(OrvellaClientLibraryTest, AnAnswerGoesOnceToTheNewestRequest) {
    startEngine();
    service().getLeaderboard("RankWeek", "en", noting("first"));
    service().getLeaderboard("RankMonth", "en", noting("second"));
    // The answer is not matched to a request by board name: the reply for RankWeek goes to the
    // callback that asked for RankMonth. That empties the slot, and the second reply reaches
    // nobody.
    service().onLeaderboardFinish("RankWeek", "[1]");
    service().onLeaderboardFinish("RankMonth", "[2]");
    EXPECT_EQ(answers, std::vector<std::string>{"second: RankWeek [1]"});
    EXPECT_EQ(java.calls.size(), 2u);
}

TEST_F(OrvellaClientLibraryTest, AFailedBoardGivesTwoNullsOnce) {
    startEngine();
    service().getLeaderboard("RankTotal", "en", noting("board"));
    // A null reply marks the failure, and the callback then gets null for the board as well,
    // although its name was given here.
    service().onLeaderboardFinish("RankTotal", nullptr);
    service().getLeaderboard("TotalScore", "en", noting("score"));
    Java_com_velmora_game_OrvellaClientLibrary_onLeaderboardFinish(nullptr, nullptr, nullptr, nullptr);
    Java_com_velmora_game_OrvellaClientLibrary_onLeaderboardFinish(nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(answers, (std::vector<std::string>{"board: null null", "score: null null"}));
}

} // namespace
