/*
 * Plays one-shot sound effects by handing them to the engine's audio with fixed settings.
 */
#include "game/data/SongManger.h"

#include "engine/Engine.h"

SongManger* SongManger::getInstance() {
    return engine::single<SongManger>();
}

void SongManger::playEffect(const std::string& path) {
    engine::Engine::instance().audio().playEffect(path, false, 1.0f, 0.0f, 1.0f);
}
