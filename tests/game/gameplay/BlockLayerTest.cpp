#include "PlayFieldFixture.h"

#include "game/data/GameData.h"
#include "game/data/songs/SongRecordManager.h"
#include "game/gameplay/RunNotifications.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr char delayAnswer[] = "FunctionLibrary.getDeviceModelDelayTime";
constexpr double frame = 1.0 / 60;

class BlockLayerTest : public PlayFieldFixture {
protected:
    void setDelay(int milliseconds) { java.answers[delayAnswer] = int32_t(milliseconds); }

    /// Plays every note on its time, lifting the finger at once, and then lets the song end.
    void playThrough(double seconds) {
        for (int index = 0; index < song->getSongNoteCount(); ++index) {
            if (song->getSongNoteModel(index)->getLineIndex() == 4)
                continue;
            stepTo(song->getSongNoteModel(index)->getStartTime() / 1000.0);
            tap(index);
        }
        stepFor(seconds);
    }

    size_t count(const std::string& name) const { return postsOf(name).size(); }
};

TEST_F(BlockLayerTest, ATileIsDueOnTheJudgeLineFourPercentOfTheDelayAfterItsTime) {
    setDelay(120);
    loadChart({note(2, 1)});
    startRun();
    EXPECT_NEAR(playClock(), -0.1152, 1e-6);
    stepTo(1.0048);
    EXPECT_NEAR(headOf(0).y, judgeLine, 0.05);
    EXPECT_FLOAT_EQ(GameData::getInstance()->getDeviceDelayTime(), 120);
}

TEST_F(BlockLayerTest, AChangedDelayMovesTheClockAndNotTheTiles) {
    setDelay(120);
    loadChart({note(20, 1)});
    startRun();
    setDelay(80);
    double jumped = 0;
    for (int frames = 0; frames < 130; ++frames) {
        const double clock = playClock();
        const float y = layer->getY();
        step(frame);
        EXPECT_NEAR(layer->getY() - y, 1280 * frame, 1e-3);
        jumped += playClock() - clock - static_cast<float>(frame);
    }
    EXPECT_NEAR(jumped, 0.04, 1e-6);
    EXPECT_FLOAT_EQ(GameData::getInstance()->getDeviceDelayTime(), 80);
}

TEST_F(BlockLayerTest, TheClockAndTheScrollAreSummedWithoutDrift) {
    loadChart({note(800, 1)});
    startRun();
    const long frames = 5 * 60 * 60;
    stepFor(static_cast<double>(frames) * frame);
    // Each step is a single-precision sixtieth; their sum is exact to far below a millisecond.
    EXPECT_NEAR(playClock(), static_cast<double>(frames) * static_cast<float>(frame), 1e-6);
    EXPECT_NEAR(layer->getScrolled(), 1280 * playClock(), 1e-3);
    EXPECT_EQ(layer->getY(), static_cast<float>(layer->getScrolled()));
}

TEST_F(BlockLayerTest, AMarkerNoteLiesOffTheScreenAndOnlyBringsItsBackground) {
    GameData::getInstance()->setIsMatchState(true);
    loadChart({note(2, 0), note(3, 4, R"(,"dir":3)"), note(4, 1)});
    startRun();
    const FGUIBlockNote* marker = tileOf(1);
    ASSERT_TRUE(marker);
    EXPECT_FLOAT_EQ(marker->getX(), 4.5f * unitWidth);
    EXPECT_TRUE(song->getSongNoteModel(1)->getIsPlayed());
    // The marker's background shows once its tile has come within a quarter unit of being due.
    stepTo(1.5 - 0.25 * unitHeight / 1280 - frame);
    EXPECT_EQ(GameData::getInstance()->getGameBackGoundID(), 1);
    playThrough(0.1);
    EXPECT_EQ(GameData::getInstance()->getGameBackGoundID(), 2);
    EXPECT_EQ(postsOf(notifyChangeBackground), (std::vector<Posted>{{notifyChangeBackground, {1}}}));
    stepFor(1);
    EXPECT_EQ(count(notifyChangeSongLife), 0u);
    EXPECT_EQ(count(notifyUpdateMatchGameInfo), 2u);
    GameData::getInstance()->setIsMatchState(false);
}

TEST_F(BlockLayerTest, AMissedTileCostsALifeUnlessTheReliveProtects) {
    const struct {
        const char* name;
        bool protect;
        int lives;
    } cases[] = {{"a miss", false, 2}, {"a miss while protected", true, 3}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        loadChart({note(2, 0), note(2.5, 2), note(6, 1)});
        startRun(3);
        GameData::getInstance()->setIsReliveProtect(test.protect);
        stepTo(1.25);
        tap(1);
        EXPECT_EQ(GameData::getInstance()->getSongComob(), 1);
        // The tile of beat 2 leaves the screen 688 pixels after it was due.
        stepTo(1.0 + 688 / 1280.0 + frame);
        EXPECT_EQ(judges(), (std::vector<int>{2, 3}));
        EXPECT_EQ(GameData::getInstance()->getSongComob(), 0);
        EXPECT_THAT(postsOf(notifyShowBlockAni).back().values,
                    testing::Pointwise(testing::FloatNear(0.01f), std::vector<float>{90, judgeLine, 1}));
        EXPECT_EQ(postsOf(notifyChangeSongLife), (std::vector<Posted>{{notifyChangeSongLife, {float(test.lives)}}}));
        EXPECT_EQ(layer->getLife(), test.lives);
        EXPECT_FALSE(tileOf(0));
    }
}

TEST_F(BlockLayerTest, AMissedChordEndsTheRunOnceAndPullsItsTilesBackToTheJudgeLine) {
    loadChart({note(2, 0), note(2, 3), note(3, 1)});
    startRun(1);
    stepTo(1.0 + 688 / 1280.0 + frame);
    EXPECT_FALSE(layer->isPlaying());
    EXPECT_TRUE(layer->isWaitingForRelive());
    EXPECT_EQ(count(notifyPauseAllGameAni), 1u);
    EXPECT_EQ(judges(), std::vector<int>{3});
    EXPECT_EQ(GameData::getInstance()->getBlockIndex(), 0);
    ASSERT_TRUE(tileOf(0) && tileOf(1));
    stepFor(0.4);
    EXPECT_NEAR(headOf(0).y, judgeLine, 0.01);
    EXPECT_NEAR(headOf(1).y, judgeLine, 0.01);
    EXPECT_EQ(layer->getY(), static_cast<float>(layer->getScrolled()));
    EXPECT_EQ(count(notifyShowReliveLayer), 0u);
    stepFor(0.65);
    EXPECT_EQ(count(notifyShowReliveLayer), 1u);
    stepFor(3);
    EXPECT_EQ(count(notifyShowReliveLayer), 1u);
    EXPECT_EQ(count(notifyPauseAllGameAni), 1u);
    EXPECT_EQ(count(notifyChangeSongLife), 1u);
}

TEST_F(BlockLayerTest, AReliveRestartsTheRunFromItsFirstTileOrItsChordPartner) {
    loadChart({note(2, 0), note(2, 3), note(3, 1), note(4, 2)});
    startRun(1);
    stepTo(1.0 + 688 / 1280.0 + frame);
    stepFor(1.0);
    layer->setLife(1);
    layer->setReliveBlock();
    stepFor(1.0);
    EXPECT_FALSE(layer->isPlaying());
    // The next tile takes no touch until the run goes on.
    touchDown(1, headOf(2));
    touchUp(1, headOf(2));
    EXPECT_EQ(judges(), std::vector<int>{3});
    EXPECT_EQ(count(notifyReliveGameStart), 0u);
    touchDown(2, headOf(1));
    touchUp(2, headOf(1));
    EXPECT_EQ(count(notifyReliveGameStart), 1u);
    EXPECT_EQ(count(notifyShowReliveProtect), 1u);
    EXPECT_TRUE(layer->isPlaying());
    EXPECT_DOUBLE_EQ(playClock(), 1.0);
    EXPECT_EQ(judges(), (std::vector<int>{3, 2}));
    tap(0);
    stepTo(1.5);
    tap(2);
    EXPECT_EQ(judges(), (std::vector<int>{3, 2, 2, 2}));
    EXPECT_EQ(speaker.music.back().start, 1.0);
}

TEST_F(BlockLayerTest, AReliveRestartsOnTheJudgeLineFromALongTileBeforeTheFailedOne) {
    // The tap is missed first, while the long tile before it was never held: the run restarts at the long tile's
    // time, so the long tile comes to the judge line, where it can be touched, and not half a second below it.
    loadChart({hold(2, 10, 0), note(3, 2)});
    startRun(1);
    stepTo(1.5 + 688 / 1280.0 + frame);
    stepFor(1.0);
    ASSERT_TRUE(layer->isWaitingForRelive());
    layer->setLife(1);
    layer->setReliveBlock();
    EXPECT_NEAR(headOf(0).y, judgeLine, 0.01);
    // A long tile restarts the run as its hold starts, before any update of the hold: a pause then, as when the
    // game goes to the background, would otherwise leave it played and nothing to restart on.
    touchDown(1, headOf(0));
    EXPECT_EQ(count(notifyReliveGameStart), 1u);
    EXPECT_TRUE(layer->isPlaying());
    touchUp(1, headOf(0));
}

TEST_F(BlockLayerTest, AReliveWithNoTileLeftToRestartOnEndsTheSong) {
    loadChart({note(2, 0)});
    startRun(1);
    stepTo(1.0 + 688 / 1280.0 + frame);
    stepFor(0.4);
    // The last tile, missed and back on the judge line, is touched while the run waits for its relive: played, it
    // leaves the relive nothing to restart on, and the song ends in place of waiting for ever.
    touchDown(1, headOf(0));
    touchUp(1, headOf(0));
    ASSERT_TRUE(song->getSongNoteModel(0)->getIsPlayed());
    layer->setLife(1);
    layer->setReliveBlock();
    EXPECT_FALSE(layer->isWaitingForRelive());
    // Awesome or all perfect, as a song's end says.
    EXPECT_GE(judges().back(), 4);
    stepFor(15);
    EXPECT_EQ(postsOf(notifyShowGameOver), (std::vector<Posted>{{notifyShowGameOver, {1}}}));
}

TEST_F(BlockLayerTest, ASongEndsWithItsJudgeItsThirdStarItsCompensationAndTheRain) {
    // Three units pay 3333 each and leave 1 over; a tap at 2 s ends the song with 72% of its distance.
    loadChart({note(2, 0), note(3, 1), note(4, 2)});
    startRun();
    playThrough(0.6);
    EXPECT_EQ(judges().back(), 4);
    EXPECT_EQ(GameData::getInstance()->getSongScore(), 10003);
    EXPECT_EQ(
        postsOf(notifyChangeSongStar),
        (std::vector<Posted>{{notifyChangeSongStar, {1}}, {notifyChangeSongStar, {2}}, {notifyChangeSongStar, {3}}}));
    // Thirty coins in fifteen rows, lanes 1 and 3 then 0 and 2.
    // Kept, so that no new coin takes the place of a gone one.
    std::vector<engine::Ref<FGUIBlockNote>> coins;
    std::vector<float> lanes;
    for (int frames = 0; frames < 900 && !count(notifyShowGameOver); ++frames) {
        for (const engine::Ref<FGUIBlockNote>& tile : layer->getTiles())
            if (tile->getIsCoins() && std::ranges::find(coins, tile) == coins.end()) {
                coins.push_back(tile);
                lanes.push_back(tile->getX() / unitWidth - 0.5f);
            }
        step(frame);
    }
    ASSERT_EQ(lanes.size(), 30u);
    for (size_t index = 0; index < lanes.size(); ++index)
        EXPECT_EQ(lanes[index], (index / 2) % 2 == 0 ? 1 + 2 * (index % 2) : 2 * (index % 2)) << index;
    EXPECT_EQ(postsOf(notifyShowGameOver), (std::vector<Posted>{{notifyShowGameOver, {1}}}));
}

TEST_F(BlockLayerTest, OneHitShortOfPerfectIsAwesome) {
    loadChart({note(2, 0), note(3, 1)});
    startRun();
    GameData::getInstance()->setCheckBlockNumber(10);
    stepTo(1.0);
    tap(0);
    stepTo(1.5 + 0.3);
    tap(1);
    stepFor(1);
    EXPECT_EQ(judges(), (std::vector<int>{2, 0, 5}));
}

TEST_F(BlockLayerTest, ARecordOfThreeStarsSkipsTheRainAndFadesOut) {
    SongRecordManager::getInstance()->init();
    SongRecordModel* record = SongRecordManager::getInstance()->getRecord(songID);
    record->setBestStar(3);
    SongRecordManager::getInstance()->setCurPlaySong(record);
    loadChart({note(2, 0)});
    startRun();
    playThrough(0.6);
    ASSERT_TRUE(layer->getTiles().empty());
    const double end = playClock();
    for (int frames = 0; frames < 300 && !count(notifyShowGameOver); ++frames) {
        EXPECT_TRUE(layer->getTiles().empty());
        step(frame);
    }
    EXPECT_NEAR(playClock(), end, 1e-9);
    EXPECT_EQ(count(notifyShowGameOver), 1u);
    EXPECT_EQ(speaker.volume, 1.0f);
}

TEST_F(BlockLayerTest, ACoinIsTakenOnce) {
    loadChart({note(2, 0)});
    startRun();
    playThrough(0.6);
    ASSERT_FALSE(layer->getTiles().empty());
    const engine::Ref<FGUIBlockNote> coin = layer->getTiles().front();
    ASSERT_TRUE(coin->getIsCoins());
    for (int frames = 0; frames < 600 && coin->localToRoot({0, -unitHeight / 2}).y < 400; ++frames)
        step(frame);
    const engine::Vec2 point = coin->localToRoot({0, -unitHeight / 2});
    touchDown(1, point);
    touchUp(1, point);
    touchDown(1, point);
    touchUp(1, point);
    EXPECT_EQ(count(notifyChangeBlockCoins), 1u);
    EXPECT_EQ(GameData::getInstance()->getSongCoins(), 1);
}

TEST_F(BlockLayerTest, APauseStopsTheClockAndAResumeStartsTheMusicAlittleBehindIt) {
    setDelay(100);
    loadChart({note(4, 0)});
    startRun();
    stepTo(1.0);
    layer->onPauseBlock();
    const size_t starts = speaker.music.size();
    const double paused = playClock();
    stepFor(1);
    EXPECT_EQ(playClock(), paused);
    layer->onResumeBlock();
    EXPECT_NEAR(playClock(), 0.98, 1e-9);
    ASSERT_EQ(speaker.music.size(), starts + 1);
    EXPECT_NEAR(speaker.music.back().start, 0.98, 1e-6);
}

TEST_F(BlockLayerTest, ARunPausedThroughItsLeadInBeginsWhenItIsResumed) {
    loadChart({note(2, 0)});
    GameData::getInstance()->setSongLife(3);
    GameData::getInstance()->setTryShopSkinID(101);
    layer = engine::make<FGUIBlockLayer>();
    layer->handleInit();
    root->addChild(layer, 8);
    layer->onStartGame();
    stepFor(1);
    layer->onPauseBlock();
    stepFor(3);
    EXPECT_FALSE(layer->hasBegun());
    layer->onResumeBlock();
    EXPECT_TRUE(layer->hasBegun());
    EXPECT_TRUE(tileOf(0));
    stepFor(3);
    EXPECT_EQ(count(notifyShowGameOver), 0u);
    EXPECT_EQ(judges(), (std::vector<int>{3, 5}));
}

TEST_F(BlockLayerTest, AResumeDuringTheRainLeavesTheMusicStopped) {
    loadChart({note(2, 0)});
    startRun();
    playThrough(1.5);
    ASSERT_TRUE(!layer->getTiles().empty() && layer->getTiles().front()->getIsCoins());
    layer->onPauseBlock();
    const size_t starts = speaker.music.size();
    layer->onResumeBlock();
    EXPECT_EQ(speaker.music.size(), starts);
}

} // namespace
