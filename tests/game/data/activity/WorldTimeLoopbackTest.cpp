/*
 * Runs the season's opening against a real HTTP round trip. A script on loopback serves a fixed
 * time body, the host setting points the game at it, and init() is followed by real-time steps
 * until the observer has counted a season change. The fixture starts the engine on the curl
 * backend itself, so its destructor also has to stop it.
 */
#include "game/data/activity/ActivityManager.h"

#include "game/platform/HostSettings.h"

#include "backends/curl/CurlNetwork.h"

#include "EngineFixture.h"
#include "LoopbackServer.h"

#include <chrono>
#include <string>
#include <thread>

namespace {

/// world_time_server.py on loopback, answering one fixed body; it stops with the object.
class WorldTimeServer {
public:
    explicit WorldTimeServer(const std::string& body)
        : _server("tests/game/data/activity/world_time_server.py", {body}) {}

    std::string host() const { return "http://127.0.0.1:" + std::to_string(_server.port()); }

private:
    support::LoopbackServer _server;
};

/// The battle pass on the real network backend.
class WorldTimeLoopbackTest : public support::EngineFixture {
protected:
    WorldTimeLoopbackTest() : _devices(onNetwork(_curl)) {
        engine::Engine::start(_devices, nullptr);
        engine::Engine::instance().notifications().observe(_observer, notifyActivityNotification,
                                                           [this](engine::Object*) { ++seasonChanges; });
    }

    ~WorldTimeLoopbackTest() override {
        stopEngine();
        // The host setting is shared by the whole process, so it is reset for the next test.
        HostSettings::current() = {};
    }

    /// Steps the game in real time until the season has changed once, for ten seconds at most.
    void waitForTheSeason() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (seasonChanges == 0 && std::chrono::steady_clock::now() < deadline) {
            step(1.0 / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    int seasonChanges = 0;

private:
    // Declared before _devices, which is built from it; members are initialised in this order.
    backends::CurlNetwork _curl{{.stallSeconds = 5}};
    engine::Devices _devices;
    engine::Ref<engine::Object> _observer = engine::make<engine::Object>();
};

TEST_F(WorldTimeLoopbackTest, TheServiceTimeOpensTheSeason) {
    const WorldTimeServer server(R"({"abbreviation":"UTC","unixtime":1724000000,"utc_offset":"+00:00"})");
    HostSettings::current().worldTimeHost = server.host();
    writeResource("data/FootballReward.csv", "Index,Level,Number\n1,1,100\n");
    ActivityManager& activity = *ActivityManager::getInstance();
    activity.init();
    waitForTheSeason();
    // A wait that ran out leaves 0 here, and a second notification would make it 2.
    ASSERT_EQ(seasonChanges, 1);
    EXPECT_TRUE(activity.getIsActivitying());
    EXPECT_EQ(activity.getCurCountDownTime(), ActivityManager::seasonLastSecond - 1724000000);
}

} // namespace
