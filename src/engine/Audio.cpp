/*
 * Looks up each sound's resource name among the game's files and hands the full path to the
 * speaker device. A name without a file never reaches the speaker. The last music name and volume
 * are kept here for the getters.
 */
#include "engine/Audio.h"

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/devices/Speaker.h"

#include <algorithm>

namespace engine {

std::string Audio::resolve(const std::string& name) const {
    std::string path = _files.fullPath(name);
    if (path.empty())
        log::warnOnce("Missing sound " + name);
    return path;
}

void Audio::playBackgroundMusic(const std::string& name, bool loop, double start, bool) {
    // Remembered even when the file is missing; that case also stops the old music, so it does not
    // play on under the new name.
    _music = name;
    if (const std::string path = resolve(name); !path.empty())
        _speaker.playMusic(path, loop, std::max(0.0, start));
    else
        _speaker.stopMusic();
}

void Audio::stopBackgroundMusic(bool) {
    _music.clear();
    _speaker.stopMusic();
}

void Audio::setBackgroundMusicVolume(float volume) {
    _volume = std::clamp(volume, 0.f, 1.f);
    _speaker.setMusicVolume(_volume);
}

void Audio::preloadBackgroundMusic(const std::string& name) {
    if (const std::string path = resolve(name); !path.empty())
        _speaker.preloadMusic(path);
}

void Audio::playEffect(const std::string& name, bool, float, float, float) {
    if (const std::string path = resolve(name); !path.empty())
        _speaker.playEffect(path);
}

void Audio::preloadEffect(const std::string& name) {
    if (const std::string path = resolve(name); !path.empty())
        _speaker.preloadEffect(path);
}

} // namespace engine
