/*
 * Plays music and effects through SDL's disk driver, which writes the output to a raw file, and
 * then examines that file for where sound begins, where it ends and which part of the source it
 * matches. The suite makes its media once with sox and lame; each test gets an output file of its
 * own. The speaker lives in an inner block, so that it is destroyed before the output is read.
 * Logged lines that a test does not take fail it.
 */
#include "backends/sdl/SdlSpeaker.h"
#include "engine/Log.h"

#include "Scratch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <thread>

using backends::SdlSpeaker;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr int kRate = 44100;

// Throws when the command fails or is not installed, so a missing sox or lame stops the suite's
// setup. The command's own output is discarded, so the message names just the command.
void run(const std::string& command) {
    if (std::system((command + " >/dev/null 2>&1").c_str()) != 0)
        throw std::runtime_error("failed: " + command);
}

/// The left channel of signed 16-bit stereo, as SDL's disk driver and `sox -t raw` write it.
std::vector<float> leftChannel(const fs::path& raw) {
    std::ifstream file(raw, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(file), {}};
    // A frame is two samples of 2 bytes, so 4 bytes; the division drops an incomplete frame at the
    // end of the file.
    std::vector<float> samples(bytes.size() / 4);
    for (size_t i = 0; i < samples.size(); ++i) {
        int16_t sample;
        std::memcpy(&sample, bytes.data() + 4 * i, 2);
        // Scales to -1 up to just below 1. Zero stays exactly zero, which the searches for silence
        // below depend on.
        samples[i] = sample / 32768.0f;
    }
    return samples;
}

// Compares with exact zero, as the disk driver's output has no noise floor. Returns the number of
// samples when nothing but silence follows.
size_t firstSound(const std::vector<float>& samples, size_t from = 0) {
    for (size_t i = from; i < samples.size(); ++i)
        if (samples[i] != 0)
            return i;
    return samples.size();
}

/// The end of the sound that goes on at `from`: noise is never silent for long.
size_t soundEnds(const std::vector<float>& samples, size_t from) {
    size_t silent = 0;
    for (size_t i = from; i < samples.size(); ++i) {
        silent = samples[i] == 0 ? silent + 1 : 0;
        // 64 zeros in a row count as the end, so single zeros within the noise do not. With zeros
        // from sample 100 on, this is reached at 163 and returns 163 + 1 - 64 = 100.
        if (silent == 64)
            return i + 1 - silent;
    }
    return samples.size();
}

// The mean square, summed in double to keep precision over many samples. `count` must not be 0.
float power(const float* samples, size_t count) {
    double sum = 0;
    for (size_t i = 0; i < count; ++i)
        sum += double(samples[i]) * samples[i];
    return static_cast<float>(sum / count);
}

/// Where a window of the output is found in the source, searched around `guess`.
struct Match {
    long sourceIndex = -1;
    float correlation = 0;
    /// Of the output to the source.
    float gain = 0;
};

Match findInSource(const std::vector<float>& output, size_t outputIndex, const std::vector<float>& source, long guess) {
    constexpr size_t kWindow = 2048;
    // 2205 samples, so 50 ms to either side of the guess.
    constexpr long kSearch = kRate / 20;
    Match best;
    // Too little output for a whole window: the default match, with index -1 and correlation 0,
    // fails the caller's checks.
    if (outputIndex + kWindow > output.size())
        return best;
    const float* window = output.data() + outputIndex;
    const float windowPower = power(window, kWindow);
    // Signed arithmetic throughout, because a guess near the start minus the search range is
    // negative. The last condition keeps the window inside the source.
    for (long at = std::max(0L, guess - kSearch); at <= guess + kSearch && at + long(kWindow) <= long(source.size());
         ++at) {
        const float* candidate = source.data() + at;
        double product = 0;
        for (size_t i = 0; i < kWindow; ++i)
            product += double(window[i]) * candidate[i];
        const float candidatePower = power(candidate, kWindow);
        // Dividing by both powers makes the result independent of volume: 1 means the same shape
        // at any loudness. A silent stretch gives 0 / 0, and since comparisons with NaN are false
        // it is never taken as the best.
        const auto correlation = static_cast<float>(product / kWindow / std::sqrt(windowPower * candidatePower));
        // Power goes with the square of amplitude, so the gain is the root of the ratio: a quarter
        // of the power is a gain of 0.5.
        if (correlation > best.correlation)
            best = {at, correlation, std::sqrt(windowPower / candidatePower)};
    }
    return best;
}

/// Records log lines; a test takes those that it provoked, and any other fails it.
class SdlSpeakerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        mediaFolder = std::make_unique<support::ScratchFolder>("speaker-media");
        media = mediaFolder->path;
        // Noise, so that a window of it matches only one place, and below 6 kHz, where MP3 keeps it faithfully. lame
        // notes its encoder's delay in the file, which the decoder must honour for the samples to line up.
        run("sox -n -r 44100 -c 2 -b 16 " + (media / "song.wav").string() + " synth 3 whitenoise lowpass 6000 gain -3");
        // The same samples without a header, for leftChannel to read as the source.
        run("sox " + (media / "song.wav").string() + " -t raw " + (media / "song.raw").string());
        run("lame --quiet -b 192 " + (media / "song.wav").string() + " " + (media / "song.mp3").string());
        // A tenth of a second, 4410 samples. The gain of -6 dB about halves the amplitude, which
        // leaves room for two effects at once.
        run("sox -n -r 44100 -c 2 -b 16 " + (media / "effect.wav").string() + " synth 0.1 whitenoise gain -6");
        std::ofstream(media / "damaged.mp3") << "not a song at all";
        std::ofstream(media / "damaged.wav") << "not an effect either";
        songSource = leftChannel(media / "song.raw");
    }

    static void TearDownTestSuite() { mediaFolder.reset(); }

    void SetUp() override {
        // The environment below must be in place before a test constructs its speaker, because SDL
        // reads it when the device is opened.
        output = folder / "output.raw";
        ::setenv("SDL_AUDIODRIVER", "disk", 1);
        ::setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
        engine::log::setSink([this](engine::log::Level, const std::string& message) { logged.push_back(message); });
    }

    void TearDown() override {
        engine::log::setSink({});
        for (const std::string& line : logged)
            ADD_FAILURE() << "Unexpected log line: " << line;
        ::unsetenv("SDL_AUDIODRIVER");
        ::unsetenv("SDL_DISKAUDIOFILE");
    }

    static std::string file(const char* name) { return (media / name).string(); }

    /// Waits until the device has written this much more output, however busy the machine is.
    void listen(std::chrono::milliseconds length) const {
        const auto outputFrames = [this] {
            // The file may not exist yet; the error code turns that into 0 frames instead of an
            // exception.
            std::error_code missing;
            const auto bytes = fs::file_size(output, missing);
            return missing ? 0 : bytes / 4;
        };
        // Counted in frames written and not in time passed: 300 ms is 300 * 44100 / 1000 = 13230
        // more frames.
        const auto wanted = outputFrames() + length.count() * kRate / 1000;
        // Keeps a stalled device from hanging the test. Running out of time is not reported here;
        // the checks on the output have to notice the shortage.
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (outputFrames() < wanted && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(5ms);
    }

    /// Takes the lines logged so far.
    std::vector<std::string> takeLog() { return std::exchange(logged, {}); }

    static inline std::unique_ptr<support::ScratchFolder> mediaFolder;
    static inline fs::path media;
    static inline std::vector<float> songSource;
    // Must stay above `folder`, which is initialised from it, as members are initialised in the
    // order of their declaration.
    const support::ScratchFolder scratch{"speaker"};
    const fs::path folder = scratch.path;
    fs::path output;
    std::vector<std::string> logged;
};

class SdlSpeakerStartTest : public SdlSpeakerTest, public ::testing::WithParamInterface<double> {};

TEST_P(SdlSpeakerStartTest, MusicStartsAtTheRequestedSample) {
    const double start = GetParam();
    {
        SdlSpeaker speaker;
        ASSERT_TRUE(speaker.isOpen());
        // 512 frames at 44100 Hz, about 11.6 ms.
        EXPECT_DOUBLE_EQ(speaker.outputDelay(), 512.0 / kRate);
        // Puts some silence in front, so that the first sound found is the start of the music and
        // not the start of the file.
        listen(50ms);
        speaker.playMusic(file("song.mp3"), false, start);
        listen(300ms);
    }
    const std::vector<float> heard = leftChannel(output);
    const size_t musicBegins = firstSound(heard);
    ASSERT_GT(musicBegins, 0u) << "silence comes before the music";
    // Rounded to the nearest sample: 2.3456 * 44100 = 103440.96 gives 103441. That leaves enough
    // of the 3 second song for the last window, which ends 11048 samples later.
    const long startSample = std::lround(start * kRate);
    // Several windows, so that a whole buffer skipped or repeated after the first would show.
    for (const size_t later : {0, 1000, 9000}) {
        const Match match = findInSource(heard, musicBegins + later, songSource, startSample + long(later));
        EXPECT_GT(match.correlation, 0.95) << "at " << later;
        // Exact to the sample, with no tolerance: a decoder that ignored the encoder's delay would
        // be off here while the correlation stayed high.
        EXPECT_EQ(match.sourceIndex - long(later), startSample) << "at " << later;
    }
}

INSTANTIATE_TEST_SUITE_P(Starts, SdlSpeakerStartTest, ::testing::Values(0.0, 1.0, 2.3456));

TEST_F(SdlSpeakerTest, VolumeHoldsForLaterMusicAndStopSilencesIt) {
    {
        SdlSpeaker speaker;
        // Set before any music has been played, so the volume has to be remembered for the music
        // that follows.
        speaker.setMusicVolume(0.5f);
        speaker.playMusic(file("song.mp3"), true, 0.5);
        listen(200ms);
        speaker.stopMusic();
        listen(100ms);
    }
    const std::vector<float> heard = leftChannel(output);
    const size_t musicBegins = firstSound(heard);
    // Music that starts at 0.5 seconds begins at source sample 22050, so a window 1000 samples in
    // is expected near 23050.
    const Match match = findInSource(heard, musicBegins + 1000, songSource, kRate / 2 + 1000);
    EXPECT_GT(match.correlation, 0.95);
    EXPECT_NEAR(match.gain, 0.5, 0.05);

    const size_t musicEnds = soundEnds(heard, musicBegins);
    // The limits are about half of what was waited for: 4410 samples of the 200 ms of music, and
    // below 2205 of the 100 ms of silence.
    EXPECT_GT(musicEnds - musicBegins, size_t(kRate / 10)) << "the music played a while";
    EXPECT_GT(heard.size() - musicEnds, size_t(kRate / 20)) << "silence after the stop";
    EXPECT_EQ(firstSound(heard, musicEnds), heard.size()) << "nothing after the stop";
}

TEST_F(SdlSpeakerTest, EffectsPlayAndOverlap) {
    {
        SdlSpeaker speaker;
        speaker.preloadEffect(file("effect.wav"));
        speaker.playEffect(file("effect.wav"));
        // Twice the effect's length, so that silence separates it from the next pair and soundEnds
        // can find its end.
        listen(200ms);
        speaker.playEffect(file("effect.wav"));
        speaker.playEffect(file("effect.wav"));
        listen(200ms);
    }
    const std::vector<float> heard = leftChannel(output);
    const size_t alone = firstSound(heard);
    const size_t aloneEnds = soundEnds(heard, alone);
    EXPECT_NEAR(double(aloneEnds - alone), 0.1 * kRate, 100);
    const size_t together = firstSound(heard, aloneEnds);
    // Without a second sound, `together` would be the size of the output and power would read past
    // its end.
    ASSERT_LT(together, heard.size());
    EXPECT_NEAR(double(soundEnds(heard, together) - together), 0.1 * kRate, 100);
    // Two equal sounds at the same time double the amplitude and so give four times the power. One
    // replacing the other would give 1.
    EXPECT_NEAR(power(heard.data() + together, 2048) / power(heard.data() + alone, 2048), 4, 0.5)
        << "two at once, on two channels";
}

TEST_F(SdlSpeakerTest, UndecodableFilesAreLoggedOnceAndSilent) {
    {
        SdlSpeaker speaker;
        // The second round repeats all four calls, yet two lines are expected in total: one for
        // each file, not one for each call.
        for (int i = 0; i < 2; ++i) {
            speaker.preloadMusic(file("damaged.mp3"));
            speaker.playMusic(file("damaged.mp3"), true, 0);
            speaker.preloadEffect(file("damaged.wav"));
            speaker.playEffect(file("damaged.wav"));
        }
        listen(50ms);
    }
    const std::vector<std::string> lines = takeLog();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find(file("damaged.mp3")), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find(file("damaged.wav")), std::string::npos) << lines[1];
    const std::vector<float> heard = leftChannel(output);
    EXPECT_FALSE(heard.empty());
    EXPECT_EQ(firstSound(heard), heard.size());
}

TEST_F(SdlSpeakerTest, WithoutADeviceOneWarningAndEveryCallIsHarmless) {
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    SdlSpeaker speaker;
    // Taken straight after construction, so the warning must come from there. Whatever the calls
    // below might log stays behind and fails the test in TearDown, even for the damaged files.
    const std::vector<std::string> lines = takeLog();
    ASSERT_EQ(lines.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this tests the beginning
    // of the line.
    EXPECT_EQ(lines[0].rfind("No sound device: the game runs silently (", 0), 0u) << lines[0];
    EXPECT_FALSE(speaker.isOpen());
    EXPECT_EQ(speaker.outputDelay(), 0);

    speaker.setMusicVolume(0.5f);
    speaker.preloadMusic(file("song.mp3"));
    speaker.playMusic(file("song.mp3"), true, 1);
    speaker.playMusic(file("damaged.mp3"), true, 1);
    speaker.stopMusic();
    speaker.preloadEffect(file("effect.wav"));
    speaker.playEffect(file("damaged.wav"));
    EXPECT_FALSE(fs::exists(output));
}

} // namespace
