/*
 * Exercises the song-wave reward ladder: tokens are collected toward the target of the current
 * row, and on reaching it a weighted random draw picks the next row. The state is three saved
 * integers, the row's index, the tokens and the target, which tests place in the store before a
 * start and compare afterwards. The draw uses rand(), so a test seeds it right before
 * updateSongWaveReward() to fix the outcome. The table has to be written before init(), which
 * checks the saved state against it.
 */
#include "game/data/SongWaveManger.h"

#include "EngineFixture.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

using engine::StoredValue;

constexpr char rewardTable[] = "data/musicbox.csv";
constexpr char tableHeaders[] =
    "ID,rateNum,rewardType,finishNum,coinsNum,diamondsNum,musicID,coverID,frameID,bannerID\n"
    "id,weight,chest,tokens,coins,diamonds,song,avatar,frame,banner\n";
constexpr char rewardIDKey[] = "key_song_wave_reward_id";
constexpr char curNumberKey[] = "key_song_wave_curNumber";
constexpr char rewardNumberKey[] = "key_song_wave_rewardNumber";

/// A seed after which the first `rand() % 10000` is `r`.
unsigned seedDrawing(int r) {
    // Searching for a seed keeps the tests independent of the platform's rand() sequence. The
    // search itself uses up a draw, so callers pass the result to srand() again. r must lie in 0
    // to 9999, or the loop never ends.
    for (unsigned seed = 1;; ++seed) {
        std::srand(seed);
        if (std::rand() % 10000 == r)
            return seed;
    }
}

engine::StoredValues ladder(int rewardID, int current, int target) {
    return {{rewardIDKey, StoredValue(int64_t{rewardID})},
            {curNumberKey, StoredValue(int64_t{current})},
            {rewardNumberKey, StoredValue(int64_t{target})}};
}

class SongWaveMangerTest : public support::EngineFixture {
protected:
    SongWaveMangerTest() { startEngine(); }
    /// Leaves `rand()` as an unseeded program has it, for the tests that follow.
    ~SongWaveMangerTest() override { std::srand(1); }

    SongWaveManger& waves() { return *SongWaveManger::getInstance(); }

    /// Rows of the given weights, the row at index i needing 100 × (i + 1) tokens.
    void writeWeights(std::initializer_list<int> weights) {
        std::string table = tableHeaders;
        int index = 0;
        for (int weight : weights) {
            ++index;
            // Weights {50, 30, 20} give IDs 1, 2, 3 with targets 100, 200, 300. The ID is one more
            // than the index that getRewardID() reports, so a test can tell the two apart.
            table += engine::format("%d,%d,1,%d,10,0,0,0,0,0\n", index, weight, 100 * index);
        }
        writeResource(rewardTable, table);
    }

    /// Starts the game again on a store that holds the ladder.
    void startWith(const engine::StoredValues& values) {
        // The store is replaced while the engine is stopped, and init() then reads the new values.
        stopEngine();
        storage.values = values;
        startEngine();
        waves().init();
    }
};

TEST_F(SongWaveMangerTest, ReadsTheRowsOfTheTable) {
    // The row without an ID is dropped. In the last row "60x" reads as 60, the empty finishNum as
    // 0 and "12 coins" as 12, and the columns that it lacks are 0.
    writeResource(rewardTable, std::string(tableHeaders) + "7,40,2,600,250,3,-1,4,5,6\n"
                                                           ",60,1,100,0,0,0,0,0,0\n"
                                                           "8,60x,3,,12 coins\n");
    waves().init();
    ASSERT_EQ(waves().getSongWaveRewardCount(), 2);

    const SongWaveModel& first = *waves().getSongWaveModel();
    EXPECT_EQ(first.getID(), 7);
    EXPECT_EQ(first.getRateNum(), 40);
    EXPECT_EQ(first.getRewardType(), 2);
    EXPECT_EQ(first.getFinishNum(), 600);
    EXPECT_EQ(first.getCoinsNum(), 250);
    EXPECT_EQ(first.getDiamondsNum(), 3);
    EXPECT_EQ(first.getMusicID(), -1);
    EXPECT_EQ(first.getCoverID(), 4);
    EXPECT_EQ(first.getFrameID(), 5);
    EXPECT_EQ(first.getBannerID(), 6);

    // This takes the index of a row, not its ID: index 1 is the row with ID 8.
    waves().setRewardID(1);
    const SongWaveModel& second = *waves().getSongWaveModel();
    EXPECT_EQ(second.getID(), 8);
    EXPECT_EQ(second.getRateNum(), 60);
    EXPECT_EQ(second.getRewardType(), 3);
    EXPECT_EQ(second.getFinishNum(), 0);
    EXPECT_EQ(second.getCoinsNum(), 12);
    EXPECT_EQ(second.getBannerID(), 0);
}

TEST_F(SongWaveMangerTest, FreshInstallCollectsTowardRowZero) {
    writeWeights({50, 30, 20});
    waves().init();
    EXPECT_EQ(waves().getRewardID(), 0);
    EXPECT_EQ(waves().getCurSongWaveNumber(), 0);
    EXPECT_EQ(waves().getRewardSongWaveNumber(), 100);
    // init() itself saves the starting state, with the target taken from row 0.
    EXPECT_EQ(storage.values, ladder(0, 0, 100));
}

TEST_F(SongWaveMangerTest, DrawChoosesTheRowWhoseWeightsReachIt) {
    struct Case {
        int r;
        int row;
    };
    // Weights add up to inclusive bounds in hundredths of a percent: 50, 80 and 100 become 5000,
    // 8000 and 10000. A draw of 5000 therefore still belongs to row 0 and 5001 is the first of row
    // 1.
    const Case cases[] = {{0, 0}, {1, 0}, {5000, 0}, {5001, 1}, {8000, 1}, {8001, 2}, {9999, 2}};
    writeWeights({50, 30, 20});
    for (const Case& test : cases) {
        SCOPED_TRACE(test.r);
        startWith(ladder(2, 300, 300));
        std::srand(seedDrawing(test.r));
        waves().updateSongWaveReward();
        EXPECT_EQ(waves().getRewardID(), test.row);
        EXPECT_EQ(waves().getSongWaveModel()->getID(), test.row + 1);
        EXPECT_EQ(waves().getRewardSongWaveNumber(), 100 * (test.row + 1));
    }
}

TEST_F(SongWaveMangerTest, ZeroWeightFirstRowStillTakesADrawOfZero) {
    // Row 0 has the bound 0, which a draw of 0 reaches because bounds are inclusive; a draw of 1
    // goes on to row 1.
    writeWeights({0, 100});
    startWith(ladder(1, 200, 200));
    std::srand(seedDrawing(0));
    waves().updateSongWaveReward();
    EXPECT_EQ(waves().getRewardID(), 0);
    std::srand(seedDrawing(1));
    // The first draw spent all 200 tokens and set row 0's target of 100, so the tokens are filled
    // up again to allow a second draw.
    waves().setCurSongWaveNumber(100);
    waves().updateSongWaveReward();
    EXPECT_EQ(waves().getRewardID(), 1);
}

TEST_F(SongWaveMangerTest, SurplusCarriesOverAndIsSavedAcrossARestart) {
    writeWeights({50, 30, 20});
    startWith(ladder(0, 130, 100));
    // 6000 lies between the bounds 5000 and 8000, so row 1 follows with its target of 200. The old
    // target is taken off the tokens: 130 - 100 leaves 30.
    std::srand(seedDrawing(6000));
    waves().updateSongWaveReward();
    EXPECT_EQ(waves().getCurSongWaveNumber(), 30);

    const engine::StoredValues saved = storage.values;
    startWith(saved);
    EXPECT_EQ(storage.values, ladder(1, 30, 200));
    EXPECT_EQ(waves().getRewardID(), 1);
    EXPECT_EQ(waves().getCurSongWaveNumber(), 30);
    EXPECT_EQ(waves().getRewardSongWaveNumber(), 200);
}

TEST_F(SongWaveMangerTest, BelowTheTargetNothingIsDrawn) {
    writeWeights({50, 30, 20});
    startWith(ladder(2, 299, 300));
    std::srand(seedDrawing(0));
    waves().updateSongWaveReward();
    EXPECT_EQ(storage.values, ladder(2, 299, 300));
    // The seed makes the next number 0. Had the update called rand(), this line would see the
    // number after it.
    EXPECT_EQ(std::rand() % 10000, 0) << "the draw was not taken";
}

TEST_F(SongWaveMangerTest, DrawPastWeightsShortOf100ChangesNothingUntilALaterDraw) {
    writeWeights({40, 40});
    startWith(ladder(0, 150, 100));
    // The bounds are 4000 and 8000, so 8001 reaches no row. The tokens are not spent, which leaves
    // 150 against a target of 100 and lets the next update draw again.
    std::srand(seedDrawing(8001));
    waves().updateSongWaveReward();
    EXPECT_EQ(storage.values, ladder(0, 150, 100));
    EXPECT_GE(waves().getCurSongWaveNumber(), waves().getRewardSongWaveNumber());

    std::srand(seedDrawing(8000));
    waves().updateSongWaveReward();
    EXPECT_EQ(storage.values, ladder(1, 50, 200));
}

TEST_F(SongWaveMangerTest, SavedRewardOutsideTheTableStartsAgainAtRowZeroKeepingTheTokens) {
    writeWeights({50, 50});
    // With two rows, 2 is just past the end and -1 before the start. The saved target of 400 is
    // replaced by row 0's 100, while the 70 tokens stay.
    for (int rewardID : {2, -1}) {
        SCOPED_TRACE(rewardID);
        startWith(ladder(rewardID, 70, 400));
        EXPECT_EQ(waves().getSongWaveModel()->getID(), 1);
        EXPECT_EQ(storage.values, ladder(0, 70, 100));
    }
}

TEST_F(SongWaveMangerTest, EmptyTableLeavesTheLadderInert) {
    writeResource(rewardTable, tableHeaders);
    // The second store has 500 tokens for a target of 100, enough for a draw if there were rows.
    // Neither init() nor the update may touch the saved values, so the progress is still there
    // afterwards.
    for (const engine::StoredValues& saved : {engine::StoredValues{}, ladder(3, 500, 100)}) {
        startWith(saved);
        EXPECT_EQ(waves().getSongWaveRewardCount(), 0);
        EXPECT_EQ(waves().getSongWaveModel(), nullptr);
        waves().updateSongWaveReward();
        EXPECT_EQ(storage.values, saved);
    }
}

} // namespace
