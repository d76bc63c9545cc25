/*
 * Runs the game's platform libraries against the desktop host inside a running engine, with a
 * scene, a UI root and a SQLite store in a scratch folder. Calls go from the game's singletons
 * through the Java call layer to the host, and the reports come back on later engine steps. The
 * tests therefore make a call, advance the frames and then look at the callbacks, the UI or the
 * files. The fixture counts simulated time along with the steps, so that the moment of an answer
 * can be checked too. The engine must stop before the host and the store are destroyed.
 */
#include "desktop/DesktopJavaHost.h"

#include "desktop/AlertToast.h"
#include "desktop/VideoCard.h"

#include "game/data/GameData.h"
#include "game/data/NotificationPayloads.h"
#include "game/platform/FGUIAdMobHandler.h"
#include "game/platform/FunctionLibrary.h"
#include "game/platform/MobileAdsLibrary.h"
#include "game/platform/MyConnectivityManager.h"
#include "game/platform/OrvellaClientLibrary.h"

#include "backends/sqlite/SqliteStorage.h"
#include "ui/Root.h"

#include "engine/JavaCalls.h"

#include "EngineFixture.h"

#include <fstream>
#include <regex>
#include <sstream>

namespace {

using desktop::DesktopJavaHost;
using desktop::VideoAnswer;
using engine::Ref;

// The length of one step in seconds, so 60 steps make a second.
constexpr double frame = 1.0 / 60;

std::string readFile(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

/// The game on the desktop's stand-in, with the shipped shared look, a running scene with a UI root, and the store
/// in a real `save.db`.
class DesktopJavaHostTest : public support::EngineFixture {
protected:
    DesktopJavaHostTest() {
        const std::string look = readFile(std::string(VELMORA_SOURCE_DIR) + "/content/ui/Common.xml");
        writeResource("UI/Common.xml", look);
        // Finds the pictures that the look names, as in src="a/b.png" or url="a/b.png", and
        // captures the path between the quotes. Each gets a resource of its own below, so that the
        // look finds every file it asks for.
        const std::regex picture(R"((?:src|url)="([^"]+\.png)\")");
        for (std::sregex_iterator each(look.begin(), look.end(), picture), end; each != end; ++each)
            writeResource((*each)[1], "2x2");

        std::filesystem::create_directories(folder / "data");
        // The store comes before the host and the engine's devices, as the host's erase function
        // calls it and the devices are given it.
        sqlite = std::make_unique<backends::SqliteStorage>(folder / "data");
        host = std::make_unique<DesktopJavaHost>(DesktopJavaHost::Setup{
            .dataFolder = folder / "data",
            .eraseData =
                [this] {
                    // Counts the calls, so that a test can tell one deletion from several.
                    ++erased;
                    return sqlite->erase();
                },
            .freeMemory = [] { return int64_t{1536}; },
            .audioDelay = [] { return 42; },
            .timeZoneInUsa = true,
            .openPage = [this](const std::string& url) { opened.push_back(url); },
            .videos = VideoAnswer::Watched,
            .seed = 7,
        });
        devices.reset(new engine::Devices{clock,
                                          display,
                                          typesetter,
                                          speaker,
                                          *sqlite,
                                          network,
                                          *host,
                                          {(folder / "resources").string()},
                                          (folder / "data").string(),
                                          "en_GB"});
        // The engine starts after the resources are written and the devices are in place. The
        // scene and its root follow, and one step is run so that tests begin with the scene in
        // place.
        startEngine();
        auto scene = engine::Scene::create();
        root = ui::Root::create(*scene);
        engine::Engine::instance().runWithScene(scene);
        advance(1);
    }

    ~DesktopJavaHostTest() override {
        // The engine goes first, as it was handed the host and the store. The host follows, since
        // its erase function reaches into the store. A test may already have done all this itself,
        // and resetting an empty pointer does nothing.
        stopEngine();
        host.reset();
        sqlite.reset();
    }

    void advance(int frames) {
        for (int index = 0; index < frames; ++index) {
            step(frame);
            now += frame;
        }
    }
    void advanceTo(double time) {
        // The small margin absorbs the rounding of many added frames. Without it a sum that falls
        // just short of the target would cost one frame more.
        while (now + 1e-9 < time)
            advance(1);
    }

    // Null when there is no such child, or when it is not a UI object.
    ui::Object* onRoot(const char* name) const { return dynamic_cast<ui::Object*>(root->getChildByName(name)); }

    void tapAt(engine::Vec2 point) {
        engine::Engine::instance().touchDown(1, point);
        engine::Engine::instance().touchUp(1, point);
    }

    // Makes a callback that notes its name and the simulated time, so that a test sees which
    // answer came, when, and how often.
    FGUIAdMobHandler::Callback answering(const std::string& name) {
        return [this, name](engine::Object*) { answers.push_back({name, now}); };
    }
    void showVideo() {
        FGUIAdMobHandler::getInstance()->showVideo(answering("rewarded"), answering("cancelled"), "nextsong",
                                                   answering("timed out"), nullptr);
    }

    std::unique_ptr<backends::SqliteStorage> sqlite;
    std::unique_ptr<DesktopJavaHost> host;
    Ref<ui::Root> root;
    std::vector<std::string> opened;
    std::vector<std::pair<std::string, double>> answers;
    int erased = 0;
    double now = 0;
};

struct Report {
    const char* name;
    /// Makes the call, arming what the host's report runs.
    std::function<void()> call;
    /// How many times the report has come.
    std::function<int()> reported;
};

TEST_F(DesktopJavaHostTest, ReportsComeOnALaterStepAndNeverInsideTheCall) {
    MobileAdsLibrary& ads = *MobileAdsLibrary::getInstance();
    OrvellaClientLibrary& service = *OrvellaClientLibrary::getInstance();
    int count = 0;
    const auto counted = [&] { return count; };
    const auto counting = [&] { ++count; };
    // Each row shares the one counter, which is set to zero before the call. The player id has no
    // callback here and is told by the id changing from "0".
    const Report reports[] = {
        {"rewarded video loaded",
         [&] {
             ads.rewardedLoadedCallback = counting;
             ads.requestRewardedAds();
         },
         counted},
        {"rewarded video watched",
         [&] {
             ads.rewardedViewedCallback = counting;
             ads.showRewardedAd("relive");
         },
         counted},
        {"rewarded video closed early",
         [&] {
             // This answer stays set for the rows that follow, none of which shows a rewarded
             // video.
             host->setVideoAnswer(VideoAnswer::Cancelled);
             ads.rewardedCanceledCallback = counting;
             ads.showRewardedAd("relive");
         },
         counted},
        {"interstitial closed",
         [&] {
             ads.fullAdClosedCallback = counting;
             ads.doShowFullAd();
         },
         counted},
        {"player id issued", [&] { service.initData(); }, [&] { return service.getOrvellaPlayerID() == "0" ? 0 : 1; }},
        {"leaderboard answered",
         [&] {
             // Nothing has been uploaded in this test, so the board is an empty JSON list.
             service.getLeaderboard("RankWeek", "en", [&](const char* board, const char* reply) {
                 EXPECT_STREQ(board, "RankWeek");
                 EXPECT_STREQ(reply, "[]");
                 ++count;
             });
         },
         counted},
        {"network gone",
         [&] {
             engine::Engine::instance().notifications().observe(root.get(), notifyNetworkAvailableChanged,
                                                                [&](engine::Object* payload) {
                                                                    EXPECT_FALSE(static_cast<CCCBool*>(payload)->value);
                                                                    ++count;
                                                                });
             // The state changes at once, as the next line shows, while the notification waits for
             // the next step like the other reports.
             host->setNetworkAvailable(false);
             EXPECT_FALSE(FunctionLibrary::getInstance()->isNetworkConnect());
         },
         counted},
    };
    for (const Report& report : reports) {
        SCOPED_TRACE(report.name);
        count = 0;
        report.call();
        // The game may still be in the middle of its own call here, so a report that came now
        // would run its callback too early.
        EXPECT_EQ(report.reported(), 0) << "not inside the call";
        advance(1);
        EXPECT_EQ(report.reported(), 1) << "on the next step";
        // Two more seconds give a repeated report the time to show up.
        advance(120);
        EXPECT_EQ(report.reported(), 1) << "once";
    }
    EXPECT_EQ(service.getOrvellaPlayerID().size(), 24u);
    // The id is also kept in the game's store, from where a later start can take it.
    EXPECT_EQ(engine::Engine::instance().store().getString("orvella_player_id", ""), service.getOrvellaPlayerID());
}

TEST_F(DesktopJavaHostTest, TheDeviceIsThisComputerWithoutBannersOrInterstitials) {
    FunctionLibrary& functions = *FunctionLibrary::getInstance();
    // The 1536 here and the 42 below are the values that the fixture gave the host, so they show
    // that its functions are really asked.
    EXPECT_EQ(engine::callStaticMethod<int64_t>("com/velmora/game/DeviceLibrary", "getMemoryFree"), 1536);
    EXPECT_EQ(functions.getDeviceModelDelayTime(), 42);
    EXPECT_EQ(functions.getDeviceModelStartTime(), 42);
    EXPECT_TRUE(functions.isTimeZoneInUSA());
    EXPECT_TRUE(functions.isNetworkConnect());
    EXPECT_TRUE(functions.isExcludedDevice());
    EXPECT_FALSE(MobileAdsLibrary::getInstance()->isFullAdLoaded());
    EXPECT_FALSE(MobileAdsLibrary::getInstance()->isRewardedAdLoaded());

    const std::string id = functions.getThinkingDeviceId();
    // The shape of a random UUID: the third group begins with the version digit 4 and the fourth
    // with 8, 9, a or b.
    EXPECT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
        << id;
    EXPECT_EQ(functions.getThinkingDeviceId(), id) << "one device, one id";
    EXPECT_EQ(GameData::getInstance()->getThinkingDeviceId(), id);

    functions.openWebUrl("https://example.net/terms");
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.net/terms"});

    // The expected line is announced before the call that logs it. A missing method that returns a
    // number gives 0, and the game goes on.
    expectLog("The Java method com/velmora/game/FunctionLibrary.showToast(Ljava/lang/String;)I is missing");
    EXPECT_EQ(engine::callStaticMethod<int32_t>("com/velmora/game/FunctionLibrary", "showToast", std::string("Hi")), 0);
    expectLog("The Java method com/velmora/game/FunctionLibrary.doShake()V is missing");
    engine::callStaticMethod("com/velmora/game/FunctionLibrary", "doShake");
}

TEST_F(DesktopJavaHostTest, EachWayOfAnsweringAVideoReachesTheGameOnce) {
    const struct {
        VideoAnswer videos;
        const char* answer;
        double time;
    } cases[] = {
        // A frame for the load, a frame for the report, and the handler's half second.
        {VideoAnswer::Watched, "rewarded", 0.5 + 2 * frame},
        {VideoAnswer::Cancelled, "cancelled", 0.5 + 2 * frame},
        {VideoAnswer::None, "timed out", 5},
        {VideoAnswer::Card, "rewarded", desktop::VideoCard::seconds + 0.5 + 2 * frame},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.answer);
        host->setVideoAnswer(each.videos);
        answers.clear();
        // The clock starts anew for each case, so the times in the table count from the request.
        now = 0;
        showVideo();
        // Runs well past the five-second timeout, so that a timeout following another answer would
        // be seen as a second entry.
        advanceTo(8);
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0].first, each.answer);
        // For a watched video that is 0.5 s and two frames, about 0.533 s, give or take two frames
        // or 0.033 s.
        EXPECT_NEAR(answers[0].second, each.time, 2 * frame);
        // The layer that blocks touches must be gone after each kind of answer, or the game would
        // stay out of reach.
        EXPECT_EQ(onRoot("TouchLayer"), nullptr);
        EXPECT_EQ(onRoot(DesktopJavaHost::cardName), nullptr);
    }
}

TEST_F(DesktopJavaHostTest, TheCardSaysWhatItIsCountsDownAndCanBeClosedEarly) {
    host->setVideoAnswer(VideoAnswer::Card);
    showVideo();
    // The card does not come within the call: the load and the showing each take a step.
    advance(3);
    auto* card = dynamic_cast<desktop::VideoCard*>(onRoot(DesktopJavaHost::cardName));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->getSize(), root->getSize());
    // The card has to lie above the layer that blocks touches, or its close button could not be
    // tapped.
    EXPECT_GT(card->getSortingOrder(), FGUIAdMobHandler::touchLayerOrder) << "in front of the blocker";
    EXPECT_NE(onRoot("TouchLayer"), nullptr);
    EXPECT_EQ(card->child<ui::Object>("title")->getText(), "Rewarded video");
    EXPECT_NE(card->child<ui::Object>("body")->getText().find("stands in for"), std::string::npos);

    advanceTo(1.2);
    EXPECT_EQ(card->child<ui::Object>("left")->getText(), "Reward in 2 s");
    auto* close = card->child<ui::Object>("closeButton");
    ASSERT_NE(close, nullptr);
    // Touches are given in world coordinates, so the middle of the button's own box is taken
    // through its transform.
    const engine::Vec2 centre = close->worldTransform().apply(close->localBox().centre());
    tapAt(centre);
    advance(1);
    EXPECT_EQ(onRoot(DesktopJavaHost::cardName), nullptr);
    advanceTo(3);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].first, "cancelled");
    // The tap comes at 1.2 s, one frame carries the report and the handler waits half a second,
    // which makes about 1.72 s.
    EXPECT_NEAR(answers[0].second, 1.2 + 0.5 + frame, 2 * frame);
    // Goes on past five seconds, when the timeout would be due, to show that a closed video is not
    // answered again.
    advanceTo(6);
    EXPECT_EQ(answers.size(), 1u);
}

TEST_F(DesktopJavaHostTest, AnAlertIsAToastThatLeavesByItself) {
    FunctionLibrary::getInstance()->doAlert("No video is ready");
    EXPECT_EQ(onRoot(DesktopJavaHost::toastName), nullptr) << "not inside the call";
    advance(1);
    auto* toast = dynamic_cast<ui::Component*>(onRoot(DesktopJavaHost::toastName));
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->child<ui::Object>("networkHint.title")->getText(), "No video is ready");
    EXPECT_FALSE(toast->child<ui::Object>("networkHint.icon")->isVisible());
    EXPECT_EQ(toast->getWidth(), root->getWidth());

    // The second alert comes while the first toast is still on show, which tests the replacement.
    FunctionLibrary::getInstance()->doAlert("Another");
    advance(1);
    ASSERT_NE(onRoot(DesktopJavaHost::toastName), nullptr);
    EXPECT_EQ(dynamic_cast<ui::Component*>(onRoot(DesktopJavaHost::toastName))
                  ->child<ui::Object>("networkHint.title")
                  ->getText(),
              "Another");
    int toasts = 0;
    // Counts all children with that name, as a lookup by name would find one and not show a
    // second.
    for (const Ref<engine::Node>& child : root->getChildren())
        toasts += child->getName() == DesktopJavaHost::toastName;
    EXPECT_EQ(toasts, 1) << "a new one replaces the one on show";
    // Three seconds are enough for the toast to leave without a touch.
    advance(180);
    EXPECT_EQ(onRoot(DesktopJavaHost::toastName), nullptr);
}

TEST_F(DesktopJavaHostTest, ThePlayerServiceKeepsWhatWasUploadedAndAnswersTheBoardsFromIt) {
    OrvellaClientLibrary& service = *OrvellaClientLibrary::getInstance();
    service.initData();
    advance(1);
    const std::string id = service.getOrvellaPlayerID();
    // The upload comes in three parts. The board below gives one flat entry made of player and
    // rankInfo with the id in front, and leaves the properties out.
    service.saveOrvellaPlayerInfo(R"({"properties":{"ThinkingID":"d"},"player":{"Name":"Ann","Location":"en",)"
                                  R"("Avatar":"1_2_3_GB"},"rankInfo":{"weekWave":4,"monthWave":5,"totalWave":6,)"
                                  R"("totalScore":7000,"totalStar":8}})");
    std::string reply;
    service.getLeaderboard("TotalScore", "en", [&](const char*, const char* text) { reply = text; });
    advance(1);
    EXPECT_EQ(reply, R"([{"_id":")" + id +
                         R"(","Name":"Ann","Location":"en","Avatar":"1_2_3_GB","weekWave":4,"monthWave":5,)"
                         R"("totalWave":6,"totalScore":7000,"totalStar":8}])");
    EXPECT_TRUE(std::filesystem::exists(folder / "data" / "player-service.json"));

    // The next start connects with the stored id, and is the same player.
    service.initData();
    advance(1);
    EXPECT_EQ(service.getOrvellaPlayerID(), id);

    // From here on the set text is the answer to any board, in place of what was uploaded. It
    // reaches the game unchanged even though it is not JSON.
    host->setBoardReply("not json");
    service.getLeaderboard("RankWeek", "en", [&](const char*, const char* text) { reply = text; });
    advance(1);
    EXPECT_EQ(reply, "not json");

    // A late reply comes as long after its request as it was set to.
    host->setBoardDelay(2);
    reply.clear();
    service.getLeaderboard("RankMonth", "en", [&](const char*, const char* text) { reply = text; });
    // Two seconds are 120 steps. After 110 nothing may have come, and 15 more pass the mark with a
    // few steps to spare.
    advance(110);
    EXPECT_EQ(reply, "");
    advance(15);
    EXPECT_EQ(reply, "not json");
}

TEST_F(DesktopJavaHostTest, DeletingTheDataDeletesItAllAndNothingComesBackOnExit) {
    OrvellaClientLibrary::getInstance()->initData();
    advance(1);
    // Creates the player service's own file, so that deleting has more to remove than the
    // database.
    OrvellaClientLibrary::getInstance()->saveOrvellaPlayerInfo(R"({"rankInfo":{"totalScore":1}})");
    GameData::getInstance()->setTotalCoins(500, "test");
    advance(1);
    ASSERT_TRUE(std::filesystem::exists(folder / "data" / "save.db"));

    GameData::getInstance()->deleteUserDefaultXML();
    EXPECT_EQ(erased, 1);
    // Deleting also asks the engine to end, but the test still runs inside it, and that is the
    // time in which late saves could do harm.
    EXPECT_TRUE(engine::Engine::instance().isEndRequested());
    EXPECT_FALSE(std::filesystem::exists(folder / "data" / "player-service.json"));
    // Saves once more after the deletion, both to the player service and to the store. Neither may
    // write a file again.
    OrvellaClientLibrary::getInstance()->saveOrvellaPlayerInfo(R"({"rankInfo":{"totalScore":2}})");
    GameData::getInstance()->setTotalCoins(900, "test");
    // Shuts down in the same order as the fixture's destructor, but here, so that the folder can
    // be checked after the last moment at which anything could be written.
    stopEngine();
    host.reset();
    sqlite.reset();

    // Any entry at all is a failure, whatever its name, so a file added later is covered as well.
    for (const auto& entry : std::filesystem::directory_iterator(folder / "data"))
        ADD_FAILURE() << "left behind: " << entry.path().filename();
}

} // namespace
