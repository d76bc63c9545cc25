/*
 * Plays the shipped tutorial chart for its first twelve tap notes and checks that tiles, play
 * clock and music agree. The fixture opens the song and keeps the UI root of the running scene.
 * The test finds the play field under that root, waits for each note's time, measures the tile's
 * head against the judge line and only then touches it.
 */
#include "game/data/GameData.h"
#include "game/data/songs/SongManger.h"
#include "game/data/songs/SongRecordManager.h"
#include "game/gameplay/FGUIBlockLayer.h"
#include "game/gameplay/scene/FGUIGameScene.h"

#include "../GameplayFixture.h"

#include <cmath>

namespace {

/// The shipped tutorial song, opened as a fresh installation's start opens it.
class TutorialRunTest : public GameplayFixture {
protected:
    TutorialRunTest() {
        SongManger::getInstance()->init();
        SongRecordManager::getInstance()->init();
        GameData::getInstance()->setIsFirstGame(false);
        SongRecordManager::getInstance()->startPlayGame(19002, true, 0, false);
        step(frame);
        // The cast to a reference throws std::bad_cast when the running scene is of another type,
        // so a wrong start fails here and not later in a test.
        root = dynamic_cast<FGUIGameScene&>(*engine::Engine::instance().getRunningScene()).getUIRoot();
    }

    FGUIBlockLayer& field() {
        for (const engine::Ref<engine::Node>& child : root->getChildren())
            if (auto* layer = dynamic_cast<FGUIBlockLayer*>(child.get()))
                return *layer;
        throw std::logic_error("no play field");
    }
};

TEST_F(TutorialRunTest, TilesMeetTheJudgeLineWhenTheirNotesSound) {
    tap(*root->child("main.m_startBtn"));
    // The tiles that are not taps pass unplayed, and cost nothing meanwhile.
    GameData::getInstance()->setIsReliveProtect(true);
    const size_t warmUps = speaker.music.size();
    ASSERT_TRUE(until([&] { return field().hasBegun(); }));
    ASSERT_EQ(speaker.music.size(), warmUps + 1) << "the song starts with its first tiles";
    EXPECT_EQ(speaker.music.back().start, 0);
    const double musicStart = engine::Engine::instance().time();

    const SongModel& song = *SongManger::getInstance()->getSong();
    const float scrollPerFrame = GameData::getInstance()->getSongMoveSpeed() * static_cast<float>(frame);
    const float judgeLine = 1280 * 0.65f;
    int checked = 0;
    for (int index = 0; index < song.getSongNoteCount() && checked < 12; ++index) {
        const SongNoteModel& note = *song.getSongNoteModel(index);
        if (note.getBlockType() != 1101 && note.getBlockType() != 1102)
            continue;
        const double due = note.getStartTime() / 1000.0;
        ASSERT_TRUE(until([&] { return field().getPlayClock() >= due; }));
        SCOPED_TRACE(note.getStartTime());
        // The play clock is the music's own position: neither runs ahead of the other.
        EXPECT_NEAR(field().getPlayClock(), engine::Engine::instance().time() - musicStart, 1e-6);
        for (const engine::Ref<FGUIBlockNote>& tile : field().getTiles())
            if (tile->getSongNoteModel() == &note) {
                const double late = field().getPlayClock() - due;
                // The wait ends on the first frame at or past the note's time, and by then the
                // head has scrolled a little below the line. At 1280 pixels a second, 0.01 s late
                // would put it at 832 + 12.8 = 844.8.
                EXPECT_NEAR(tile->headPoint().y, judgeLine + late * GameData::getInstance()->getSongMoveSpeed(), 0.5);
                EXPECT_LT(std::abs(tile->headPoint().y - judgeLine), scrollPerFrame);
                ++checked;
                // Played where it stands, so that the run goes on.
                const engine::Vec2 point = tile->headPoint();
                engine::Engine::instance().touchDown(2, point);
                engine::Engine::instance().touchUp(2, point);
                // The loop ends with the touch, which may change the list being walked.
                break;
            }
    }
    EXPECT_EQ(checked, 12);
    EXPECT_EQ(GameData::getInstance()->getPerfectPlusNumber() + GameData::getInstance()->getPerfectNumber(), 12);
}

} // namespace
