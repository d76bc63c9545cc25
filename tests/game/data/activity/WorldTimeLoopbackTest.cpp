#include "game/data/activity/ActivityManager.h"

#include "game/platform/HostSettings.h"

#include "backends/curl/CurlNetwork.h"

#include "EngineFixture.h"

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

/// world_time_server.py on loopback, answering one fixed body; it stops with the object.
class WorldTimeServer {
public:
    explicit WorldTimeServer(std::string body) {
        int input[2];
        int output[2];
        if (::pipe2(input, O_CLOEXEC) != 0 || ::pipe2(output, O_CLOEXEC) != 0)
            throw std::runtime_error("cannot make pipes for the world-time server");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
        std::string script = VELMORA_SOURCE_DIR "/tests/game/data/activity/world_time_server.py";
        char* arguments[] = {const_cast<char*>("python3"), script.data(), body.data(), nullptr};
        const int spawned = ::posix_spawnp(&_process, "python3", &actions, nullptr, arguments, environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(input[0]);
        ::close(output[1]);
        _input = input[1];
        const std::string port = spawned == 0 ? readLine(output[0]) : "";
        ::close(output[0]);
        if (std::atoi(port.c_str()) <= 0)
            throw std::runtime_error("the world-time server did not start");
        _host = "http://127.0.0.1:" + port;
    }

    ~WorldTimeServer() {
        ::close(_input);
        if (_process > 0) {
            ::kill(_process, SIGTERM);
            ::waitpid(_process, nullptr, 0);
        }
    }

    WorldTimeServer(const WorldTimeServer&) = delete;
    WorldTimeServer& operator=(const WorldTimeServer&) = delete;

    const std::string& host() const { return _host; }

private:
    static std::string readLine(int descriptor) {
        std::string line;
        char letter = 0;
        pollfd wanted{.fd = descriptor, .events = POLLIN, .revents = 0};
        while (::poll(&wanted, 1, 10000) > 0 && ::read(descriptor, &letter, 1) == 1 && letter != '\n')
            line += letter;
        return line;
    }

    pid_t _process = -1;
    int _input = -1;
    std::string _host;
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
    ASSERT_EQ(seasonChanges, 1);
    EXPECT_TRUE(activity.getIsActivitying());
    EXPECT_EQ(activity.getCurCountDownTime(), ActivityManager::seasonLastSecond - 1724000000);
}

} // namespace
