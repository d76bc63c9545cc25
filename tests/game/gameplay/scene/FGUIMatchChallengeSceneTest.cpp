/*
 * Tests of the search scene that gathers a match's four panels before play begins. They drive it
 * by stepping a scripted clock and answering scripted network requests, then read the result off
 * the screen text, the panels, the sounds and the recorded roads. A song already on the device
 * runs on a timed percent, while a hosted one follows its download, with the preview requested
 * before the song. A request answered without arriving moves into `held`, where `song` finds it,
 * so `progress` has to come before `song`.
 */
#include "game/gameplay/scene/FGUIMatchChallengeScene.h"

#include "game/core/Navigation.h"
#include "game/data/SongWaveManger.h"
#include "game/data/activity/ActivityManager.h"
#include "game/data/match/MatchManger.h"
#include "game/data/songs/SongManger.h"
#include "game/platform/HostSettings.h"
#include "game/platform/HttpDownLoadingHelper.h"
#include "game/screens/ProfilePictures.h"
#include "game/screens/home/FGUIHomeScene.h"
#include "game/screens/meta/FGUIMatchingLayer.h"

#include "ui/Controller.h"

#include "screens/ScreenFixture.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

/// A song whose audio comes with the game, and one whose song and preview the song host serves.
constexpr int packagedSong = 10001;
constexpr int hostedSong = 10007;
constexpr char songHost[] = "https://songs.example.invalid";

/// A match set up as the lobby sets it up, on the shipped catalogue, stages and robots, then started on a chosen
/// song through the real scenes. Once the search runs, the roads to other scenes are written down.
class FGUIMatchChallengeSceneTest : public ScreenFixture {
protected:
    FGUIMatchChallengeSceneTest() {
        HostSettings::current().songHost = songHost;
        // What the home scene reads, as the load scene leaves it.
        SongWaveManger::getInstance()->init();
        ActivityManager::getInstance()->init();
        // The 150 stored here is the score the player's own panel shows later, and the picture
        // number 7 becomes `cover/7.png` there.
        engine::Engine::instance().store().setInt("key_match_integral", 150);
        data().setPlayerName("Ana");
        data().setPlayerProFileID(7);
        // The robots come after the download at moments of the standard generator: the same ones on every run.
        std::srand(1);
        MatchManger::getInstance()->init();
    }
    ~FGUIMatchChallengeSceneTest() override {
        // The recorder holds a pointer to `roads`, a member that dies once this body ends, so it
        // is detached before the engine stops.
        navigation::recordRoadsIn(nullptr);
        stopEngine();
        // The settings are shared by the whole process, so the song host would otherwise leak into
        // tests that run afterwards.
        HostSettings::current() = {};
    }

    /// Starts the match as the lobby's button does; the scene takes over in a step that runs none of its timers.
    FGUIMatchChallengeScene& open(int songID, bool recordRoads = true) {
        MatchManger::getInstance()->resetMatchRankInfo();
        SongRecordManager::getInstance()->startPlayGame(songID, false, 0, true);
        // A step of zero seconds lets the scene change happen while the percent still reads 0,
        // which the tests check right after opening.
        step(0);
        auto* scene = dynamic_cast<FGUIMatchChallengeScene*>(running());
        EXPECT_NE(scene, nullptr);
        // The function returns a reference, so a fatal `ASSERT` cannot be used here; the exception
        // ends the test instead of letting a null scene be dereferenced.
        if (!scene)
            throw std::logic_error("no search scene");
        // `state`, `panel` and `filled` all read through `root`, so they describe the scene opened
        // last and need `open` to have run.
        root = scene->getUIRoot();
        if (recordRoads)
            navigation::recordRoadsIn(&roads);
        return *scene;
    }

    static engine::Scene* running() { return engine::Engine::instance().getRunningScene(); }
    template <class Scene>
    static bool runs() {
        return dynamic_cast<Scene*>(running()) != nullptr;
    }

    std::string state() const { return root->child("m_stateText")->getText(); }
    // Builds the expected label from the localized text, so the tests hold in any language; the
    // doubled sign prints one, and 20 ends as `...20%`.
    std::string stateAt(int percent) const {
        return engine::format("%s...%d%%", getLocalString("Match_Searching_info"), percent);
    }
    ui::Component& panel(int number) const { return *root->child<ui::Component>(engine::format("m_player%d", number)); }
    static int page(const ui::Component& panel, const char* controller) {
        return panel.getController(controller)->getSelectedIndex();
    }
    /// How many panels are filled; they fill in order.
    int filled() const {
        // Page 1 of `c2` means filled and page 0 waiting, so adding the page numbers counts the
        // panels: pages 1, 1, 0, 0 give 2. The player's own panel is included, which makes 1 the
        // lowest count after opening and 4 the full match.
        int count = 0;
        for (int number = 1; number <= 4; ++number)
            count += page(panel(number), "c2");
        return count;
    }

    /// The oldest request of the network reports this much of its file, and arrives when `arrives`.
    void progress(int64_t received, int64_t expected, bool arrives = false) {
        network.answerNext([this, received, expected, arrives](support::ScriptedNetwork::Request& request) {
            request.callbacks.onProgress(received, expected);
            if (!arrives) {
                // Keeping the request keeps its callbacks, so the same download can report again,
                // arrive or fail later in the test.
                held.push_back(std::move(request));
                return;
            }
            // The temporary stream closes at the end of this statement, so the file is complete on
            // disk before success is reported.
            std::ofstream(request.path, std::ios::binary) << "ID3";
            request.callbacks.onSuccess();
        });
        step(frame);
    }
    /// The preview arrives whole.
    void previewArrives() { progress(1, 1, true); }
    /// The song file, held since its last progress, reports more or arrives.
    void song(int64_t received, int64_t expected, bool arrives = false) {
        // A failed assertion leaves only this helper, not the calling test. The last held request
        // is the one used, and it stays in `held` after arriving. Unlike `progress`, no frame is
        // stepped here, so whatever a test sees straight afterwards happened inside the callback.
        ASSERT_FALSE(held.empty());
        support::ScriptedNetwork::Request& request = held.back();
        request.callbacks.onProgress(received, expected);
        if (arrives) {
            std::ofstream(request.path, std::ios::binary) << "ID3";
            request.callbacks.onSuccess();
        }
    }

    std::vector<std::string> roads;
    std::vector<support::ScriptedNetwork::Request> held;
};

TEST_F(FGUIMatchChallengeSceneTest, WithTheAudioOnTheDeviceTheRobotsComeAsTheSearchCountsAndTheMatchStartsAtAHundred) {
    data().setIsMatchState(false);
    open(packagedSong);
    EXPECT_TRUE(data().getIsMatchState()) << "the search marks the match";
    EXPECT_EQ(root->child("m_title")->getText(), getLocalString("PK_Title"));
    EXPECT_EQ(root->child("m_QuitBrn")->getText(), getLocalString("Exit_Button"));
    EXPECT_EQ(state(), stateAt(0));
    ASSERT_FALSE(speaker.music.empty());
    EXPECT_TRUE(speaker.music.back().path.ends_with("sound/loading.mp3"));
    EXPECT_TRUE(speaker.music.back().loop);
    EXPECT_TRUE(network.urls.empty()) << "nothing to fetch";
    EXPECT_TRUE(data().getIsSceneShowBanner());

    // The player's own panel is filled at once, without a sound; the others wait.
    ui::Component& me = panel(1);
    EXPECT_EQ(page(me, "c2"), 1);
    EXPECT_EQ(page(me, "c1"), 1);
    EXPECT_EQ(me.child("m_playerName")->getText(), "Ana");
    EXPECT_EQ(me.child("m_score")->getText(), "150");
    EXPECT_EQ(me.child("m_headBtn.icon.icon")->getIcon(), "cover/7.png");
    EXPECT_EQ(me.child("m_headBtn.frame")->getIcon(), "frame/ph_pic_0.png");
    for (int number = 2; number <= 4; ++number) {
        EXPECT_EQ(page(panel(number), "c2"), 0);
        EXPECT_EQ(panel(number).child("m_playerName")->getText(), getLocalString("Match_Waiting"));
    }
    EXPECT_EQ(played("sound/match_chellenge.mp3"), 0);

    // Tick by tick: the percent each robot came at, and where the search left for the match.
    std::vector<std::string> cameAt;
    std::string leftAt;
    // The limit of 400 ticks ends the loop if the match never starts. Recording a road leaves the
    // search scene running, so its label can still be read after the handover.
    for (int tick = 1; tick <= 400 && roads.empty(); ++tick) {
        const int before = filled();
        step(FGUIMatchChallengeScene::progressInterval);
        if (tick == 1) {
            EXPECT_EQ(SongManger::getInstance()->getSong()->getSongID(), packagedSong) << "the chart is loaded";
        }
        if (filled() > before)
            cameAt.push_back(state());
        if (!roads.empty())
            leftAt = state();
    }
    // An entry is added per tick in which the count rose, not per robot, so three entries also
    // show that no two robots shared a tick.
    EXPECT_EQ(cameAt, (std::vector<std::string>{stateAt(20), stateAt(50), stateAt(85)}));
    EXPECT_EQ(leftAt, stateAt(100));
    EXPECT_EQ(roads, std::vector<std::string>{"matchGame"});
    EXPECT_EQ(played("sound/match_chellenge.mp3"), 3);
    EXPECT_EQ(calls("requestFullAds"), 1) << "an interstitial is readied for the end of the match";

    // Each robot of the set-up in its panel, in the order of the set-up.
    for (int number = 2; number <= 4; ++number) {
        SCOPED_TRACE(number);
        // Panel 1 belongs to the player, so panel 2 shows the robot at index 1 and panel 4 the one
        // at index 3.
        const RobotModel& robot = *MatchManger::getInstance()->getRobotByIndex(number - 1);
        EXPECT_EQ(page(panel(number), "c1"), 0);
        EXPECT_EQ(panel(number).child("m_playerName")->getText(), robot.getRobotName());
        EXPECT_EQ(panel(number).child("m_score")->getText(), std::to_string(robot.getMatchIntegral()));
        EXPECT_EQ(panel(number).child("m_headBtn.icon.icon")->getIcon(),
                  ProfilePictures::avatar(robot.getRobotHeadID()));
    }
    // Time goes on after the handover, so a timer still counting would add a second entry to
    // `roads`.
    wait(3);
    EXPECT_EQ(roads, std::vector<std::string>{"matchGame"}) << "handed over once";
}

TEST_F(FGUIMatchChallengeSceneTest, APlayerWithoutAPictureGetsTheTutorialCover) {
    data().setPlayerProFileID(0);
    open(packagedSong);
    const int cover = SongRecordManager::getInstance()->getRecord(19002)->getCoverID();
    EXPECT_EQ(panel(1).child("m_headBtn.icon.icon")->getIcon(), ProfilePictures::avatar(cover));
    // The cover is not just displayed: opening the scene also stores it as the player's picture,
    // replacing the 0.
    EXPECT_EQ(data().getPlayerProFileID(), cover);
}

TEST_F(FGUIMatchChallengeSceneTest, AFetchedSongDrivesThePanelsByItsOwnProgressAndStartsTheMatchWhenItArrives) {
    ASSERT_TRUE(SongManger::getInstance()->isNeedDownLoad(hostedSong, false)) << "the song host serves it";
    open(hostedSong);
    ASSERT_EQ(network.urls.size(), 2u) << "the preview, then the song";
    EXPECT_TRUE(network.urls[0].ends_with("/mp3/10007_listen.mp3"));
    EXPECT_TRUE(network.urls[1].ends_with("/mp3/10007.mp3"));
    // Five seconds pass with no report from the network; on the packaged road the same wait would
    // have moved the percent.
    wait(5);
    EXPECT_EQ(state(), stateAt(0)) << "no made-up percent on this road";
    EXPECT_EQ(filled(), 1);

    previewArrives();
    EXPECT_EQ(state(), stateAt(0)) << "the preview's progress is not the search's";
    EXPECT_EQ(filled(), 1);

    struct Step {
        int percent;
        int filled;
    };
    // A robot comes at its turn's percent only, and one at a time.
    progress(10, 100);
    // Reports of 25, 60 and 90 percent each bring a robot, while 28 and 72 bring none, since the
    // robot of that turn is already there. The first report repeats the 10 percent of the line
    // above and changes nothing.
    for (const Step step : {Step{10, 1}, Step{25, 2}, Step{28, 2}, Step{60, 3}, Step{72, 3}, Step{90, 4}}) {
        SCOPED_TRACE(step.percent);
        song(step.percent, 100);
        EXPECT_EQ(state(), stateAt(step.percent));
        EXPECT_EQ(filled(), step.filled);
    }
    EXPECT_EQ(played("sound/match_chellenge.mp3"), 3);
    EXPECT_TRUE(roads.empty()) << "the song is not there yet";
    song(100, 100, true);
    EXPECT_EQ(roads, std::vector<std::string>{"matchGame"}) << "everyone is there, so at once";
    EXPECT_EQ(SongManger::getInstance()->getSong()->getSongID(), hostedSong);
}

TEST_F(FGUIMatchChallengeSceneTest, RobotsMissingWhenTheSongArrivesComeOneByOneBeforeTheMatch) {
    open(hostedSong);
    previewArrives();
    progress(10, 100);
    const double arrived = clock.now();
    // The download jumps from 10 to 100 percent, skipping the reports that would have brought
    // robots, so all three are still missing on arrival.
    song(100, 100, true);
    EXPECT_EQ(filled(), 1) << "no robot's turn came while it downloaded";

    std::vector<double> cameAfter;
    // Stays negative if no match starts within five seconds, and then the comparison with the last
    // robot's time fails.
    double startedAfter = -1;
    while (roads.empty() && clock.now() - arrived < 5) {
        const int before = filled();
        step(frame);
        if (filled() > before)
            cameAfter.push_back(clock.now() - arrived);
        if (!roads.empty())
            startedAfter = clock.now() - arrived;
    }
    // Fatal, because the checks below index the first entry and read the last one. Three entries
    // also mean the robots came in three different frames.
    ASSERT_EQ(cameAfter.size(), 3u);
    // Times are only sampled once a frame, so a reveal is noticed slightly late; two frames of
    // tolerance cover that here and in the gaps below.
    EXPECT_NEAR(cameAfter[0], FGUIMatchChallengeScene::firstRevealDelay, 2 * frame);
    for (size_t next = 1; next < cameAfter.size(); ++next) {
        EXPECT_GE(cameAfter[next], cameAfter[next - 1]);
        EXPECT_LE(cameAfter[next] - cameAfter[next - 1], 1 + 2 * frame);
    }
    EXPECT_EQ(roads, std::vector<std::string>{"matchGame"});
    EXPECT_GE(startedAfter, cameAfter.back());
    EXPECT_LE(startedAfter - cameAfter.back(), 1 + 2 * frame);
    EXPECT_EQ(played("sound/match_chellenge.mp3"), 3);
}

TEST_F(FGUIMatchChallengeSceneTest, AFailedDownloadWaitsWithItsPercentUntilThePlayerQuits) {
    open(hostedSong);
    previewArrives();
    progress(25, 100);
    song(40, 100);
    // The error goes to the callbacks kept from the earlier reports, so it strikes a download
    // already at 40 percent with one robot seated.
    held.back().callbacks.onError({engine::DownloadError::HttpStatus, 503, "busy"});
    wait(10);
    EXPECT_EQ(state(), stateAt(40));
    EXPECT_EQ(filled(), 2);
    EXPECT_TRUE(roads.empty());
    tap("m_QuitBrn");
    EXPECT_EQ(roads, std::vector<std::string>{"home"});
}

/// Quitting leads home once, whatever is still on its way: the made-up count, a download, or the robots that come
/// after it. The search is kept running after the quit, so that anything it left behind would show.
TEST_F(FGUIMatchChallengeSceneTest, QuittingOnEitherRoadGoesHomeOnceAndNothingStartsAMatchLater) {
    struct Road {
        const char* name;
        int song;
        std::function<void()> midway;
    };
    const Road roadsToTry[] = {
        {"made-up count", packagedSong, [this] { wait(1.8); }},
        {"downloading", hostedSong,
         [this] {
             previewArrives();
             progress(25, 100);
         }},
        {"robots after the download", hostedSong,
         [this] {
             previewArrives();
             progress(10, 100);
             song(100, 100, true);
             wait(0.55);
         }},
    };
    for (const Road& road : roadsToTry) {
        SCOPED_TRACE(road.name);
        // While roads are being recorded a change of scene is only noted, so recording has to be
        // off for `open` to bring up a new search.
        navigation::recordRoadsIn(nullptr);
        roads.clear();
        held.clear();
        // An earlier road may have left its downloaded files here, and with them on the device the
        // hosted song would not be fetched again.
        std::filesystem::remove_all(std::filesystem::path(engine::Engine::instance().files().writablePath()) / "mp3");
        open(road.song);
        road.midway();
        ASSERT_GE(filled(), 2) << "quit in the middle";
        ASSERT_LT(filled(), 4);
        // Sounds of robots that came before the quit are dropped, so the counts below cover only
        // what follows it.
        speaker.effects.clear();
        // Two presses on the button must still give one road and one click.
        pressWithTwoFingers(root->child("m_QuitBrn"));
        EXPECT_EQ(roads, std::vector<std::string>{"home"});
        EXPECT_EQ(played("sound/menuClick.mp3"), 1);
        // Reports the arrival to a scene the player has already quit. The packaged road holds no
        // request and skips this.
        if (!held.empty())
            song(100, 100, true);
        wait(6);
        EXPECT_EQ(roads, std::vector<std::string>{"home"}) << "no match after the player has left";
        EXPECT_EQ(played("sound/match_chellenge.mp3"), 0);
    }
}

TEST_F(FGUIMatchChallengeSceneTest, TheWayHomeOpensOnThePkTab) {
    // Roads are not recorded here, so the button really replaces the search with the home scene.
    open(packagedSong, false);
    wait(1);
    tap("m_QuitBrn");
    ASSERT_TRUE(runs<FGUIHomeScene>());
    EXPECT_TRUE(data().getIsMatchState()) << "the match flag stays set";
    // `root` still refers to the search scene, so the home scene's own root is fetched. The layer
    // has to be visible as well as present, since its existence alone would not show which tab is
    // open.
    const auto children = ui::Root::of(running())->getChildren();
    EXPECT_TRUE(std::ranges::any_of(children, [](const engine::Ref<engine::Node>& child) {
        return dynamic_cast<FGUIMatchingLayer*>(child.get()) && child->isVisible();
    }));
}

TEST_F(FGUIMatchChallengeSceneTest, AChartThatCannotBeLoadedStartsNoMatchOnEitherRoad) {
    // Taken once before both roads, so a cost charged on either of them would show in the
    // comparisons.
    const int coins = data().getTotalCoins();
    const int integral = MatchManger::getInstance()->getMatchIntegral();
    for (const int songID : {packagedSong, hostedSong}) {
        SCOPED_TRACE(songID);
        // The chart is spoiled before the scene opens, because the search loads it itself, on the
        // packaged road as early as its first tick.
        writeResource(engine::format("song/%d.mc", songID), "not a chart");
        expectLog(engine::format("Cannot load the chart song/%d.mc", songID));
        open(songID);
        if (songID == hostedSong) {
            previewArrives();
            progress(90, 100);
            song(100, 100, true);
        }
        // Covers both moments at which the scene may give up: if the road home was taken already,
        // the loop does not run at all, otherwise it has 600 frames to appear.
        for (int frames = 0; frames < 600 && roads.empty(); ++frames)
            step(frame);
        EXPECT_EQ(roads, std::vector<std::string>{"home"});
        EXPECT_EQ(calls("requestFullAds"), 0);
        EXPECT_EQ(data().getTotalCoins(), coins);
        EXPECT_EQ(MatchManger::getInstance()->getMatchIntegral(), integral);
        navigation::recordRoadsIn(nullptr);
        roads.clear();
        held.clear();
    }
}

} // namespace
