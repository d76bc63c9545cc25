#pragma once

#include "game/data/GameData.h"
#include "game/data/NotificationPayloads.h"
#include "game/data/songs/SongManger.h"
#include "game/data/songs/SongRecordManager.h"
#include "game/gameplay/FGUIBlockLayer.h"
#include "game/gameplay/RunNotifications.h"
#include "game/gameplay/scene/FGUIGameScene.h"

#include "../GameplayFixture.h"

#include <string>
#include <vector>

/// A song of the test's own catalogue, and a run of it opened as the game opens one, through the real scene.
class GameSceneFixture : public GameplayFixture {
protected:
    static constexpr int songID = 10001;
    /// The test chart's tempo: a beat is half a second.
    static constexpr double beat = 0.5;

    /// A tap at each of the beats, on the lanes in turn.
    static std::vector<std::string> taps(const std::vector<int>& beats) {
        std::vector<std::string> notes;
        for (size_t index = 0; index < beats.size(); ++index)
            notes.push_back(engine::format(R"({"beat":[%d,0,1],"column":%zu})", beats[index], index % 4));
        return notes;
    }

    GameSceneFixture() {
        // The catalogue's tutorial song stands in for every lookup, so it is there too; both play its audio.
        writeResource("data/song_list.csv",
                      "songID,listID,songName,author,coverID,songType,rewardCount,unlockType,unlockNum,hardState,"
                      "songTag,songNote,songFile,listenFile,listenBPM,elseSpeed,fileType,normalBlockStart,"
                      "trySongTime,activityTag\nid\ntype\n"
                      "19002,1,Tutorial,Velmora,1,1,10,0,0,1,0,19002,19002,19002_listen,96,1,0,0,45,\n"
                      "10001,2,Little Song,Tester,1,1,10,0,0,3,0,scene_test,19002,19002_listen,120,1,0,0,10,\n");
        engine::Engine::instance().notifications().observe(
            listener, notifyChangeBlockJudge,
            [this](engine::Object* payload) { judges.push_back(dynamic_cast<CComob*>(payload)->judge); });
    }

    /// Reads the test's catalogue and the records of its songs.
    static void loadCatalogue() {
        SongManger::getInstance()->init();
        SongRecordManager::getInstance()->init();
    }

    /// Opens the run of the song with these notes, as the tutorial's start opens it, and lets the scene take over.
    FGUIGameScene& openRun(const std::vector<std::string>& notes, bool firstGame = false) {
        std::string chart = R"({"time":[{"beat":[0,0,1],"bpm":120.0}],"note":[)";
        for (const std::string& note : notes)
            chart += note + ",";
        writeResource("song/scene_test.mc", chart + R"({"beat":[99,0,1]}]})");
        GameData::getInstance()->setIsFirstGame(firstGame);
        loadCatalogue();
        SongRecordManager::getInstance()->startPlayGame(songID, true, 0, false);
        auto* running = takeOver<FGUIGameScene>();
        return *running;
    }

    ui::Component& main() { return *root->child<ui::Component>("main"); }
    FGUIBlockLayer& field() {
        for (const engine::Ref<engine::Node>& child : root->getChildren())
            if (auto* layer = dynamic_cast<FGUIBlockLayer*>(child.get()))
                return *layer;
        throw std::logic_error("no play field");
    }
    bool shows(const std::string& path) {
        const ui::Object* object = main().optionalChild(path);
        return object && object->isVisible();
    }
    ui::Object* onRoot(const std::string& name) { return root->optionalChild(name); }

    /// Presses start and waits for the lead-in, until the first tiles are on the field.
    void startPlaying() {
        tap(*main().child("m_startBtn"));
        while (!field().hasBegun())
            step(frame);
    }

    /// Steps until the play clock reaches `seconds`, at most 20 s of game time.
    void untilClock(double seconds) {
        for (int frames = 0; field().getPlayClock() + 1e-9 < seconds && frames < 1200; ++frames)
            step(frame);
    }

    /// Touches the tile of the chart's note when it is due, `late` seconds after its time, and lifts the finger.
    void hit(int note, double late = 0) {
        const SongNoteModel* model = SongManger::getInstance()->getSong()->getSongNoteModel(note);
        untilClock(model->getStartTime() / 1000 + late);
        for (const engine::Ref<FGUIBlockNote>& tile : field().getTiles())
            if (tile->getSongNoteModel() == model) {
                const engine::Vec2 point = tile->headPoint();
                engine::Engine::instance().touchDown(2, point);
                step(frame);
                engine::Engine::instance().touchUp(2, point);
                return;
            }
        ADD_FAILURE() << "note " << note << " is not on the field";
    }

    /// How many calls of that Java method the game made.
    int javaCalls(const std::string& method) const {
        return static_cast<int>(
            std::ranges::count_if(java.calls, [&](const engine::JavaCall& call) { return call.method == method; }));
    }

    engine::Ref<engine::Object> listener = engine::make<engine::Object>();
    std::vector<int> judges;
};
