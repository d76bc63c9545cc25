/*
 * Checks the home scene as a whole: its layers and their order, the tabs that switch pages, and
 * its reactions to network reports, touches, a new day and being left. The fixture prepares the
 * managers, and openHome() then goes through navigation as the game does, and points the inherited
 * root at the new scene. Taps and lookups by path therefore work on the home that is running now.
 * Other input arrives as notifications with a payload object, as a moved clock, or as a call from
 * the Java side.
 */
#include "game/screens/home/FGUIHomeScene.h"

#include "game/core/Navigation.h"
#include "game/data/NotificationPayloads.h"
#include "game/data/SongWaveManger.h"
#include "game/data/activity/ActivityManager.h"
#include "game/platform/FGUIAdMobHandler.h"
#include "game/platform/JavaExports.h"
#include "game/platform/MyConnectivityManager.h"
#include "game/screens/home/FGUIChangView.h"
#include "game/screens/home/FGUICoinsView.h"
#include "game/screens/home/FGUINetWorkLayer.h"
#include "game/screens/home/FGUISongLayer.h"
#include "game/screens/meta/FGUICoinLayer.h"
#include "game/screens/meta/FGUIRankLayer.h"

#include "ui/Loader.h"

#include "engine/ParticleSystem.h"

#include "screens/ScreenFixture.h"

#include <string>
#include <vector>

namespace {

using engine::Ref;

/// The home scene as the load scene leaves the game: every manager that its pages read is ready.
class FGUIHomeSceneTest : public ScreenFixture {
protected:
    // The design size and the managers must be ready before openHome(), since the home and its
    // pages read them while being built.
    explicit FGUIHomeSceneTest(engine::Size design = {720, 1280}) {
        engine::Engine::instance().setDesignResolution(design);
        SongWaveManger::getInstance()->init();
        ActivityManager::getInstance()->init();
    }

    FGUIHomeScene& openHome() {
        navigation::openHome();
        // One frame lets the engine make the new scene the running one before it is fetched.
        step(frame);
        home = dynamic_cast<FGUIHomeScene*>(engine::Engine::instance().getRunningScene());
        EXPECT_NE(home, nullptr);
        // Without this, tap() and findPath() would search the root of an earlier scene. Layers
        // fetched before another openHome() belong to the old scene.
        root = ui::Root::of(home);
        return *home;
    }

    template <class T>
    std::vector<T*> childrenOf(const engine::Node& node) const {
        // Direct children only, in the node's order; objects deeper in the tree are not found.
        std::vector<T*> found;
        for (const auto& child : node.getChildren())
            if (auto* typed = dynamic_cast<T*>(child.get()))
                found.push_back(typed);
        return found;
    }

    // Gives the single child of this type. A missing or repeated one fails the test, and with none
    // found the result is null.
    template <class T>
    T* only() const {
        const std::vector<T*> found = childrenOf<T>(*root);
        EXPECT_EQ(found.size(), 1u);
        return found.empty() ? nullptr : found.front();
    }

    bool selected(const char* tab) const {
        const auto* button = dynamic_cast<const ui::Button*>(root->findPath(tab));
        // A missing tab counts as not selected, so a check for false also passes without the
        // button.
        return button && button->isSelected();
    }

    void postNetwork(bool available) {
        // The local Ref keeps the payload alive while the observers run.
        auto payload = engine::make<CCCBool>();
        payload->value = available;
        engine::Engine::instance().notifications().post(notifyNetworkAvailableChanged, payload.get());
    }

    std::vector<ui::Object*> toasts() const {
        std::vector<ui::Object*> found;
        // The layer's class alone does not make a toast; its name must match too.
        for (auto* toast : childrenOf<FGUINetWorkLayer>(*root))
            if (toast->getName() == "NetWorkTouchLayer")
                found.push_back(toast);
        return found;
    }

    // Not owned: it is valid only while this scene exists, and openHome() replaces it.
    FGUIHomeScene* home = nullptr;
};

class HomeLayouts : public FGUIHomeSceneTest, public testing::WithParamInterface<engine::Size> {
protected:
    HomeLayouts() : FGUIHomeSceneTest(GetParam()) {}
};

// Runs in three window sizes, as the backdrop and both bars must span the width. The bottom bar
// starts 128 above the lower edge, so at 1472 in a window 1600 high.
TEST_P(HomeLayouts, ShowsTheBackdropTheBarsAndTheSongPage) {
    const engine::Size window = GetParam();
    openHome();
    const std::vector<ui::Loader*> loaders = childrenOf<ui::Loader>(*root);
    ASSERT_EQ(loaders.size(), 1u);
    EXPECT_EQ(loaders[0]->getIcon(), "bg/sy_bg_1.png");
    EXPECT_EQ(loaders[0]->getFill(), ui::Loader::Fill::Stretch);
    EXPECT_EQ(loaders[0]->getBox(), (engine::Rect{0, 0, window.width, window.height}));
    EXPECT_EQ(loaders[0]->getSortingOrder(), 1);

    FGUISongLayer* songs = only<FGUISongLayer>();
    ASSERT_NE(songs, nullptr);
    EXPECT_TRUE(songs->isVisible());
    EXPECT_EQ(songs->getSortingOrder(), 5);

    FGUICoinsView* topBar = only<FGUICoinsView>();
    ASSERT_NE(topBar, nullptr);
    EXPECT_TRUE(topBar->isVisible());
    EXPECT_EQ(topBar->getSortingOrder(), 8);
    EXPECT_EQ(topBar->getBox(), (engine::Rect{0, 0, window.width, 112}));

    FGUIChangView* tabBar = only<FGUIChangView>();
    ASSERT_NE(tabBar, nullptr);
    EXPECT_EQ(tabBar->getSortingOrder(), 9);
    EXPECT_EQ(tabBar->getBox(), (engine::Rect{0, window.height - 128, window.width, 128})) << "along the bottom";
    EXPECT_TRUE(selected("m_song"));
    EXPECT_FALSE(selected("m_pk"));
    EXPECT_FALSE(selected("m_rank"));
    EXPECT_EQ(root->findPath("m_song")->getText(), "Songs");

    EXPECT_FALSE(data().getIsSceneShowBanner());
    EXPECT_EQ(calls("setBannerVisible"), 1) << "the home shows no banner";
}

INSTANTIATE_TEST_SUITE_P(Screens, HomeLayouts,
                         testing::Values(engine::Size{720, 1280}, engine::Size{720, 1600}, engine::Size{960, 1280}));

TEST_F(FGUIHomeSceneTest, BeingBuiltBringsTheDailyCountersUpToDate) {
    // Both counters start as used up, so the values below can come only from the home being built.
    data().setDailyDiamondNum(0);
    data().setIsDailyCoinsNum(false);
    openHome();
    EXPECT_EQ(data().getDailyDiamondNum(), 5);
    EXPECT_TRUE(data().getIsDailyCoinsNum());
    EXPECT_NE(data().getRankWeekCountdownTime(), "");
}

TEST_F(FGUIHomeSceneTest, TheRankingTabShowsTheLeaderboardsUnderTheTopBar) {
    openHome();
    // The song page is kept to check that the other tab hides it and does not remove it.
    FGUISongLayer* songs = only<FGUISongLayer>();
    tap("m_rank");
    FGUIRankLayer* boards = only<FGUIRankLayer>();
    ASSERT_NE(boards, nullptr);
    EXPECT_TRUE(selected("m_rank"));
    EXPECT_TRUE(boards->isVisible());
    EXPECT_EQ(boards->getSortingOrder(), 7);
    EXPECT_FALSE(songs->isVisible());
    EXPECT_TRUE(only<FGUICoinsView>()->isVisible());
    tap("m_song");
    EXPECT_FALSE(boards->isVisible());
    tap("m_rank");
    // The same pointer as before, so coming back shows the old page again instead of building
    // another.
    EXPECT_EQ(only<FGUIRankLayer>(), boards) << "built once";
    EXPECT_TRUE(boards->isVisible());
}

TEST_F(FGUIHomeSceneTest, ThePageOfATabIsBuiltOnce) {
    openHome();
    FGUISongLayer* songs = only<FGUISongLayer>();
    const auto choose = [](engine::Object* payload) {
        engine::Engine::instance().notifications().post(notifyChangeMenuState, payload);
    };
    auto songsTab = engine::make<CCInt>();
    songsTab->value = FGUIChangView::songsTab;
    auto unknown = engine::make<CCInt>();
    unknown->value = 7;
    // Hidden by hand, so a payload that is handled shows up as a visible page. The null payload
    // and the unknown tab 7 must leave it hidden.
    songs->setVisible(false);
    choose(nullptr);
    choose(unknown.get());
    EXPECT_FALSE(songs->isVisible()) << "without a tab nothing changes";
    choose(songsTab.get());
    EXPECT_TRUE(songs->isVisible());
    tap("m_song");
    EXPECT_EQ(only<FGUISongLayer>(), songs);
    EXPECT_EQ(played("sound/switchPage_new.mp3"), 0) << "the current tab does not change";
}

TEST_F(FGUIHomeSceneTest, ShowsOneNoNetworkToastWhileTheNetworkIsDown) {
    openHome();
    postNetwork(false);
    // The second report repeats the first and must not stack another toast.
    postNetwork(false);
    ASSERT_EQ(toasts().size(), 1u);
    EXPECT_EQ(toasts()[0]->getSortingOrder(), 10000);
    engine::Engine::instance().notifications().post(notifyNetworkAvailableChanged);
    EXPECT_EQ(toasts().size(), 1u) << "a report without its flag changes nothing";
    postNetwork(true);
    EXPECT_TRUE(toasts().empty());
    // With no toast left, a further report of a working network has nothing to remove and must do
    // no harm.
    postNetwork(true);
    EXPECT_TRUE(toasts().empty());
}

TEST_F(FGUIHomeSceneTest, OpensTheDailyChallengeOnceADayShortlyAfterItIsBuilt) {
    openHome();
    // Together with the next wait this brackets the delay: no popup after 0.7 s, but one after
    // another 0.15 s.
    wait(0.7);
    EXPECT_EQ(played("sound/windowsopen.mp3"), 0);
    EXPECT_FALSE(data().getIsShowChellenge());
    wait(0.15);
    EXPECT_EQ(played("sound/windowsopen.mp3"), 1);
    EXPECT_TRUE(data().getIsShowChellenge());

    // A new scene on the same day must find the flag set by the first and stay quiet.
    openHome();
    wait(2);
    EXPECT_EQ(played("sound/windowsopen.mp3"), 1) << "the same day";

    // A day has 86400 seconds, so the next home is built on another date.
    clock.setWallTime(clock.wallTime() + 86400);
    openHome();
    wait(1);
    EXPECT_EQ(played("sound/windowsopen.mp3"), 2) << "the next day";
}

TEST_F(FGUIHomeSceneTest, EveryTouchSparksWhereItIsAndStillReachesTheScreen) {
    openHome();
    const engine::Vec2 point = centreOf(*root->findPath("n0"));
    // Sends the press alone instead of a full tap, so the sparks can be examined while the finger
    // is still down.
    engine::Engine::instance().touchDown(1, point);
    // The sparks are children of the scene, not of the UI root, where the layers are.
    const std::vector<engine::ParticleSystem*> sparks = childrenOf<engine::ParticleSystem>(*home);
    ASSERT_EQ(sparks.size(), 2u);
    for (const engine::ParticleSystem* spark : sparks) {
        EXPECT_EQ(spark->getPosition(), point);
        EXPECT_EQ(spark->getOrder(), 10000);
    }
    // The counter reacts once the finger lifts, which shows that the sparks did not take the touch
    // away from it.
    engine::Engine::instance().touchUp(1, point);
    step(frame);
    EXPECT_EQ(childrenOf<FGUICoinLayer>(*root).size(), 1u) << "the coin counter took the touch";
    wait(2);
    EXPECT_TRUE(childrenOf<engine::ParticleSystem>(*home).empty()) << "the sparks remove themselves";
}

TEST_F(FGUIHomeSceneTest, LeavingForgetsTheAnswerOfAPendingVideo) {
    openHome();
    hostHasVideo(true);
    int answers = 0;
    // Each answer adds to the same counter, so the 0 at the end covers all of them.
    FGUIAdMobHandler::getInstance()->showVideo([&](engine::Object*) { ++answers; }, [&](engine::Object*) { ++answers; },
                                               "diamond", [&](engine::Object*) { ++answers; }, {});
    // Replaces the scene that asked, while its video is still pending.
    openHome();
    Java_com_velmora_game_AdmobLibrary_onRewardedAdViewed(nullptr, nullptr);
    // Gives an answer that is delivered late the time to arrive.
    wait(1);
    EXPECT_EQ(answers, 0);
}

} // namespace
