/*
 * Checks the offer to go on after a failed tile: where it lies, how its countdown runs and which
 * answer it posts. `offer()` sets the game data that the layer reads and shows it, `until()` and
 * `press()` move the scene together with the test's own clock `now`, and the observer records each
 * answer with that clock. A free offer waits without limit; a paid one is refused after five
 * seconds unless a video is watched. Scene time and `now` have to advance together, since the
 * expected times are compared to within two frames.
 */
#include "game/gameplay/layers/FGUIReliveLayer.h"

#include "game/data/CStrinCfg.h"
#include "game/data/GameData.h"
#include "game/data/NotificationPayloads.h"
#include "game/gameplay/RunNotifications.h"

#include "../GameplayFixture.h"

#include <optional>
#include <string>
#include <vector>

namespace {

using engine::Ref;

struct Answer {
    bool granted;
    int lives;
    // In recorded answers this is the test clock `now`; in a `VideoCase` it counts from the click
    // instead.
    double time;
};

class FGUIReliveLayerTest : public GameplayFixture {
protected:
    FGUIReliveLayerTest() {
        openScene();
        engine::Engine::instance().notifications().observe(listener, notifyChangeReliveGame,
                                                           [this](engine::Object* payload) {
                                                               const auto& answer = *dynamic_cast<CCReWard*>(payload);
                                                               // `until()` adds the frame after the step, so an
                                                               // answer posted during a step carries the time at
                                                               // which that step began, one frame early.
                                                               answers.push_back({answer.flag, answer.value, now});
                                                           });
    }

    FGUIReliveLayer& offer(bool free, int lane = 1) {
        // The flags and the lane have to be set before the layer is created, as the tests expect
        // it to show them from the start.
        GameData& data = *GameData::getInstance();
        data.setIsFirstRelive(free);
        data.setBlockIndex(lane);
        // Twelve differs from the 0 that a granted relive writes, so the tests can tell a reset
        // counter from an untouched one.
        data.setCheckBlockNumber(12);
        relive = FGUIReliveLayer::create();
        root->addChild(relive, 100);
        return *relive;
    }

    ui::Button& button() { return *relive->child<ui::Button>("m_relive"); }
    std::string number() { return relive->child("m_relive.n6.m_number")->getText(); }

    /// Steps at 60 frames a second until `time` seconds after the offer, doing what is due on the way.
    void until(double time) {
        // The small slack absorbs rounding in the sum of frames. Without it a sum that ends just
        // under `time` would cost one frame more.
        while (now + 1e-9 < time) {
            step(frame);
            now += frame;
        }
    }

    void press() {
        tap(button());
        // Accounts for the two frames that the tap takes; otherwise `now` would fall behind the
        // scene by that much with each press.
        now += 2 * frame;
    }

    Ref<engine::Object> listener = engine::make<engine::Object>();
    Ref<FGUIReliveLayer> relive;
    std::vector<Answer> answers;
    // Seconds since the start of the test. `offer()` does not reset it, so it equals the time
    // since the offer only when the offer is made at 0.
    double now = 0;
};

TEST_F(FGUIReliveLayerTest, LiesOverTheFailedTileAtTheJudgeLine) {
    for (int lane = 0; lane < 4; ++lane) {
        SCOPED_TRACE(lane);
        offer(false, lane);
        const ui::Object& face = button();
        // A lane is 180 wide, so the centres run from 90 for lane 0 to 630 for lane 3.
        EXPECT_EQ(centreOf(face), (engine::Vec2{(lane + 0.5f) * 180, 832}));
        EXPECT_EQ(face.getSize(), (engine::Size{180, 320}));
        const ui::Object& bar = *relive->child("m_relive.n7");
        // The bar is scaled to reach a little beyond the tile: 196.2 by 345.6 for a tile of 180 by
        // 320.
        EXPECT_NEAR(bar.getScale().x * bar.getWidth(), 180 * 1.09f, 1e-3);
        EXPECT_NEAR(bar.getScale().y * bar.getHeight(), 320 * 1.08f, 1e-3);
        // Takes this lane's offer away, so that the next one does not lie beside it on the root.
        relive->removeFromParent();
    }
}

TEST_F(FGUIReliveLayerTest, TheFreeOfferWaitsWithoutCountdownAndIsUsedUpAsItShows) {
    offer(true);
    EXPECT_FALSE(GameData::getInstance()->getIsFirstRelive()) << "used up even if the player never takes it";
    auto* caption = relive->child<ui::TextField>("m_relive.n6.m_text");
    EXPECT_EQ(caption->getText(), getLocalString("Free_Button"));
    EXPECT_EQ(caption->getFontSize(), 42);
    EXPECT_FALSE(relive->child("m_relive.n6.m_number")->isVisible());

    // Eight seconds outlast the five of a paid offer, so a countdown running unseen would have
    // answered by now.
    until(8);
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(played("sound/countdown.mp3"), 0);
    press();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_TRUE(answers[0].granted);
    EXPECT_EQ(answers[0].lives, 1);
    EXPECT_EQ(GameData::getInstance()->getCheckBlockNumber(), 0) << "the next ten hits are perfect+";
    EXPECT_EQ(GameData::getInstance()->getReliveCount(), 1);
    EXPECT_EQ(GameData::getInstance()->getReliveSongNum(), 0) << "no video was watched";
    EXPECT_FALSE(button().isTouchable());
}

TEST_F(FGUIReliveLayerTest, APaidOfferLeftAloneIsRefusedAfterFiveSeconds) {
    offer(false);
    EXPECT_EQ(relive->child("m_relive.n6.m_text")->getText(), getLocalString("Continue_Game"));
    EXPECT_EQ(number(), "5");
    for (int second = 1; second <= 4; ++second) {
        // The tick is caught between two frames. For the first second this stops after 59 frames
        // (0.983 s), the next call after 61 (1.017 s), and the sound and the new number must come
        // in between.
        until(second - 0.02);
        EXPECT_EQ(played("sound/countdown.mp3"), second - 1);
        until(second + 0.001);
        EXPECT_EQ(played("sound/countdown.mp3"), second);
        EXPECT_EQ(number(), std::to_string(5 - second));
    }
    // Same bracket for the end: 299 frames are 4.983 s, 301 are 5.017 s. The last second has its
    // own sound, so a full countdown plays the ordinary one four times.
    until(4.98);
    EXPECT_TRUE(answers.empty());
    until(5.001);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_FALSE(answers[0].granted);
    EXPECT_EQ(answers[0].lives, 0);
    EXPECT_EQ(played("sound/countdown_end.mp3"), 1);
    EXPECT_EQ(relive->child<ui::ProgressBar>("m_relive.n7")->getValue(), 0);
    EXPECT_FALSE(button().isTouchable());
    // A further five seconds show that the refusal is posted once and the countdown does not start
    // over.
    until(10);
    EXPECT_EQ(answers.size(), 1u);
}

// One outcome of asking for a video: what the host has, what it reports, and the answer and alert
// that must follow. A null `alert` means that no alert may show.
struct VideoCase {
    const char* name;
    bool loaded;
    /// What the host reports 1.5 s after the request; none for a video that never comes.
    enum class Report { Viewed, Cancelled, None } report;
    std::optional<Answer> answer;
    const char* alert;
};

class FGUIReliveLayerVideo : public FGUIReliveLayerTest, public testing::WithParamInterface<VideoCase> {};

TEST_P(FGUIReliveLayerVideo, TheCountdownStandsStillWhileTheVideoIsOpen) {
    const VideoCase& video = GetParam();
    hostHasVideo(video.loaded);
    offer(false);
    // Ninety frames bring the countdown past its first tick and halfway to the second, so a
    // restarted or running countdown would show in the number of sounds.
    until(1.5);
    press();
    // Read after the press, so it lies one frame later than the click itself.
    const double asked = now;
    until(asked + 1.5);
    // The JNI entry points are called directly, as the host would call them. For `None` neither is
    // called, and the request has to give up by itself.
    if (video.report == VideoCase::Report::Viewed)
        Java_com_velmora_game_AdmobLibrary_onRewardedAdViewed(nullptr, nullptr);
    else if (video.report == VideoCase::Report::Cancelled)
        Java_com_velmora_game_AdmobLibrary_onRewardedAdCanceled(nullptr, nullptr);
    // Long enough for the slowest outcome, the video that never comes, whose refusal falls about
    // 8.47 s after the click.
    until(asked + 12);

    // A watched video leaves just the tick at 1 s. A refused offer has four in all, so the pause
    // neither swallows a tick nor repeats one.
    EXPECT_EQ(played("sound/countdown.mp3"), video.answer && video.answer->granted ? 1 : 4);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].granted, video.answer->granted);
    // Worked for the cancelled video: the report at 1.5 s and the answer 0.5 s later make 2.0 s,
    // and the remaining 3.483 s of countdown put the refusal at 5.483 s.
    EXPECT_NEAR(answers[0].time - asked, video.answer->time, 2 * frame);
    EXPECT_EQ(alerts(),
              video.alert ? std::vector<std::string>{getLocalString(video.alert)} : std::vector<std::string>{});
    GameData& data = *GameData::getInstance();
    EXPECT_EQ(data.getReliveSongNum(), video.answer->granted ? 1 : 0);
    EXPECT_EQ(data.getIsPlayGameRelive(), video.answer->granted);
    EXPECT_EQ(data.getCheckBlockNumber(), video.answer->granted ? 0 : 12);
}

// The click comes a frame after 1.5 s, so 3.5 s less a frame are left. A video's answer comes 0.5 s after the host's
// report, a video that never comes gives up 5 s after the click, and the countdown then goes on from where it stood.
constexpr double left = 3.5 - 1.0 / 60;
INSTANTIATE_TEST_SUITE_P(
    Outcomes, FGUIReliveLayerVideo,
    testing::Values(VideoCase{"watched", true, VideoCase::Report::Viewed, Answer{true, 1, 2.0}, nullptr},
                    VideoCase{"cancelled", true, VideoCase::Report::Cancelled, Answer{false, 0, 2.0 + left}, nullptr},
                    VideoCase{"none came", false, VideoCase::Report::None, Answer{false, 0, 5.0 - 1.0 / 60 + left},
                              "Tips_NoAds"}),
    [](const testing::TestParamInfo<VideoCase>& info) {
        // GoogleTest accepts no spaces in a parameter name, so "none came" becomes "nonecame".
        std::string name = info.param.name;
        std::erase(name, ' ');
        return name;
    });

} // namespace
