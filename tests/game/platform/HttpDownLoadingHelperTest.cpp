/*
 * Checks how HttpDownLoadingHelper turns a song name into an address, a file and notifications,
 * first on a scripted network and then on the curl backend against a local TLS server. The shared
 * fixture sets the song host before the engine starts, and observe copies the posted payloads into
 * states, percents and progressNames. Tests call download, let the network answer, and compare
 * those records with what they expect. Observing has to follow the engine's start, because the
 * notifications belong to the running engine.
 */
#include "game/platform/HttpDownLoadingHelper.h"

#include "game/platform/HostSettings.h"

#include "backends/curl/CurlNetwork.h"

#include "EngineFixture.h"
#include "TestHttpsServer.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::DownloadError;

// A plain copy of a state notification, comparable as a whole, so that a test can check the order
// and number of endings in one comparison.
struct State {
    std::string fileName;
    int resultCode = 0;
    int innerCode = 0;

    bool operator==(const State&) const = default;
};

void PrintTo(const State& state, std::ostream* out) {
    *out << "{" << state.fileName << ", " << state.resultCode << ", " << state.innerCode << "}";
}

// A success carries -666 in both codes, so a State left at its zero defaults does not pass for
// one.
State succeeded(const std::string& name) {
    return {name, -666, -666};
}

/// The song downloader on the engine, with every notification it posts written down.
class SongDownloadTest : public support::EngineFixture {
protected:
    explicit SongDownloadTest(const std::string& songHost = "https://songs.example.invalid/") {
        HostSettings::current().songHost = songHost;
    }

    ~SongDownloadTest() override {
        // The engine stops while the host settings of the test are still in place. They are then
        // put back to their defaults, since they are global and would otherwise reach the next
        // test.
        stopEngine();
        HostSettings::current() = {};
    }

    void observe() {
        engine::Notifications& notifications = engine::Engine::instance().notifications();
        notifications.observe(_observer, "download_music_state", [this](engine::Object* payload) {
            const auto* state = dynamic_cast<CCDownLoadState*>(payload);
            // A failed assertion here leaves just the lambda, which is enough to keep the null
            // payload from being read.
            ASSERT_NE(state, nullptr);
            states.push_back({state->fileName, state->resultCode, state->innerCode});
        });
        notifications.observe(_observer, "download_music_progress", [this](engine::Object* payload) {
            const auto* progress = dynamic_cast<CCDownLoadProgress*>(payload);
            ASSERT_NE(progress, nullptr);
            percents.push_back(progress->percent);
            progressNames.push_back(progress->fileName);
        });
    }

    void download(const std::string& name) { HttpDownLoadingHelper::getInstance()->DownloadMusicToSandBox(name); }

    fs::path songFolder() const { return folder / "data" / "mp3"; }

    // Sorted because a directory is listed in no fixed order. A folder that was never created
    // gives an empty list, the same as an empty folder.
    std::vector<std::string> songFiles() const {
        std::vector<std::string> names;
        if (fs::exists(songFolder()))
            for (const auto& entry : fs::directory_iterator(songFolder()))
                names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::vector<State> states;
    std::vector<float> percents;
    std::vector<std::string> progressNames;

private:
    engine::Ref<engine::Object> _observer = engine::make<engine::Object>();
};

/// On the scripted network, which the test answers.
class HttpDownLoadingHelperTest : public SongDownloadTest {
protected:
    HttpDownLoadingHelperTest() {
        startEngine();
        observe();
    }

    // Answers the next request and runs one frame, so a test can check the notifications as soon
    // as this returns.
    void answerWith(std::function<void(engine::DownloadCallbacks&)> answer) {
        network.answerNext([answer](support::ScriptedNetwork::Request& request) { answer(request.callbacks); });
        step(1.0 / 60);
    }
    void answerSuccess() {
        answerWith([](engine::DownloadCallbacks& callbacks) { callbacks.onSuccess(); });
    }
    void answerError(DownloadError error) {
        answerWith([error](engine::DownloadCallbacks& callbacks) { callbacks.onError(error); });
    }
};

TEST_F(HttpDownLoadingHelperTest, RequestsForAFileInFlightShareItsOneDownload) {
    download("10023");
    download("10023");
    ASSERT_EQ(network.urls, std::vector<std::string>{"https://songs.example.invalid/mp3/10023.mp3"});
    EXPECT_EQ(network.requests.at(0).path, (songFolder() / "10023.mp3").string());
    // The folder is made when the download is requested, before the network has answered.
    EXPECT_TRUE(fs::is_directory(songFolder()));

    answerSuccess();
    EXPECT_EQ(states, std::vector<State>{succeeded("10023")});
}

// Once a download has ended, in failure or success, its name is free again: three requests give
// three addresses. The third is left unanswered, which is why two states are expected.
TEST_F(HttpDownLoadingHelperTest, AFileWhoseDownloadEndedIsFetchedAgain) {
    download("10023");
    answerError({DownloadError::HttpStatus, 404, "not found"});
    download("10023");
    answerSuccess();
    download("10023");
    EXPECT_EQ(network.urls.size(), 3u);
    EXPECT_EQ(states, (std::vector<State>{{"10023", DownloadError::HttpStatus, 404}, succeeded("10023")}));
}

TEST_F(HttpDownLoadingHelperTest, ProgressIsThePercentOfTheExpectedLength) {
    download("10023");
    answerWith([](engine::DownloadCallbacks& callbacks) {
        // The pairs are bytes received and bytes expected. An expected length of 0 gives 0 percent
        // instead of a division by zero, 250 of 1000 gives 25, and 1500 of 1000 is held at 100.
        for (const auto& [received, expected] :
             std::vector<std::pair<int64_t, int64_t>>{{0, 0}, {4096, 0}, {250, 1000}, {999, 1000}, {1500, 1000}})
            callbacks.onProgress(received, expected);
    });
    ASSERT_EQ(percents.size(), 5u);
    EXPECT_EQ(percents[0], 0);
    EXPECT_EQ(percents[1], 0) << "no length yet";
    EXPECT_FLOAT_EQ(percents[2], 25);
    EXPECT_FLOAT_EQ(percents[3], 99.9f);
    EXPECT_EQ(percents[4], 100) << "more than was announced";
    EXPECT_EQ(progressNames, std::vector<std::string>(5, "10023"));
    EXPECT_TRUE(states.empty());
}

TEST_F(HttpDownLoadingHelperTest, ANameThatCouldLeaveTheSongFolderFailsAtOnceAndWritesNothing) {
    // The last name is built with its length, 7, because the constructor would otherwise stop at
    // the embedded null and yield the harmless "10023". Two dots are refused wherever they stand,
    // even in "a..b", which has no separator.
    const std::string names[] = {
        "", "../10023", "..", "a..b", "mp3/../../save", "/etc/passwd", "a\\b", std::string("10023\0x", 7)};
    for (const std::string& name : names) {
        SCOPED_TRACE(testing::PrintToString(name));
        states.clear();
        expectLog("could leave the song folder");
        download(name);
        // The failure is posted from within the request itself, as no frame is stepped before this
        // check.
        EXPECT_EQ(states, (std::vector<State>{{name, DownloadError::File, EINVAL}}));
    }
    EXPECT_TRUE(network.urls.empty());
    EXPECT_FALSE(fs::exists(songFolder()));
}

TEST_F(HttpDownLoadingHelperTest, ANameIsEncodedInTheAddressOnly) {
    const std::string name = "Zoë's song #1?";
    download(name);
    // The letter ë is two bytes in UTF-8 and becomes %C3%AB. Left as they are, # would begin a
    // fragment and ? a query, and the server would be asked for a different path. The file and the
    // notifications keep the name unencoded.
    ASSERT_EQ(network.urls,
              std::vector<std::string>{"https://songs.example.invalid/mp3/Zo%C3%AB%27s%20song%20%231%3F.mp3"});
    EXPECT_EQ(network.requests.at(0).path, (songFolder() / (name + ".mp3")).string());
    answerWith([](engine::DownloadCallbacks& callbacks) {
        callbacks.onProgress(1, 2);
        callbacks.onSuccess();
    });
    EXPECT_EQ(progressNames, std::vector<std::string>{name});
    EXPECT_EQ(states, std::vector<State>{succeeded(name)});
}

class NoSongHostTest : public SongDownloadTest {
protected:
    NoSongHostTest() : SongDownloadTest("") {
        startEngine();
        observe();
    }
};

TEST_F(NoSongHostTest, SongsCannotBeFetchedAndEachRequestSaysSo) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        expectLog("no song host");
        download("10023");
    }
    // Both attempts get their own failure, so the first one does not leave the name marked as in
    // flight.
    EXPECT_EQ(states, std::vector<State>(2, {"10023", DownloadError::Transfer, 0}));
    EXPECT_TRUE(network.urls.empty());
}

/// On the real network backend, from a TLS server on loopback.
class SongDownloadOverTlsTest : public SongDownloadTest {
protected:
    // One server serves the whole suite. It must exist before a fixture is constructed, since the
    // constructor reads its address and its certificate authority.
    static void SetUpTestSuite() { server = std::make_unique<TestHttpsServer>(); }
    static void TearDownTestSuite() { server.reset(); }

    // The members are initialized in the order they are declared, so _curl is ready when _devices
    // is built on it. The engine is started directly with these devices in place of startEngine,
    // which the scripted tests use.
    SongDownloadOverTlsTest()
        : SongDownloadTest(server->url("")), _curl({.caBundle = server->authority(), .stallSeconds = 5}),
          _devices(onNetwork(_curl)) {
        engine::Engine::start(_devices, nullptr);
        observe();
    }

    // The engine must stop here and not just in the base destructor, because _curl and _devices
    // are destroyed before that one runs.
    ~SongDownloadOverTlsTest() override { stopEngine(); }

    /// Steps the game in real time until `count` downloads have ended.
    void waitForEndings(size_t count) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (states.size() < count && std::chrono::steady_clock::now() < deadline) {
            step(1.0 / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_EQ(states.size(), count);
    }

    static inline std::unique_ptr<TestHttpsServer> server;

private:
    backends::CurlNetwork _curl;
    engine::Devices _devices;
};

TEST_F(SongDownloadOverTlsTest, ASongArrivesWholeWithItsProgress) {
    download("file-300000");
    waitForEndings(1);
    EXPECT_EQ(states, std::vector<State>{succeeded("file-300000")});
    ASSERT_EQ(songFiles(), std::vector<std::string>{"file-300000.mp3"});

    std::ifstream file(songFolder() / "file-300000.mp3", std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(file), {}};
    ASSERT_EQ(bytes.size(), 300000u);
    // Checks about 300 bytes spread over the file. A stride of 997 does not line up with
    // power-of-two buffer sizes, so a misplaced block is likely to be noticed.
    for (size_t i = 0; i < bytes.size(); i += 997)
        ASSERT_EQ(bytes[i], TestHttpsServer::bodyByte(i)) << "byte " << i;

    ASSERT_FALSE(percents.empty());
    EXPECT_TRUE(std::ranges::is_sorted(percents));
    EXPECT_EQ(percents.back(), 100);
}

TEST_F(SongDownloadOverTlsTest, AMissingSongAndACutConnectionLeaveNoFileAndCanBeTriedAgain) {
    struct Failure {
        const char* name;
        State state;
    };
    // A cut connection is reported as a transfer error with curl's own code for a body shorter
    // than announced, while a missing song carries the HTTP status.
    const Failure failures[] = {{"missing", {"missing", DownloadError::HttpStatus, 404}},
                                {"cut-200000", {"cut-200000", DownloadError::Transfer, CURLE_PARTIAL_FILE}}};
    for (const Failure& failure : failures) {
        SCOPED_TRACE(failure.name);
        states.clear();
        download(failure.name);
        waitForEndings(1);
        // The same name is requested again straight after its failure, and an equal second state
        // shows that a new attempt was really made.
        download(failure.name);
        waitForEndings(2);
        EXPECT_EQ(states, std::vector<State>(2, failure.state));
        EXPECT_EQ(songFiles(), std::vector<std::string>{});
    }
}

} // namespace
