/*
 * Takes a song from the song list through the download scene, either into the game or back home.
 * `open()` starts the run through the record manager and points `root` at the scene; from there a
 * packaged song counts up by a timer, while a hosted one follows its download. In most tests a
 * scripted network holds the requests, and `arrive()` and `fail()` answer the oldest one. The last
 * fixture passes the same requests to libcurl and a local TLS server instead. A chart that cannot
 * be read must end at home on both roads.
 */
#include "game/gameplay/scene/FGUIDownLoadScene.h"

#include "game/core/SortingOrders.h"
#include "game/data/CStrinCfg.h"
#include "game/data/NotificationPayloads.h"
#include "game/data/SongWaveManger.h"
#include "game/data/activity/ActivityManager.h"
#include "game/data/songs/SongManger.h"
#include "game/gameplay/scene/FGUIGameScene.h"
#include "game/platform/HostSettings.h"
#include "game/platform/HttpDownLoadingHelper.h"
#include "game/platform/MyConnectivityManager.h"
#include "game/screens/home/FGUIHomeScene.h"
#include "game/screens/home/FGUINetWorkLayer.h"

#include "backends/curl/CurlNetwork.h"

#include "TestHttpsServer.h"
#include "screens/ScreenFixture.h"

#include <algorithm>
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

/// A song whose audio comes with the game, and one whose song and preview the song host serves.
constexpr int packagedSong = 10001;
// Its preview is the second file, named with the suffix `_listen`.
constexpr int hostedSong = 10007;
// The `.invalid` domain is reserved and never resolves, so a request that went past the scripted
// network could not reach a real server.
constexpr char songHost[] = "https://songs.example.invalid";

/// A solo run started from the song list of the shipped catalogue, through the real scenes.
class FGUIDownLoadSceneTest : public ScreenFixture {
protected:
    explicit FGUIDownLoadSceneTest(const std::string& host = songHost) {
        // Set before anything is opened, because the download addresses are built from it.
        HostSettings::current().songHost = host;
        // What the home scene reads, as the load scene leaves it.
        SongWaveManger::getInstance()->init();
        ActivityManager::getInstance()->init();
        data().setIsFirstGame(false);
    }
    ~FGUIDownLoadSceneTest() override {
        // The engine stops first, so nothing it still runs meets the settings after they have gone
        // back to their defaults.
        stopEngine();
        HostSettings::current() = {};
    }

    /// Starts the run as a song row does; the scene takes over in a step that runs none of its timers.
    FGUIDownLoadScene& open(int songID) {
        data().setSelectSongType(1);
        SongRecordManager::getInstance()->startPlayGame(songID, false, 0, false);
        // The scene change takes effect in a step. One of zero length lets it happen while the
        // percent still stands at 0.
        step(0);
        auto* scene = dynamic_cast<FGUIDownLoadScene*>(running());
        EXPECT_NE(scene, nullptr);
        // A failed `EXPECT_NE` does not leave the function, and `ASSERT_NE` cannot be used in one
        // that returns a value. The throw ends the test before the null pointer is used.
        if (!scene)
            throw std::logic_error("no download scene");
        // `text()`, `percent()` and `showsClose()` look below `root`, so it has to be moved to the
        // scene just opened.
        root = scene->getUIRoot();
        return *scene;
    }

    static engine::Scene* running() { return engine::Engine::instance().getRunningScene(); }
    template <class Scene>
    static bool runs() {
        // The cast of a null pointer gives null, so this is also false while no scene runs.
        return dynamic_cast<Scene*>(running()) != nullptr;
    }

    std::string text(const std::string& path) const { return root->child(path)->getText(); }
    std::string percent() const { return text("m_loadpro"); }
    bool showsClose() const { return root->child("m_closeBtn")->isVisible(); }

    /// The oldest request gets this progress, then the file and its success.
    void arrive(int64_t received, int64_t expected, const std::string& bytes = "ID3") {
        network.answerNext([=](support::ScriptedNetwork::Request& request) {
            request.callbacks.onProgress(received, expected);
            // The stream is a temporary that closes at the end of this statement, so the bytes are
            // on disk before `onSuccess` runs and the game looks for the file.
            std::ofstream(request.path, std::ios::binary) << bytes;
            request.callbacks.onSuccess();
        });
        // The scripted answer is delivered during a step, not by `answerNext` itself.
        step(frame);
    }
    void fail(const engine::DownloadError& error) {
        network.answerNext([=](support::ScriptedNetwork::Request& request) { request.callbacks.onError(error); });
        step(frame);
    }

    // Built from the constant host, so it does not fit the requests of the fixture that runs its
    // own server.
    std::string url(const std::string& name) const { return std::string(songHost) + "/mp3/" + name + ".mp3"; }
    fs::path downloads() const { return fs::path(engine::Engine::instance().files().writablePath()) / "mp3"; }
};

TEST_F(FGUIDownLoadSceneTest, ASongOnTheDeviceCountsToAHundredWhileItsChartLoadsThenZoomsIntoTheGame) {
    // Raised beforehand, so that finding it lowered shows that opening the scene did it.
    data().setIsMatchState(true);
    open(packagedSong);
    EXPECT_FALSE(data().getIsMatchState()) << "the PK flag ends here";
    EXPECT_EQ(text("m_songName"), "Moonlight Sonata");
    EXPECT_EQ(text("m_authorName"), "Ludwig van Beethoven");
    EXPECT_EQ(text("m_listenText"), getLocalString("Loading_Info"));
    EXPECT_EQ(percent(), "0%");
    EXPECT_FALSE(showsClose());
    ASSERT_FALSE(speaker.music.empty());
    EXPECT_TRUE(speaker.music.back().path.ends_with("sound/loading.mp3"));
    EXPECT_TRUE(speaker.music.back().loop);
    EXPECT_TRUE(network.urls.empty()) << "nothing to fetch";

    std::vector<std::string> counted;
    // Each tick adds five percent, so the tenth shows 50% and the twentieth 100%.
    for (int tick = 1; tick <= 20; ++tick) {
        step(FGUIDownLoadScene::progressInterval);
        counted.push_back(percent());
        if (tick == 2) {
            // The chart is loaded by the second tick, early in the count, so the count does not
            // stand for the loading itself.
            EXPECT_EQ(SongManger::getInstance()->getSong()->getSongID(), packagedSong) << "the chart is loaded";
        }
    }
    EXPECT_EQ(counted.front(), "5%");
    EXPECT_EQ(counted[9], "50%");
    EXPECT_EQ(counted.back(), "100%");
    EXPECT_EQ(played("sound/switchscene1_1.mp3"), 0) << "it leaves on the tick after the full count";

    // Tick 21. The full count stays visible for one interval before the way out begins.
    step(FGUIDownLoadScene::progressInterval);
    EXPECT_EQ(played("sound/switchscene1_1.mp3"), 1);
    EXPECT_EQ(calls("requestFullAds"), 1) << "an interstitial is readied at once for the end of the run";
    EXPECT_TRUE(runs<FGUIDownLoadScene>()) << "the way out plays first";
    wait(1);
    EXPECT_TRUE(runs<FGUIGameScene>());
    // Entering the game must not ask for a second interstitial.
    EXPECT_EQ(calls("requestFullAds"), 1);
    EXPECT_FALSE(showsClose());
}

TEST_F(FGUIDownLoadSceneTest, AnExcludedDeviceGoesIntoTheGameWithoutReadyingAnInterstitial) {
    // Scripts the host's reply before the scene opens. The road into the game stays the same; only
    // the request for the interstitial is left out.
    java.answers["FunctionLibrary.isExcludedDevice"] = true;
    open(packagedSong);
    wait(1.5);
    EXPECT_TRUE(runs<FGUIGameScene>());
    EXPECT_EQ(calls("requestFullAds"), 0);
}

TEST_F(FGUIDownLoadSceneTest, AMissingSongIsFetchedAfterItsPreviewAndShowsOnlyItsOwnProgress) {
    ASSERT_TRUE(SongManger::getInstance()->isNeedDownLoad(hostedSong, false)) << "the song host serves it";
    open(hostedSong);
    EXPECT_EQ(text("m_songName"), "Greensleeves");
    // The order matters to the rest of the test: the oldest request is answered first, so the
    // preview is served before the song.
    ASSERT_EQ(network.urls, (std::vector<std::string>{url("10007_listen"), url("10007")}));

    // 700 of 1000 would read 70% if the preview's progress reached the label.
    arrive(700, 1000);
    EXPECT_EQ(percent(), "0%") << "the preview's progress is not shown";
    EXPECT_TRUE(runs<FGUIDownLoadScene>()) << "nor does its end lead anywhere";

    // Keeps the request beyond its answer, so that progress and success can be reported at
    // separate moments and the scene checked in between.
    support::ScriptedNetwork::Request song;
    network.answerNext([&](support::ScriptedNetwork::Request& request) {
        request.callbacks.onProgress(999, 1000);
        song = std::move(request);
    });
    step(frame);
    // The percent is cut, not rounded: rounding 99.9 would show a full count for a song that is
    // still arriving.
    EXPECT_EQ(percent(), "99%") << "99.9 percent is not yet a hundred";
    EXPECT_TRUE(runs<FGUIDownLoadScene>());

    std::ofstream(song.path, std::ios::binary) << "ID3";
    // Called without a step after it, so the checks below show that the chart is loaded and the
    // way out begun within the callback itself.
    song.callbacks.onSuccess();
    EXPECT_EQ(played("sound/switchscene1_1.mp3"), 1);
    EXPECT_EQ(SongManger::getInstance()->getSong()->getSongID(), hostedSong);
    wait(1);
    EXPECT_TRUE(runs<FGUIGameScene>());
}

TEST_F(FGUIDownLoadSceneTest, APreviewOnTheDeviceIsNotFetchedAgain) {
    fs::create_directories(downloads());
    // Written before the scene opens, since the scene decides then what it still has to fetch.
    std::ofstream(downloads() / "10007_listen.mp3") << "ID3";
    open(hostedSong);
    EXPECT_EQ(network.urls, std::vector<std::string>{url("10007")});
}

TEST_F(FGUIDownLoadSceneTest, AFailedSongKeepsItsPercentAndOffersTheWayHomeFiveSecondsIn) {
    open(hostedSong);
    // Serves the preview, so the next answer belongs to the song.
    arrive(1, 2);
    // Progress without success or error leaves the song at 30%, the value that must survive the
    // failure.
    network.answerNext([](support::ScriptedNetwork::Request& request) { request.callbacks.onProgress(300, 1000); });
    step(frame);
    fail({engine::DownloadError::HttpStatus, 503, "busy"});
    EXPECT_EQ(percent(), "30%");
    EXPECT_TRUE(runs<FGUIDownLoadScene>()) << "no retry, no message: the player waits or leaves";

    // Three frames have passed; the button comes on the first frame at which five seconds have.
    for (int frames = 3; frames < 299; ++frames)
        step(frame);
    EXPECT_FALSE(showsClose());
    // Frame 300 makes five seconds only up to rounding. The second step passes the limit whichever
    // side the sum falls on.
    step(frame);
    step(frame);
    EXPECT_TRUE(showsClose());

    // Two fingers on the button, lifted in one frame: one way home.
    pressWithTwoFingers(root->child("m_closeBtn"));
    EXPECT_EQ(played("sound/menuClick.mp3"), 1);
    EXPECT_TRUE(runs<FGUIHomeScene>());
    EXPECT_EQ(calls("requestFullAds"), 0);
}

TEST_F(FGUIDownLoadSceneTest, TheNoNetworkToastCoversTheSceneWhileTheNetworkIsDown) {
    open(hostedSong);
    const auto toasts = [this] {
        std::vector<engine::Node*> found;
        for (const engine::Ref<engine::Node>& child : root->getChildren())
            if (child->getName() == networkTouchLayerName)
                found.push_back(child.get());
        return found;
    };
    // The second `false` checks that repeated bad news does not stack a second toast, and `true`
    // that good news takes the toast away.
    for (const bool available : {false, false, true}) {
        CCCBool state;
        state.value = available;
        // Observers run inside `post`: the payload is a local of this loop, and the toasts are
        // counted right after it without a step.
        engine::Engine::instance().notifications().post(notifyNetworkAvailableChanged, &state);
        const std::vector<engine::Node*> shown = toasts();
        ASSERT_EQ(shown.size(), available ? 0u : 1u);
        if (!available) {
            EXPECT_NE(dynamic_cast<FGUINetWorkLayer*>(shown[0]), nullptr);
            EXPECT_EQ(shown[0]->getOrder(), overlayOrder);
        }
    }
}

/// A chart that cannot be played starts no run, on either road: the player is sent home, and nothing of a run is
/// paid or saved.
TEST_F(FGUIDownLoadSceneTest, AChartThatCannotBeLoadedSendsThePlayerHome) {
    const int coins = data().getTotalCoins();
    // The packaged song meets its broken chart during the count, the hosted one after its
    // download.
    for (const int song : {packagedSong, hostedSong}) {
        SCOPED_TRACE(song);
        writeResource(engine::format("song/%d.mc", song), "not a chart");
        // Announces the message that the broken chart must cause, since an unexpected one would
        // fail the test.
        expectLog(engine::format("Cannot load the chart song/%d.mc", song));
        open(song);
        if (song == hostedSong) {
            // Two answers: the first serves the preview, the second the song, whose arrival makes
            // the scene load the chart.
            arrive(1, 1);
            arrive(1, 1);
        }
        // Thirty ticks are more than the 21 that a good packaged song needs, so the loop cannot
        // stop too early to see a game start.
        for (int ticks = 0; ticks < 30 && runs<FGUIDownLoadScene>(); ++ticks)
            step(FGUIDownLoadScene::progressInterval);
        EXPECT_TRUE(runs<FGUIHomeScene>());
        EXPECT_EQ(played("sound/switchscene1_1.mp3"), 0) << "no way into a game";
        EXPECT_EQ(calls("requestFullAds"), 0);
        EXPECT_EQ(data().getTotalCoins(), coins);
        EXPECT_EQ(SongRecordManager::getInstance()->getRecord(song)->getBestScore(), 0);
    }
}

/// The song host's file, from a TLS server on loopback through libcurl, into a real run. The engine's network hands
/// each download to the network backend.
class HostedSongOverTlsTest : public FGUIDownLoadSceneTest {
protected:
    // One server serves the whole suite. GoogleTest calls this before it constructs the first
    // fixture, whose constructor already asks the server for its address.
    static void SetUpTestSuite() { server = std::make_unique<TestHttpsServer>(VELMORA_SONG_HOST_FILES); }
    static void TearDownTestSuite() { server.reset(); }

    HostedSongOverTlsTest() : FGUIDownLoadSceneTest(server->url("")) {}

    /// Steps in real time, letting libcurl move, until `reached`; at most ten seconds.
    bool fetchUntil(const std::function<bool()>& reached) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!reached() && std::chrono::steady_clock::now() < deadline) {
            // Moves the requests that the game has made so far to libcurl before it is polled. The
            // callbacks go along, so progress and results reach the game straight from the real
            // transfer.
            while (!network.requests.empty()) {
                network.answerNext([this](support::ScriptedNetwork::Request& request) {
                    curl.download(request.url, request.path, std::move(request.callbacks));
                });
                network.poll();
            }
            curl.poll();
            step(frame);
            // The limit of ten seconds is wall-clock time, while a round moves the game on by a
            // whole frame and sleeps just a millisecond. Game time can therefore run ahead of the
            // transfer.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Asked once more, so a condition met in the last round before the deadline still counts.
        return reached();
    }

    static inline std::unique_ptr<TestHttpsServer> server;
    // Trusts the authority of the test server, whose certificate libcurl would otherwise reject.
    // The initializer runs for each fixture, after the suite has started the server.
    backends::CurlNetwork curl{{.caBundle = server->authority(), .stallSeconds = 5}};
};

TEST_F(HostedSongOverTlsTest, TheSongArrivesWithItsProgressAndItsRunPlaysIt) {
    const fs::path served = fs::path(VELMORA_SONG_HOST_FILES) / "mp3" / "10007.mp3";
    std::ifstream file(served, std::ios::binary);
    const std::string song{std::istreambuf_iterator<char>(file), {}};
    // A file of this size takes several progress reports to arrive; a tiny one could jump from 0%
    // to 100%.
    ASSERT_GT(song.size(), 100000u) << served;

    open(hostedSong);
    // What the scene shows after each report of the song file's progress.
    std::vector<std::string> shown;
    const engine::Ref<engine::Object> watcher = engine::make<engine::Object>();
    // Registered after the scene has opened, so that `percent()` is read once the scene has taken
    // in the same report.
    engine::Engine::instance().notifications().observe(
        watcher, notifyDownloadMusicProgress, [&](engine::Object* payload) {
            // Reports for the preview are left out, and a percent equal to the last one is not
            // stored again.
            if (dynamic_cast<CCDownLoadProgress*>(payload)->fileName == "10007" &&
                (shown.empty() || shown.back() != percent()))
                shown.push_back(percent());
        });
    ASSERT_TRUE(fetchUntil([] { return runs<FGUIGameScene>(); }));
    EXPECT_GT(shown.size(), 2u) << "the percent moved on its way";
    // `std::stoi` stops at the percent sign, so "9%" becomes 9. Compared as text, "100%" would
    // come before "9%".
    EXPECT_TRUE(std::ranges::is_sorted(shown, {}, [](const std::string& text) { return std::stoi(text); }));
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), "100%");

    std::ifstream arrived(downloads() / "10007.mp3", std::ios::binary);
    // Compares the bytes, so a cut or altered transfer fails even when the scene has moved on.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(arrived), {}), song);
    EXPECT_TRUE(fs::exists(downloads() / "10007_listen.mp3"));

    auto& game = *dynamic_cast<FGUIGameScene*>(running());
    // The scene has changed, so the start button has to be looked up below the game's root.
    root = game.getUIRoot();
    tap(*root->child("main.m_startBtn"));
    wait(3);
    ASSERT_FALSE(speaker.music.empty());
    EXPECT_EQ(speaker.music.back().path, (downloads() / "10007.mp3").string()) << "the run plays what arrived";
}

} // namespace
