/*
 * Checks when scheduled callbacks run as the tests move time on by hand. Timers hang on an owner
 * and a name: the owner's end, an unschedule or a spent repeat count ends them, and a node's
 * timers also wait for the node to run in a scene.
 */
#include "EngineFixture.h"

#include "engine/Node.h"

#include <vector>

namespace {

class SchedulerTest : public support::EngineFixture {
protected:
    SchedulerTest() { startEngine(); }

    engine::Scheduler& scheduler() { return engine::Engine::instance().scheduler(); }
};

TEST_F(SchedulerTest, LongStepIsCountedWhole) {
    const auto owner = engine::make<engine::Object>();
    std::vector<float> everyStep, everyTenth;
    scheduler().schedule(owner, "step", [&](float seconds) { everyStep.push_back(seconds); });
    scheduler().schedule(
        owner, "tenth", [&](float seconds) { everyTenth.push_back(seconds); }, 0.1f);

    step(0.05);
    step(0.3); // a stall
    // The stall brought the sum to 0.35 s: three tenths and 0.05 s left over, so 0.06 s more is
    // enough for the fourth call.
    step(0.06);

    EXPECT_EQ(everyStep, (std::vector<float>{0.05f, 0.3f, 0.06f}));
    // 0.41 s hold four tenths, the last carried over from the remainder of the stall.
    EXPECT_EQ(everyTenth.size(), 4u);
}

TEST_F(SchedulerTest, DelayRepeatsAndOnce) {
    const auto owner = engine::make<engine::Object>();
    std::vector<double> times;
    scheduler().schedule(
        owner, "thrice", [&](float) { times.push_back(clock.now()); }, 0.5f, 3, 1.0f);
    // Calls are due at 1.0, 1.5 and 2.0 s; the 4 s that run here would show a fourth. The
    // tolerance is a little over one frame of 0.017 s.
    stepFrames(240, 1.0 / 60);
    ASSERT_EQ(times.size(), 3u);
    EXPECT_NEAR(times[0], 1.0, 0.02);
    EXPECT_NEAR(times[2], 2.0, 0.02);
    EXPECT_FALSE(scheduler().isScheduled(owner, "thrice"));
}

TEST_F(SchedulerTest, WhatIsScheduledDuringAStepRunsInTheNext) {
    const auto owner = engine::make<engine::Object>();
    int inner = 0;
    scheduler().scheduleOnce(
        owner, "outer", [&](float) { scheduler().schedule(owner, "inner", [&](float) { ++inner; }); }, 0);
    step(0.016);
    EXPECT_EQ(inner, 0);
    step(0.016);
    EXPECT_EQ(inner, 1);
}

TEST_F(SchedulerTest, CallbackMayRemoveItselfAndOthers) {
    const auto owner = engine::make<engine::Object>();
    int first = 0, second = 0;
    scheduler().schedule(owner, "first", [&](float) {
        ++first;
        scheduler().unschedule(owner, "first");
        // second is later in the order, so taking it out here keeps it from running even in this
        // step.
        scheduler().unschedule(owner, "second");
    });
    scheduler().schedule(owner, "second", [&](float) { ++second; });
    stepFrames(3);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
}

TEST_F(SchedulerTest, TimersEndWithTheirOwner) {
    int runs = 0;
    {
        const auto owner = engine::make<engine::Object>();
        scheduler().schedule(
            owner, "tick", [&](float) { ++runs; }, 0.1f);
        scheduler().scheduleOnce(
            owner, "later", [&](float) { ++runs; }, 1);
    }
    // Two seconds, in which both timers would have fallen due.
    stepFrames(120);
    EXPECT_EQ(runs, 0);
}

TEST_F(SchedulerTest, OwnerThatDropsItsLastReferenceInItsCallbackFinishesIt) {
    auto holder = std::make_unique<engine::Ref<engine::Node>>(engine::Node::create());
    auto scene = engine::Scene::create();
    engine::Engine::instance().runWithScene(scene);
    scene->addChild(*holder);
    // From here the scene holds the only reference, so removeFromParent in the callback would
    // destroy the node at once if the step did not keep it. The pointer below is raw for the test
    // to mean anything: a Ref would keep the node alive by itself.
    holder->reset();
    engine::Node* node = scene->getChildren().front();
    bool finished = false;
    node->schedule("leave", [&, node](float) {
        node->removeFromParent();
        // Still alive here: the step keeps it.
        finished = node->getParent() == nullptr && node->referenceCount() > 0;
    });
    step(0.016);
    EXPECT_TRUE(finished);
    EXPECT_TRUE(scene->getChildren().empty());
}

TEST_F(SchedulerTest, NodeTimersWaitUntilItRuns) {
    auto node = engine::Node::create();
    int runs = 0;
    node->schedule("tick", [&](float) { ++runs; });
    step(0.016);
    EXPECT_EQ(runs, 0);
    auto scene = engine::Scene::create();
    scene->addChild(node);
    engine::Engine::instance().runWithScene(scene);
    step(0.016);
    EXPECT_EQ(runs, 1);
    // The test still holds the node, so the silence comes from leaving the scene and not from the
    // end of the owner.
    node->removeFromParent();
    step(0.016);
    EXPECT_EQ(runs, 1);
}

} // namespace
