/*
 * Plays scripted ad sessions against FGUIAdMobHandler in simulated time and checks which callback
 * answers, when it does, and that the layer covering the screen goes with it. A test sets the
 * host's replies with hostHas, opens a request, and lets play step the engine while happen feeds
 * in reports through the exported Java entry points. Callbacks made by answering append to
 * answers, and play appends the cover's state to covered, both stamped with now, the fixture's own
 * clock. The table-driven tests reset these records and now before each story, because the stories
 * of one test share a running engine.
 */
#include "game/platform/FGUIAdMobHandler.h"

#include "game/data/GameData.h"
#include "game/platform/JavaExports.h"
#include "game/platform/MobileAdsLibrary.h"
#include "game/screens/home/FGUITouchLayer.h"

#include "ui/Root.h"

#include "EngineFixture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using engine::Ref;

constexpr double frame = 1.0 / 60;

/// What the host reports, or what the game does, at a moment of a story.
enum class Happening { Loaded, Viewed, Cancelled, Closed, ClickClosed, LeaveScene };

// A list of moments must be in ascending time, since play stops at the first one that is not yet
// due. Times are absolute on the fixture's now, not counted from the start of a play call.
struct Moment {
    double time;
    Happening happening;
};

struct Answer {
    std::string name;
    double time;
    /// The wall clock when it came.
    int64_t wall = 0;
};

/// A running scene with a UI root, and a host whose ad queries answer as a story says.
class FGUIAdMobHandlerTest : public support::EngineFixture {
protected:
    FGUIAdMobHandlerTest() {
        writeResource("bg/load_zhuan.png", "2x2");
        startEngine();
        openScene();
    }

    FGUIAdMobHandler& handler() { return *FGUIAdMobHandler::getInstance(); }
    MobileAdsLibrary& ads() { return *MobileAdsLibrary::getInstance(); }

    void openScene() {
        auto scene = engine::Scene::create();
        // Held weakly, as the scenes hold them: an old root goes with its scene.
        roots.push_back(ui::Root::create(*scene).get());
        engine::Engine::instance().replaceScene(scene);
        advance();
    }

    /// Leaves the scene as the game's scenes do: their exit forgets every answer.
    void leaveScene() {
        handler().cleanVideoCallbacks();
        openScene();
    }

    // A call sets all three replies, so an argument left out puts its query back to false. The
    // replies then hold until the next call.
    void hostHas(bool rewardedLoaded, bool fullLoaded = false, bool excluded = false) {
        java.answers["AdmobLibrary.isRewardedAdLoaded"] = rewardedLoaded;
        java.answers["AdmobLibrary.isFullAdLoaded"] = fullLoaded;
        java.answers["FunctionLibrary.isExcludedDevice"] = excluded;
    }

    // Besides noting the answer, the callback checks that the handler passes itself as the sender.
    // It captures the fixture, so it must not outlive the test.
    FGUIAdMobHandler::Callback answering(const std::string& name) {
        return [this, name](engine::Object* sender) {
            EXPECT_EQ(sender, &handler()) << name;
            answers.push_back({name, now, clock.wallTime()});
        };
    }

    void showVideo() {
        handler().showVideo(answering("rewarded"), answering("cancelled"), "relive", answering("timed out"),
                            answering("no network"));
    }

    void happen(Happening happening) {
        switch (happening) {
        case Happening::Loaded: Java_com_velmora_game_AdmobLibrary_onRewardedAdLoadedFinish(nullptr, nullptr, 1); break;
        case Happening::Viewed: Java_com_velmora_game_AdmobLibrary_onRewardedAdViewed(nullptr, nullptr); break;
        case Happening::Cancelled: Java_com_velmora_game_AdmobLibrary_onRewardedAdCanceled(nullptr, nullptr); break;
        case Happening::Closed: Java_com_velmora_game_AdmobLibrary_onInterstitialClosed(nullptr, nullptr); break;
        case Happening::ClickClosed:
            Java_com_velmora_game_AdmobLibrary_onInterstitialClickClosed(nullptr, nullptr);
            break;
        case Happening::LeaveScene: leaveScene(); break;
        }
    }

    /// Plays the moments at 60 frames a second until `end`, noting whether a blocker is up at each frame.
    void play(std::vector<Moment> moments, double end) {
        size_t next = 0;
        while (now < end) {
            // The small allowance absorbs the rounding of adding 1/60 over and over: a moment at 2
            // still happens on its frame if the sum comes to a hair under 2. The inner loop lets
            // moments that are due together happen in the same frame.
            while (next < moments.size() && moments[next].time <= now + 1e-9)
                happen(moments[next++].happening);
            covered.push_back({now, blocker() != nullptr});
            advance();
        }
    }

    void advance() {
        // The clock moves after the step, so a callback run inside the step records the time at
        // which that frame began.
        step(frame);
        now += frame;
    }

    /// The blocker on any root, old or new.
    FGUITouchLayer* blocker() const {
        // Searching the old roots as well finds a layer left behind on a scene that was replaced
        // but is still alive. Roots that have gone read as null and are skipped.
        for (const engine::WeakRef<ui::Root>& root : roots)
            if (root.get())
                if (auto* layer = dynamic_cast<FGUITouchLayer*>(root.get()->getChildByName("TouchLayer")))
                    return layer;
        return nullptr;
    }

    // Counts by name alone, so two layers stacked by overlapping requests show up as 2, where
    // blocker() would return just the first.
    int blockers() const {
        int count = 0;
        for (const engine::WeakRef<ui::Root>& root : roots)
            if (root.get())
                for (const Ref<engine::Node>& child : root.get()->getChildren())
                    count += child->getName() == "TouchLayer";
        return count;
    }

    bool coveredAt(double time) const {
        // Takes the first sample at or after the given time, which may lie up to a frame later. A
        // time past the last sample counts as uncovered.
        const auto found = std::ranges::find_if(covered, [&](const auto& each) { return each.first >= time - 1e-9; });
        return found != covered.end() && found->second;
    }

    int callsOf(const std::string& method) const {
        return static_cast<int>(
            std::ranges::count_if(java.calls, [&](const engine::JavaCall& call) { return call.method == method; }));
    }

    std::vector<engine::WeakRef<ui::Root>> roots;
    std::vector<Answer> answers;
    std::vector<std::pair<double, bool>> covered;
    double now = 0;
};

struct VideoStory {
    const char* name;
    bool loadedAtOnce;
    std::vector<Moment> moments;
    /// At most one; none when the scene has gone.
    std::vector<Answer> answers;
};

TEST_F(FGUIAdMobHandlerTest, EveryRewardedStoryEndsInAtMostOneAnswerAndLeavesNoBlocker) {
    using enum Happening;
    // A host report is answered half a second after it comes, so Viewed at 1 gives an answer at
    // 1.5. Several stories put a second event inside that gap: a cancel at 1.2 changes nothing,
    // while leaving the scene at 1.2 drops the answer. With no video loaded the wait ends at 5,
    // unless Loaded comes first; then Viewed at 9 is still answered, at 9.5.
    const VideoStory stories[] = {
        {"loaded, watched", true, {{2, Viewed}}, {{"rewarded", 2.5}}},
        {"loaded, closed early", true, {{1, Cancelled}}, {{"cancelled", 1.5}}},
        {"late, watched", false, {{3, Loaded}, {4, Viewed}}, {{"rewarded", 4.5}}},
        {"late, watched past the wait", false, {{3, Loaded}, {9, Viewed}}, {{"rewarded", 9.5}}},
        {"late, closed early", false, {{0.5, Loaded}, {6, Cancelled}}, {{"cancelled", 6.5}}},
        {"never", false, {}, {{"timed out", 5}}},
        {"after the wait", false, {{6, Loaded}, {7, Viewed}}, {{"timed out", 5}}},
        {"viewed twice", true, {{1, Viewed}, {1.1, Viewed}}, {{"rewarded", 1.5}}},
        {"viewed, then cancelled", true, {{1, Viewed}, {1.2, Cancelled}}, {{"rewarded", 1.5}}},
        {"cancelled, then viewed", true, {{1, Cancelled}, {1.7, Viewed}}, {{"cancelled", 1.5}}},
        {"scene left while showing", true, {{1, LeaveScene}, {2, Viewed}}, {}},
        {"scene left while waiting", false, {{2, LeaveScene}, {3, Loaded}}, {}},
        {"scene left after the report", true, {{1, Viewed}, {1.2, LeaveScene}}, {}},
    };
    for (const VideoStory& story : stories) {
        SCOPED_TRACE(story.name);
        answers.clear();
        covered.clear();
        java.calls.clear();
        now = 0;
        hostHas(story.loadedAtOnce);
        showVideo();
        // Checked before any frame has run: the cover must be up as soon as the request returns.
        ASSERT_EQ(blockers(), 1);
        EXPECT_EQ(blocker()->optionalChild("loader") != nullptr, !story.loadedAtOnce) << "a spinner only to wait";
        play(story.moments, 12);

        // Has to stop the test on a mismatch, because the loop below indexes both lists with the
        // same index.
        ASSERT_EQ(answers.size(), story.answers.size());
        for (size_t index = 0; index < answers.size(); ++index) {
            EXPECT_EQ(answers[index].name, story.answers[index].name);
            EXPECT_NEAR(answers[index].time, story.answers[index].time, frame + 1e-6);
            // Looks two frames back, since the frame of the answer itself may already be
            // uncovered.
            EXPECT_TRUE(coveredAt(answers[index].time - 2 * frame)) << "covered until the answer";
        }
        EXPECT_EQ(blockers(), 0);
        // Holds for stories without an answer too: whether a request is answered, times out or is
        // dropped with its scene, it must leave no callback for a later report to run.
        EXPECT_FALSE(ads().rewardedLoadedCallback || ads().rewardedViewedCallback || ads().rewardedCanceledCallback ||
                     ads().rewardedNoNetworkCallback);
        // A late video is shown if Loaded is the first event and comes before the wait ends at 5.
        // Loaded at 3 therefore expects one showRewardedAd call, while Loaded at 6 expects none.
        const bool shown = story.loadedAtOnce || (!story.moments.empty() && story.moments.front().happening == Loaded &&
                                                  story.moments.front().time < 5);
        EXPECT_EQ(callsOf("showRewardedAd"), shown ? 1 : 0);
        EXPECT_EQ(callsOf("requestRewardedAds"), story.loadedAtOnce ? 0 : 1);
        leaveScene();
    }
}

TEST_F(FGUIAdMobHandlerTest, AVideoThatArrivesLateShowsWithoutTheSpinnerAndWithoutTheWait) {
    hostHas(false);
    showVideo();
    play({{3, Happening::Loaded}}, 3.5);
    ASSERT_NE(blocker(), nullptr);
    EXPECT_EQ(blocker()->optionalChild("loader"), nullptr);
    const auto shown = std::ranges::find(java.calls, "showRewardedAd", &engine::JavaCall::method);
    ASSERT_NE(shown, java.calls.end());
    EXPECT_EQ(shown->arguments, std::vector<engine::JavaValue>{std::string("relive")});
    EXPECT_EQ(handler().getPlacement(), "relive");
    // Runs far past the five-second wait, which would have produced a "timed out" answer had
    // loading not ended it.
    play({}, 60);
    EXPECT_TRUE(answers.empty()) << "the host's report ends it, however long the video";
    ASSERT_NE(blocker(), nullptr);
    play({{60, Happening::Viewed}}, 61);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].name, "rewarded");
}

struct FullStory {
    const char* name;
    bool excluded;
    bool loaded;
    std::vector<Moment> moments;
    double answerTime;
    bool blocks;
    bool clickClosed;
};

TEST_F(FGUIAdMobHandlerTest, EveryInterstitialStoryEndsInOneAnswer) {
    using enum Happening;
    // Both cases in which no ad is shown are still answered, about 0.05 seconds after the request,
    // and not from within showFull. An ad that was shown is answered half a second after its first
    // closing report, so reports at 1 and 1.1 give one answer at 1.5.
    const FullStory stories[] = {
        {"excluded device", true, true, {}, 0.05, false, false},
        {"nothing loaded", false, false, {}, 0.05, true, false},
        {"shown, closed by itself", false, true, {{2, Closed}}, 2.5, true, false},
        {"shown, closed by the player", false, true, {{2, ClickClosed}}, 2.5, true, true},
        // The flag is read when the answer comes, and the later report has set it.
        {"closed twice", false, true, {{1, ClickClosed}, {1.1, Closed}}, 1.5, true, false},
    };
    for (const FullStory& story : stories) {
        SCOPED_TRACE(story.name);
        answers.clear();
        covered.clear();
        java.calls.clear();
        now = 0;
        // Without this reset, the time stored by a story closed by the player would carry over
        // into the next one, which expects 0.
        GameData::getInstance()->setShowFullFinishTime(0);
        hostHas(false, story.loaded, story.excluded);
        handler().showFull(answering("closed"));
        EXPECT_EQ(blockers(), story.blocks ? 1 : 0);
        play(story.moments, 4);

        ASSERT_EQ(answers.size(), 1u);
        EXPECT_NEAR(answers[0].time, story.answerTime, frame + 1e-6);
        EXPECT_EQ(blockers(), 0);
        EXPECT_EQ(callsOf("doShowFullAd"), story.loaded && !story.excluded ? 1 : 0);
        // An excluded device is turned away before the host is asked whether an ad is loaded.
        EXPECT_EQ(callsOf("isFullAdLoaded"), story.excluded ? 0 : 1);
        EXPECT_EQ(GameData::getInstance()->getShowFullFinishTime(), story.clickClosed ? answers[0].wall : 0);
    }
}

TEST_F(FGUIAdMobHandlerTest, AnAnswerMayOpenTheNextRequest) {
    hostHas(false);
    int timeOuts = 0;
    // Opens a second request from inside the first one's answer. The handler must have finished
    // with the first request's callbacks and layer before it calls out, or it would wipe those of
    // the second.
    const FGUIAdMobHandler::Callback again = [&](engine::Object*) {
        ++timeOuts;
        hostHas(true);
        showVideo();
    };
    handler().showVideo(answering("rewarded"), answering("cancelled"), "listen", again, answering("no network"));
    play({}, 5.5);
    ASSERT_EQ(timeOuts, 1);
    EXPECT_EQ(blockers(), 1) << "the second request's blocker";
    EXPECT_TRUE(ads().rewardedViewedCallback);
    play({{6, Happening::Viewed}}, 7);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].name, "rewarded");
    EXPECT_EQ(blockers(), 0);
}

TEST_F(FGUIAdMobHandlerTest, ANewRequestReplacesTheOpenOneAndItsBlocker) {
    hostHas(false);
    handler().showVideo(answering("first"), answering("first"), "diamond", answering("first"), nullptr);
    play({}, 1);
    hostHas(true);
    showVideo();
    EXPECT_EQ(blockers(), 1);
    // Playing to 8 goes past the moment near 5 when the replaced request would have timed out, so
    // an old wait still running would add a "first" answer.
    play({{2, Happening::Viewed}}, 8);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].name, "rewarded");
    EXPECT_EQ(blockers(), 0);
}

TEST_F(FGUIAdMobHandlerTest, WithoutAUiTheRequestStillEnds) {
    auto bare = engine::Scene::create();
    engine::Engine::instance().replaceScene(bare);
    // The new scene has no UI root, so there is nowhere to put a layer. The request must run its
    // course through Loaded and Viewed regardless.
    roots.clear();
    advance();
    hostHas(false);
    showVideo();
    play({{1, Happening::Loaded}, {2, Happening::Viewed}}, 3);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].name, "rewarded");
}

} // namespace
