#pragma once

#include "game/data/GameData.h"
#include "game/data/songs/SongRecordManager.h"

#include "gameplay/GameplayFixture.h"

#include <string>

/// The game's screens on the built resources: the catalogue and its records, the shared look and the language, a
/// running scene with its UI root, and real touches on objects found by path. Song covers are stand-ins, so that
/// an avatar always has a picture.
class ScreenFixture : public GameplayFixture {
protected:
    ScreenFixture() {
        SongManger::getInstance()->init();
        SongRecordManager::getInstance()->init();
        for (const auto& record : SongRecordManager::getInstance()->getRecords())
            if (record && record->getCoverID() != 0)
                writeResource("cover/" + std::to_string(record->getCoverID()) + ".png", "2x2");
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
};
