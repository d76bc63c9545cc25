/*
 * Puts the popup for one recommended song on the root, taps its buttons and checks the unlock, the
 * started song and the sounds or alerts. offer() sets up the songs, creates the popup and steps
 * one frame, so anything the popup must open with is prepared before it. An unlocked song starts
 * straight from m_freePlayBtn. A locked one starts from m_playBtn after a watched video, and stays
 * locked if the video is cancelled or missing.
 */
#include "game/screens/home/FGUIRecommendLayer.h"

#include "ui/Loader.h"

#include "SongListFixture.h"

namespace {

using songlist::Video;

class FGUIRecommendLayerTest : public songlist::SongListFixture {
protected:
    // The member keeps a reference of its own, so the result can still be asked for its parent
    // after the close button has taken the popup off the root.
    FGUIRecommendLayer& offer(int songID) {
        initSongs();
        popup = FGUIRecommendLayer::create(&record(songID), true);
        root->addChild(popup, 9999);
        step(frame);
        return *popup;
    }

    // Returns 0 when no song has started, so tests can compare IDs without a null check.
    int startedSong() const {
        const SongRecordModel* started = SongRecordManager::getInstance()->getCurPlaySong();
        return started ? started->getSongID() : 0;
    }

    engine::Ref<FGUIRecommendLayer> popup;
};

TEST_F(FGUIRecommendLayerTest, ShowsTheOfferedSongAndEasesIn) {
    FGUIRecommendLayer& shown = offer(10003);
    EXPECT_EQ(shown.getSize(), (engine::Size{720, 1280}));
    EXPECT_EQ(shown.child("m_title")->getText(), "New song!");
    EXPECT_EQ(shown.child("m_songName")->getText(), "Waves");
    EXPECT_EQ(shown.child("m_author")->getText(), "Composer 10003");
    EXPECT_EQ(shown.child<ui::Loader>("m_songIcon.icon")->getIcon(), "cover/3.png");
    EXPECT_LT(shown.child("dim")->getAlpha(), 1) << "the popup is still coming in";
    wait(1);
    EXPECT_EQ(shown.child("dim")->getAlpha(), 1);
    tap(shown.child("m_closeBtn"));
    EXPECT_EQ(shown.getParent(), nullptr);
}

TEST_F(FGUIRecommendLayerTest, AnUnlockedSongPlaysFreeAndIsNotUnlockedAgain) {
    initSongs();
    // offer() calls initSongs() again, and this unlock has to outlast that. The total must then
    // stay at 1 after playing.
    SongRecordManager::getInstance()->saveUnlock(10003, true, "reward", false);
    FGUIRecommendLayer& shown = offer(10003);
    EXPECT_FALSE(shown.child("m_playBtn")->isVisible());
    tap(shown.child("m_freePlayBtn"));
    EXPECT_EQ(player().getSelectSongType(), 333);
    EXPECT_EQ(startedSong(), 10003);
    EXPECT_EQ(SongRecordManager::getInstance()->getTotalUnlockSong(), 1);
    EXPECT_EQ(effects(), std::vector<std::string>{"sound/startBtn.mp3"});
}

struct LockedOffer {
    Video video;
    bool starts;
};

class LockedOfferTest : public FGUIRecommendLayerTest, public testing::WithParamInterface<LockedOffer> {};

TEST_P(LockedOfferTest, ALockedSongPlaysAfterAWatchedVideo) {
    const LockedOffer locked = GetParam();
    // A cancelled video counts as available: it is shown and then broken off, while a missing one
    // leads to the alert.
    hostHasVideo(locked.video != Video::Missing);
    FGUIRecommendLayer& shown = offer(10002);
    EXPECT_FALSE(shown.child("m_freePlayBtn")->isVisible());
    tap(shown.child("m_playBtn"));
    finishVideo(locked.video);
    EXPECT_EQ(record(10002).getIsUnlock(), locked.starts);
    EXPECT_EQ(SongRecordManager::getInstance()->getVideoUnlockSong(), locked.starts ? 1 : 0);
    EXPECT_EQ(startedSong(), locked.starts ? 10002 : 0);
    EXPECT_EQ(player().getSelectSongType(), locked.starts ? 333 : 0);
    EXPECT_EQ(shown.getParent(), root.get()) << "only the new scene takes the popup away";
    if (locked.video == Video::Missing)
        EXPECT_EQ(alerts(), std::vector<std::string>{"No video is ready right now. Please try again later."});
    else
        EXPECT_EQ(videoPlacements(), std::vector<std::string>{"newsong"});
}

INSTANTIATE_TEST_SUITE_P(Videos, LockedOfferTest,
                         testing::Values(LockedOffer{Video::Watched, true}, LockedOffer{Video::Cancelled, false},
                                         LockedOffer{Video::Missing, false}));

} // namespace
