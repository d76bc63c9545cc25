/*
 * Checks the bar of currency counters and avatar on a live scene: what it shows when created, when
 * it refreshes, what its parts open, and where they sit in windows of several sizes. The fixture
 * writes known balances into the game data before a test adds a bar, so the first texts come from
 * that data. Later changes go through the data as well, and for coins, diamonds and the profile
 * pictures a notification then tells the bars to read it again. Taps run through the real touch
 * path, and the popups they open are looked up among the root's children.
 */
#include "game/screens/home/FGUICoinsView.h"

#include "game/data/CurrencyNotifications.h"
#include "game/screens/ProfileNotifications.h"
#include "game/screens/meta/FGUICoinLayer.h"
#include "game/screens/meta/FGUIPersonLayer.h"

#include "screens/ScreenFixture.h"

#include <string>

namespace {

using engine::Ref;

class FGUICoinsViewTest : public ScreenFixture {
protected:
    // The design size has to be set before openScene(), so that the scene is laid out for it;
    // derived fixtures pass another size here.
    explicit FGUICoinsViewTest(engine::Size design = {720, 1280}) {
        engine::Engine::instance().setDesignResolution(design);
        openScene();
        data().setTotalCoins(1250, "test");
        data().setTotalDiamond(36, "test");
        data().setTotalStar(42);
    }

    Ref<FGUICoinsView> addBar() {
        auto bar = FGUICoinsView::create(true);
        EXPECT_NE(bar, nullptr);
        if (bar)
            root->addChild(bar, 8);
        return bar;
    }

    static std::string text(FGUICoinsView& bar, const std::string& path) {
        const ui::Object* object = bar.findPath(path);
        // A wrong path gives a text that no expectation matches, so the test fails with a readable
        // message instead of dereferencing null.
        return object ? object->getText() : "(missing)";
    }

    static std::string icon(FGUICoinsView& bar, const std::string& path) {
        const ui::Object* object = bar.findPath(path);
        // Differs from the empty icon, which is a valid result for a bar without a banner.
        return object ? object->getIcon() : "(missing)";
    }

    // Looks at the newest or topmost child, the last one, and gives null when that is no currency
    // popup.
    FGUICoinLayer* popup() const { return dynamic_cast<FGUICoinLayer*>(root->getChildren().back().get()); }
};

TEST_F(FGUICoinsViewTest, ShowsThePlayersValuesAndTakesTheTutorialCoverAsTheFirstAvatar) {
    data().setPlayerFrameID(3);
    // No avatar has been chosen yet, so the bar falls back to the cover of this record and stores
    // it as the player's choice.
    const int tutorialCover = SongRecordManager::getInstance()->getRecord(19002)->getCoverID();
    Ref<FGUICoinsView> bar = addBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getSize(), (engine::Size{720, 112}));
    EXPECT_EQ(text(*bar, "n0"), "1250");
    EXPECT_EQ(text(*bar, "n1"), "36");
    EXPECT_EQ(text(*bar, "n2.n2"), "42");
    EXPECT_EQ(icon(*bar, "m_head.frame"), "frame/ph_pic_3.png");
    EXPECT_EQ(icon(*bar, "m_banner"), "") << "banner 0 is none";
    EXPECT_EQ(icon(*bar, "m_head.icon.icon"), "cover/" + std::to_string(tutorialCover) + ".png");
    EXPECT_EQ(data().getPlayerProFileID(), tutorialCover) << "and is the avatar from now on";

    // The picture exists and the data is set before the posts, because a post carries no value:
    // the bar has to fetch the new IDs itself.
    writeResource("cover/1005.png", "2x2");
    data().setPlayerProFileID(1005);
    data().setPlayerFrameID(0);
    data().setPlayerBannerID(2);
    post(notifyChangeCoinsViewAvatar);
    post(notifyChangeCoinsViewFrame);
    post(notifyChangeCoinsViewBanner);
    EXPECT_EQ(icon(*bar, "m_head.icon.icon"), "cover/1005.png");
    EXPECT_EQ(icon(*bar, "m_head.frame"), "frame/ph_pic_0.png") << "frame 0 has a picture too";
    EXPECT_EQ(icon(*bar, "m_banner"), "banner/pf_banner_2.png");
}

TEST_F(FGUICoinsViewTest, EveryBarShowsACurrencyChangeOnceItIsAnnounced) {
    Ref<FGUICoinsView> home = addBar();
    Ref<FGUICoinsView> result = addBar();
    ASSERT_TRUE(home && result);
    data().setTotalCoins(700, "test");
    data().setTotalDiamond(5, "test");
    // Both bars still show 1250 and 36, as setting coins or diamonds does not refresh them.
    for (FGUICoinsView* bar : {home.get(), result.get()}) {
        EXPECT_EQ(text(*bar, "n0"), "1250");
        EXPECT_EQ(text(*bar, "n1"), "36");
    }
    post(notifyChangeTotalCoins);
    post(notifyChangeTotalDiamond);
    data().setTotalStar(43);
    for (FGUICoinsView* bar : {home.get(), result.get()}) {
        EXPECT_EQ(text(*bar, "n0"), "700");
        EXPECT_EQ(text(*bar, "n1"), "5");
        EXPECT_EQ(text(*bar, "n2.n2"), "43") << "the star setter announces itself";
    }
}

TEST_F(FGUICoinsViewTest, CountersOpenTheCurrencyPopupOnTheirPage) {
    ASSERT_NE(addBar(), nullptr);
    tap("n0");
    ASSERT_NE(popup(), nullptr);
    EXPECT_EQ(popup()->getCoinType(), FGUICoinLayer::coinPage);
    EXPECT_EQ(popup()->getSortingOrder(), 9999);
    EXPECT_EQ(played("sound/startBtn.mp3"), 1);
    // Removed before the next tap, so that popup() cannot find the old popup in place of the new
    // one.
    popup()->removeFromParent();

    tap("n1.plus");
    ASSERT_NE(popup(), nullptr) << "the plus is part of the counter";
    EXPECT_EQ(popup()->getCoinType(), FGUICoinLayer::diamondPage);
    EXPECT_EQ(played("sound/startBtn.mp3"), 2);
}

TEST_F(FGUICoinsViewTest, TheAvatarOpensTheProfileOnItsAvatarTab) {
    ASSERT_NE(addBar(), nullptr);
    // Starts on another tab, so the 0 below can come only from the tap on the avatar.
    data().setPersonSelectType(3);
    tap("m_head");
    EXPECT_EQ(data().getPersonSelectType(), 0);
    auto* editor = dynamic_cast<FGUIPersonLayer*>(root->getChildren().back().get());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->getSortingOrder(), 9999);
    editor->removeFromParent();
    tap("m_setbtn");
    // One sound is from the avatar and one from this button.
    EXPECT_EQ(played("sound/startBtn.mp3"), 2);
}

class TopBarLayouts : public FGUICoinsViewTest, public testing::WithParamInterface<engine::Size> {
protected:
    // GetParam() is already valid in a constructor, as the parameter is set before the fixture is
    // built.
    TopBarLayouts() : FGUICoinsViewTest(GetParam()) {}
};

TEST_P(TopBarLayouts, TheCountersSitWhereRewardFlightsLand) {
    Ref<FGUICoinsView> bar = addBar();
    ASSERT_NE(bar, nullptr);
    const engine::Vec2 coin = centreOf(*bar->findPath("n0.icon"));
    const engine::Vec2 diamond = centreOf(*bar->findPath("n1.icon"));
    // The targets are constants, so the counters must keep their place whatever the window size.
    EXPECT_EQ(coin, FGUICoinsView::coinTarget);
    EXPECT_EQ(diamond, FGUICoinsView::diamondTarget);

    // Left to right, nothing overlaps, and the avatar keeps to the right edge.
    const char* order[] = {"n0", "n1", "n2", "m_setbtn", "m_head"};
    // Compares the right edge of each part with the left edge of the next; touching edges are
    // allowed.
    for (size_t index = 1; index < std::size(order); ++index)
        EXPECT_LE(bar->findPath(order[index - 1])->getBox().x + bar->findPath(order[index - 1])->getWidth(),
                  bar->findPath(order[index])->getBox().x)
            << order[index];
    // The avatar keeps a margin of 12 pixels: in a window 960 wide its right edge is at 948.
    const engine::Rect head = bar->findPath("m_head")->getBox();
    EXPECT_EQ(head.x + head.width, GetParam().width - 12);
}

INSTANTIATE_TEST_SUITE_P(Screens, TopBarLayouts,
                         testing::Values(engine::Size{720, 1280}, engine::Size{720, 1600}, engine::Size{960, 1280}));

} // namespace
