/*
 * Checks the player service that keeps players' records in one JSON file and answers ranking
 * boards from them. A test connects a player, uploads a record that is filed under the connected
 * id, and reads the boards back as JSON text. The fixture gives it a scratch folder and
 * predictable ids, and watches the log: a test puts the lines it provokes into expected
 * beforehand, in the order they will come.
 */
#include "desktop/LocalPlayerService.h"

#include "engine/Log.h"

#include "Scratch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace {

using desktop::LocalPlayerService;

// Builds an upload with the given week wave and total score and zeros for the other ranks. The
// name goes in unescaped, so it must hold no quote or backslash.
std::string record(const std::string& name, int weekWave, int totalScore) {
    return R"({"properties":{"ThinkingID":"x"},"player":{"Name":")" + name +
           R"(","Location":"en","Avatar":"0_0_0_GB"},)" + R"("rankInfo":{"weekWave":)" + std::to_string(weekWave) +
           R"(,"monthWave":0,"totalWave":0,"totalScore":)" + std::to_string(totalScore) + R"(,"totalStar":0}})";
}

/// A service on a file of a fresh folder, whose ids count up; fails on every log line it did not ask for.
class LocalPlayerServiceTest : public testing::Test {
protected:
    LocalPlayerServiceTest() : folder(support::scratchPath("service")) {
        std::filesystem::create_directories(folder);
        engine::log::setSink([this](engine::log::Level, const std::string& line) {
            // Just the front entry is compared, so expected lines must come in order; a match
            // removes it, and one entry answers for one log line.
            if (!expected.empty() && line.find(expected.front()) != std::string::npos)
                expected.erase(expected.begin());
            else
                ADD_FAILURE() << "Unexpected log line: " << line;
        });
    }
    ~LocalPlayerServiceTest() override {
        // The sink captures this fixture, so it is taken out before the fields it uses are
        // destroyed. Entries still left in expected are messages that did not come, and fail the
        // test too.
        engine::log::setSink({});
        std::filesystem::remove_all(folder);
        for (const std::string& line : expected)
            ADD_FAILURE() << "Expected a log line with " << line;
    }

    // Services made in one test share the file and the counter, so a second one stands for a
    // restart of the program and its new ids go on from the last.
    LocalPlayerService service() {
        return LocalPlayerService(folder / "player-service.json", [this] { return "id" + std::to_string(++ids); });
    }

    std::filesystem::path folder;
    std::vector<std::string> expected;
    int ids = 0;
};

TEST_F(LocalPlayerServiceTest, IssuesAnIdOnlyToAPlayerWithoutOne) {
    LocalPlayerService players = service();
    EXPECT_EQ(players.connect("0"), "id1");
    EXPECT_EQ(players.connect(""), "id2");
    EXPECT_EQ(players.connect("id1"), "id1");
    // Both "0" and the empty string count as having no id and took one from the counter, while
    // "id1" was handed back as it was, so three connects used two ids.
    EXPECT_EQ(ids, 2);
}

TEST_F(LocalPlayerServiceTest, BoardsOrderThePlayersWhoUploadedByTheBoardsValue) {
    {
        // The block ends this service before the next one is made, so the boards below can come
        // from nothing but the file.
        LocalPlayerService players = service();
        for (const auto& [id, name, week, score] :
             {std::tuple{"b", "Bea", 9, 100}, std::tuple{"a", "Ann", 3, 700}, std::tuple{"c", "Cy", 3, 400}}) {
            players.connect(id);
            EXPECT_TRUE(players.upload(record(name, week, score)));
        }
        // A new record of a player takes the place of the last.
        players.connect("c");
        EXPECT_TRUE(players.upload(record("Cy", 3, 500)));
    }
    // Another start reads the same file.
    LocalPlayerService players = service();
    const auto order = [&](const std::string& board) {
        std::string ids;
        const std::string reply = players.board(board);
        // The searched text is 7 characters long, so at + 7 is the first character of the id,
        // which runs up to the next quote. The ids are joined in board order, as in "bac".
        for (size_t at = reply.find("\"_id\":\""); at != std::string::npos; at = reply.find("\"_id\":\"", at + 1))
            ids += reply.substr(at + 7, reply.find('"', at + 7) - at - 7);
        return ids;
    };
    // Bea leads with week wave 9, and Ann and Cy tie at 3. By total score it is Ann 700, Cy 500,
    // Bea 100. The month waves are all 0, so there the ids alone decide. An old record of Cy kept
    // beside the new one would show as a second c.
    EXPECT_EQ(order("RankWeek"), "bac") << "ties by id";
    EXPECT_EQ(order("TotalScore"), "acb");
    EXPECT_EQ(order("RankMonth"), "abc");
    EXPECT_EQ(order("Unknown"), "acb") << "as the total score";
    EXPECT_TRUE(players.board("RankWeek")
                    .starts_with(R"([{"_id":"b","Name":"Bea","Location":"en","Avatar":"0_0_0_GB","weekWave":9,)"
                                 R"("monthWave":0,"totalWave":0,"totalScore":100,"totalStar":0},{"_id":"a",)"));
}

TEST_F(LocalPlayerServiceTest, RefusesWhatIsNoRecordAndInventsNoPlayers) {
    LocalPlayerService players = service();
    expected = {"before the player service was connected"};
    EXPECT_FALSE(players.upload(record("Ann", 1, 1)));
    players.connect("0");
    // The array is valid JSON of the wrong kind and the other text breaks off, yet both are
    // refused with the same message, hence two equal entries.
    expected = {"not a JSON object", "not a JSON object"};
    EXPECT_FALSE(players.upload("[1, 2]"));
    EXPECT_FALSE(players.upload("{\"broken\":"));
    EXPECT_EQ(players.board("RankWeek"), "[]");
    // Connecting and failed uploads write nothing; the file first comes with an accepted record.
    EXPECT_FALSE(std::filesystem::exists(folder / "player-service.json"));
}

TEST_F(LocalPlayerServiceTest, ADamagedFileStartsTheBoardsEmptyAndIsWrittenAnew) {
    std::ofstream(folder / "player-service.json") << "{\"a\": {";
    LocalPlayerService players = service();
    // Set after the service is made, so a complaint from the constructor would count as
    // unexpected: the file is read on first use.
    expected = {"cannot be read"};
    EXPECT_EQ(players.board("TotalScore"), "[]");
    players.connect("z");
    EXPECT_TRUE(players.upload(record("Zed", 1, 2)));
    // A fresh service reads the rewritten file, and since no log line is expected any more, it
    // must do so without complaint.
    EXPECT_NE(service().board("TotalScore").find("\"_id\":\"z\""), std::string::npos);
}

TEST_F(LocalPlayerServiceTest, AfterErasingNothingIsKeptOrWritten) {
    LocalPlayerService players = service();
    players.connect("a");
    ASSERT_TRUE(players.upload(record("Ann", 1, 1)));
    players.erase();
    EXPECT_FALSE(std::filesystem::exists(folder / "player-service.json"));
    // The refusal after erase() is silent: expected is empty, so a log line would fail the test.
    EXPECT_FALSE(players.upload(record("Ann", 2, 2)));
    EXPECT_EQ(players.board("TotalScore"), "[]");
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

} // namespace
