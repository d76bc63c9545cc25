/*
 * Drives the coin popup inside a fixture scene: it opens a page by its coin type, taps widgets by
 * path and checks balances, texts, flights and calls to the host. The fixture starts from 1250
 * coins and 36 diamonds, and the expected sums build on these unless a test sets its own balance
 * first. Lookups go through the front-most popup, since a refused purchase swaps the page for the
 * diamond page. A balance in the data changes on the tap, while the matching label may wait for a
 * flight to land, so the tests check both before and after the landing.
 */
#include "game/screens/meta/FGUICoinLayer.h"

#include "game/data/CurrencyNotifications.h"
#include "game/data/activity/ActivityManager.h"
#include "game/platform/JavaExports.h"
#include "game/screens/home/FGUICollectEffect.h"

#include "ui/Controller.h"

#include "screens/ScreenFixture.h"

#include <string>

namespace {

using engine::Ref;

/// Three levels of 100 points each, so that a test knows what the level walk makes of its points.
std::string battlePassTable() {
    // The header has 25 columns and a row below must supply as many values in the same order; a
    // value dropped or added in the middle shifts the rest.
    std::string table = "Index,Level,Number,Special,Gold,Diamond,CoverId,FrameId,BannerId,SongId,SkinId,BoxId,Name,"
                        "File,GoldPro,DiamondPro,CoverProId,FrameProId,BannerProId,SongProId,SkinProId,BoxProId,"
                        "NamePro,FilePro,Type\n";
    // The level ends add up to 100, 200 and 300 points, so 30 points lie in the first level and
    // 300 points finish the last one.
    for (int level = 1; level <= 3; ++level)
        table += std::to_string(level) + "," + std::to_string(level) +
                 ",100,0,50,0,0,0,0,0,0,0,BP_reward_coins,ui/common/coin.png,100,0,0,0,0,0,0,0,BP_reward_coins,"
                 "ui/common/coin.png,1\n";
    return table;
}

class FGUICoinLayerTest : public ScreenFixture {
protected:
    // The table is in place before the manager's init(), so that the battle pass tests run on
    // these three levels. The balances are set before a test opens its popup.
    FGUICoinLayerTest() {
        writeResource("data/FootballReward.csv", battlePassTable());
        ActivityManager::getInstance()->init();
        openScene();
        data().setTotalCoins(1250, "test");
        data().setTotalDiamond(36, "test");
    }

    // Checks with EXPECT_NE because GoogleTest's ASSERT macros return without a value and do not
    // compile in a function that returns one. A null popup is therefore still returned, and
    // callers that go on to use it assert on the result themselves.
    Ref<FGUICoinLayer> open(int coinType) {
        Ref<FGUICoinLayer> popup = FGUICoinLayer::open(coinType);
        EXPECT_NE(popup, nullptr);
        wait(0.5); // its opening
        return popup;
    }

    /// The front-most popup.
    FGUICoinLayer* front() const {
        // Walks the children backwards, so the popup added to the end of the list is found first.
        // The result is null when none is open.
        for (auto child = root->getChildren().rbegin(); child != root->getChildren().rend(); ++child)
            if (auto* popup = dynamic_cast<FGUICoinLayer*>(child->get()))
                return popup;
        return nullptr;
    }

    // A missing popup or path gives a text that matches no expected label, so the comparison fails
    // with a readable message instead of dereferencing null.
    std::string text(const std::string& path) const {
        const ui::Object* object = front() ? front()->findPath(path) : nullptr;
        return object ? object->getText() : "(missing)";
    }

    // False covers a grey button, an untouchable one and a missing one alike. Where the difference
    // matters, the test also checks that the popup exists.
    bool enabled(const std::string& path) const {
        const ui::Object* object = front() ? front()->findPath(path) : nullptr;
        return object && !object->isGrayed() && object->isTouchable();
    }

    /// Steps until every reward flight has landed.
    void untilLanded() {
        // The condition also holds when no flight was ever started, so tests that depend on a
        // flight count it with flights() before waiting.
        EXPECT_TRUE(until([&] {
            return std::ranges::none_of(root->getChildren(), [](const auto& child) {
                return dynamic_cast<FGUICollectEffect*>(child.get()) != nullptr;
            });
        }));
    }

    // The order tells the flights apart: the exchanges and the video reward fly at 10000, the
    // daily gift at 9999, which is the popup's own order.
    int flights(int order) const {
        return static_cast<int>(std::ranges::count_if(root->getChildren(), [&](const auto& child) {
            return dynamic_cast<FGUICollectEffect*>(child.get()) && child->getOrder() == order;
        }));
    }

    // Counts popups of every page, so a swap from the coin page to the diamond page still gives 1.
    int popups() const {
        return static_cast<int>(std::ranges::count_if(
            root->getChildren(), [](const auto& child) { return dynamic_cast<FGUICoinLayer*>(child.get()); }));
    }
};

// What a coin type should show: the one visible component, the text of its tips label, and whether
// the wallet is visible.
struct Page {
    int coinType;
    const char* component;
    const char* title;
    bool showsBalances;
};

class Pages : public FGUICoinLayerTest, public testing::WithParamInterface<Page> {};

TEST_P(Pages, ShowsOnlyItsPageWithItsTextsAndTheBalances) {
    const Page page = GetParam();
    Ref<FGUICoinLayer> popup = open(page.coinType);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getSortingOrder(), 9999);
    // The name is wrapped in a std::string so that the characters are compared; two plain char
    // pointers would compare addresses.
    for (const char* component : {"m_CoinItem", "m_diamondItem", "m_removeItem", "m_battlePassItem"})
        EXPECT_EQ(popup->findPath(component)->isVisible(), std::string(component) == page.component) << component;
    auto* view = dynamic_cast<ui::Component*>(popup->getChildren().front().get());
    ASSERT_NE(view, nullptr);
    // Coin types count from 1 and controller pages from 0, so type 5 must select index 4.
    EXPECT_EQ(view->getController("c1")->getSelectedIndex(), page.coinType - 1);
    EXPECT_EQ(text(std::string(page.component) + ".m_tips"), page.title);
    // The removal page hides the wallet, yet its labels are still expected to hold the balances,
    // which is why the two checks below have no condition.
    EXPECT_EQ(popup->findPath("m_wallet")->isVisible(), page.showsBalances);
    EXPECT_EQ(text("m_coins"), "1250");
    EXPECT_EQ(text("m_diamonds"), "36");
}

INSTANTIATE_TEST_SUITE_P(CoinTypes, Pages,
                         testing::Values(Page{1, "m_CoinItem", "Coins", true},
                                         Page{2, "m_diamondItem", "Free diamonds", true},
                                         Page{4, "m_removeItem", "Remove account data", false},
                                         Page{5, "m_battlePassItem", "Complete this level", true}));

TEST_F(FGUICoinLayerTest, TheCoinPageOffersTheGiftAndThreeExchanges) {
    ASSERT_NE(open(FGUICoinLayer::coinPage), nullptr);
    EXPECT_EQ(text("m_getBtn"), "Get");
    // The first label belongs to the gift, so the labels run one ahead of the prices: labels[1],
    // 100 coins, goes with prices[0], 1 diamond.
    const char* labels[] = {"x100", "x100", "x1100", "x12999"};
    const char* prices[] = {"x1", "x10", "x100"};
    for (int index = 0; index < 4; ++index)
        EXPECT_EQ(text("m_coinLable" + std::to_string(index + 1)), labels[index]);
    for (int index = 0; index < 3; ++index)
        EXPECT_EQ(text("m_coinBtn" + std::to_string(index + 1) + ".n2"), prices[index]);
}

struct Exchange {
    const char* button;
    int price;
    int coins;
};

class Exchanges : public FGUICoinLayerTest, public testing::WithParamInterface<Exchange> {};

TEST_P(Exchanges, AnExactBalancePaysAndTheCoinsShowWhenTheFlightLands) {
    const Exchange exchange = GetParam();
    // The balance equals the price, the boundary case: a check that demanded more than the price
    // would refuse this purchase, and the balance must end at exactly 0.
    data().setTotalDiamond(exchange.price, "test");
    ASSERT_NE(open(FGUICoinLayer::coinPage), nullptr);
    tap(exchange.button);
    EXPECT_EQ(data().getTotalDiamond(), 0);
    EXPECT_EQ(data().getTotalCoins(), 1250 + exchange.coins);
    EXPECT_EQ(text("m_diamonds"), "0") << "announced at once";
    EXPECT_EQ(text("m_coins"), "1250") << "announced when the coins land";
    EXPECT_EQ(flights(10000), 1);
    untilLanded();
    EXPECT_EQ(text("m_coins"), std::to_string(1250 + exchange.coins));
    EXPECT_EQ(popups(), 1) << "the popup stays open";
    EXPECT_EQ(played("sound/startBtn.mp3"), 1);
}

INSTANTIATE_TEST_SUITE_P(Prices, Exchanges,
                         testing::Values(Exchange{"m_coinBtn1", 1, 100}, Exchange{"m_coinBtn2", 10, 1100},
                                         Exchange{"m_coinBtn3", 100, 12999}));

TEST_F(FGUICoinLayerTest, TooFewDiamondsOpenTheDiamondPageAndChargeNothing) {
    // One diamond short of the third exchange, which costs 100.
    data().setTotalDiamond(99, "test");
    ASSERT_NE(open(FGUICoinLayer::coinPage), nullptr);
    tap("m_coinBtn3");
    // One popup, now with the diamond type: the new page has replaced the coin page and is not
    // stacked on it.
    EXPECT_EQ(popups(), 1);
    ASSERT_NE(front(), nullptr);
    EXPECT_EQ(front()->getCoinType(), FGUICoinLayer::diamondPage);
    EXPECT_EQ(front()->getSortingOrder(), 9999);
    EXPECT_EQ(data().getTotalDiamond(), 99);
    EXPECT_EQ(data().getTotalCoins(), 1250);
    EXPECT_EQ(flights(10000), 0);
    EXPECT_EQ(played("sound/startBtn.mp3"), 1);
}

TEST_F(FGUICoinLayerTest, TheDailyGiftIsTakenOnceADay) {
    // Runs the daily update at the current clock time before the first opening, so that the later
    // call is the one that crosses into a new day.
    data().updateDailyLocalTime();
    ASSERT_NE(open(FGUICoinLayer::coinPage), nullptr);
    EXPECT_TRUE(enabled("m_getBtn"));
    tap("m_getBtn");
    EXPECT_EQ(data().getTotalCoins(), 1350);
    EXPECT_FALSE(data().getIsDailyCoinsNum());
    EXPECT_FALSE(enabled("m_getBtn"));
    EXPECT_EQ(flights(9999), 1);
    tap("m_getBtn");
    EXPECT_EQ(data().getTotalCoins(), 1350) << "a grey button takes no tap";
    untilLanded();
    EXPECT_EQ(text("m_coins"), "1350");

    // A fresh popup has to read the taken gift from the data, which shows that the grey state is
    // not just kept in the old button.
    front()->removeFromParent();
    ASSERT_NE(open(FGUICoinLayer::coinPage), nullptr);
    EXPECT_FALSE(enabled("m_getBtn")) << "later the same day";
    front()->removeFromParent();

    // Moves the clock on by 86400 seconds, one day, and updates before opening, because the page
    // is expected to show the reset state as it opens.
    clock.setWallTime(clock.wallTime() + 86400);
    data().updateDailyLocalTime();
    ASSERT_NE(open(FGUICoinLayer::coinPage), nullptr);
    EXPECT_TRUE(enabled("m_getBtn")) << "after the daily reset";
}

class VideoDiamonds : public FGUICoinLayerTest {
protected:
    VideoDiamonds() { hostHasVideo(true); }

    // Stands in for the host: it taps, lets the request go out, then calls the native callback
    // directly. Both JNI arguments are null, so this works only with callbacks that do not use
    // them. The last wait gives the result time to reach the popup.
    void watchVideo(void (*report)(JNIEnv*, jclass)) {
        tap("m_videoBtn");
        wait(0.1);
        report(nullptr, nullptr);
        wait(0.6);
    }
};

TEST_F(VideoDiamonds, AWatchedVideoPaysFiveAndTheLastOneGreysTheButton) {
    // With one video left, a single view takes the count to 0 and the diamonds from 36 to 41, so
    // the reward and the exhausted state are both seen in one pass.
    data().setDailyDiamondNum(1);
    ASSERT_NE(open(FGUICoinLayer::diamondPage), nullptr);
    EXPECT_EQ(text("m_videoBtn.n5"), "1");
    EXPECT_TRUE(front()->findPath("m_videoBtn.n8")->isVisible());
    watchVideo(Java_com_velmora_game_AdmobLibrary_onRewardedAdViewed);
    EXPECT_EQ(data().getDailyDiamondNum(), 0);
    EXPECT_EQ(data().getTotalDiamond(), 41);
    EXPECT_FALSE(enabled("m_videoBtn"));
    ASSERT_NE(front(), nullptr);
    EXPECT_FALSE(front()->findPath("m_videoBtn.n5")->isVisible());
    EXPECT_FALSE(front()->findPath("m_videoBtn.n8")->isVisible());
    EXPECT_EQ(flights(10000), 1);
    EXPECT_EQ(text("m_diamonds"), "36");
    untilLanded();
    EXPECT_EQ(text("m_diamonds"), "41");

    const auto shown =
        std::ranges::find_if(java.calls, [](const auto& call) { return call.method == "showRewardedAd"; });
    ASSERT_NE(shown, java.calls.end());
    EXPECT_EQ(std::get<std::string>(shown->arguments.at(0)), "diamond");
}

TEST_F(VideoDiamonds, AVideoClosedEarlyGivesNothing) {
    ASSERT_NE(open(FGUICoinLayer::diamondPage), nullptr);
    EXPECT_EQ(text("m_videoBtn.n5"), "5");
    // Same path as a watched video but with the cancel callback; the daily count must stay at 5 as
    // well as the balance.
    watchVideo(Java_com_velmora_game_AdmobLibrary_onRewardedAdCanceled);
    EXPECT_EQ(data().getDailyDiamondNum(), 5);
    EXPECT_EQ(data().getTotalDiamond(), 36);
    EXPECT_EQ(flights(10000), 0);
    EXPECT_TRUE(enabled("m_videoBtn"));
}

TEST_F(FGUICoinLayerTest, NoVideoInTimeIsReported) {
    hostHasVideo(false);
    ASSERT_NE(open(FGUICoinLayer::diamondPage), nullptr);
    tap("m_videoBtn");
    wait(5.5);
    EXPECT_EQ(alerts(), std::vector<std::string>{"No video is ready right now. Please try again later."});
    EXPECT_EQ(data().getTotalDiamond(), 36);
}

class BattlePassLevel : public FGUICoinLayerTest {
protected:
    ActivityManager& pass() { return *ActivityManager::getInstance(); }
};

TEST_F(BattlePassLevel, FifteenDiamondsFinishTheCurrentLevel) {
    // The purchase lifts the points to the end of the current level and does not add a whole
    // level: 30 becomes 100, not 130.
    pass().setBattlePassNumber(30);
    ASSERT_EQ(pass().getCurActivityNumber(), 30);
    ASSERT_EQ(pass().getFinalActivityNumber(), 100);
    data().setTotalDiamond(15, "test");
    int announced = 0;
    engine::Engine::instance().notifications().observe(root.get(), notifyActivityNotification,
                                                       [&](engine::Object*) { ++announced; });
    ASSERT_NE(open(FGUICoinLayer::battlePassPage), nullptr);
    EXPECT_EQ(text("m_battlePassItem.m_confirmBtn"), "15");
    tap("m_battlePassItem.m_confirmBtn");
    EXPECT_EQ(data().getTotalDiamond(), 0);
    EXPECT_EQ(pass().getBattlePassNumber(), 100);
    EXPECT_EQ(pass().getBattlePassLevel(), 1);
    // At least one post is required, not an exact number, so the test does not depend on how often
    // the change is announced.
    EXPECT_GE(announced, 1);
    EXPECT_EQ(popups(), 0);
}

TEST_F(BattlePassLevel, TooFewDiamondsOpenTheDiamondPage) {
    pass().setBattlePassNumber(30);
    // One diamond below the price of 15.
    data().setTotalDiamond(14, "test");
    ASSERT_NE(open(FGUICoinLayer::battlePassPage), nullptr);
    tap("m_battlePassItem.m_confirmBtn");
    EXPECT_EQ(data().getTotalDiamond(), 14);
    EXPECT_EQ(pass().getBattlePassNumber(), 30);
    ASSERT_NE(front(), nullptr);
    EXPECT_EQ(front()->getCoinType(), FGUICoinLayer::diamondPage);
}

TEST_F(BattlePassLevel, PastTheLastLevelNothingIsSoldOrCharged) {
    // 300 is exactly the end of the third level and 310 lies beyond it; both must count as
    // finished.
    for (const int points : {300, 310}) {
        pass().setBattlePassNumber(points);
        data().setTotalDiamond(50, "test");
        Ref<FGUICoinLayer> popup = open(FGUICoinLayer::battlePassPage);
        ASSERT_NE(popup, nullptr);
        EXPECT_FALSE(enabled("m_battlePassItem.m_confirmBtn")) << points;
        ui::Event event;
        // Calls the handler directly because the disabled button would not take a tap. The handler
        // itself must refuse to charge, and it must close the popup, which also leaves the next
        // round with a clean scene.
        popup->onClickBattleLevelUpBtn(event);
        EXPECT_EQ(data().getTotalDiamond(), 50) << points;
        EXPECT_EQ(pass().getBattlePassNumber(), points);
        EXPECT_EQ(popups(), 0);
    }
    // One point below the end of the last level, the highest value at which a level can still be
    // bought.
    pass().setBattlePassNumber(299);
    Ref<FGUICoinLayer> popup = open(FGUICoinLayer::battlePassPage);
    EXPECT_TRUE(enabled("m_battlePassItem.m_confirmBtn")) << "the last level is still to finish";
}

TEST_F(FGUICoinLayerTest, TheWipeDeletesEverythingAndEndsTheGame) {
    ASSERT_NE(open(FGUICoinLayer::removePage), nullptr);
    EXPECT_EQ(text("m_removeItem.m_noBtn"), "No");
    EXPECT_EQ(text("m_removeItem.m_confirmBtn"), "Confirm");
    tap("m_removeItem.m_confirmBtn");
    EXPECT_EQ(calls("deleteUserDefault"), 1);
    EXPECT_TRUE(engine::Engine::instance().isEndRequested());
}

// A button that must close its page without side effects. The removal page has two of them, its
// close button and its "No".
struct Closer {
    int coinType;
    const char* button;
};

class Closers : public FGUICoinLayerTest, public testing::WithParamInterface<Closer> {};

TEST_P(Closers, CloseWithoutChangingAnything) {
    const Closer closer = GetParam();
    ASSERT_NE(open(closer.coinType), nullptr);
    tap(closer.button);
    EXPECT_EQ(popups(), 0);
    EXPECT_EQ(played("sound/menuClick.mp3"), 1);
    EXPECT_EQ(data().getTotalDiamond(), 36);
    EXPECT_EQ(data().getTotalCoins(), 1250);
    EXPECT_FALSE(engine::Engine::instance().isEndRequested());
}

INSTANTIATE_TEST_SUITE_P(Buttons, Closers,
                         testing::Values(Closer{1, "m_CoinItem.m_closeBtn"}, Closer{2, "m_diamondItem.m_closeBtn"},
                                         Closer{4, "m_removeItem.m_closeBtn"}, Closer{4, "m_removeItem.m_noBtn"},
                                         Closer{5, "m_battlePassItem.m_noBtn"}));

TEST_F(FGUICoinLayerTest, ShowsTheBannerWhileOpenAndGivesTheScenesStateBack) {
    // The scene's own state is set to hidden first, so that the call on closing can be told from
    // the one on opening.
    data().setIsSceneShowBanner(false);
    Ref<FGUICoinLayer> popup = open(FGUICoinLayer::coinPage);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(bannerCalls(), std::vector<bool>{true});
    popup->removeFromParent();
    // The extra parentheses are needed: the preprocessor would otherwise split the macro argument
    // at the comma inside the braces.
    EXPECT_EQ(bannerCalls(), (std::vector<bool>{true, false}));
}

} // namespace
