#pragma once

#include "engine/devices/Display.h"
#include "engine/devices/JavaHost.h"
#include "engine/devices/Network.h"
#include "engine/devices/Speaker.h"
#include "engine/devices/Storage.h"

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace support {

/// Keeps what a commit wrote, in memory, and can be told to refuse commits.
class MemoryStorage : public engine::Storage {
public:
    engine::StoredValues load() override { return values; }
    bool commit(const engine::StoredValues& changes) override;

    engine::StoredValues values;
    int commits = 0;
    bool refuses = false;
};

/// Remembers what was played, without a sound.
class RecordingSpeaker : public engine::Speaker {
public:
    struct Music {
        std::string path;
        bool loop = false;
        double start = 0;
    };

    void playMusic(const std::string& path, bool loop, double start) override { music.push_back({path, loop, start}); }
    void stopMusic() override { ++stops; }
    void setMusicVolume(float value) override { volume = value; }
    void preloadMusic(const std::string&) override {}
    void playEffect(const std::string& path) override { effects.push_back(path); }
    void preloadEffect(const std::string&) override {}

    std::vector<Music> music;
    std::vector<std::string> effects;
    int stops = 0;
    float volume = 1;
};

/// Answers requests as a test tells it to, inside `poll` as the real network does.
class ScriptedNetwork : public engine::Network {
public:
    struct Request {
        std::string url;
        std::string path;
        std::function<void(const engine::HttpReply&)> onReply;
        engine::DownloadCallbacks callbacks;
    };

    void get(const std::string& url, std::function<void(const engine::HttpReply&)> onReply) override;
    void download(const std::string& url, const std::string& path, engine::DownloadCallbacks callbacks) override;
    void poll() override;
    void cancelAll() override { requests.clear(); }

    /// Runs on the next poll: it answers the oldest request.
    void answerNext(std::function<void(Request&)> answer) { _answers.push_back(std::move(answer)); }

    std::deque<Request> requests;
    std::vector<std::string> urls;

private:
    std::deque<std::function<void(Request&)>> _answers;
};

/// Records static Java calls and answers them from a table, or with the zero value.
class RecordingJavaHost : public engine::JavaHost {
public:
    engine::JavaValue callStatic(const engine::JavaCall& call) override;

    std::vector<engine::JavaCall> calls;
    /// By "Class.method".
    std::map<std::string, engine::JavaValue> answers;
};

/// Records the quads of each frame. It decodes only the size of a picture: a PNG's from its header, or a test's
/// text "WxH".
class RecordingDisplay : public engine::Display {
public:
    struct RecordedTexture : engine::Texture {
        engine::Size size;
    };

    bool isOpen() const override { return _open; }
    void open(const std::string& name, engine::Size frameSize, const engine::SurfaceFormat&) override;
    engine::Size frameSize() const override { return _frame; }
    engine::Bitmap decode(std::string_view file) override;
    std::unique_ptr<engine::Texture> createTexture(engine::Bitmap bitmap) override;
    void beginFrame(engine::Colour) override { quads.clear(); }
    void setClip(const engine::Rect& pixels) override { clips.push_back(pixels); }
    void draw(const engine::Quad& quad) override { quads.push_back(quad); }
    void endFrame() override { ++frames; }
    void setTextInput(bool on) override { textInput = on; }

    std::string name;
    std::vector<engine::Quad> quads;
    std::vector<engine::Rect> clips;
    int frames = 0;
    /// Pictures decoded.
    int decoded = 0;
    bool textInput = false;

private:
    bool _open = false;
    engine::Size _frame;
};

} // namespace support
