/*
 * Runs tweens in fixed steps and checks the values their targets take. Tests start tweens through
 * Tween's static functions, which also find them again by target for kill and isTweening, and then
 * step the engine, since a new tween first moves in a step. Order within a step matters: a
 * completion can stop a tween whose turn has not come, and a tween started during a step waits for
 * the next one. Tweens also depend on their target staying alive and on its scene running, which
 * the later tests cover.
 */
#include "EngineFixture.h"

#include "ui/Root.h"
#include "ui/Tween.h"

#include <memory>
#include <vector>

namespace {

using engine::Ref;
using ui::Ease;
using ui::Tween;
using ui::TweenProperty;
using ui::TweenValue;

class TweenTest : public support::EngineFixture {
protected:
    TweenTest() {
        startEngine();
        scene = engine::Scene::create();
        engine::Engine::instance().runWithScene(scene);
        root = ui::Root::create(*scene);
    }

    // The card joins the given root, so its tweens advance while that root's scene is the running
    // one.
    Ref<ui::Component> card(ui::Root& parent) {
        auto made = ui::Component::create();
        made->setSize({100, 100});
        parent.addChild(made);
        return made;
    }

    Ref<engine::Scene> scene;
    Ref<ui::Root> root;
};

TEST_F(TweenTest, EveryEaseLandsExactlyOnItsEnds) {
    const char* names[] = {"linear",   "quadIn",     "quadOut",   "quadInOut",  "cubicIn",
                           "cubicOut", "cubicInOut", "sineIn",    "sineOut",    "sineInOut",
                           "backIn",   "backOut",    "backInOut", "elasticOut", "bounceOut"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const std::optional<Ease> curve = ui::easeNamed(name);
        ASSERT_TRUE(curve);
        // Both ends are compared exactly, while the middles below are allowed a small tolerance.
        EXPECT_EQ(ui::ease(*curve, 0), 0);
        EXPECT_EQ(ui::ease(*curve, 1), 1);
    }
    EXPECT_FALSE(ui::easeNamed("springy"));

    const struct {
        Ease curve;
        // CubicInOut is 4t³ up to the middle, so 0.25 gives 0.0625, and it mirrors that
        // afterwards, so 0.75 gives 1 - 0.0625. BounceOut first reaches 1 at 1 / 2.75.
        float at, expected;
    } middles[] = {
        {Ease::QuadIn, 0.5f, 0.25f},        {Ease::QuadOut, 0.5f, 0.75f},  {Ease::CubicInOut, 0.25f, 0.0625f},
        {Ease::CubicInOut, 0.75f, 0.9375f}, {Ease::SineInOut, 0.5f, 0.5f}, {Ease::BounceOut, 1 / 2.75f, 1},
    };
    for (const auto& middle : middles)
        EXPECT_NEAR(ui::ease(middle.curve, middle.at), middle.expected, 1e-6f) << middle.at;
    // The back curves overshoot, and come back.
    EXPECT_LT(ui::ease(Ease::BackIn, 0.2f), 0);
    EXPECT_GT(ui::ease(Ease::BackOut, 0.8f), 1);
}

TEST_F(TweenTest, EachPropertyMovesThroughItsValuesAndEndsExactly) {
    const struct {
        TweenProperty property;
        // With no ease set, the value after 0.5 of 1 second is the plain mean of the ends, as in
        // (-9.1 + 0.45) / 2 = -4.325.
        TweenValue from, to, half;
    } cases[] = {
        {TweenProperty::X, -9.1f, 0.45f, -4.325f},
        {TweenProperty::Y, 10.f, 30.f, 20.f},
        {TweenProperty::XY, {0, 0}, {100, 200}, {50, 100}},
        {TweenProperty::Size, {100, 100}, {300, 50}, {200, 75}},
        {TweenProperty::Alpha, 0.f, 1.f, 0.5f},
        {TweenProperty::Scale, {0.5f, 0.5f}, {1.5f, 1}, {1, 0.75f}},
        {TweenProperty::Rotation, 0.f, 90.f, 45.f},
        {TweenProperty::Colour, engine::Colour{1, 0, 0, 1}, engine::Colour{0, 0, 1, 1},
         engine::Colour{0.5f, 0, 0.5f, 1}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(static_cast<int>(each.property));
        const Ref<ui::Component> target = card(*root);
        Tween::to(target, each.property, each.from, each.to, 1);
        step(0.5);
        const TweenValue half = Tween::read(*target, each.property);
        // All four parts are compared, so the parts that a property does not use have to match as
        // well.
        for (int part = 0; part < 4; ++part)
            EXPECT_FLOAT_EQ(half.parts[part], each.half.parts[part]);
        step(0.5);
        const TweenValue end = Tween::read(*target, each.property);
        for (int part = 0; part < 4; ++part)
            EXPECT_EQ(end.parts[part], each.to.parts[part]); // exact, not within a rounding
        EXPECT_FALSE(Tween::isTweening(target));
    }
}

TEST_F(TweenTest, ValueFollowsItsEaseForTheCallback) {
    std::vector<float> values;
    // The root is the target the tween runs on, though none of its properties change; the values
    // go to the callback alone.
    Tween::value(root, 0.1f, 0.7f, 1, [&](float value) { values.push_back(value); })->setEase(Ease::QuadOut);
    step(0.25);
    step(0.25);
    step(0.5);
    step(0.5);
    // Four steps give three calls: none comes when the tween is created, and none after it ends at
    // 1 second.
    ASSERT_EQ(values.size(), 3u);
    // QuadOut is 1 - (1 - t)², which is 0.4375 at 0.25 and 0.75 at 0.5.
    EXPECT_FLOAT_EQ(values[0], 0.1f + 0.6f * 0.4375f);
    EXPECT_FLOAT_EQ(values[1], 0.1f + 0.6f * 0.75f);
    EXPECT_EQ(values[2], 0.7f);
}

TEST_F(TweenTest, DelayThenRepeatsWithYoyoAndCompletesOnce) {
    const Ref<ui::Component> target = card(*root);
    target->setX(-5);
    int completions = 0;
    // A repeat of 2 adds two rounds to the first, making three, whereas the count given to a
    // transition's play is the total.
    Tween::to(target, TweenProperty::X, 0.f, 100.f, 1)->setDelay(0.5f)->setRepeat(2, true)->onComplete([&] {
        ++completions;
    });
    std::vector<float> seen;
    for (int frame = 0; frame < 16; ++frame) {
        step(0.25);
        seen.push_back(target->getX());
    }
    // The card stays at -5 during the delay, as the start value is first set when 0.5 seconds have
    // passed. The rounds then go up, down and up between 0.5 and 3.5 seconds, and the last two
    // steps show x at rest.
    EXPECT_EQ(seen, (std::vector<float>{-5, 0, 25, 50, 75, 100, 75, 50, 25, 0, 25, 50, 75, 100, 100, 100}));
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, StoppingStaysOrJumpsToTheEnd) {
    const struct {
        bool complete;
        float x, alpha;
        int completions;
    } cases[] = {
        {false, 50, 0.5f, 0},
        // Two rounds of yoyo end where they began.
        {true, 0, 1, 2},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.complete);
        const Ref<ui::Component> target = card(*root);
        const Ref<ui::Component> other = card(*root);
        int completions = 0;
        Tween::to(target, TweenProperty::X, 0.f, 100.f, 1)->setRepeat(1, true)->onComplete([&] { ++completions; });
        Tween::to(target, TweenProperty::Alpha, 0.f, 1.f, 1)->onComplete([&] { ++completions; });
        Tween::to(other, TweenProperty::Alpha, 0.f, 1.f, 1);
        step(0.5);
        // Both tweens of the target are killed by one call. With true each goes to its end and
        // calls its completion, which makes 2; with false both stay half way and call nothing.
        Tween::kill(target, each.complete);
        EXPECT_FALSE(Tween::isTweening(target));
        EXPECT_EQ(target->getX(), each.x);
        EXPECT_EQ(target->getAlpha(), each.alpha);
        EXPECT_EQ(completions, each.completions);
        // A further step shows that killed tweens neither move nor complete late.
        step(0.5);
        EXPECT_EQ(target->getX(), each.x);
        EXPECT_EQ(completions, each.completions);
        EXPECT_EQ(other->getAlpha(), 1); // another target's tween ran on
    }
}

TEST_F(TweenTest, CompletionMayStartAndStopTweens) {
    const Ref<ui::Component> first = card(*root);
    const Ref<ui::Component> second = card(*root);
    std::vector<std::string> done;
    // Declared ahead of the tween because the callback refers to it; the assignment is done long
    // before a step runs the callback.
    Ref<Tween> self;
    self = Tween::to(first, TweenProperty::X, 0.f, 100.f, 0.5f)->onComplete([&] {
        done.push_back("first");
        self->stop(true); // already over: no second completion
        Tween::kill(second);
        Tween::to(first, TweenProperty::Alpha, 0.f, 1.f, 0.5f)->onComplete([&] { done.push_back("started"); });
    });
    // Started after the first tween, so in the shared last step the first completes earlier and
    // can still kill this one.
    Tween::to(second, TweenProperty::Y, 0.f, 100.f, 0.5f)->onComplete([&] { done.push_back("second"); });

    step(0.5);
    EXPECT_EQ(first->getAlpha(), 1); // the new tween first moves in the next step
    EXPECT_EQ(second->getY(), 0);    // stopped by the first before its turn came in the same step
    step(0.25);
    // Half of the new tween's 0.5 seconds, as the step that created it did not count towards them.
    EXPECT_EQ(first->getAlpha(), 0.5f);
    step(0.25);
    EXPECT_EQ(done, (std::vector<std::string>{"first", "started"}));
    EXPECT_EQ(second->getY(), 0);
}

TEST_F(TweenTest, TweenStartedByAnEarlierTimerFirstMovesInTheNextStep) {
    const Ref<ui::Component> target = card(*root);
    // Scheduled before any tween exists, so it runs ahead of the tweens in each step.
    target->scheduleOnce(
        "start", [&](float) { Tween::to(target, TweenProperty::X, 0.f, 100.f, 1); }, 0);
    EXPECT_FALSE(Tween::isTweening(target));
    step(0.25);
    // If the step that started the tween also advanced it, x would be 25 here and 50 after the
    // next step.
    EXPECT_EQ(target->getX(), 0);
    step(0.25);
    EXPECT_EQ(target->getX(), 25);
}

TEST_F(TweenTest, TweensEndSilentlyWithTheirTarget) {
    // The callbacks below hold copies of this pointer, so its use count returns to 1 once they
    // have all been destroyed.
    auto kept = std::make_shared<int>(0);
    int calls = 0;
    {
        Ref<ui::Component> target = card(*root);
        Tween::to(target, TweenProperty::X, 0.f, 100.f, 1)
            ->onUpdate([&, kept](Tween&) { ++calls; })
            ->onComplete([&, kept] { ++calls; });
        // A plain Object with no parent or scene can own a delayed call. It dies at the end of
        // this block, before the 0.5 seconds are up.
        const auto owner = engine::make<engine::Object>();
        Tween::delayedCall(owner, 0.5f, [&, kept] { ++calls; });
        step(0.25);
        // The parent also holds the target, so without this the target would outlive the block and
        // its tween would run on.
        target->removeFromParent();
    }
    // The single call is the update from the 0.25 step.
    ASSERT_EQ(calls, 1);
    stepFrames(90);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(kept.use_count(), 1); // the callbacks are let go, not kept for ever
}

TEST_F(TweenTest, DelayedCallRunsOnceAtItsTime) {
    const Ref<ui::Component> owner = card(*root);
    int calls = 0;
    Tween::delayedCall(owner, 0.5f, [&] { ++calls; });
    // A delayed call counts as a tween of its owner, so isTweening and kill see it too.
    EXPECT_TRUE(Tween::isTweening(owner));
    step(0.25);
    EXPECT_EQ(calls, 0);
    step(0.25);
    EXPECT_EQ(calls, 1);
    stepFrames(60);
    EXPECT_EQ(calls, 1);

    Tween::delayedCall(owner, 0.5f, [&] { ++calls; });
    Tween::kill(owner, true); // completing a delayed call calls it now
    EXPECT_EQ(calls, 2);
}

TEST_F(TweenTest, LeavingSceneClearsOnlyItsOwnTweens) {
    // A scene that clears "all" tweens as it leaves, as the game's scenes do.
    struct ClearingScene : engine::Scene {
        void onExit() override {
            // Passing the scene's own root limits the clearing to that root's tweens; those
            // waiting in another scene live on.
            Tween::killAll(ui::Root::of(this));
            engine::Scene::onExit();
        }
    };
    const auto leaving = engine::make<ClearingScene>();
    engine::Engine::instance().replaceScene(leaving);
    // A step lets the change of scene happen before anything is built on the new one.
    step(0.1);
    const Ref<ui::Component> old = card(*ui::Root::create(*leaving));
    bool oldCalled = false;
    Tween::to(old, TweenProperty::Alpha, 1.f, 0.f, 1)->onComplete([&] { oldCalled = true; });
    Tween::delayedCall(old, 0.5f, [&] { oldCalled = true; });

    // The result scene is built while the old one runs: its entry animation pays the coins when it ends.
    const auto result = engine::Scene::create();
    const Ref<ui::Component> entry = card(*ui::Root::create(*result));
    int coins = 0;
    Tween::to(entry, TweenProperty::Alpha, 0.f, 1.f, 0.5f)->onComplete([&] {
        // Owned by entry and started from a completion, so the coins are paid only if entry's
        // tweens survive the old scene's exit.
        Tween::delayedCall(entry, 0.25f, [&] { coins += 100; });
    });
    step(0.25);
    EXPECT_EQ(entry->getAlpha(), 1); // it waits while its scene is not running
    engine::Engine::instance().replaceScene(result);

    // The scenes change within this step and entry's tween already advances in it, reaching half
    // of its 0.5 seconds.
    step(0.25);
    EXPECT_FALSE(Tween::isTweening(old));
    EXPECT_TRUE(Tween::isTweening(entry));
    EXPECT_EQ(entry->getAlpha(), 0.5f);
    // The first of these steps ends the fade and starts the delayed call; the second completes its
    // 0.25 seconds.
    step(0.25);
    step(0.25);
    EXPECT_EQ(entry->getAlpha(), 1);
    EXPECT_EQ(coins, 100);
    EXPECT_FALSE(oldCalled);
}

} // namespace
