#include "DriverSteps.h"
#include "FailOnLogFixture.h"

#include "game/data/GameData.h"
#include "game/data/songs/SongManger.h"
#include "game/data/songs/SongRecordManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using support::Driver;

/// Every song of the shipped catalogue, played by real touches from a fresh install: the tutorial, then from each
/// result the next song of the list, unlocked by a video where it is locked, until the list comes round to its start.
class CatalogueTest : public FailOnLogFixture {
protected:
    /// The song row after this one in the list, round to the first song after the last.
    static int songAfter(int song) {
        const SongRecordManager& records = *SongRecordManager::getInstance();
        int first = 0;
        bool passed = false;
        for (int index = 0; index < records.getRecordCount(); ++index) {
            const SongRecordModel& record = *records.getRecordByIndex(index);
            if (!record.isSong())
                continue;
            if (passed)
                return record.getSongID();
            first = first ? first : record.getSongID();
            passed = record.getSongID() == song;
        }
        return first;
    }

    Driver game{{}};
};

TEST_F(CatalogueTest, EverySongPlaysToItsEndWithoutAMissAndScoresTenThousandAndItsUnits) {
    ASSERT_DONE(game.start());
    ASSERT_NO_FATAL_FAILURE(playTheTutorial(game));
    const SongRecordManager& records = *SongRecordManager::getInstance();
    std::vector<int> played{records.getCurPlaySong()->getSongID()};
    int catalogue = 0;
    for (int index = 0; index < records.getRecordCount(); ++index)
        catalogue += records.getRecordByIndex(index)->isSong();

    for (;;) {
        const SongModel& chart = *SongManger::getInstance()->getSong();
        SCOPED_TRACE(chart.getSongID());
        EXPECT_EQ(GameData::getInstance()->getSongScore(), 10000 + chart.getBlockScoreNumber());
        EXPECT_EQ(GameData::getInstance()->getPerfectPlusNumber(), chart.getBlockScoreNumber()) << "every hit perfect";
        ASSERT_NO_FATAL_FAILURE(clearTheResult(game));

        if (static_cast<int>(played.size()) == catalogue)
            break;
        const int next = songAfter(played.back());
        ASSERT_DONE(game.tap(game.find("m_Reset.n7") ? "m_Reset.n7" : "m_Reset.n5"));
        ASSERT_DONE(game.untilScene("FGUIDownLoadScene"));
        ASSERT_EQ(records.getCurPlaySong()->getSongID(), next);
        played.push_back(next);
        ASSERT_NO_FATAL_FAILURE(playFromTheStartTile(game));
    }
    std::sort(played.begin(), played.end());
    EXPECT_EQ(std::unique(played.begin(), played.end()), played.end()) << "every song of the list, once";
}

} // namespace
