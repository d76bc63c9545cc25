/*
 * Plays short charts in the real game scene and checks what the player sees, hears and can touch.
 * The first tests cover the state before the start, the first game and a change of language; the
 * play cases then run scripted moves with real touches and compare the judge codes recorded in
 * `judges`. Others follow a skin tried for one run and the way home. The display tests post the
 * play field's notifications themselves, so one display can be checked without playing a song.
 * Touches, timers and host reports act in order, so the waits are set just before and just after
 * the moment a thing is due.
 */
#include "GameSceneFixture.h"

#include "game/data/CStrinCfg.h"
#include "game/data/MultiLanguageManager.h"
#include "game/data/SkinManger.h"
#include "game/gameplay/layers/FGUIGameBGLayer.h"
#include "game/gameplay/layers/FGUIGameSkinItem.h"
#include "game/gameplay/layers/FGUINewUserLayer.h"
#include "game/gameplay/layers/FGUIReliveLayer.h"

#include "ui/Button.h"
#include "ui/List.h"
#include "ui/Loader.h"
#include "ui/ProgressBar.h"
#include "ui/Transition.h"
#include "ui/Tween.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using engine::Ref;

/// Four taps a second apart, on the lanes in turn, from 1 s on.
const std::vector<int> fourBeats{2, 4, 6, 8};

class FGUIGameSceneTest : public GameSceneFixture {
protected:
    /// Whether the host was last told to show the banner; none when it was told nothing.
    std::optional<bool> banner() const {
        // Gives back the last call alone; the empty case is kept apart because `back()` on an
        // empty vector is undefined.
        const std::vector<bool> shown = bannerCalls();
        return shown.empty() ? std::nullopt : std::optional<bool>(shown.back());
    }

    FGUIReliveLayer* reliveOffer() { return dynamic_cast<FGUIReliveLayer*>(findOnRoot<FGUIReliveLayer>()); }

    template <class T>
    T* findOnRoot() {
        // Looks at direct children of the root and returns the first of the type, or null. A node
        // deeper in the tree is not found.
        for (const Ref<engine::Node>& child : root->getChildren())
            if (auto* found = dynamic_cast<T*>(child.get()))
                return found;
        return nullptr;
    }

    // The controller's page number is the number of lives: 3 in a first game, 1 in a later one, 0
    // while the relive offer waits.
    int life() { return main().getController("m_life")->getSelectedIndex(); }
};

TEST_F(FGUIGameSceneTest, BeforeTheStartItShowsTheSongAndAStartTileOnTheJudgeLine) {
    loadCatalogue();
    // The record is saved before the run opens, because the song panel is expected to show it at
    // once.
    SongRecordManager::getInstance()->saveBestScore(songID, 5200);
    SongRecordManager::getInstance()->saveBestStar(songID, 2);
    openRun(taps(fourBeats));
    EXPECT_EQ(main().child("m_songInfo.m_songname")->getText(), "Little Song");
    EXPECT_EQ(main().child("m_songInfo.m_author")->getText(), "Tester");
    std::string best = getLocalString("Best_Score");
    // `std::string::replace` throws when "%d" is not found, so a translated text without the
    // placeholder ends the test here.
    best.replace(best.find("%d"), 2, "5200");
    EXPECT_EQ(main().child("m_songInfo.m_score")->getText(), best);
    auto* info = main().child<ui::Component>("m_songInfo");
    EXPECT_EQ(info->getController("star")->getSelectedIndex(), 2);
    EXPECT_EQ(info->getController("best")->getSelectedIndex(), 1);
    EXPECT_EQ(info->getController("hard")->getSelectedIndex(), 3);

    auto& start = *main().child<ui::Button>("m_startBtn");
    // A lane is 180 wide, so the centre of lane 1 is 1.5 * 180 = 270.
    EXPECT_EQ(centreOf(start), (engine::Vec2{270, 832})) << "on lane 1 at the judge line";
    EXPECT_EQ(start.getSize(), (engine::Size{180, 320}));
    EXPECT_EQ(start.getText(), getLocalString("Start_Game"));
    EXPECT_EQ(start.getIcon(), "block/101_block_01.png");
    EXPECT_EQ(start.getController("c1")->getSelectedIndex(), 1);
    for (const char* hidden : {"m_playSongPro", "m_score", "m_songwave", "m_addCoins", "m_skinList"})
        EXPECT_FALSE(shows(hidden)) << hidden;
    EXPECT_TRUE(shows("m_returnHomeBtn"));
    EXPECT_TRUE(shows("m_skinSelectBtn"));
    EXPECT_EQ(life(), 1);
    EXPECT_EQ(banner(), true);

    // The tips of a first game would open after one second. Three seconds without them show that a
    // later game has none.
    wait(3);
    EXPECT_EQ(findOnRoot<FGUINewUserLayer>(), nullptr);
    // The centre of lane 3 (3.5 * 180), away from the start tile on lane 1, so the touch meets
    // nothing but the field.
    tapAt({630, 832});
    EXPECT_FALSE(field().hasBegun()) << "the tiles take no touch before the start";
    startPlaying();
    for (const char* shown : {"m_playSongPro", "m_score", "m_songwave"})
        EXPECT_TRUE(shows(shown)) << shown;
    for (const char* hidden : {"m_startBtn", "m_songInfo", "m_activityTips", "m_skinSelectBtn", "m_returnHomeBtn"})
        EXPECT_FALSE(shows(hidden)) << hidden;
    EXPECT_EQ(played("sound/start.mp3"), 1);
    EXPECT_EQ(GameData::getInstance()->getPlaySongNum(), 1);
}

TEST_F(FGUIGameSceneTest, TheFirstGameTeachesFirstWithThreeLivesAndNoAds) {
    FGUIGameScene& scene = openRun(taps(fourBeats), true);
    EXPECT_EQ(life(), 3);
    EXPECT_EQ(banner(), false);
    for (const char* hidden : {"m_startBtn", "m_returnHomeBtn", "m_skinSelectBtn", "m_activityTips"})
        EXPECT_FALSE(shows(hidden)) << hidden;
    // Together with the wait of 0.1 s below this brackets the one second: no tips at 0.95 s, tips
    // at 1.05 s.
    wait(0.95);
    EXPECT_EQ(findOnRoot<FGUINewUserLayer>(), nullptr);
    wait(0.1);
    FGUINewUserLayer* tips = findOnRoot<FGUINewUserLayer>();
    ASSERT_NE(tips, nullptr) << "the tips open 1 s after the scene";
    EXPECT_EQ(tips->getSortingOrder(), 9999);
    // Closing the tips brings the start tile, while the ways out of a first game stay hidden.
    tap(*tips->child("closeBtn"));
    EXPECT_TRUE(shows("m_startBtn"));
    EXPECT_FALSE(shows("m_returnHomeBtn"));
    EXPECT_FALSE(shows("m_skinSelectBtn"));

    // Three lives are three misses; then a paid offer that runs out ends the run, straight to the result.
    GameData::getInstance()->setIsFirstRelive(false);
    startPlaying();
    ASSERT_TRUE(until([&] { return reliveOffer() != nullptr; }));
    EXPECT_EQ(judges, (std::vector<int>{3, 3, 3}));
    // Outlasts the five seconds of the offer's countdown.
    wait(6);
    EXPECT_TRUE(scene.isOver());
    EXPECT_EQ(javaCalls("isFullAdLoaded"), 0) << "no interstitial on the first game";
}

TEST_F(FGUIGameSceneTest, ItsTextsFollowTheLanguage) {
    // The files are written before `init` reads the list. French is its second entry and is the
    // language that `changeLanguage(2)` selects.
    writeResource("data/language_support.json",
                  R"([{"type": "english", "name": "English"}, {"type": "french", "name": "Français"}])");
    writeResource("language/french/strMap.xml", R"(<string>
        <item key="Start_Game" value="Jouer"/>
        <item key="Best_Score" value="Record : %d"/>
        <item key="Toturial_Title1" value="Touchez les tuiles"/>
    </string>)");
    MultiLanguageManager::getInstance()->init("data/language_support.json");
    openRun(taps(fourBeats), true);
    // Opens the tips before the language changes, so the check covers texts already on screen and
    // not just those set when a layer is created.
    wait(1.1);
    ASSERT_NE(findOnRoot<FGUINewUserLayer>(), nullptr);
    MultiLanguageManager::getInstance()->changeLanguage(2);
    EXPECT_EQ(main().child("m_startBtn")->getText(), "Jouer");
    // The song has no record yet, so the placeholder is filled with 0.
    EXPECT_EQ(main().child("m_songInfo.m_score")->getText(), "Record : 0");
    EXPECT_EQ(findOnRoot<FGUINewUserLayer>()->child("m_title")->getText(), "Touchez les tuiles");
}

/// What the player does, in order.
enum class Act {
    /// Touches the note's tile on time.
    Hit,
    /// Leaves the note's tile alone until the relive offer shows.
    MissUntilOffer,
    /// The game goes to the background for 2 s and back, and the player resumes.
    PauseAndResume,
    // Taps the offer. A free one is granted at once, a paid one asks for a video, which
    // `WatchVideo` then reports.
    TakeRelive,
    /// The host reports the relive's video watched.
    WatchVideo,
    /// Touches the tile that the run restarts from.
    Restart,
    /// Lets the note's tile pass while the restart is protected.
    MissProtected,
    /// Waits for the offer's countdown to run out.
    LetOfferRunOut,
};

struct Move {
    Act act;
    // Index of the note in the chart, read by `Hit` and `MissProtected`; the other acts leave it
    // at 0.
    int note = 0;
};

// One run: the moves, and the judges, lives and kind of end they must lead to.
struct PlayCase {
    const char* name;
    bool freeRelive;
    std::vector<Move> moves;
    // Judge codes in the order they come. In "a free relive" they are 3, 2, 3, 2, 2, 5: the miss
    // that ends the life, the restart tile, a protected miss that is still judged, two hits, and
    // an end that is not perfect. In "a paid relive" the failed tile is played again and the rest
    // are hit, so the end is still 4.
    std::vector<int> judges;
    /// The song was played to its end, rather than ended by a refused relive.
    bool finished;
    int lifeAtEnd;
};

class FGUIGameScenePlay : public FGUIGameSceneTest, public testing::WithParamInterface<PlayCase> {
protected:
    void perform(const Move& move) {
        switch (move.act) {
        case Act::Hit: hit(move.note); break;
        case Act::MissUntilOffer: missUntilOffer(); break;
        case Act::PauseAndResume: pauseAndResume(); break;
        case Act::TakeRelive: tap(*reliveOffer()->child("m_relive")); break;
        case Act::WatchVideo:
            Java_com_velmora_game_AdmobLibrary_onRewardedAdViewed(nullptr, nullptr);
            // The answer to a watched video comes half a second after the host's report, so 0.6 s
            // lets the relive be granted.
            wait(0.6);
            break;
        case Act::Restart: restart(); break;
        case Act::MissProtected: missProtected(move.note); break;
        // The paid offer refuses after five seconds; the rest is margin.
        case Act::LetOfferRunOut: wait(5.5); break;
        }
    }

    void missUntilOffer() {
        // The run already waits here, a second before the offer itself appears.
        ASSERT_TRUE(until([&] { return field().isWaitingForRelive(); }));
        EXPECT_EQ(life(), 0);
        EXPECT_TRUE(main().isOpaque()) << "the field takes no touch while the run waits";
        // Looks at 0.95 s and at 1.05 s after the miss, either side of the moment the offer is
        // due.
        wait(0.95);
        EXPECT_EQ(reliveOffer(), nullptr) << "the offer comes 1 s after the miss";
        wait(0.1);
        ASSERT_NE(reliveOffer(), nullptr);
        EXPECT_EQ(reliveOffer()->getSortingOrder(), 100);
        EXPECT_FALSE(shows("m_playSongPro"));
        // The same notification opens the panel in `pauseAndResume()`, so here it must be ignored
        // because of the waiting offer.
        engine::Engine::instance().notifications().post(notifyShowPauseLayer);
        EXPECT_EQ(onRoot("pauseLayer"), nullptr) << "no pause while the offer waits";
    }

    void pauseAndResume() {
        // Taken before the pause, to show that the play clock stands still for the two seconds
        // that follow.
        const double clock = field().getPlayClock();
        const int stops = speaker.stops;
        engine::Engine::instance().notifications().post(notifyShowPauseLayer);
        ui::Object* panel = onRoot("pauseLayer");
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->getSortingOrder(), 9999);
        EXPECT_EQ(root->child("pauseLayer.n5")->getText(), getLocalString("Pause_Ingame"));
        EXPECT_GT(speaker.stops, stops) << "the music stops";
        // Posted a second time on purpose, since a request to pause may come while the panel is
        // already open.
        engine::Engine::instance().notifications().post(notifyShowPauseLayer);
        EXPECT_EQ(std::ranges::count_if(root->getChildren(),
                                        [](const auto& child) { return child->getName() == "pauseLayer"; }),
                  1)
            << "one panel at a time";
        wait(2);
        EXPECT_EQ(field().getPlayClock(), clock);
        tap(*root->child("pauseLayer.n1"));
        EXPECT_EQ(onRoot("pauseLayer"), nullptr);
        EXPECT_TRUE(field().isPlaying());
    }

    void restart() {
        EXPECT_EQ(reliveOffer(), nullptr) << "the offer leaves once granted";
        EXPECT_EQ(life(), 1);
        EXPECT_TRUE(shows("m_playSongPro"));
        EXPECT_FALSE(main().isOpaque());
        wait(1);
        EXPECT_FALSE(field().isPlaying()) << "the run waits for its restart tile";
        // After a relive the front tile of the field is the one that the run restarts from.
        const FGUIBlockNote& first = *field().getTiles().front();
        engine::Engine::instance().touchDown(2, first.headPoint());
        // The frame between the two touch calls lets the field see the finger down before it is
        // lifted.
        step(frame);
        engine::Engine::instance().touchUp(2, first.headPoint());
        // Touching the restart tile is what begins the protection that `missProtected()` relies
        // on.
        EXPECT_TRUE(GameData::getInstance()->getIsReliveProtect());
        ASSERT_NE(onRoot("reliveprotect"), nullptr);
        // The middle of the 720 wide field, at 0.35 of the height of 1280.
        EXPECT_EQ(centreOf(*onRoot("reliveprotect")), (engine::Vec2{360, 448}));
    }

    void missProtected(int note) {
        const SongNoteModel* model = SongManger::getInstance()->getSong()->getSongNoteModel(note);
        // A passed tile is marked as played although nobody touched it; the wait ends at that mark
        // or at its limit.
        ASSERT_TRUE(until([&] { return model->getIsPlayed(); }, 3)) << "the tile passes";
        // A miss without protection would have taken the single life and brought another offer.
        EXPECT_EQ(life(), 1) << "no life lost";
        EXPECT_TRUE(GameData::getInstance()->getIsReliveProtect());
    }

    int gameOvers = 0;
};

TEST_P(FGUIGameScenePlay, PlaysATinyChartByRealTouches) {
    const PlayCase& play = GetParam();
    // Registered before the run opens, so that the end of the song cannot be missed.
    engine::Engine::instance().notifications().observe(listener, notifyShowGameOver,
                                                       [this](engine::Object*) { ++gameOvers; });
    hostHasVideo(true);
    // Decides the kind of offer the run gets: with `true` the relive is granted without a video.
    GameData::getInstance()->setIsFirstRelive(play.freeRelive);
    FGUIGameScene& scene = openRun(taps(fourBeats));
    startPlaying();
    for (const Move& move : play.moves) {
        perform(move);
        // A failed `ASSERT` in a helper returns from that helper alone. Without this check the
        // next moves would go on from a state they do not expect, for instance with a null offer.
        if (HasFatalFailure())
            return;
    }
    // A refused run is over as soon as the offer has run out, whereas a finished one still has its
    // closing effects to play.
    if (play.finished) {
        EXPECT_TRUE(until([&] { return gameOvers > 0; }, 20)) << "the coin rain and the fade end the song";
    }
    EXPECT_EQ(judges, play.judges);
    EXPECT_EQ(life(), play.lifeAtEnd);
    EXPECT_TRUE(scene.isOver());
    wait(0.2);
    // The interstitial comes once at the end, after a refusal just as after a finished song.
    EXPECT_EQ(javaCalls("isFullAdLoaded"), 1) << "an interstitial before the result";
    engine::Engine::instance().notifications().post(notifyShowPauseLayer);
    EXPECT_EQ(onRoot("pauseLayer"), nullptr) << "no pause after the end";
    // Holds for the relive cases too: the protection that `restart()` saw begin does not outlive
    // the run.
    EXPECT_FALSE(GameData::getInstance()->getIsReliveProtect());
}

// The first ten hits after a start or a relive are perfect+ (2); a miss is 3; the song's end says 4 when every unit
// was perfect, else 5.
INSTANTIATE_TEST_SUITE_P(
    Runs, FGUIGameScenePlay,
    testing::Values(PlayCase{"every tile hit",
                             false,
                             {{Act::Hit, 0}, {Act::Hit, 1}, {Act::Hit, 2}, {Act::Hit, 3}},
                             {2, 2, 2, 2, 4},
                             true,
                             1},
                    PlayCase{"pause and resume",
                             false,
                             {{Act::Hit, 0}, {Act::PauseAndResume}, {Act::Hit, 1}, {Act::Hit, 2}, {Act::Hit, 3}},
                             {2, 2, 2, 2, 4},
                             true,
                             1},
                    PlayCase{
                        "a miss and a refusal", false, {{Act::MissUntilOffer}, {Act::LetOfferRunOut}}, {3}, false, 0},
                    PlayCase{"a free relive",
                             true,
                             {{Act::MissUntilOffer},
                              {Act::TakeRelive},
                              {Act::Restart},
                              {Act::MissProtected, 1},
                              {Act::Hit, 2},
                              {Act::Hit, 3}},
                             {3, 2, 3, 2, 2, 5},
                             true,
                             1},
                    PlayCase{"a paid relive",
                             false,
                             {{Act::MissUntilOffer},
                              {Act::TakeRelive},
                              {Act::WatchVideo},
                              {Act::Restart},
                              {Act::Hit, 1},
                              {Act::Hit, 2},
                              {Act::Hit, 3}},
                             {3, 2, 2, 2, 2, 4},
                             true,
                             1}),
    [](const testing::TestParamInfo<PlayCase>& info) {
        // GoogleTest accepts no spaces in a parameter name, so "a free relive" runs as
        // "afreerelive".
        std::string name = info.param.name;
        std::erase(name, ' ');
        return name;
    });

TEST_F(FGUIGameSceneTest, ReliveProtectionEndsWithItsScene) {
    // A free relive is granted by the tap itself, so the protection is reached without a video.
    GameData::getInstance()->setIsFirstRelive(true);
    openRun(taps(fourBeats));
    startPlaying();
    ASSERT_TRUE(until([&] { return reliveOffer() != nullptr; }));
    tap(*reliveOffer()->child("m_relive"));
    const FGUIBlockNote& first = *field().getTiles().front();
    engine::Engine::instance().touchDown(2, first.headPoint());
    step(frame);
    engine::Engine::instance().touchUp(2, first.headPoint());
    ASSERT_TRUE(GameData::getInstance()->getIsReliveProtect());

    // The run ends within its protection, as a player who leaves for the home screen would end it.
    engine::Engine::instance().replaceScene(engine::Scene::create());
    // The scene is replaced during a step; the flag may be looked at only after it.
    step(frame);
    EXPECT_FALSE(GameData::getInstance()->getIsReliveProtect());

    // `judges` still holds the codes of the first run, which would spoil the comparison at the
    // end.
    judges.clear();
    openRun(taps(fourBeats));
    startPlaying();
    // Protection left over from the first run would let the first tile pass without taking the
    // life, and the field would not come to wait at that first miss.
    EXPECT_TRUE(until([&] { return field().isWaitingForRelive(); })) << "a later run loses its life again";
    EXPECT_EQ(judges, (std::vector<int>{3}));
}

// What the host does when a locked skin is started: whether it has a video, whether the player
// watches it to the end, and the alert that must follow, or null for none.
struct SkinVideo {
    const char* name;
    bool loaded;
    bool watched;
    const char* alert;
};

class FGUIGameSceneSkins : public FGUIGameSceneTest, public testing::WithParamInterface<SkinVideo> {};

TEST_P(FGUIGameSceneSkins, ALockedSkinServesOneRunAfterAVideo) {
    const SkinVideo& video = GetParam();
    int skinChanges = 0;
    engine::Engine::instance().notifications().observe(listener, notifyChangeTrySkin,
                                                       [&](engine::Object*) { ++skinChanges; });
    hostHasVideo(video.loaded);
    openRun(taps(fourBeats));
    tap(*main().child("m_skinSelectBtn"));
    EXPECT_TRUE(shows("m_skinList"));
    // Opening the list takes the banner down, which had been shown since the scene opened.
    EXPECT_EQ(banner(), false) << "the chooser lies where the banner was";
    auto& list = *main().child<ui::List>("m_skinList.m_list");
    ASSERT_EQ(list.getNumChildren(), 2);
    // The second entry is skin 102, still locked; the player's own is 101.
    tap(*list.getChildAt(1));
    EXPECT_EQ(skinChanges, 1);
    tap(*list.getChildAt(1));
    EXPECT_EQ(skinChanges, 1) << "the trial skin again changes nothing";
    // The chosen skin is kept as a trial, apart from the player's skin in `SkinManger`, which
    // stays at 101 throughout this test.
    EXPECT_EQ(GameData::getInstance()->getTryShopSkinID(), 102);
    auto& start = *main().child<ui::Button>("m_startBtn");
    EXPECT_EQ(start.getIcon(), "block/102_block_01.png");
    // Page 0 of the start tile marks a skin that needs a video, page 1 one that can start at once.
    EXPECT_EQ(start.getController("c1")->getSelectedIndex(), 0) << "a video is needed";
    EXPECT_EQ(findOnRoot<FGUIGameBGLayer>()->getSceneID(), 102);
    EXPECT_EQ(findOnRoot<ui::Loader>()->getIcon(), "bg/102_game_bg1_a.png");

    tap(start);
    // With no video loaded neither report is made, and the request has to time out.
    if (video.watched)
        Java_com_velmora_game_AdmobLibrary_onRewardedAdViewed(nullptr, nullptr);
    else if (video.loaded)
        Java_com_velmora_game_AdmobLibrary_onRewardedAdCanceled(nullptr, nullptr);
    // Outlasts the five seconds after which a request without a video gives up, so one wait serves
    // the three cases.
    wait(5.5);
    // Only a watched video starts the run. After a cancelled or absent one the start tile stays,
    // and the player can try again or choose another skin.
    EXPECT_EQ(field().hasBegun(), video.watched);
    EXPECT_EQ(shows("m_startBtn"), !video.watched);
    EXPECT_EQ(alerts(),
              video.alert ? std::vector<std::string>{getLocalString(video.alert)} : std::vector<std::string>{});
    EXPECT_EQ(SkinManger::getInstance()->getSkinID(), 101) << "the skin stays the player's for one run at most";
    EXPECT_FALSE(SkinManger::getInstance()->getSkinByID(102)->getIsUnLock());
    if (!video.watched)
        return;
    // The tiles themselves carry the trial skin, not just the start button and the background.
    EXPECT_EQ(field().getTiles().front()->getBlockID(), 102);
    openRun(taps(fourBeats));
    EXPECT_EQ(GameData::getInstance()->getTryShopSkinID(), 101) << "the next run starts with the player's skin";
}

INSTANTIATE_TEST_SUITE_P(Videos, FGUIGameSceneSkins,
                         testing::Values(SkinVideo{"watched", true, true, nullptr},
                                         SkinVideo{"cancelled", true, false, nullptr},
                                         SkinVideo{"none", false, false, "Tips_NoAds"}),
                         [](const testing::TestParamInfo<SkinVideo>& info) { return std::string(info.param.name); });

TEST_F(FGUIGameSceneTest, AnUnlockedSkinStartsAtOnceAndBecomesThePlayers) {
    SkinManger::getInstance()->saveSkinUnlock(102, true);
    // Set explicitly, so that the 102 found after the start can come only from the start itself.
    SkinManger::getInstance()->setSkinID(101);
    openRun(taps(fourBeats));
    tap(*main().child("m_skinSelectBtn"));
    tap(*main().child<ui::List>("m_skinList.m_list")->getChildAt(1));
    // Page 1 although the skin is not yet the player's: it is unlocked, so no video is asked for.
    EXPECT_EQ(main().child<ui::Component>("m_startBtn")->getController("c1")->getSelectedIndex(), 1);
    startPlaying();
    EXPECT_EQ(SkinManger::getInstance()->getSkinID(), 102);
    EXPECT_FALSE(shows("m_skinList"));
}

TEST_F(FGUIGameSceneTest, TheHomeButtonLeavesAfterAnInterstitial) {
    openRun(taps(fourBeats));
    tap(*main().child("m_returnHomeBtn"));
    EXPECT_EQ(played("sound/startBtn.mp3"), 1);
    wait(0.1);
    // The host is asked about an interstitial before the scene changes; the change follows in a
    // later step.
    EXPECT_EQ(javaCalls("isFullAdLoaded"), 1);
    step(frame);
    EXPECT_EQ(dynamic_cast<FGUIGameScene*>(engine::Engine::instance().getRunningScene()), nullptr);
}

/// The scene's display of the run, with the run's notifications posted as the play field posts them.
class FGUIGameSceneDisplay : public FGUIGameSceneTest {
protected:
    // The run is opened but not started, so what the tests see change comes from the notifications
    // they post.
    FGUIGameSceneDisplay() { openRun(taps(fourBeats)); }

    /// Posts a record of the kind, filled in by `fill`.
    template <class Payload>
    void post(const char* name, const std::function<void(Payload&)>& fill) {
        auto record = engine::make<Payload>();
        fill(*record);
        // The observers read the record inside `post`, which is why most checks can follow
        // directly without a step.
        engine::Engine::instance().notifications().post(name, record);
    }
    void postInt(const char* name, int value) {
        post<CCInt>(name, [&](CCInt& record) { record.value = value; });
    }
    void judge(int code) {
        // The code picks the word: 0 to 2 are hits, 3 a miss, 4 and 5 the two ends of a song.
        post<CComob>(notifyChangeBlockJudge, [&](CComob& record) { record.judge = code; });
    }
};

TEST_F(FGUIGameSceneDisplay, ShowsOneJudgeWordAtATimeAndCountsOnlyHits) {
    struct Word {
        int judge;
        const char* name;
        float y;
        // How much the counter of checked tiles grows: 1 for the three kinds of hit, 0 for a miss
        // and for the words at the end.
        int raised;
    };
    // Words for a tile lie at 204.8, those for the end of the song lower, at 448.
    const float hit = 1280 * 0.16f;
    const float end = 1280 * 0.35f;
    const Word words[] = {{0, "good", hit, 1}, {1, "perfect", hit, 1},    {2, "perfect+", hit, 1},
                          {3, "miss", hit, 0}, {4, "allperfect", end, 0}, {5, "awesome", end, 0}};
    for (const Word& word : words) {
        SCOPED_TRACE(word.name);
        const int before = GameData::getInstance()->getCheckBlockNumber();
        judge(word.judge);
        EXPECT_EQ(GameData::getInstance()->getCheckBlockNumber(), before + word.raised);
        ui::Object* shown = main().optionalChild(word.name);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(centreOf(*shown), (engine::Vec2{360, word.y}));
        // Counts the six words by name among the children. Since the loop never clears the panel,
        // more than one would mean that the previous word had stayed.
        int words = 0;
        for (const Ref<engine::Node>& child : main().getChildren())
            words += child->getName() == "good" || child->getName() == "perfect" || child->getName() == "perfect+" ||
                     child->getName() == "miss" || child->getName() == "allperfect" || child->getName() == "awesome";
        EXPECT_EQ(words, 1);
    }
    // One for "allperfect" and one for "awesome"; the words for a tile do not play it.
    EXPECT_EQ(played("sound/Awesome.mp3"), 2);
    judge(9);
    EXPECT_EQ(main().optionalChild("awesome"), nullptr) << "an unknown judge only takes the word away";
}

TEST_F(FGUIGameSceneDisplay, HitsAndMissesLeaveTheirEffectsUnderTheTiles) {
    struct Effect {
        int kind;
        int count;
        double lifetime;
    };
    // Kind 0 leaves two nodes for 0.5 s, kind 1 one node for 1.4 s and kind 2 none.
    for (const Effect& effect : {Effect{0, 2, 0.5}, Effect{1, 1, 1.4}, Effect{2, 0, 0}}) {
        SCOPED_TRACE(effect.kind);
        post<CCPos1>(notifyShowBlockAni, [&](CCPos1& record) {
            record.x = 270;
            record.y = 832;
            record.kind = effect.kind;
        });
        const auto effects = [&] {
            int count = 0;
            for (const Ref<engine::Node>& child : root->getChildren())
                if (child->getName() == "block_ani_1" || child->getName() == "block_clik") {
                    EXPECT_EQ(child->getOrder(), 7);
                    // The cast to a reference throws if a node with an effect's name is not a
                    // `ui::Object`, so a wrong type fails the test.
                    EXPECT_EQ(centreOf(dynamic_cast<ui::Object&>(*child)), (engine::Vec2{270, 832}));
                    ++count;
                }
            return count;
        };
        EXPECT_EQ(effects(), effect.count);
        wait(effect.lifetime - 0.05);
        // With the count below this brackets the lifetime: kind 0 is still there at 0.45 s and
        // gone at 0.55 s.
        EXPECT_EQ(effects(), effect.count);
        wait(0.1);
        EXPECT_EQ(effects(), 0);
    }
}

TEST_F(FGUIGameSceneDisplay, CoinsFlyIntoTheCounter) {
    EXPECT_FALSE(shows("m_addCoins"));
    // The total is set first because the notification carries just the place the coin starts from.
    GameData::getInstance()->setSongCoins(1);
    post<CCPos>(notifyChangeBlockCoins, [](CCPos& record) {
        record.x = 200;
        record.y = 600;
    });
    EXPECT_TRUE(shows("m_addCoins"));
    ui::Object* coin = main().optionalChild("coin0");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->getSortingOrder(), 999);
    EXPECT_EQ(centreOf(*coin), (engine::Vec2{200, 600}));
    // The counter keeps its old value while the coin flies, and takes the new total when the coin
    // arrives after about a second.
    EXPECT_EQ(main().child("m_addCoins.n2")->getText(), "0");
    wait(0.95);
    ASSERT_NE(main().optionalChild("coin0"), nullptr);
    wait(0.1);
    EXPECT_EQ(main().optionalChild("coin0"), nullptr);
    EXPECT_EQ(main().child("m_addCoins.n2")->getText(), "1");
}

TEST_F(FGUIGameSceneDisplay, TheScorePulsesOnceAtATime) {
    ui::Object& score = *main().child("m_score");
    postInt(notifyChangeSongScore, 2501);
    EXPECT_EQ(score.getText(), "2501");
    wait(0.05);
    postInt(notifyChangeSongScore, 5002);
    EXPECT_EQ(score.getText(), "5002") << "the text follows at once";
    wait(0.12);
    // This is 0.17 s after the first post and 0.12 s after the second. The first pulse is over by
    // now; one begun by the second post would be just 0.12 s old.
    EXPECT_FALSE(ui::Tween::isTweening(&score)) << "no second pulse within the first";
    EXPECT_EQ(score.getScale(), (engine::Vec2{1, 1}));
    // Once the first pulse has ended, a new score may start another.
    postInt(notifyChangeSongScore, 7503);
    EXPECT_TRUE(ui::Tween::isTweening(&score));
}

TEST_F(FGUIGameSceneDisplay, TheHeadUpDisplayFollowsTheRun) {
    auto& panel = *main().child<ui::Component>("m_playSongPro");
    post<CFloat>(notifyChangeSongProgress, [](CFloat& record) { record.value = 1.5f; });
    // Progress is limited to 1, so 1.5 is stored as 1.0 and fills the bar to 100.
    EXPECT_EQ(GameData::getInstance()->getSongProgress(), 1.0f);
    EXPECT_EQ(panel.child<ui::ProgressBar>("n0")->getValue(), 100);
    postInt(notifyChangeSongStar, 2);
    EXPECT_EQ(panel.getController("star")->getSelectedIndex(), 2);
    EXPECT_TRUE(panel.child<ui::Component>("n2")->getTransition("t0")->isPlaying());
    EXPECT_EQ(GameData::getInstance()->getSongStar(), 2);
    postInt(notifyChangeSongLife, 0);
    EXPECT_EQ(life(), 0);
    // The wave notification has no payload; the display reads the number from `GameData`, which
    // therefore has to be set before the post.
    GameData::getInstance()->setSongWaveNumber(7);
    engine::Engine::instance().notifications().post(notifyChangeSongWave);
    EXPECT_EQ(main().child("m_songwave.n1")->getText(), "7");
    // A life notification without its payload must be ignored, not read through a null pointer.
    engine::Engine::instance().notifications().post(notifyChangeSongLife);
    EXPECT_EQ(life(), 0) << "without a payload nothing changes";
}

// The function is static and needs no scene, hence a plain `TEST` without the fixture.
TEST(PlayFieldDisplay, CrossfadesQuicklyWithinAPairOfBackgrounds) {
    struct Fade {
        int shown;
        int next;
        float seconds;
    };
    // Backgrounds 1 and 2 form one pair, 3 and 4 the other. Inside a pair the fade takes 0.15 s,
    // from one pair to the other 0.85 s, as for 2 to 3. The same background again is slow too,
    // while a next one outside 1 to 4, such as 0 or 5, is quick.
    const Fade fades[] = {{1, 2, 0.15f}, {2, 1, 0.15f}, {3, 4, 0.15f}, {4, 3, 0.15f}, {2, 3, 0.85f},
                          {4, 1, 0.85f}, {1, 1, 0.85f}, {1, 0, 0.15f}, {2, 5, 0.15f}};
    for (const Fade& fade : fades)
        EXPECT_EQ(PlayFieldDisplay::crossfadeSeconds(fade.shown, fade.next), fade.seconds)
            << fade.shown << " to " << fade.next;
}

TEST_F(FGUIGameSceneDisplay, ATileBringsItsBackgroundInACrossfade) {
    std::vector<ui::Loader*> backgrounds;
    for (const Ref<engine::Node>& child : root->getChildren())
        if (auto* loader = dynamic_cast<ui::Loader*>(child.get()))
            backgrounds.push_back(loader);
    // Two loaders share the work: one holds the background that leaves, the other the one that
    // comes in.
    ASSERT_EQ(backgrounds.size(), 2u);
    // The new background is read from `GameData`, and the payload names the one shown so far.
    // Hence 3 is stored first and 1 is posted.
    GameData::getInstance()->setGameBackGoundID(3);
    postInt(notifyChangeBackground, 1);
    EXPECT_EQ(backgrounds[0]->getIcon(), "bg/101_game_bg1_a.png");
    EXPECT_EQ(backgrounds[1]->getIcon(), "bg/101_game_bg3_a.png");
    // From 1 to 3 the fade takes 0.85 s, so it is unfinished at 0.8 s and complete at 0.9 s.
    wait(0.8);
    EXPECT_LT(backgrounds[1]->getAlpha(), 1) << "between the pairs the fade is slow";
    wait(0.1);
    EXPECT_EQ(backgrounds[0]->getAlpha(), 0);
    EXPECT_EQ(backgrounds[1]->getAlpha(), 1);
}

TEST_F(FGUIGameSceneDisplay, NoHitMissOrCrossfadeWaitsForAPicture) {
    // Taken after the run has opened, so it includes the pictures decoded in advance. Any later
    // rise would mean that a picture was decoded while the player plays.
    const int decoded = display.decoded;
    const auto effect = [&](int kind) {
        post<CCPos1>(notifyShowBlockAni, [&](CCPos1& record) {
            record.x = 270;
            record.y = 832;
            record.kind = kind;
        });
    };
    effect(0);
    effect(1);
    GameData::getInstance()->setGameBackGoundID(3);
    postInt(notifyChangeBackground, 1);
    // A quiet stretch, and the same again.
    wait(10);
    effect(0);
    effect(1);
    // The way back, from 3 to 1, so both directions of the slow fade are covered.
    GameData::getInstance()->setGameBackGoundID(1);
    postInt(notifyChangeBackground, 3);
    wait(1);
    EXPECT_EQ(display.decoded, decoded);
}

} // namespace
