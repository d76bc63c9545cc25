#pragma once

#include "engine/Object.h"
#include "engine/Singletons.h"

#include <string>

/// The game's side of the engine's music and sound effects: it finds and plays songs, previews and effects.
class SongManger : public engine::Object {
public:
    static SongManger* getInstance();

    ~SongManger() override = default;

    /// Plays an effect once: not looping, at its own pitch, centred, at full gain. It does not look at the sound
    /// switch; the game plays its effects through `GameData::playEffect`, which does.
    void playEffect(const std::string& path);

private:
    friend SongManger* engine::single<SongManger>();

    SongManger() = default;
};
