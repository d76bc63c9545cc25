/*
 * Checks the effect that flies reward icons to the currency counters, from its opening to its
 * callback, and the payments that use it. A test starts an effect with play(), waits with
 * untilTheIconsFly() for the flight's sound, and then measures times from that moment with
 * advance(). The callback notes when it ran in a list, so a test can tell that it came once, at
 * the right time, or not at all. The payment tests go through the game's own entry points and
 * compare the balance, which changes at once, with the notification, which waits for the landing.
 */
#include "game/screens/home/FGUICollectEffect.h"

#include "game/data/CurrencyNotifications.h"
#include "game/screens/home/FGUICoinsView.h"

#include "ui/Transition.h"
#include "ui/Tween.h"

#include "screens/ScreenFixture.h"

#include <string>

namespace {

using engine::Ref;
using engine::Vec2;

// The two landing points handed to each effect that play() creates.
constexpr Vec2 gold{88, 55};
constexpr Vec2 diamond{264, 55};
constexpr char coinIcon[] = "ui://Common/reward_coin";
constexpr char diamondIcon[] = "ui://Common/reward_diamond";
constexpr char waveIcon[] = "ui://Common/reward_wave";

class FGUICollectEffectTest : public ScreenFixture {
protected:
    FGUICollectEffectTest() { openScene(); }

    Ref<FGUICollectEffect> play(int type, int order = 10000) {
        auto effect = FGUICollectEffect::create(type, gold, diamond);
        EXPECT_NE(effect, nullptr);
        if (!effect)
            return nullptr;
        root->addChild(effect, order);
        // Captures the plain pointer, as a Ref inside a callback that the effect keeps would make
        // the effect hold itself alive.
        effect->playEffect([this, effect = effect.get()](engine::Object* sender) {
            EXPECT_EQ(sender, effect);
            EXPECT_EQ(effect->getParent(), root.get()) << "the callback runs before the effect leaves";
            // Stores the time after the last finished step, as advance() updates it only once
            // step() has returned.
            callbackTimes.push_back(now);
        });
        return effect;
    }

    static ui::Object* icon(FGUICollectEffect& effect, int index) {
        return effect.findPath("n" + std::to_string(index));
    }

    /// Steps a frame at a time until the sound of the flight plays; that is when the opening has ended.
    void untilTheIconsFly() {
        // Gives up after 5 seconds. The sound is counted from the start of the test, so this finds
        // the first flight only. A failed ASSERT here leaves the helper, not the calling test.
        ASSERT_TRUE(until([&] { return played("sound/coinscollect.mp3") > 0; }, 5));
        flightStart = engine::Engine::instance().time();
    }

    void advance(double seconds) {
        // Adding 0.5 rounds to the nearest whole frame; with frames of 1/60 s, 0.66 s takes 40
        // steps, or about 0.667 s.
        for (int frames = static_cast<int>(seconds / frame + 0.5); frames > 0; --frames) {
            step(frame);
            now = engine::Engine::instance().time();
        }
    }

    double now = 0;
    double flightStart = 0;
    std::vector<double> callbackTimes;
};

// What a type of effect shows on icons with even and odd index, and whether the odd ones fly to
// the diamond counter instead of the gold one.
struct Kind {
    int type;
    const char* evenIcon;
    const char* oddIcon;
    bool oddToDiamond;
};

class CollectKinds : public FGUICollectEffectTest, public testing::WithParamInterface<Kind> {};

TEST_P(CollectKinds, EachIconShowsItsRewardAndLandsOnItsCounter) {
    const Kind kind = GetParam();
    Ref<FGUICollectEffect> effect = play(kind.type);
    ASSERT_NE(effect, nullptr);
    for (int index = 0; index < FGUICollectEffect::iconCount; ++index)
        EXPECT_EQ(icon(*effect, index)->getIcon(), index % 2 == 0 ? kind.evenIcon : kind.oddIcon) << index;

    untilTheIconsFly();
    // The eighth icon lands 0.65 s into the flight; the effect leaves at 0.7 s.
    advance(0.66);
    // Stops after the eighth icon, because the later ones have not been shown to land before the
    // effect leaves.
    for (int index = 0; index < 8; ++index) {
        const Vec2 target = kind.oddToDiamond && index % 2 == 1 ? diamond : gold;
        const Vec2 at = centreOf(*icon(*effect, index));
        EXPECT_NEAR(at.x, target.x, 0.01) << index;
        EXPECT_NEAR(at.y, target.y, 0.01) << index;
    }
}

// Type 9 is unknown to the effect: its icons have no picture, yet they still fly to the gold
// counter.
INSTANTIATE_TEST_SUITE_P(Types, CollectKinds,
                         testing::Values(Kind{0, coinIcon, coinIcon, false}, Kind{1, diamondIcon, diamondIcon, false},
                                         Kind{2, coinIcon, diamondIcon, true}, Kind{3, coinIcon, waveIcon, true},
                                         Kind{9, "", "", false}));

TEST_F(FGUICollectEffectTest, IconsLeaveOneAfterAnotherWithTheirOpeningShown) {
    Ref<FGUICollectEffect> effect = play(FGUICollectEffect::coinType);
    ASSERT_NE(effect, nullptr);
    // The resting places are read before the flight, to tell later which icons have left them.
    const Vec2 first = icon(*effect, 0)->getXY();
    const Vec2 last = icon(*effect, 9)->getXY();
    untilTheIconsFly();
    EXPECT_NEAR(icon(*effect, 9)->getScale().x, 1, 1e-4) << "the opening has ended";
    EXPECT_NEAR(icon(*effect, 9)->getAlpha(), 1, 1e-4);
    advance(0.2);
    EXPECT_NE(icon(*effect, 0)->getXY(), first);
    EXPECT_EQ(icon(*effect, 9)->getXY(), last) << "the last icon waits 0.55 s";
    // Now about 0.65 s into the flight, past the last icon's wait of 0.55 s.
    advance(0.45);
    EXPECT_NE(icon(*effect, 9)->getXY(), last);
}

TEST_F(FGUICollectEffectTest, CallsBackOnce0Point7SecondsAfterTheOpeningThenLeaves) {
    Ref<FGUICollectEffect> effect = play(FGUICollectEffect::coinAndDiamondType);
    ASSERT_NE(effect, nullptr);
    untilTheIconsFly();
    EXPECT_EQ(played("sound/coinscollect.mp3"), 1);
    advance(0.68);
    EXPECT_TRUE(callbackTimes.empty());
    // Runs well past the end, so a second callback or sound would show up.
    advance(2);
    ASSERT_EQ(callbackTimes.size(), 1u);
    // The noted time can be up to one frame early, hence the tolerance of a frame.
    EXPECT_NEAR(callbackTimes[0] - flightStart, 0.7, frame + 1e-6);
    EXPECT_EQ(effect->getParent(), nullptr);
    EXPECT_EQ(played("sound/coinscollect.mp3"), 1);
}

// One effect leaves during its opening and the other in mid-flight, since each stage has its own
// pending work to cancel.
TEST_F(FGUICollectEffectTest, AnEffectTakenOffTheStageNeverCallsBack) {
    Ref<FGUICollectEffect> early = play(FGUICollectEffect::coinType);
    Ref<FGUICollectEffect> inFlight = play(FGUICollectEffect::diamondType);
    ASSERT_TRUE(early && inFlight);
    advance(0.1);
    early->removeFromParent();
    untilTheIconsFly();
    // The last icon is still waiting for its start, so its tween must be cancelled before it has
    // moved.
    advance(0.4);
    inFlight->removeFromParent();
    EXPECT_FALSE(ui::Tween::isTweening(icon(*inFlight, 9)));

    // Back on the stage, neither takes up its flight again.
    root->addChild(early, 10000);
    root->addChild(inFlight, 10000);
    advance(3);
    EXPECT_TRUE(callbackTimes.empty());
    // The single sound belongs to the second effect; the first left before its flight began.
    EXPECT_EQ(played("sound/coinscollect.mp3"), 1);
}

// One currency: the function that pays it, the notification that announces it, the getter of its
// balance and the counter its icons fly to.
struct Payment {
    void (*pay)(int, const std::string&, int);
    const char* notification;
    int (GameData::*balance)() const;
    Vec2 counter;
};

class Payments : public FGUICollectEffectTest, public testing::WithParamInterface<Payment> {};

TEST_P(Payments, PayAtOnceAndAnnounceWhenTheFlightLands) {
    const Payment payment = GetParam();
    int posts = 0;
    // Observes before paying, so that a notification posted too early would be counted too.
    engine::Engine::instance().notifications().observe(root.get(), payment.notification,
                                                       [&](engine::Object*) { ++posts; });
    const int before = (data().*payment.balance)();

    payment.pay(40, "test", 9999);
    // The balance is already right while the icons have yet to fly, so it does not depend on the
    // effect finishing.
    EXPECT_EQ((data().*payment.balance)(), before + 40);
    auto* effect = dynamic_cast<FGUICollectEffect*>(root->getChildren().back().get());
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->getSortingOrder(), 9999);
    EXPECT_EQ(effect->getGoldPos(), payment.counter);

    untilTheIconsFly();
    advance(0.66);
    EXPECT_EQ(posts, 0);
    // Crosses the 0.7 s at which the effect calls back.
    advance(0.1);
    EXPECT_EQ(posts, 1);
    advance(2);
    EXPECT_EQ(posts, 1);
}

INSTANTIATE_TEST_SUITE_P(Currencies, Payments,
                         testing::Values(Payment{&FGUICollectEffect::payCoins, notifyChangeTotalCoins,
                                                 &GameData::getTotalCoins, FGUICoinsView::coinTarget},
                                         Payment{&FGUICollectEffect::payDiamonds, notifyChangeTotalDiamond,
                                                 &GameData::getTotalDiamond, FGUICoinsView::diamondTarget}));

} // namespace
