#pragma once

#include <string>

namespace engine {

class Files;
class Speaker;

/// The game's music and effects, by resource name. A name that no search path has is logged once and is silent.
class Audio {
public:
    Audio(Speaker& speaker, const Files& files) : _speaker(speaker), _files(files) {}

    /// Starts at once, `start` seconds in, replacing any music. `fresh` asks for the file to be opened anew rather
    /// than continued, which is what a run needs.
    void playBackgroundMusic(const std::string& name, bool loop, double start = 0, bool fresh = false);
    void stopBackgroundMusic(bool release = false);
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const { return _volume; }
    void preloadBackgroundMusic(const std::string& name);
    /// Whatever music was asked for last, or empty after a stop.
    const std::string& currentMusic() const { return _music; }

    void playEffect(const std::string& name, bool loop = false, float pitch = 1, float pan = 0, float gain = 1);
    void preloadEffect(const std::string& name);

private:
    std::string resolve(const std::string& name) const;

    Speaker& _speaker;
    const Files& _files;
    float _volume = 1;
    std::string _music;
};

} // namespace engine
