/*
 * Drives a whole engine by hand and checks how its parts meet: scene changes, touches, pacing,
 * saved values and the application's background calls. The fixture starts and stops the engine and
 * holds the display, clock and storage that the tests set up and read back. TouchScene is the
 * probe for input: it listens once it is entered and keeps what it hears. The tests move time on
 * themselves, so a check before a step shows the state while a change is still waiting.
 */
#include "EngineFixture.h"

#include "engine/Application.h"
#include "engine/Pacer.h"

#include <climits>
#include <cstdint>
#include <limits>
#include <string>

namespace {

using engine::Ref;
using engine::Scene;

/// A scene that takes every touch and records it.
class TouchScene : public Scene {
public:
    static Ref<TouchScene> create() { return engine::make<TouchScene>(); }

    void onEnter() override {
        Scene::onEnter();
        engine::Engine::instance().input().listen(
            this, engine::TouchHandlers{
                      .began = [this](const engine::Touch& touch) { return record("began", touch); },
                      .ended = [this](const engine::Touch& touch) { record("ended", touch); },
                      .cancelled = [this](const engine::Touch& touch) { record("cancelled", touch); },
                  });
    }
    // The three lists grow together, so one index names the same event in all of them. The true is
    // the began handler's answer; the other two handlers drop it.
    bool record(const std::string& what, const engine::Touch& touch) {
        heard.push_back(what);
        times.push_back(touch.time);
        points.push_back(touch.point);
        return true;
    }

    std::vector<std::string> heard;
    std::vector<double> times;
    std::vector<engine::Vec2> points;
};

class EngineTest : public support::EngineFixture {
protected:
    engine::Engine& engine() { return engine::Engine::instance(); }
};

TEST_F(EngineTest, NewSceneTakesOverAtTheNextStepAndTheOldOneHearsNoMore) {
    startEngine();
    auto first = TouchScene::create();
    engine().runWithScene(first);
    EXPECT_EQ(engine().getRunningScene(), first.get());
    engine().touchDown(2, {20, 20});

    auto second = TouchScene::create();
    // Only queues the change: first stays the running scene until the next step.
    engine().replaceScene(second);
    EXPECT_EQ(engine().getRunningScene(), first.get());
    engine().touchDown(1, {10, 10});
    // A finger that was down ends without its end, so that what it pressed does not act in a scene that is leaving.
    engine().touchMove(2, {21, 21});
    engine().touchUp(2, {21, 21});
    // Both entries belong to touch 2. Touch 1 came down after replaceScene and leaves no trace,
    // nor does the later end of touch 2.
    EXPECT_EQ(first->heard, (std::vector<std::string>{"began", "cancelled"}));

    step(0.016);
    EXPECT_EQ(engine().getRunningScene(), second.get());
    EXPECT_FALSE(first->isRunning());
    EXPECT_TRUE(second->isRunning());
}

TEST_F(EngineTest, TouchesAreInDesignCoordinates) {
    display.open("wide", {1440, 2560}, {});
    startEngine(nullptr, {});
    auto scene = TouchScene::create();
    engine().runWithScene(scene);
    engine().touchDown(3, {720, 2560});
    engine().touchUp(3, {0, 0});
    ASSERT_EQ(scene->points.size(), 2u);
    // The display is twice the design size here: 720 / 2 = 360 and 2560 / 2 = 1280.
    EXPECT_EQ(scene->points[0], (engine::Vec2{360, 1280}));
    EXPECT_EQ(scene->heard, (std::vector<std::string>{"began", "ended"}));
}

TEST_F(EngineTest, TouchBetweenFramesIsDeliveredAtItsOwnTime) {
    startEngine();
    auto scene = TouchScene::create();
    engine().runWithScene(scene);

    engine::Pacer pacer(engine());
    pacer.advanceTo(1.0 / 60); // a frame
    pacer.advanceTo(0.025);    // a touch arrives 8 ms later, before the next frame
    // The touch is stamped with the engine's time, which the pacer has just brought to 0.025. The
    // next call adds only the remaining 0.0083 s up to 2/60.
    engine().touchDown(1, {100, 100});
    pacer.advanceTo(2.0 / 60);

    ASSERT_EQ(scene->times.size(), 1u);
    EXPECT_DOUBLE_EQ(scene->times[0], 0.025);
    EXPECT_DOUBLE_EQ(engine().time(), 2.0 / 60);
}

TEST_F(EngineTest, PacerLeavesOutTheTimeInTheBackground) {
    startEngine();
    engine::Pacer pacer(engine());
    pacer.advanceTo(1.0);
    // Moves the pacer's starting point to 100 without running the 99 s between, so the next call
    // adds 0.5 s to the 1.0 already counted.
    pacer.resumeAt(100.0);
    pacer.advanceTo(100.5);
    EXPECT_DOUBLE_EQ(engine().time(), 1.5);
}

TEST_F(EngineTest, WritesOfOneStepCommitTogether) {
    startEngine();
    auto owner = engine::make<engine::Object>();
    // With a delay of 0 the callback runs within the next step, where writes are held back: both
    // reach the storage as one commit after the callback.
    engine().scheduler().scheduleOnce(
        owner, "pay",
        [&](float) {
            engine().store().setInt("coins", 10);
            engine().store().setBool("unlocked", true);
            EXPECT_EQ(engine().store().getInt("coins"), 10); // readable at once
            EXPECT_EQ(storage.commits, 0);
        },
        0);
    step(0.016);
    EXPECT_EQ(storage.commits, 1);
    EXPECT_EQ(std::get<int64_t>(storage.values.at("unlocked")), 1);

    engine().store().setString("name", "Ada"); // outside a step: at once
    EXPECT_EQ(storage.commits, 2);
}

TEST_F(EngineTest, FailedCommitIsTriedAgainWithTheNext) {
    startEngine();
    storage.refuses = true;
    // Outside a step the write tries to commit at once. The refusal leaves it pending, and the
    // next step commits it without any new write.
    engine().store().setInt("coins", 5);
    EXPECT_TRUE(engine().store().hasPending());
    storage.refuses = false;
    step(0.016);
    EXPECT_EQ(std::get<int64_t>(storage.values.at("coins")), 5);
    EXPECT_FALSE(engine().store().hasPending());
}

TEST_F(EngineTest, StoreOutlivesARestart) {
    startEngine();
    engine().store().setDouble("volume", 0.5);
    engine().store().setString("language", "français");
    stopEngine();
    startEngine();
    EXPECT_DOUBLE_EQ(engine().store().getDouble("volume"), 0.5);
    EXPECT_EQ(engine().store().getString("language"), "français");
    EXPECT_EQ(engine().store().getInt("missing", 7), 7);
}

// A saved value may be any text or real number, also one that no whole number holds.
TEST_F(EngineTest, StoredNumbersReadAsWholeNumbersAreHeldAtTheirLimits) {
    // Numbers beyond the range stop at its nearest end: -1e19 lies below INT64_MIN, about -9.2e18,
    // and gives INT64_MIN. Fractions are cut towards zero, so 42.9 gives 42 and -3.5 gives -3. A
    // NaN, as text or as a real, gives the caller's default, here 7.
    const struct {
        engine::StoredValue saved;
        int asInt;
        int64_t asLong;
    } cases[] = {
        {"1e30", INT_MAX, INT64_MAX},
        {"-1e30", INT_MIN, INT64_MIN},
        {1e300, INT_MAX, INT64_MAX},
        {-1e19, INT_MIN, INT64_MIN},
        {std::numeric_limits<double>::quiet_NaN(), 7, 7},
        {"nan", 7, 7},
        {"42.9", 42, 42},
        {-3.5, -3, -3},
    };
    // Put into the storage before the engine starts, so that the store meets them as values saved
    // earlier. The pointer difference is the case's index.
    for (const auto& each : cases)
        storage.values["saved" + std::to_string(&each - cases)] = each.saved;
    startEngine();
    for (const auto& each : cases) {
        const std::string key = "saved" + std::to_string(&each - cases);
        SCOPED_TRACE(key);
        EXPECT_EQ(engine().store().getInt(key, 7), each.asInt);
        EXPECT_EQ(engine().store().getLong(key, 7), each.asLong);
    }
}

TEST_F(EngineTest, ApplicationIsToldOfTheBackground) {
    struct Recorder : engine::Application {
        explicit Recorder(std::vector<std::string>& heard) : heard(heard) {}
        bool onLaunched() override {
            heard.push_back("launched");
            return true;
        }
        void onEnterBackground() override { heard.push_back("background"); }
        void onEnterForeground() override { heard.push_back("foreground"); }
        std::vector<std::string>& heard;
    };
    std::vector<std::string> heard;
    startEngine(std::make_unique<Recorder>(heard));
    auto scene = TouchScene::create();
    engine().runWithScene(scene);
    engine().touchDown(1, {1, 1});
    // The finger is still down: going to the background cancels it, and coming back does not begin
    // it again.
    engine().enterBackground();
    engine().enterForeground();
    EXPECT_EQ(heard, (std::vector<std::string>{"launched", "background", "foreground"}));
    EXPECT_EQ(scene->heard, (std::vector<std::string>{"began", "cancelled"}));
}

} // namespace
