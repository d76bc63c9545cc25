/*
 * Checks the prize wheel: how a random roll turns the order of the slots, and how a watched video
 * spins the wheel and pays what stops under the pointer. The wheel draws one roll when it opens
 * and another for the video, so seeding the engine's generator just before opening fixes both. The
 * helpers repeat the same draw outside the engine to find a seed for a wanted band. A spin ends
 * with the popup leaving the tree, so tests that read the wheel afterwards hold a reference to it.
 */
#include "game/screens/meta/FGUITurnTableLayer.h"

#include "RewardFixture.h"

#include <cmath>
#include <map>
#include <random>

namespace {

using songlist::Video;

/// The value from 0 to 99 that the first roll after seeding the engine's generator with `seed` gives.
int firstRoll(uint32_t seed) {
    // Has to match the engine's draw exactly: the same generator, the same range of the
    // distribution and the same remainder. If one of them changed, the seeds found here would land
    // in other bands.
    std::mt19937 generator(seed);
    return std::uniform_int_distribution<int>(0, 2147483647)(generator) % 100;
}

/// A seed whose first roll lies in [low, high].
uint32_t seedRolling(int low, int high) {
    // Tries seeds upward from 1, so the same bounds give the same seed on each run. The bounds
    // must include a value from 0 to 99 or the search does not end; a band of one value, such as
    // 50, takes about a hundred tries on average.
    uint32_t seed = 1;
    while (firstRoll(seed) < low || firstRoll(seed) > high)
        ++seed;
    return seed;
}

class FGUITurnTableLayerTest : public rewards::RewardFixture {
protected:
    FGUITurnTableLayerTest() {
        initSongs();
        // The default for the tests here; those about unwatched videos override it before they
        // open the wheel.
        hostHasVideo(true);
    }

    /// Opens the wheel with the engine's generator seeded so that its first roll is `seed`'s.
    FGUITurnTableLayer& open(uint32_t seed) {
        // Seeded directly before opening, because another draw in between would use up the roll
        // that the seed was chosen for.
        engine::Engine::instance().random().seed(seed);
        navigation::openTurnTable();
        FGUITurnTableLayer* wheel = front<FGUITurnTableLayer>();
        EXPECT_NE(wheel, nullptr);
        wait(0.5);
        return *wheel;
    }

    // Slots are named from "n1", so numbers run from 1 to slotCount, while getItem counts from 0:
    // slot 1 shows item 0.
    static ui::Component& slot(FGUITurnTableLayer& wheel, int number) {
        return *wheel.child<ui::Component>("m_pan.n" + std::to_string(number));
    }

    /// The amounts that the slots "n1" to "n8" show.
    static std::vector<std::string> amounts(FGUITurnTableLayer& wheel) {
        std::vector<std::string> shown;
        for (int number = 1; number <= FGUITurnTableLayer::slotCount; ++number)
            shown.push_back(slot(wheel, number).child("title")->getText());
        return shown;
    }

    /// Where a slot points on the screen, in whole degrees clockwise from the pointer.
    static int angleOf(FGUITurnTableLayer& wheel, int number) {
        // The slots lie on the pan, so both rotations add up. The remainder of a negative number
        // is negative in C++, hence the added 360: -45 becomes 315, and a slot at 45 on a pan
        // turned by 675 gives 0.
        const float turned = slot(wheel, number).getRotation() + wheel.child("m_pan")->getRotation();
        return (static_cast<int>(std::lround(turned)) % 360 + 360) % 360;
    }

    /// Watches the video and steps until the spin starts, before the wheel has moved.
    void spinAndWatch(FGUITurnTableLayer& wheel) {
        tap(wheel.child("m_videoBtn"));
        Java_com_velmora_game_AdmobLibrary_onRewardedAdViewed(nullptr, nullptr);
        // The spin does not start inside the callback but on a later step. The hidden video button
        // marks that moment, and stopping there lets a test compare the wheel before and after the
        // second roll.
        EXPECT_TRUE(until([&] { return !wheel.child("m_videoBtn")->isVisible(); }, 1));
    }
};

TEST_F(FGUITurnTableLayerTest, EachRollFallsInTheBandOfItsChance) {
    // Both edges of each band. Out of 100 rolls, rotations 0 to 7 get 20, 30, 1, 10, 19, 5, 5 and
    // 10.
    const std::pair<int, int> bands[] = {{0, 0},  {19, 0}, {20, 1}, {49, 1}, {50, 2}, {51, 3}, {60, 3}, {61, 4},
                                         {79, 4}, {80, 5}, {84, 5}, {85, 6}, {89, 6}, {90, 7}, {99, 7}};
    for (const auto& [roll, rotation] : bands)
        EXPECT_EQ(FGUITurnTableLayer::rotationOf(roll), rotation) << roll;
}

TEST_F(FGUITurnTableLayerTest, TheFirstRollOfTheEnginesGeneratorArrangesTheWheel) {
    struct Case {
        int low, high;
        std::vector<std::string> amounts;
        std::string firstIcon;
    };
    // A rotation moves the start of the same ring of prizes. Roll 50 gives rotation 2, so the list
    // begins at the third amount, "+20", and wraps round to end with "+2" and "+200"; the first
    // icon's number is the rotation plus one.
    const Case cases[] = {
        {0, 19, {"+2", "+200", "+20", "+500", "+5", "+1000", "+10", "+100"}, "turntable_reward_1"},
        {50, 50, {"+20", "+500", "+5", "+1000", "+10", "+100", "+2", "+200"}, "turntable_reward_3"},
        {51, 60, {"+500", "+5", "+1000", "+10", "+100", "+2", "+200", "+20"}, "turntable_reward_4"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.low);
        FGUITurnTableLayer& wheel = open(seedRolling(test.low, test.high));
        EXPECT_EQ(wheel.getSortingOrder(), 9999);
        EXPECT_EQ(amounts(wheel), test.amounts);
        EXPECT_TRUE(slot(wheel, 1).child("icon")->getIcon().ends_with(test.firstIcon));
        EXPECT_EQ(wheel.child("m_title")->getText(), "Lucky wheel");
        // Takes this wheel away so that the next round opens and finds its own.
        wheel.removeFromParent();
    }
}

TEST_F(FGUITurnTableLayerTest, OpensFromTheTurntableButtonOfATitleRow) {
    openPage();
    speaker.effects.clear();
    auto* title = dynamic_cast<ui::Component*>(list().getChildAt(0));
    ASSERT_NE(title, nullptr);
    tap(title->child("m_turnTable"));
    ASSERT_EQ(count<FGUITurnTableLayer>(), 1);
    EXPECT_EQ(effects(), std::vector<std::string>{"sound/startBtn.mp3"});
    EXPECT_EQ(bannerCalls().back(), true);
    wait(0.5);
    tap(front<FGUITurnTableLayer>()->child("m_closeBtn"));
    EXPECT_EQ(count<FGUITurnTableLayer>(), 0);
    EXPECT_EQ(played("sound/menuClick.mp3"), 1);
    // While open the wheel shows the banner; closing it goes back to what the scene had asked for.
    EXPECT_EQ(bannerCalls().back(), player().getIsSceneShowBanner());
}

class Spins : public FGUITurnTableLayerTest, public testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(Spins, TheWheelStopsWithThePrizeThatItPaysUnderThePointer) {
    const auto [low, high] = GetParam();
    // The wheel opens on one roll and the video draws the next, from the second value of the same seed.
    FGUITurnTableLayer& wheel = open(seedRolling(low, high));
    // The wheel removes itself when the spin is over. This reference keeps it alive for the checks
    // that read its slots after that.
    const engine::Ref<FGUITurnTableLayer> kept(&wheel);
    // Keyed by amount because the second roll hands the prizes to other slots. The eight amounts
    // differ, so each one identifies its prize.
    std::map<std::string, int> before;
    for (int number = 1; number <= FGUITurnTableLayer::slotCount; ++number)
        before[slot(wheel, number).child("title")->getText()] = angleOf(wheel, number);
    const int coins = player().getTotalCoins();
    const int diamonds = player().getTotalDiamond();

    spinAndWatch(wheel);
    EXPECT_TRUE(wheel.isSpinning());
    EXPECT_FALSE(wheel.child("m_videoBtn")->isVisible());
    std::map<std::string, int> started;
    for (int number = 1; number <= FGUITurnTableLayer::slotCount; ++number)
        started[slot(wheel, number).child("title")->getText()] = angleOf(wheel, number);
    ui::Event event;
    // Calls the handler directly, so the refusal to close is tested in the handler itself and does
    // not depend on whether the button can be touched.
    wheel.onClickCloseBtn(event);
    EXPECT_EQ(count<FGUITurnTableLayer>(), 1) << "no closing while it spins";

    ASSERT_TRUE(until([&] { return count<FGUITurnTableLayer>() == 0; }, 8));
    // With eight slots, 30 ticks are almost four full turns.
    EXPECT_GE(played("sound/turntable_tick.mp3"), 30) << "a tick for each slot that passed";
    // The slot under the pointer is the first, and its prize is what was paid.
    EXPECT_EQ(angleOf(wheel, 1), 0);
    const ui::Component& winner = slot(wheel, 1);
    // Drops the leading plus sign: "+500" becomes 500.
    const int amount = std::stoi(winner.findPath("title")->getText().substr(1));
    // Icons 1 and 3 belong to the diamond prizes, "+2" and "+20"; the others pay coins.
    const bool paysDiamonds =
        winner.findPath("icon")->getIcon().ends_with("_1") || winner.findPath("icon")->getIcon().ends_with("_3");
    EXPECT_EQ(player().getTotalCoins() - coins, paysDiamonds ? 0 : amount);
    EXPECT_EQ(player().getTotalDiamond() - diamonds, paysDiamonds ? amount : 0);
    EXPECT_EQ(wheel.getItem(0).amount, amount);
    EXPECT_FALSE(wheel.isSpinning());
    ASSERT_EQ(flights().size(), 1u);
    EXPECT_EQ(flights().front()->getSortingOrder(), 10000);
    // Emptied before the landing so that only its announcement is left. A prize pays in one
    // currency, hence exactly one name.
    posts.clear();
    untilLanded();
    EXPECT_EQ(posts, std::vector<std::string>{paysDiamonds ? "change_total_diamond" : "change_total_coins"});
    // Turned back by the roll, the wheel showed every prize where it had been before it spun.
    EXPECT_EQ(started, before);
}

// These bands set how the wheel stands when it opens, at rotations 0, 2, 3 and 7. The prize comes
// from the next roll and may lie in a different band.
INSTANTIATE_TEST_SUITE_P(Bands, Spins,
                         testing::Values(std::pair{0, 19}, std::pair{50, 50}, std::pair{51, 60}, std::pair{90, 99}));

TEST_F(FGUITurnTableLayerTest, TheSecondRollDecidesThePrize) {
    const uint32_t seed = seedRolling(0, 99);
    std::mt19937 generator(seed);
    std::uniform_int_distribution<int> roll(0, 2147483647);
    // Discards the roll that the wheel uses for its opening; the one after it decides the prize.
    roll(generator);
    const int second = FGUITurnTableLayer::rotationOf(roll(generator) % 100);
    FGUITurnTableLayer& wheel = open(seed);
    const engine::Ref<FGUITurnTableLayer> kept(&wheel);
    spinAndWatch(wheel);
    // Rotations count from 0 and prize ids from 1, so rotation 2 puts id 3 under the pointer.
    EXPECT_EQ(wheel.getItem(0).id, second + 1);
}

class UnwatchedVideos : public FGUITurnTableLayerTest, public testing::WithParamInterface<Video> {};

TEST_P(UnwatchedVideos, LeaveTheWheelAsItWasAndUsable) {
    hostHasVideo(GetParam() != Video::Missing);
    // A roll from 20 to 49 is rotation 1, so the wheel does not stand in its unrotated order and a
    // reset to that order would show.
    FGUITurnTableLayer& wheel = open(seedRolling(20, 49));
    const std::vector<std::string> shown = amounts(wheel);
    tap(wheel.child("m_videoBtn"));
    finishVideo(GetParam());
    EXPECT_FALSE(wheel.isSpinning());
    EXPECT_EQ(amounts(wheel), shown);
    EXPECT_EQ(player().getTotalCoins(), 1000);
    EXPECT_EQ(player().getTotalDiamond(), 20);
    EXPECT_EQ(alerts(), GetParam() == Video::Missing
                            ? std::vector<std::string>{"No video is ready right now. Please try again later."}
                            : std::vector<std::string>{});
    EXPECT_EQ(videoPlacements().size(), GetParam() == Video::Missing ? 0u : 1u);
    // Closing is refused during a spin, so this also proves that the failed video left no spin
    // behind.
    tap(wheel.child("m_closeBtn"));
    EXPECT_EQ(count<FGUITurnTableLayer>(), 0);
}

INSTANTIATE_TEST_SUITE_P(Answers, UnwatchedVideos, testing::Values(Video::Cancelled, Video::Missing));

TEST_F(FGUITurnTableLayerTest, AWatchedVideosPrizeIsKeptWhenTheGameEndsMidSpin) {
    FGUITurnTableLayer& wheel = open(seedRolling(0, 99));
    const engine::Ref<FGUITurnTableLayer> kept(&wheel);
    const int coins = player().getTotalCoins();
    const int diamonds = player().getTotalDiamond();
    spinAndWatch(wheel);
    // The second roll has been made by now, so item 0 is already the prize to come. Ids start at
    // 1, hence the index minus one.
    const FGUITurnTableLayer::Prize& prize = FGUITurnTableLayer::prizes[wheel.getItem(0).id - 1];
    EXPECT_TRUE(wheel.isSpinning());
    EXPECT_TRUE(flights().empty()) << "the spin still shows the prize";
    // The totals after the restart include the prize, so it has to be stored when the spin starts
    // and not when the wheel stops.
    restart();
    EXPECT_EQ(player().getTotalCoins(), coins + (prize.diamonds ? 0 : prize.amount));
    EXPECT_EQ(player().getTotalDiamond(), diamonds + (prize.diamonds ? prize.amount : 0));
}

TEST_F(FGUITurnTableLayerTest, TwoFingersOnSpinAskForOneVideoAndPayOnce) {
    FGUITurnTableLayer& wheel = open(seedRolling(0, 99));
    const engine::Ref<FGUITurnTableLayer> kept(&wheel);
    pressWithTwoFingers(wheel.child("m_videoBtn"));
    ui::Event event;
    // A third request, sent straight to the handler. It must be dropped as well while the first
    // video is pending.
    wheel.onClickVideoBtn(event);
    EXPECT_EQ(videoPlacements(), std::vector<std::string>{"TurnTableLayer"});
    finishVideo(Video::Watched);
    ASSERT_TRUE(until([&] { return count<FGUITurnTableLayer>() == 0; }, 8));
    EXPECT_EQ(flights().size(), 1u);
}

} // namespace
