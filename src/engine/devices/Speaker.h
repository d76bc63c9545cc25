#pragma once

#include <string>

namespace engine {

/// Plays one music and any number of effects. Paths are full paths of existing files; one that cannot be decoded
/// is logged once, by name, and stays silent.
class Speaker {
public:
    virtual ~Speaker() = default;

    /// Replaces any music and starts at once, `start` seconds into the file.
    virtual void playMusic(const std::string& path, bool loop, double start) = 0;
    virtual void stopMusic() = 0;
    /// From 0 to 1; it holds for later music too.
    virtual void setMusicVolume(float volume) = 0;
    virtual void preloadMusic(const std::string& path) = 0;

    virtual void playEffect(const std::string& path) = 0;
    virtual void preloadEffect(const std::string& path) = 0;

    /// Seconds from handing a sample to the device until it is heard; 0 without a device.
    virtual double outputDelay() const { return 0; }
};

} // namespace engine
