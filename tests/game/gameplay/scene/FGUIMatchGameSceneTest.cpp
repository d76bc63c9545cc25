/*
 * Plays whole matches against three robots and checks what the player sees and hears, from the
 * countdown to the hand-over to the result. openMatch writes the tables and the chart, goes
 * through the steps that come before a match, and leaves the scene running with its onward roads
 * written into `roads`. The tests then move time on with wait, until and hit, and read panels,
 * sounds, platform calls and the shared GameData and MatchManger singletons. The order of the
 * set-up matters: files are written before the managers load, and recording is off while the match
 * scene opens.
 */
#include "game/gameplay/scene/FGUIMatchGameScene.h"

#include "GameSceneFixture.h"

#include "game/core/Navigation.h"
#include "game/data/CStrinCfg.h"
#include "game/data/match/MatchManger.h"
#include "game/gameplay/layers/FGUIReliveLayer.h"
#include "game/gameplay/scene/FGUIMatchGameBGLayer.h"
#include "game/screens/CountdownText.h"

#include "ui/Loader.h"
#include "ui/Transition.h"

#include "engine/Input.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using engine::Ref;

// Two header lines come before the rows, as in rank.csv below. The second one tells how the rates
// act here: greatRate gives 1 point, perfectRate 2 points and longnoteRate the bonus of a hold.
constexpr char robotHeaders[] = "ID,rankLevel,accmin,accmax,greatRate,perfectRate,longnoteRate\nid,level,min,max,"
                                "1 point,2 points,hold bonus\n";
/// Robots that stay to the song's end and score 1 or 2 points a note, and robots that drop out at the first note.
constexpr char onePoint[] = "31,1,100,100,100,100,-1\n";
// With -1 the 1-point rate never applies, so the 2-point rate at 100 decides. In the row before,
// both stand at 100 and the 1-point rate wins.
constexpr char twoPoints[] = "32,1,100,100,-1,100,-1\n";
// An accuracy of 0 to 0 makes a robot drop out at the first note, where 100 to 100 keeps it in to
// the end. The three rows behave alike, so a match that has just these rows has no robot left
// after that note.
constexpr char quitters[] = "33,1,0,0,-1,-1,-1\n34,1,0,0,-1,-1,-1\n35,1,0,0,-1,-1,-1\n";

/// Four taps a second apart, from 1 s on.
const std::vector<int> fourBeats{2, 4, 6, 8};

/// A match against robots of these rows, opened as the opponent search hands it over, with the roads that the scene
/// takes from then on written down.
class FGUIMatchGameSceneTest : public GameSceneFixture {
protected:
    // The recorder holds a pointer to `roads`, a member of this fixture, so recording has to stop
    // before the members are destroyed.
    ~FGUIMatchGameSceneTest() override { navigation::recordRoadsIn(nullptr); }

    // Returns the running scene. A function that returns a value can't use the ASSERT macros, so
    // the check inside is an EXPECT and the set-up goes on after it fails.
    FGUIMatchGameScene& openMatch(const std::string& robots, const std::vector<int>& beats = fourBeats) {
        writeResource("data/rank.csv", "h\nh\n1,1,Stage,0,0,100,0,0,1000,10,0,0,0,0,20\n");
        writeResource("data/robot.csv", robotHeaders + robots);
        // At 120 bpm a beat lasts 0.5 s, so beats 2, 4, 6 and 8 fall at 1, 2, 3 and 4 s of the
        // song.
        std::string chart = R"({"time":[{"beat":[0,0,1],"bpm":120.0}],"note":[)";
        for (const std::string& note : taps(beats))
            chart += note + ",";
        // Each tap leaves a comma behind it, and JSON allows none before the closing bracket, so a
        // last entry far behind the taps, at beat 99, ends the list.
        writeResource("song/scene_test.mc", chart + R"({"beat":[99,0,1]}]})");
        GameData::getInstance()->setIsFirstGame(false);
        loadCatalogue();
        MatchManger::getInstance()->init();

        // What the lobby and the opponent search do before the match takes over.
        MatchManger::getInstance()->resetMatchRankInfo();
        // The road taken by the search goes into a list of its own. This keeps it out of `roads`
        // and shows that startPlayGame asked for a match.
        std::vector<std::string> search;
        navigation::recordRoadsIn(&search);
        SongRecordManager::getInstance()->startPlayGame(songID, false, 0, true);
        // Recording ends before openMatchGame, because the match scene must really open for
        // takeOver to find it.
        navigation::recordRoadsIn(nullptr);
        EXPECT_EQ(search, std::vector<std::string>{"match"});
        GameData::getInstance()->setIsMatchState(true);
        SongManger::getInstance()->loadSong(songID, 0);
        navigation::openMatchGame();
        auto* running = takeOver<FGUIMatchGameScene>();
        // From here on a road is written down instead of taken, so the hand-over can be checked
        // while the match scene stays in place.
        navigation::recordRoadsIn(&roads);
        return *running;
    }

    // Returns void because ASSERT_TRUE needs it. A failure leaves this helper but not the test
    // that called it.
    void untilPlaying() {
        ASSERT_TRUE(until([&] { return field().hasBegun(); }, 8));
    }

    // Panels count from 1 and entries of the match from 0: when the match opens, panel 2 shows the
    // entry at index 1.
    ui::Component& panel(int number) { return *main().child<ui::Component>(engine::format("m_player%d", number)); }
    std::string panelText(int number, const char* name) { return panel(number).child(name)->getText(); }
    std::string ringOf(int number) { return panel(number).child("m_headBtn.frame")->getIcon(); }

    /// What the four panels show, in order: place, points, and "me", "in" or "out" by their rings.
    std::vector<std::string> panels() {
        std::vector<std::string> shown;
        for (int number = 1; number <= 4; ++number) {
            // The end of the ring's name tells who is shown. A ring that is neither the player's
            // nor the one for drop-outs counts as "in", an empty name included.
            const std::string ring = ringOf(number);
            const std::string who = ring.ends_with("my_ring") ? "me" : ring.ends_with("out_ring") ? "out" : "in";
            shown.push_back(panelText(number, "m_rank") + " " + panelText(number, "m_score") + " " + who);
        }
        return shown;
    }

    // Null until the match has ended, which lets the tests poll it with until.
    ui::Component* ending() { return main().optionalChild<ui::Component>("matchEndding"); }

    std::vector<std::string> roads;
};

TEST_F(FGUIMatchGameSceneTest, CountsDownOverTheSongThenPlaysWithoutAPause) {
    openMatch(std::string(onePoint) + twoPoints + quitters);
    EXPECT_EQ(main().child("m_songInfo.m_songname")->getText(), "Little Song");
    EXPECT_EQ(main().child("m_songInfo.m_author")->getText(), "Tester");
    EXPECT_EQ(main().child<ui::Component>("m_songInfo")->getController("hard")->getSelectedIndex(), 3);
    EXPECT_EQ(main().child("m_score")->getText(), "0");
    EXPECT_TRUE(main().isOpaque());
    // A match gives a single life, in GameData and on the field alike. This is why one miss ends
    // it in the tests below.
    EXPECT_EQ(GameData::getInstance()->getSongLife(), 1);
    EXPECT_EQ(field().getLife(), 1);
    EXPECT_EQ(bannerCalls(), std::vector<bool>{true});

    struct Moment {
        double at;
        const char* number;
        int sounds;
    };
    double now = 0;
    // The first two samples stand on both sides of a change: 3 at 1.0 s, 2 at 1.2 s. A change of
    // number makes one sound and the opening 3 makes none, so the 0 comes with the third. At 3.9 s
    // the 0 still stands and the field waits; 0.2 s later, at 4.1 s, it has started.
    for (const Moment& moment : {Moment{1.0, "3", 0}, {1.2, "2", 1}, {2.2, "1", 2}, {3.2, "0", 3}, {3.9, "0", 3}}) {
        // Moments count from the opening of the match, so a wait covers just the difference to the
        // one before: 1.0, 0.2, 1.0, 1.0 and 0.7 s.
        wait(moment.at - now);
        now = moment.at;
        EXPECT_EQ(main().child("m_countdown")->getText(), moment.number) << moment.at << " s";
        EXPECT_EQ(played("sound/matchCountDown.mp3"), moment.sounds) << moment.at << " s";
        EXPECT_FALSE(field().hasStarted()) << moment.at << " s";
    }
    wait(0.2);
    EXPECT_TRUE(field().hasStarted());
    EXPECT_FALSE(shows("m_countdown"));
    EXPECT_FALSE(shows("m_songInfo"));
    EXPECT_FALSE(main().isOpaque()) << "the tiles take the touches from now on";
    EXPECT_EQ(played("sound/start.mp3"), 1);
    EXPECT_EQ(GameData::getInstance()->getPlaySongNum(), 1);
    EXPECT_NEAR(GameData::getInstance()->getPlayGameStartTime(), wallSeconds(), 1) << "when the run started";

    untilPlaying();
    // Read before the pause request and the back key. If either one stopped the song, the clock
    // would fall short of the 0.5 s waited below.
    const double clock = field().getPlayClock();
    engine::Engine::instance().notifications().post(notifyShowPauseLayer);
    engine::Engine::instance().keyDown(engine::KeyCode::Back);
    engine::Engine::instance().keyUp(engine::KeyCode::Back);
    wait(0.5);
    EXPECT_EQ(onRoot("pauseLayer"), nullptr);
    EXPECT_TRUE(field().isPlaying());
    EXPECT_NEAR(field().getPlayClock() - clock, 0.5, 0.02);
    EXPECT_EQ(engine::Engine::instance().getRunningScene(), scene.get()) << "the back key leaves nothing";
}

TEST_F(FGUIMatchGameSceneTest, ThePanelsFollowThePlacesAsTheClockReachesEachNote) {
    // Exactly three rows for the three robots, so that it is certain which robot takes which
    // place.
    openMatch(std::string(onePoint) + twoPoints + "33,1,0,0,-1,-1,-1\n");
    // A lane is 180 wide and a panel stands on its middle: x is 90, 270, 450 and 630.
    for (int number = 1; number <= 4; ++number)
        EXPECT_EQ(panel(number).getX(), 180.f * static_cast<float>(number) - 90) << "on lane " << number - 1;
    EXPECT_EQ(panels(), (std::vector<std::string>{"1st 0 me", "2nd 0 in", "3rd 0 in", "4th 0 in"}));
    EXPECT_EQ(panel(1).getController("c1")->getSelectedIndex(), 0) << "the leader's look";
    EXPECT_EQ(panel(2).getController("c1")->getSelectedIndex(), 1);
    // A player without a picture shows the tutorial song's cover, which becomes the profile picture.
    EXPECT_EQ(panel(1).child("m_headBtn.icon.icon")->getIcon(), "cover/1.png");
    EXPECT_EQ(GameData::getInstance()->getPlayerProFileID(), 1);

    untilPlaying();
    // The player's perfect+ hits are worth 3 points, the robots' notes 1 and 2; the third robot drops out at once.
    for (int note = 0; note < 3; ++note) {
        SCOPED_TRACE(note);
        hit(note);
        // The robots score by the clock and not by the player's hit, so the panels are read a
        // moment after it. After the third note they show 9, 6, 3 and 0.
        wait(0.1);
        const int notes = note + 1;
        EXPECT_EQ(main().child("m_score")->getText(), std::to_string(3 * notes));
        EXPECT_EQ(panels(), (std::vector<std::string>{engine::format("1st %d me", 3 * notes),
                                                      engine::format("2nd %d in", 2 * notes),
                                                      engine::format("3rd %d in", notes), "4th 0 out"}));
        EXPECT_TRUE(panel(4).child("m_headBtn")->isGrayed());
        EXPECT_FALSE(panel(3).child("m_headBtn")->isGrayed());
        EXPECT_EQ(played("sound/matchClose11.mp3"), 1) << "one drop-out sound, however many refreshes follow";
    }
}

TEST_F(FGUIMatchGameSceneTest, AnEmojiPlaysToItsEndBeforeTheNextOne) {
    openMatch(std::string(onePoint) + twoPoints + quitters);
    // The flag is set again before each post, so every refresh asks for an emoji and the scene
    // alone decides whether one starts.
    const auto refresh = [&] {
        MatchManger::getInstance()->getRobotByIndex(1)->setIsShowEmoj(true);
        engine::Engine::instance().notifications().post(notifyUpdateMatchGameInfo);
        step(frame);
    };
    auto& emoji = *panel(2).child<ui::Loader>("m_emoj");
    refresh();
    EXPECT_TRUE(emoji.getIcon().starts_with("ui://MatchGameScene/pk_game_"));
    // The face is the number behind the last underscore: "pk_game_4" gives 4. The test accepts the
    // whole range from 1 to 6, as it does not fix which face comes.
    const int face = std::stoi(emoji.getIcon().substr(emoji.getIcon().rfind('_') + 1));
    EXPECT_GE(face, 1);
    EXPECT_LE(face, 6);
    EXPECT_TRUE(panel(2).getTransition("t0")->isPlaying());
    EXPECT_NE(emoji.getItem(), nullptr);

    // Emptying the icon makes a replacement visible. Comparing faces would not do, since a new
    // emoji could have the same face as the old one.
    emoji.setIcon("");
    refresh();
    EXPECT_EQ(emoji.getIcon(), "") << "a showing emoji is not replaced";
    // Long enough for the transition to end, after which the same refresh fills the icon again.
    wait(2);
    refresh();
    EXPECT_NE(emoji.getIcon(), "");
}

// One way for a match to end, with the banner expected for it. `transition` also tells the test
// whether the match counts as won: t1 is the winning banner, t0 the losing one. `title` is a key
// for getLocalString, not the text shown.
struct EndCase {
    const char* name;
    std::string robots;
    /// Notes hit before the player lets one pass; all of them finish the song.
    int hits;
    bool finished;
    const char* transition;
    const char* sound;
    const char* title;
};

class FGUIMatchGameSceneEnd : public FGUIMatchGameSceneTest, public testing::WithParamInterface<EndCase> {};

TEST_P(FGUIMatchGameSceneEnd, ABannerThenAnInterstitialThenTheResult) {
    const EndCase& end = GetParam();
    openMatch(end.robots);
    untilPlaying();
    // Notes after these are left alone. With 1 hit the player scores 3 points, then the second
    // note passes as a miss and the single life is gone.
    for (int note = 0; note < end.hits; ++note)
        hit(note);
    ASSERT_TRUE(until([&] { return ending() != nullptr; }, 10));
    if (!end.finished) {
        EXPECT_EQ(judges.back(), 3) << "one miss ends the match";
        EXPECT_EQ(std::count(judges.begin(), judges.end(), 3), 1);
    }
    ui::Component& banner = *ending();
    EXPECT_TRUE(banner.getTransition(end.transition)->isPlaying());
    // Derived from the transition, so a case can't name a winning transition and expect the losing
    // half of the banner.
    const bool won = std::string(end.transition) == "t1";
    EXPECT_EQ(banner.child("win")->isVisible(), won);
    EXPECT_EQ(banner.child("lose")->isVisible(), !won);
    EXPECT_EQ(banner.child(won ? "m_winTitle" : "m_loseTitle")->getText(), getLocalString(end.title));
    EXPECT_EQ(played(end.sound), 1);
    const MatchManger& match = *MatchManger::getInstance();
    // A finished song marks all four entries as dead, robots included. After a failure only the
    // player's entry is checked, because robots may still be in the match.
    for (int index = 0; index < 4; ++index)
        if (end.finished || match.getRobotByIndex(index)->getIsMe()) {
            EXPECT_TRUE(match.getRobotByIndex(index)->getIsDead()) << index;
        }

    // Checks the order in three steps: no interstitial is asked for when the banner appears, no
    // road has been taken when it is asked for, and "matchOver" follows within 0.2 s.
    EXPECT_EQ(javaCalls("isFullAdLoaded"), 0) << "the banner plays first";
    ASSERT_TRUE(until([&] { return javaCalls("isFullAdLoaded") == 1; }, 4));
    EXPECT_TRUE(roads.empty());
    wait(0.2);
    EXPECT_EQ(roads, std::vector<std::string>{"matchOver"});
}

// Four hits in "finished" make 12 points, while a robot with 2 points a note reaches 8 at most, so
// the player comes first. The case names become part of the test names, for which GoogleTest takes
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Matches, FGUIMatchGameSceneEnd,
    testing::Values(EndCase{"finished", std::string(onePoint) + twoPoints + quitters, 4, true, "t1",
                            "sound/matchWin.mp3", "Match_Win"},
                    EndCase{"failed", std::string(onePoint) + twoPoints + quitters, 0, false, "t0",
                            "sound/matchClose.mp3", "Match_Lose"},
                    // Every robot dropped out at the first note while the player led: failing later still wins.
                    EndCase{"outlasted", quitters, 1, false, "t1", "sound/matchWin.mp3", "Match_Win"}),
    [](const testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

TEST_F(FGUIMatchGameSceneTest, AFinishedSongBehindARobotIsWellPlayedAndKeepsThePlaces) {
    openMatch(std::string(onePoint) + twoPoints + quitters);
    untilPlaying();
    for (int note = 0; note < 4; ++note)
        hit(note);
    // The second robot pulls ahead after the last note, as a hold's bonus would.
    RobotModel& second = *MatchManger::getInstance()->getRobotByIndex(1);
    second.setScore(99);
    // Sorts the places again with 99 points against the player's 12, which puts the player second.
    // The banner is still the winning one, but with another title than for a first place.
    MatchManger::getInstance()->updateRobotInfo(true, 0, false);
    ASSERT_TRUE(until([&] { return ending() != nullptr; }, 10));
    EXPECT_EQ(ending()->child("m_winTitle")->getText(), getLocalString("Match_WellPlayed"));
    EXPECT_EQ(MatchManger::getInstance()->getEnddingRankNumber(), 2) << "the places stay as last sorted";
}

struct LeaveCase {
    const char* name;
    /// Whether the scene is left once the interstitial has been asked for, rather than during the banner.
    bool afterTheAd;
};

class FGUIMatchGameSceneLeave : public FGUIMatchGameSceneTest, public testing::WithParamInterface<LeaveCase> {};

TEST_P(FGUIMatchGameSceneLeave, NothingIsHandedOverOnceTheSceneIsGone) {
    openMatch(std::string(onePoint) + twoPoints + quitters);
    untilPlaying();
    // No note is hit, so the first one to pass ends the match and brings the banner.
    ASSERT_TRUE(until([&] { return ending() != nullptr; }, 10));
    if (GetParam().afterTheAd) {
        ASSERT_TRUE(until([&] { return javaCalls("isFullAdLoaded") == 1; }, 4));
    }
    // The empty scene takes over in the next step. Dropping the fixture's `scene` and `root` after
    // that lets go of the old scene, so that nothing but its own pending work could still act.
    engine::Engine::instance().replaceScene(engine::Scene::create());
    step(frame);
    scene = nullptr;
    root = nullptr;
    // Longer than the banner and the interstitial take together, so a hand-over left pending would
    // show up in `roads`. Leaving during the banner means that the interstitial is never asked
    // for; leaving later means no second request.
    wait(4);
    EXPECT_TRUE(roads.empty());
    EXPECT_EQ(javaCalls("isFullAdLoaded"), GetParam().afterTheAd ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Moments, FGUIMatchGameSceneLeave,
                         testing::Values(LeaveCase{"duringTheBanner", false}, LeaveCase{"whileTheAdIsOut", true}),
                         [](const testing::TestParamInfo<LeaveCase>& info) { return std::string(info.param.name); });

// Posts the judgements directly, without waiting for the song to begin, so no tile adds a word or
// a count of its own.
TEST_F(FGUIMatchGameSceneTest, JudgeWordsStandHigherAndCountOnlyHits) {
    openMatch(std::string(onePoint) + twoPoints + quitters);
    struct Word {
        int judge;
        const char* name;
        float y;
        int raised;
    };
    // The y values are parts of the 1280 high stage: 345.6 for the four plain words and 448 for
    // "awesome". Neither a miss nor "awesome" raises the count of hits.
    const Word words[] = {{0, "good", 1280 * 0.27f, 1},
                          {2, "perfect+", 1280 * 0.27f, 1},
                          {3, "miss", 1280 * 0.27f, 0},
                          {1, "perfect", 1280 * 0.27f, 1},
                          {5, "awesome", 1280 * 0.35f, 0}};
    for (const Word& word : words) {
        SCOPED_TRACE(word.name);
        const int before = GameData::getInstance()->getCheckBlockNumber();
        auto payload = engine::make<CComob>();
        payload->judge = word.judge;
        engine::Engine::instance().notifications().post(notifyChangeBlockJudge, payload);
        EXPECT_EQ(GameData::getInstance()->getCheckBlockNumber(), before + word.raised);
        auto* shown = main().optionalChild<ui::Component>(word.name);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->getResourceURL(), std::string("ui://MatchGameScene/") + word.name);
        EXPECT_EQ(centreOf(*shown), (engine::Vec2{360, word.y}));
    }
    EXPECT_EQ(played("sound/Awesome.mp3"), 1);
}

TEST_F(FGUIMatchGameSceneTest, ATileBringsItsBackgroundAtOnceAndItsLaneLinesLater) {
    openMatch(std::string(onePoint) + twoPoints + quitters);
    std::vector<ui::Loader*> backgrounds;
    FGUIMatchGameBGLayer* layer = nullptr;
    // The scene keeps its two backgrounds as loaders directly under the root, so they are found by
    // type and in child order: the first shows the present picture, the second takes the next one.
    for (const Ref<engine::Node>& child : root->getChildren()) {
        if (auto* loader = dynamic_cast<ui::Loader*>(child.get()))
            backgrounds.push_back(loader);
        if (auto* found = dynamic_cast<FGUIMatchGameBGLayer*>(child.get()))
            layer = found;
    }
    ASSERT_EQ(backgrounds.size(), 2u);
    ASSERT_NE(layer, nullptr);
    auto& lines = *layer->child<ui::Component>("game_bgs");
    EXPECT_EQ(lines.getResourceURL(), "ui://MatchGameScene/game_bgs");
    EXPECT_EQ(lines.child("line2")->getIcon(), "bg/101_game_bg1_line.png");

    // The new background is set before the post, since the picture follows this number, 3, and not
    // the payload's value of 1.
    GameData::getInstance()->setGameBackGoundID(3);
    auto payload = engine::make<CCInt>();
    payload->value = 1;
    engine::Engine::instance().notifications().post(notifyChangeBackground, payload);
    EXPECT_EQ(backgrounds[0]->getIcon(), "bg/101_game_bg1_a.png");
    EXPECT_EQ(backgrounds[1]->getIcon(), "bg/101_game_bg3_a.png");
    // The lane lines are still the old ones 0.1 s after the post and are changed by 0.2 s. The
    // last wait brings the total to 1 s, past the end of the fade.
    wait(0.1);
    EXPECT_GT(backgrounds[1]->getAlpha(), 0) << "the crossfade starts at once";
    EXPECT_EQ(lines.child("line2")->getIcon(), "bg/101_game_bg1_line.png");
    wait(0.1);
    EXPECT_EQ(lines.child("line2")->getIcon(), "bg/101_game_bg3_line.png");
    wait(0.8);
    EXPECT_EQ(backgrounds[1]->getAlpha(), 1) << "between the pairs the fade takes 0.85 s";
}

TEST_F(FGUIMatchGameSceneTest, ASoloRunAfterAMatchScoresAndRelivesAsASoloRun) {
    openMatch(std::string(onePoint) + twoPoints + quitters);
    untilPlaying();
    hit(0);
    ASSERT_TRUE(until([&] { return roads == std::vector<std::string>{"matchOver"}; }, 10));
    // The solo run has to open for real, so its road may not just be written down.
    navigation::recordRoadsIn(nullptr);
    int matchEnds = 0;
    // Registered after the match has ended, so the count covers the solo run alone and has to stay
    // 0.
    engine::Engine::instance().notifications().observe(listener, notifyShowMatchEndding,
                                                       [&](engine::Object*) { ++matchEnds; });

    // The download scene clears the flag before the next solo run.
    GameData::getInstance()->setIsMatchState(false);
    // Lets the solo run offer its relive, which the end of this test looks for.
    GameData::getInstance()->setIsFirstRelive(true);
    judges.clear();
    openRun(taps(fourBeats));
    startPlaying();
    hit(0);
    // With four notes one hit brings 2500 and the unit makes 2501, where the same hit in the match
    // brought 3 points.
    EXPECT_EQ(main().child("m_score")->getText(), "2501") << "a quarter of the song's score and a unit";
    EXPECT_EQ(GameData::getInstance()->getSongScore(), 2501);
    EXPECT_EQ(MatchManger::getInstance()->getSongIntegral(), 3) << "the match's points stay the match's";
    // The second note passes without a hit. In the match this miss ended the run; here the field
    // waits for a relive, and the layer that offers it is on the root 1.1 s later.
    ASSERT_TRUE(until([&] { return field().isWaitingForRelive(); }));
    wait(1.1);
    bool offered = false;
    for (const Ref<engine::Node>& child : root->getChildren())
        offered |= dynamic_cast<FGUIReliveLayer*>(child.get()) != nullptr;
    EXPECT_TRUE(offered);
    EXPECT_EQ(matchEnds, 0);
}

} // namespace
