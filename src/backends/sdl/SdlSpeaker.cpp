#include "backends/sdl/SdlSpeaker.h"

#include "engine/Log.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace backends {
namespace {

constexpr int kFrequency = 44100;
constexpr int kBufferFrames = 512;
constexpr int kEffectChannels = 32;
/// Songs alternate with the menu music, so a few stay decoded.
constexpr size_t kLoadedMusics = 3;

} // namespace

SdlSpeaker::SdlSpeaker() {
    if (!open())
        engine::log::warning(engine::format("No sound device: the game runs silently (%s)", SDL_GetError()));
}

SdlSpeaker::~SdlSpeaker() {
    if (isOpen())
        close();
}

bool SdlSpeaker::open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, 2, kBufferFrames) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    Mix_AllocateChannels(kEffectChannels);
    Mix_QuerySpec(&_frequency, nullptr, nullptr);
    return true;
}

void SdlSpeaker::close() {
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    for (const LoadedMusic& loaded : _musics)
        Mix_FreeMusic(loaded.music);
    for (const auto& [path, chunk] : _effects)
        if (chunk)
            Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    _frequency = 0;
}

double SdlSpeaker::outputDelay() const {
    // SDL tells nothing of the latency behind its own buffer.
    return isOpen() ? static_cast<double>(kBufferFrames) / _frequency : 0;
}

void SdlSpeaker::playMusic(const std::string& path, bool loop, double start) {
    if (!isOpen())
        return;
    Mix_Music* next = music(path);
    if (!next)
        return stopMusic();
    // Starting and seeking in one call, under the mixer's lock, so that no buffer from the file's beginning slips
    // out before the seek. The decoders cut the position down to a whole sample; half a sample more makes that the
    // nearest one.
    const double position = start > 0 ? start + 0.5 / kFrequency : 0;
    if (Mix_FadeInMusicPos(next, loop ? -1 : 1, 0, position) != 0) {
        engine::log::warnOnce(engine::format("Cannot play the music %s (%s)", path.c_str(), Mix_GetError()));
        return stopMusic();
    }
    _playing = next;
}

void SdlSpeaker::stopMusic() {
    if (!isOpen())
        return;
    Mix_HaltMusic();
    _playing = nullptr;
}

void SdlSpeaker::setMusicVolume(float volume) {
    if (isOpen())
        Mix_VolumeMusic(static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

void SdlSpeaker::preloadMusic(const std::string& path) {
    if (isOpen())
        music(path);
}

void SdlSpeaker::playEffect(const std::string& path) {
    if (!isOpen())
        return;
    // With every channel busy the effect is left out, as a player would not hear it among the others.
    if (Mix_Chunk* chunk = effect(path))
        Mix_PlayChannel(-1, chunk, 0);
}

void SdlSpeaker::preloadEffect(const std::string& path) {
    if (isOpen())
        effect(path);
}

Mix_Music* SdlSpeaker::music(const std::string& path) {
    const auto found = std::find_if(_musics.begin(), _musics.end(), [&](const auto& m) { return m.path == path; });
    if (found != _musics.end()) {
        std::rotate(found, found + 1, _musics.end());
        return _musics.back().music;
    }
    Mix_Music* loaded = Mix_LoadMUS(path.c_str());
    if (!loaded) {
        engine::log::warnOnce(engine::format("Cannot decode the music %s (%s)", path.c_str(), Mix_GetError()));
        return nullptr;
    }
    if (_musics.size() >= kLoadedMusics) {
        const auto oldest =
            std::find_if(_musics.begin(), _musics.end(), [&](const auto& m) { return m.music != _playing; });
        Mix_FreeMusic(oldest->music);
        _musics.erase(oldest);
    }
    _musics.push_back({path, loaded});
    return loaded;
}

Mix_Chunk* SdlSpeaker::effect(const std::string& path) {
    const auto [found, added] = _effects.try_emplace(path, nullptr);
    if (added) {
        found->second = Mix_LoadWAV(path.c_str());
        if (!found->second)
            engine::log::warnOnce(engine::format("Cannot decode the effect %s (%s)", path.c_str(), Mix_GetError()));
    }
    return found->second;
}

} // namespace backends
