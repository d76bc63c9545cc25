/*
 * Plays a new game far enough to have progress, wipes it through the settings screen, and starts a
 * second game on the same folder to see that nothing came back. The two games share only that
 * folder, and the first must be gone before the second starts.
 */
#include "DriverSteps.h"
#include "FailOnLogFixture.h"
#include "Scratch.h"

#include "game/data/GameData.h"
#include "game/data/songs/SongRecordManager.h"

#include "engine/Engine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

using support::Driver;
using support::DriverOptions;

/// The removal of all data from the settings, through the real loop, store and host: the game that starts next on
/// the same data folder is a fresh install.
class DataWipeTest : public FailOnLogFixture {
protected:
    DataWipeTest() : folder(support::scratchPath("wipe")) {}
    ~DataWipeTest() override {
        // The game goes before its folder, so that nothing is still using the files when they are
        // removed.
        game.reset();
        // With an error code the removal reports failure instead of throwing, which matters in a
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    void startTheGame() {
        game = std::make_unique<Driver>(DriverOptions{.dataFolder = folder.string()});
        ASSERT_DONE(game->start());
    }

    static GameData& player() { return *GameData::getInstance(); }

    std::filesystem::path folder;
    std::unique_ptr<Driver> game;
};

TEST_F(DataWipeTest, AfterTheWipeTheGameStartsAsNewWithTheTutorial) {
    ASSERT_NO_FATAL_FAILURE(startTheGame());
    ASSERT_NO_FATAL_FAILURE(playTheTutorial(*game));
    ASSERT_DONE(game->untilVisible("m_Reset.n4"));
    ASSERT_DONE(game->tap("m_Reset.n4"));
    ASSERT_DONE(game->untilScene("FGUIHomeScene"));
    ASSERT_DONE(game->wait(1.5));
    ASSERT_DONE(game->tap("m_closeBtn")); // the day's challenge
    ASSERT_DONE(game->wait(0.5));
    // These three establish that there is progress to lose; without them the zeros after the
    // restart would prove nothing.
    ASSERT_FALSE(player().getIsFirstGame());
    ASSERT_GT(player().getTotalCoins(), 0);
    ASSERT_GT(player().getTotalStar(), 0);

    ASSERT_DONE(game->tap("m_setbtn"));
    ASSERT_DONE(game->wait(0.5));
    ASSERT_DONE(game->tap("m_removeDataBtn"));
    ASSERT_DONE(game->wait(0.5));
    ASSERT_DONE(game->tap("m_removeItem.m_confirmBtn"));
    EXPECT_TRUE(game->engine().isEndRequested());
    // A driver refuses a data folder that another one still holds, so the old game is destroyed
    // first.
    game.reset();

    ASSERT_NO_FATAL_FAILURE(startTheGame());
    ASSERT_DONE(game->untilScene("FGUIGameScene"));
    EXPECT_TRUE(player().getIsFirstGame());
    EXPECT_EQ(player().getTotalCoins(), 0);
    EXPECT_EQ(player().getTotalStar(), 0);
    const SongRecordModel* song = SongRecordManager::getInstance()->getCurPlaySong();
    ASSERT_NE(song, nullptr);
    EXPECT_EQ(song->getSongID(), 19002) << "the tutorial";
}

} // namespace
