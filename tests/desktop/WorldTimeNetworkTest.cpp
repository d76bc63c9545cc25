/*
 * Checks a network that answers the world time request itself from a clock, fails other requests
 * to its own host and passes the rest on. Answers wait for poll(), so the tests send with get(),
 * poll and then look at replies, while the scripted network behind records what went out.
 */
#include "desktop/WorldTimeNetwork.h"

#include "game/data/activity/ActivityManager.h"

#include "RecordingDevices.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using desktop::WorldTimeNetwork;

class WorldTimeNetworkTest : public testing::Test {
protected:
    WorldTimeNetwork network{internet, [this] { return now; }};

    void get(const std::string& url) {
        network.get(url, [this](const engine::HttpReply& reply) { replies.push_back(reply); });
    }

    support::ScriptedNetwork internet;
    // In seconds since the Unix epoch. The clock given to the network reads this field when
    // called, so a test moves time by changing it.
    int64_t now = 1'721'750'400;
    std::vector<engine::HttpReply> replies;
};

TEST_F(WorldTimeNetworkTest, AnswersTheWorldTimeOnTheNextPollWithTheTimeThen) {
    get(std::string(WorldTimeNetwork::localHost) + ActivityManager::worldTimePath);
    EXPECT_TRUE(replies.empty()) << "never inside the request";
    // The clock is read when the answer is made, not when it is asked for: 1721750400 + 5 gives
    // the 1721750405 expected below.
    now += 5;
    network.poll();
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_TRUE(replies[0].succeeded);
    EXPECT_EQ(replies[0].body, R"({"timezone":"Etc/UTC","unixtime":1721750405})");
    EXPECT_TRUE(internet.urls.empty()) << "nothing goes out";
}

TEST_F(WorldTimeNetworkTest, ServesNothingElseAndPassesOtherAddressesOn) {
    const std::string host = WorldTimeNetwork::localHost;
    get(host + "/api/timezone/Europe/Paris");
    get(host);
    get(host + ".example" + ActivityManager::worldTimePath);
    bool failed = false;
    network.download(host + "/mp3/a.mp3", "/nowhere/a.mp3",
                     {.onError = [&](const engine::DownloadError&) { failed = true; }});
    network.poll();
    // Three addresses were asked for but two replies came: the third belongs to another host,
    // whose name merely begins alike, and was passed on.
    ASSERT_EQ(replies.size(), 2u);
    EXPECT_FALSE(replies[0].succeeded);
    EXPECT_FALSE(replies[1].succeeded);
    EXPECT_TRUE(failed);
    EXPECT_EQ(internet.urls, std::vector<std::string>{host + ".example" + ActivityManager::worldTimePath});
}

TEST_F(WorldTimeNetworkTest, CancellingDropsTheAnswersThatWait) {
    get(std::string(WorldTimeNetwork::localHost) + ActivityManager::worldTimePath);
    network.cancelAll();
    network.poll();
    // The request was due on this poll, so an empty list shows that the cancel removed it without
    // calling back.
    EXPECT_TRUE(replies.empty());
}

} // namespace
