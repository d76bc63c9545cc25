#pragma once

#include "engine/devices/Speaker.h"

#include <SDL_mixer.h>

#include <string>
#include <unordered_map>
#include <vector>

namespace backends {

/// Music and effects on SDL2_mixer, 44100 Hz stereo with a buffer of 512 frames. Without a sound device the game
/// runs silently: the constructor logs one warning, and every call then does nothing.
class SdlSpeaker final : public engine::Speaker {
public:
    /// Starts SDL's audio subsystem, which the speaker stops again as it goes.
    SdlSpeaker();
    ~SdlSpeaker() override;
    SdlSpeaker(const SdlSpeaker&) = delete;
    SdlSpeaker& operator=(const SdlSpeaker&) = delete;

    bool isOpen() const { return _frequency > 0; }
    /// Seconds from the moment a sample is mixed until the device plays it; 0 without a device.
    double outputDelay() const override;

    void playMusic(const std::string& path, bool loop, double start) override;
    void stopMusic() override;
    void setMusicVolume(float volume) override;
    void preloadMusic(const std::string& path) override;

    void playEffect(const std::string& path) override;
    void preloadEffect(const std::string& path) override;

private:
    struct LoadedMusic {
        std::string path;
        Mix_Music* music;
    };

    bool open();
    void close();
    Mix_Music* music(const std::string& path);
    Mix_Chunk* effect(const std::string& path);

    int _frequency = 0;
    /// The most recently used last; the one playing is never freed.
    std::vector<LoadedMusic> _musics;
    Mix_Music* _playing = nullptr;
    /// Null for a file that cannot be decoded, so that it is tried once.
    std::unordered_map<std::string, Mix_Chunk*> _effects;
};

} // namespace backends
