#pragma once

#include "game/data/GameData.h"
#include "game/data/songs/SongRecordManager.h"

#include "gameplay/GameplayFixture.h"

#include <string>

/// The game's screens on the built resources: the catalogue and its records, the shared look and the language, a
/// running scene with its UI root, and real touches on objects found by path. Song covers and the flag of no
/// particular country are stand-ins, as the test display reads only the size of a PNG: an avatar and a flag always
/// have a picture.
class ScreenFixture : public GameplayFixture {
protected:
    ScreenFixture() {
        readCatalogue();
        for (const auto& record : SongRecordManager::getInstance()->getRecords())
            if (record && record->getCoverID() != 0)
                writeResource("cover/" + std::to_string(record->getCoverID()) + ".png", "2x2");
        writeResource("country/Aearth.jpg", "2x2");
    }

    /// The game stops and starts again on the same store, and reads the catalogue and its records; no scene runs.
    void restart() {
        GameplayFixture::restart();
        readCatalogue();
    }

    static GameData& data() { return *GameData::getInstance(); }

    /// A real touch on the middle of the object at `path`.
    void tap(const std::string& path) {
        if (ui::Object* object = root->findPath(path))
            GameplayFixture::tap(*object);
        else
            ADD_FAILURE() << "nothing to tap at " << path;
    }
    using GameplayFixture::tap;

    void post(const char* name) { engine::Engine::instance().notifications().post(name); }

    /// The calls of a Java method, by name.
    int calls(const std::string& method) const {
        return static_cast<int>(
            std::ranges::count_if(java.calls, [&](const engine::JavaCall& call) { return call.method == method; }));
    }

private:
    static void readCatalogue() {
        SongManger::getInstance()->init();
        SongRecordManager::getInstance()->init();
    }
};
