#include "EngineFixture.h"

#include "engine/Singletons.h"

namespace {

/// Counts how many of it live.
struct Counted : engine::Object {
    Counted() { ++alive; }
    ~Counted() override { --alive; }
    static inline int alive = 0;
};

using SingletonsTest = support::EngineFixture;

TEST_F(SingletonsTest, ACountedSingletonOutlivesWhatHoldsItAWhileAndGoesAtShutdown) {
    startEngine();
    Counted* first = engine::single<Counted>();
    // The scheduler holds its owner counted while a callback runs; letting go must not delete the one instance.
    int runs = 0;
    engine::Engine::instance().scheduler().scheduleOnce(
        first, "once", [&](float) { ++runs; }, 0);
    step(0.016);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(Counted::alive, 1);
    EXPECT_EQ(engine::single<Counted>(), first);

    stopEngine();
    EXPECT_EQ(Counted::alive, 0);
    startEngine();
    engine::single<Counted>();
    EXPECT_EQ(Counted::alive, 1) << "a new run of the game makes a new one";
}

} // namespace
