// The tiles of every song fall on the notes that its audio sounds.
//
// What is decoded: the song's MP3, as the game plays it, by the game's speaker on SDL2_mixer (which decodes MP3 with
// mpg123 and honours the encoder's delay and padding that lame notes in the file), from its first sample. The mix is
// caught after the mixer through SDL's disk driver running as fast as it can, and made mono. The tiles are read by
// the game's catalogue and chart loader: every note but the background marks, due at its start time.
// How onsets are found: at a moment, the spectrum of the 2048 samples after it is compared with that of the 2048
// before it, each weighted most at the moment, and the decibels by which the bins from 100 Hz to 3 kHz grow are
// summed; that strength is taken every 32 samples (0.73 ms). A tile's onset is the moment of the strongest rise
// within 30 ms of its time, placed again to a fraction of a millisecond with windows that fall off fast. Its offset
// is that onset less the tile's time. Two synthetic cases prove the tools: clicks at known samples come back from
// the build's own encoding within a millisecond, and notes rendered at known times in a reverberant room are found
// to about a millisecond, one that is 14 ms late included.

#include "backends/sdl/SdlSpeaker.h"
#include "engine/Log.h"
#include "game/data/songs/SongManger.h"

#include "Scratch.h"
#include "ShippedResources.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int sampleRate = 44100;
constexpr int hop = 32;
constexpr double searchMs = 30;
constexpr double toleranceMs = 10;

double toMs(double samples) {
    return samples * 1000.0 / sampleRate;
}

/// Sets an environment variable for the life of the object, and puts the old value back.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value) : _name(name) {
        if (const char* old = std::getenv(name))
            _old = old;
        ::setenv(name, value, 1);
    }
    ~ScopedVariable() { _old ? ::setenv(_name, _old->c_str(), 1) : ::unsetenv(_name); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* _name;
    std::optional<std::string> _old;
};

/// What the mixer gives out from the buffer in which the music starts to the one in which it ends, as mono.
class MixCapture {
public:
    /// Runs on the audio thread, under the mixer's lock, after the music of the buffer is mixed: the music playing
    /// now was playing when the buffer began, so the first buffer kept starts with the music's first sample.
    static void mixed(void* capture, Uint8* stream, int bytes) {
        auto& self = *static_cast<MixCapture*>(capture);
        if (self._done)
            return;
        const bool playing = Mix_PlayingMusic() != 0;
        if (!playing && self._mono.empty())
            return;
        const auto* samples = reinterpret_cast<const int16_t*>(stream);
        for (int frame = 0; frame < bytes / 4; ++frame)
            self._mono.push_back((samples[2 * frame] + samples[2 * frame + 1]) / 65536.0f);
        if (!playing)
            self._done = true;
    }

    bool done() const { return _done; }
    /// Read once `done()` holds.
    const std::vector<float>& mono() const { return _mono; }

private:
    std::vector<float> _mono;
    std::atomic<bool> _done = false;
};

/// The song's audio as the game plays it: its own speaker, at the speaker's rate and format, from the start.
std::vector<float> decodeAsTheGamePlays(const std::string& path) {
    const ScopedVariable driver("SDL_AUDIODRIVER", "disk");
    const ScopedVariable file("SDL_DISKAUDIOFILE", "/dev/null");
    const ScopedVariable delay("SDL_DISKAUDIODELAY", "0");
    MixCapture capture;
    {
        backends::SdlSpeaker speaker;
        if (!speaker.isOpen())
            return {};
        int frequency = 0, channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&frequency, &format, &channels);
        EXPECT_TRUE(frequency == sampleRate && format == AUDIO_S16SYS && channels == 2)
            << "the capture reads this format";
        Mix_SetPostMix(&MixCapture::mixed, &capture);
        speaker.playMusic(path, false, 0);
        const bool started = Mix_PlayingMusic() != 0;
        EXPECT_TRUE(started) << "the music of " << path << " plays";
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (started && !capture.done() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        Mix_SetPostMix(nullptr, nullptr);
    }
    if (!capture.done()) {
        ADD_FAILURE() << "the music of " << path << " plays to its end";
        return {};
    }
    return capture.mono();
}

/// A complex FFT of one power-of-two size, in place.
class Fourier {
public:
    explicit Fourier(size_t size) : _size(size), _turns(size / 2) {
        for (size_t k = 0; k < size / 2; ++k)
            _turns[k] = std::polar(1.0f, static_cast<float>(-2 * std::numbers::pi * k / size));
    }

    void operator()(std::vector<std::complex<float>>& data) const {
        for (size_t i = 1, j = 0; i < _size; ++i) {
            size_t bit = _size >> 1;
            for (; j & bit; bit >>= 1)
                j ^= bit;
            j ^= bit;
            if (i < j)
                std::swap(data[i], data[j]);
        }
        for (size_t length = 2; length <= _size; length <<= 1)
            for (size_t start = 0; start < _size; start += length)
                for (size_t k = 0; k < length / 2; ++k) {
                    const std::complex<float> odd = data[start + k + length / 2] * _turns[k * (_size / length)];
                    data[start + k + length / 2] = data[start + k] - odd;
                    data[start + k] += odd;
                }
    }

private:
    size_t _size;
    std::vector<std::complex<float>> _turns;
};

/// Finds where notes begin, by how much the spectrum just after a moment outgrows the spectrum just before it.
/// Each side goes through a half window whose weight is highest at the moment and falls away from it; the decibels by
/// which the bins from 100 Hz to 3 kHz grow, summed, are the strength of an onset there. Apart in frequency, a new
/// note stands out from those that still ring, even when it is softer than they are. Two windows do the work: a
/// long, linear one finds the note, and a short, exponential one, whose weight falls much faster away from the
/// moment, then places it to a fraction of a millisecond.
class OnsetDetector {
public:
    explicit OnsetDetector(const std::vector<float>& mono)
        : _mono(mono), _fourier(kSize), _long(kSize), _short(kSize), _data(kSize) {
        for (size_t k = 0; k < kSize; ++k) {
            _long[k] = 1.0f - static_cast<float>(k) / kSize;
            _short[k] = std::exp(-static_cast<float>(k) / kShortFall);
        }
    }

    /// The strongest onset within the search window of `ms`, in ms; none for a window outside the audio.
    std::optional<double> onsetNear(double ms) {
        const long centre = std::lround(ms * sampleRate / 1000);
        const long reach = std::lround(searchMs * sampleRate / 1000);
        const std::optional<double> found = peak(centre - reach, centre + reach, hop, _long);
        if (!found)
            return std::nullopt;
        const long coarse = std::lround(*found);
        return toMs(peak(coarse - kRefineReach, coarse + kRefineReach, kRefineStep, _short).value_or(coarse));
    }

private:
    static constexpr size_t kSize = 2048;
    /// Samples over which the short window falls to 1/e.
    static constexpr float kShortFall = 256;
    static constexpr long kRefineReach = 220;
    static constexpr long kRefineStep = 16;
    /// A floor near the quietest that the 16 bits of the audio can say, so that a rise out of silence stays finite.
    static constexpr float kFloor = 1e-7f;

    /// The sample of the strongest onset from `first` to `last`, every `step` samples, placed between the steps by
    /// the top of the parabola through the peak and its neighbours.
    std::optional<double> peak(long first, long last, long step, const std::vector<float>& weights) {
        std::vector<float> strengths;
        for (long at = first - step; at <= last + step; at += step)
            strengths.push_back(strength(at, weights));
        const auto top = std::max_element(strengths.begin() + 1, strengths.end() - 1);
        if (*top <= 0)
            return std::nullopt;
        const double left = top[-1], middle = top[0], right = top[1];
        const double bend = left - 2 * middle + right;
        const double shift = bend < 0 ? std::clamp(0.5 * (left - right) / bend, -0.5, 0.5) : 0.0;
        return first - step + ((top - strengths.begin()) + shift) * step;
    }

    /// The strength of an onset at the sample `at`; 0 where the windows do not fit in the audio.
    float strength(long at, const std::vector<float>& weights) {
        if (at < static_cast<long>(kSize) || at + static_cast<long>(kSize) > static_cast<long>(_mono.size()))
            return 0;
        // Both sides go through one transform: the one before as the real part, the one after as the imaginary.
        for (size_t k = 0; k < kSize; ++k)
            _data[k] = {_mono[at - 1 - k] * weights[k], _mono[at + k] * weights[k]};
        _fourier(_data);
        float rise = 0;
        for (size_t bin = 100 * kSize / sampleRate; bin <= 3000 * kSize / sampleRate; ++bin) {
            const std::complex<float> x = _data[bin], mirror = std::conj(_data[kSize - bin]);
            const float before = std::norm(0.5f * (x + mirror)), after = std::norm(0.5f * (x - mirror));
            rise += std::max(0.0f, 10 * std::log10((after + kFloor) / (before + kFloor)));
        }
        return rise;
    }

    const std::vector<float>& _mono;
    Fourier _fourier;
    std::vector<float> _long;
    std::vector<float> _short;
    std::vector<std::complex<float>> _data;
};

/// Offsets of the onsets from the tile times, in ms; a tile without an onset in reach counts as missed by the window.
std::vector<double> offsets(const std::vector<float>& mono, const std::vector<double>& tileMs) {
    OnsetDetector detector(mono);
    std::vector<double> found;
    for (const double ms : tileMs)
        found.push_back(detector.onsetNear(ms).value_or(ms + searchMs) - ms);
    return found;
}

struct Spread {
    double median = 0;
    double high = 0;
    double largest = 0;
};

/// Of the sizes of the offsets: the median, the 95th percentile and the largest.
Spread spreadOf(const std::vector<double>& offsets) {
    std::vector<double> sizes;
    for (const double offset : offsets)
        sizes.push_back(std::abs(offset));
    std::sort(sizes.begin(), sizes.end());
    if (sizes.empty())
        return {};
    const auto rank = [&](double share) { return sizes[static_cast<size_t>(std::ceil(share * sizes.size())) - 1]; };
    return {rank(0.5), rank(0.95), sizes.back()};
}

/// Stereo 32-bit float WAV, as the resource build masters its songs, with both channels alike.
void writeWave(const fs::path& path, const std::vector<float>& mono) {
    std::ofstream out(path, std::ios::binary);
    const auto put = [&](uint32_t value, int bytes) { out.write(reinterpret_cast<const char*>(&value), bytes); };
    const uint32_t data = static_cast<uint32_t>(mono.size() * 8);
    out << "RIFF";
    put(36 + data, 4);
    out << "WAVEfmt ";
    put(16, 4), put(3, 2), put(2, 2), put(sampleRate, 4), put(sampleRate * 8, 4), put(8, 2), put(32, 2);
    out << "data";
    put(data, 4);
    for (const float sample : mono)
        for (int channel = 0; channel < 2; ++channel)
            out.write(reinterpret_cast<const char*>(&sample), 4);
}

/// Encodes the wave into an MP3 with the resource build's own function for songs.
void encodeAsTheBuildDoes(const fs::path& wave, const fs::path& mp3) {
    const std::string script = "import sys, types, pathlib; sys.path.insert(0, sys.argv[1]); import songs; "
                               "p = pathlib.Path; songs.encode(types.SimpleNamespace(source=p(sys.argv[2])), "
                               "p(sys.argv[2]), p(sys.argv[3]))";
    const std::string command = "python3 -B -c '" + script + "' '" VELMORA_SOURCE_DIR "/tools/resources' '" +
                                wave.string() + "' '" + mp3.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

TEST(SongOnsetToolsTest, ClicksComeBackFromTheBuildsEncodingWhereTheyWere) {
    // Clicks at uneven places, so that no whole number of MP3 frames or mixer buffers lines them up.
    std::vector<float> source(3 * sampleRate, 0.0f);
    std::vector<long> clicks;
    for (long at = sampleRate / 10; at + 64 < static_cast<long>(source.size()); at += sampleRate / 4 + 311)
        clicks.push_back(at);
    for (const long at : clicks)
        for (int i = -4; i <= 4; ++i)
            source[at + i] = 0.7f * static_cast<float>(std::cos(std::numbers::pi * i / 10));
    const support::ScratchFolder scratch("onsets");
    writeWave(scratch.path / "source.wav", source);
    encodeAsTheBuildDoes(scratch.path / "source.wav", scratch.path / "clicks.mp3");

    const std::vector<float> heard = decodeAsTheGamePlays((scratch.path / "clicks.mp3").string());
    ASSERT_FALSE(heard.empty());
    // The encoder's delay and padding are gone: what is heard is as long as the source, up to the mixer's buffer.
    EXPECT_GE(heard.size(), source.size());
    EXPECT_LT(heard.size(), source.size() + 512);
    for (const long at : clicks) {
        long loudest = at - sampleRate / 20;
        for (long i = loudest; i < at + sampleRate / 20 && i < static_cast<long>(heard.size()); ++i)
            if (std::abs(heard[i]) > std::abs(heard[loudest]))
                loudest = i;
        EXPECT_LE(std::abs(toMs(loudest - at)), 1.0) << "the click at sample " << at << " is heard at " << loudest;
    }
}

/// A piano-like note: a felt strike of noise and decaying partials of `pitch` Hz.
void addNote(std::vector<float>& mono, double ms, double pitch, float level, std::mt19937& random) {
    std::uniform_real_distribution<float> noise(-1, 1);
    const long start = std::lround(ms * sampleRate / 1000);
    for (long i = 0; i < sampleRate && start + i < static_cast<long>(mono.size()); ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        const double attack = std::min(1.0, t / 0.002);
        double sound = 0.3 * noise(random) * std::exp(-t / 0.004);
        for (int partial = 1; partial <= 8; ++partial)
            sound += std::sin(2 * std::numbers::pi * pitch * partial * t) * std::exp(-t * (6 + 3 * partial)) / partial;
        mono[start + i] += level * static_cast<float>(attack * sound);
    }
}

/// A small room: four feedback combs and two all-pass filters, mixed under the dry sound.
std::vector<float> inARoom(const std::vector<float>& dry) {
    std::vector<float> wet(dry.size(), 0.0f);
    for (const int delay : {1557, 1617, 1491, 1422}) {
        std::vector<float> comb(dry.size(), 0.0f);
        for (size_t i = 0; i < dry.size(); ++i)
            comb[i] = dry[i] + (i >= size_t(delay) ? 0.84f * comb[i - delay] : 0.0f);
        for (size_t i = 0; i < dry.size(); ++i)
            wet[i] += comb[i] / 4;
    }
    for (const int delay : {225, 556}) {
        std::vector<float> passed(wet.size(), 0.0f);
        for (size_t i = 0; i < wet.size(); ++i) {
            const float late = i >= size_t(delay) ? passed[i - delay] : 0.0f;
            const float early = i >= size_t(delay) ? wet[i - delay] : 0.0f;
            passed[i] = -0.5f * wet[i] + early + 0.5f * late;
        }
        wet = std::move(passed);
    }
    std::vector<float> heard(dry.size());
    for (size_t i = 0; i < dry.size(); ++i)
        heard[i] = 0.7f * dry[i] + 0.3f * wet[i];
    return heard;
}

TEST(SongOnsetToolsTest, FindsNotesInAReverberantRoomToAboutAMillisecond) {
    // A melody over a ringing bass, loud and soft notes, some close together, over a faint hiss, as of any recording.
    // One tile is placed 14 ms before its note, which the detector must report.
    std::mt19937 random(7);
    std::vector<float> dry(6 * sampleRate, 0.0f);
    std::vector<double> tiles;
    double at = 400;
    for (int note = 0; note < 24; ++note) {
        const double pitch = 440 * std::pow(2.0, (note * 5 % 17 - 8) / 12.0);
        addNote(dry, at, pitch, note % 3 == 0 ? 0.15f : 0.08f, random);
        if (note % 4 == 0)
            addNote(dry, at, pitch / 4, 0.12f, random);
        tiles.push_back(at);
        at += note % 5 == 4 ? 118.3 : 211.7;
    }
    std::uniform_real_distribution<float> hiss(-1e-3f, 1e-3f);
    for (float& sample : dry)
        sample += hiss(random);
    const size_t early = 9;
    tiles[early] -= 14;

    const std::vector<double> found = offsets(inARoom(dry), tiles);
    std::vector<double> errors;
    for (size_t tile = 0; tile < tiles.size(); ++tile) {
        errors.push_back(found[tile] - (tile == early ? 14 : 0));
        // A soft note under the ringing of louder ones is placed less surely than one that stands out.
        EXPECT_NEAR(errors.back(), 0, 2.5) << "tile " << tile << " at " << tiles[tile] << " ms";
    }
    EXPECT_LT(spreadOf(errors).median, 1.0);
}

/// Every song of the shipped table, its audio decoded as the game plays it.
class ShippedSongOnsetsTest : public ShippedResources {
protected:
    ShippedSongOnsetsTest() { SongManger::getInstance()->init(); }

    /// The packaged audio, else the song host's copy that the game downloads.
    static std::string audioOf(const SongModel& song) {
        const std::string name = "mp3/" + song.getSongFile() + ".mp3";
        const std::string packaged = engine::Engine::instance().files().fullPath(name);
        return packaged.empty() ? (fs::path(VELMORA_SONG_HOST_FILES) / name).string() : packaged;
    }
};

// Most tiles fall within 10 ms of an onset, and none of the songs is shifted or drifts: the median of each song
// stays within a few milliseconds, the synthesiser's own delay. The rest are notes that the strongest rise near
// them does not mark: a soft note under louder ones, a piano sample that swells for 20 ms, or brass and strings that
// double the melody and swell after the piano's strike.
TEST_F(ShippedSongOnsetsTest, TilesFallOnTheOnsetsOfTheirNotes) {
    SongManger& songs = *SongManger::getInstance();
    int measured = 0, allTiles = 0, allNear = 0;
    for (int index = 0; index < songs.getSongCount(); ++index) {
        SongModel& song = *songs.getSongList()[index];
        if (!song.isSong())
            continue;
        SCOPED_TRACE(song.getSongID());
        ASSERT_TRUE(songs.loadSong(song.getSongID(), song.getFileType()));
        std::vector<double> tiles;
        for (int note = 0; note < song.getSongNoteCount(); ++note)
            if (const SongNoteModel& tile = *song.getSongNoteModel(note); tile.getLineIndex() != 4)
                tiles.push_back(tile.getStartTime());
        const std::string path = audioOf(song);
        ASSERT_TRUE(fs::exists(path)) << path;
        const std::vector<float> mono = decodeAsTheGamePlays(path);
        ASSERT_FALSE(mono.empty()) << path;

        const std::vector<double> found = offsets(mono, tiles);
        const auto near = std::ranges::count_if(found, [](double offset) { return std::abs(offset) <= toleranceMs; });
        const Spread spread = spreadOf(found);
        const double share = 100.0 * static_cast<double>(near) / static_cast<double>(tiles.size());
        std::printf("song %d: %zu tiles, %.1f%% within %.0f ms; offsets median %.2f ms, 95th percentile %.2f ms, "
                    "largest %.2f ms\n",
                    song.getSongID(), tiles.size(), share, toleranceMs, spread.median, spread.high, spread.largest);
        std::fflush(stdout);
        EXPECT_LE(spread.median, 6.0) << "the audio is shifted against the chart";
        EXPECT_GE(share, 80.0) << "tiles off their notes";
        allTiles += static_cast<int>(tiles.size());
        allNear += static_cast<int>(near);
        ++measured;
    }
    EXPECT_GT(measured, 0);
    std::printf("%d songs, %d tiles: %.2f%% within %.0f ms of an onset\n", measured, allTiles,
                100.0 * allNear / std::max(allTiles, 1), toleranceMs);
}

} // namespace
