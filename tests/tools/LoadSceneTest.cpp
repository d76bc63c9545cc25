/*
 * Starts the game through `Driver` and checks where the loading screen leads: it holds while the
 * network is off, opens the tutorial on a first game and goes home after that. The restart tests
 * run one `Driver` after another on the same data folder, so a later start reads what an earlier
 * one saved.
 */
#include "Driver.h"
#include "FailOnLogFixture.h"
#include "Scratch.h"

#include "game/data/GameData.h"
#include "game/data/songs/SongRecordManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

namespace {

/// The first start of the game, through the real loading screen.
class LoadSceneTest : public FailOnLogFixture {
protected:
    // EXPECT rather than ASSERT, since a fatal gtest assertion returns from its function and
    // cannot be used in a constructor.
    LoadSceneTest() { EXPECT_EQ(_driver.start().failure, ""); }

    support::Driver _driver{{}};
};

TEST_F(LoadSceneTest, FillsToAHundredAndWaitsThereWhileTheNetworkIsOff) {
    _driver.java().setNetworkAvailable(false);
    EXPECT_EQ(_driver.wait(1.0).failure, "");
    const std::string early = _driver.text("n1").output;
    // An early reading below 100% shows that the later one was reached by filling.
    EXPECT_NE(early, "100%");
    EXPECT_NE(_driver.find("NetWorkTouchLayer"), nullptr) << "the no-network toast";

    EXPECT_EQ(_driver.wait(10).failure, "");
    EXPECT_EQ(_driver.text("n1").output, "100%");
    EXPECT_EQ(_driver.sceneName(), "FGUILoadScene") << "it stays while there is no network";

    _driver.java().setNetworkAvailable(true);
    EXPECT_EQ(_driver.untilScene("FGUIGameScene").failure, "") << "the first game goes straight into the tutorial";
}

TEST(LoadSceneRestartTest, AnUnnamedPlayerIsNamedOnceAndALaterStartGoesHome) {
    const std::filesystem::path folder = support::scratchPath("named");
    std::string name;
    {
        // The block destroys this game before the next one opens the same folder.
        support::Driver game({.dataFolder = folder.string()});
        ASSERT_EQ(game.start().failure, "");
        ASSERT_EQ(game.untilScene("FGUIGameScene").failure, "");
        name = GameData::getInstance()->getPlayerName();
        // Five digits with no leading zero: ID#10000 to ID#99999.
        EXPECT_TRUE(std::regex_match(name, std::regex("ID#[1-9][0-9]{4}"))) << name;
        // Stands in for finishing the tutorial, so the next start goes home.
        GameData::getInstance()->setIsFirstGame(false);
    }
    support::Driver game({.dataFolder = folder.string()});
    ASSERT_EQ(game.start().failure, "");
    EXPECT_EQ(game.untilScene("FGUIHomeScene").failure, "");
    EXPECT_EQ(GameData::getInstance()->getPlayerName(), name);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

TEST(LoadSceneRestartTest, AGameClosedDuringTheTutorialCountsItsUnlockOnce) {
    const std::filesystem::path folder = support::scratchPath("tutorial");
    for (int start = 0; start < 2; ++start) {
        support::Driver game({.dataFolder = folder.string()});
        ASSERT_EQ(game.start().failure, "");
        ASSERT_EQ(game.untilScene("FGUIGameScene").failure, "") << "the tutorial, on every start until it ends";
        // Counting the unlock again on the second start would give 2 here.
        EXPECT_EQ(SongRecordManager::getInstance()->getTotalUnlockSong(), 1) << "start " << start;
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

} // namespace
