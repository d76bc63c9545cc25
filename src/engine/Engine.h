#pragma once

#include "engine/Application.h"
#include "engine/Audio.h"
#include "engine/Downloader.h"
#include "engine/Files.h"
#include "engine/Input.h"
#include "engine/KeyValueStore.h"
#include "engine/Notifications.h"
#include "engine/ParticleEffect.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/TextCache.h"
#include "engine/Textures.h"
#include "engine/devices/Devices.h"

#include <memory>
#include <optional>
#include <random>
#include <string>
#include <unordered_map>

namespace engine {

class Application;

/// The one engine of the process: the devices, the services that stand on them, the running scene and the step.
/// The host starts it, steps and draws it from its loop, and shuts it down; a test may start it again.
class Engine {
public:
    /// Opens the store, makes the services and launches the application. False when the application declined.
    static bool start(Devices& devices, std::unique_ptr<Application> application);
    /// Ends the scene, every singleton and the services, committing what the store still holds.
    static void shutdown();
    static bool isStarted() { return _instance != nullptr; }
    static Engine& instance() { return *_instance; }

    Devices& devices() { return _devices; }
    Scheduler& scheduler() { return _scheduler; }
    Notifications& notifications() { return _notifications; }
    Files& files() { return _files; }
    Textures& textures() { return _textures; }
    TextCache& texts() { return _texts; }
    /// The particle effect of a file, read once; null, with a warning each time, while the file is missing or damaged.
    const ParticleEffect* particleEffect(const std::string& name);
    KeyValueStore& store() { return _store; }
    Audio& audio() { return _audio; }
    HttpClient& http() { return _http; }
    Input& input() { return _input; }
    /// The shared Mersenne Twister, seeded from the clock device.
    std::mt19937& random() { return _random; }

    /// The view: a display that is open. Without one the application makes it.
    bool hasView() const;
    void createView(const std::string& name, Size frameSize);
    Size frameSize() const;
    /// The design space is shown whole, scaled to fit and centred.
    void setDesignResolution(Size size);
    Size designResolution() const { return _designResolution; }
    /// Maps design coordinates to frame pixels.
    Affine designToPixels() const;
    Vec2 pixelsToDesign(Vec2 pixels) const { return designToPixels().inverse().apply(pixels); }

    void runWithScene(Ref<Scene> scene) { replaceScene(std::move(scene)); }
    /// The new scene takes over at the start of the next step; the old one gets no more touches, and a finger already
    /// down on it ends as cancelled.
    void replaceScene(Ref<Scene> scene);
    Scene* getRunningScene() const { return _running.get(); }

    void setFrameInterval(double seconds) { _frameInterval = seconds; }
    double frameInterval() const { return _frameInterval; }
    void setClearColour(Colour colour) { _clear = colour; }
    void setShowStatistics(bool shows) { _showsStatistics = shows; }
    /// While stopped the host neither steps nor draws; that time is left out of the game's.
    void stopAnimation() { _animating = false; }
    void startAnimation() { _animating = true; }
    bool isAnimating() const { return _animating; }

    /// Moves the game on by `seconds` of real time, which is never clamped.
    void step(double seconds);
    /// Seconds stepped since the start.
    double time() const { return _time; }
    void draw();

    /// Asks the host to end the game at its next turn, as after the player's data was wiped.
    void requestEnd() { _endRequested = true; }
    bool isEndRequested() const { return _endRequested; }

    /// Host events: the application is told, the engine follows.
    void enterBackground();
    void enterForeground();

    /// Input in frame pixels, delivered at the current time.
    void touchDown(int id, Vec2 pixels);
    void touchMove(int id, Vec2 pixels);
    void touchUp(int id, Vec2 pixels);
    /// A mouse wheel over `pixels`, turned by `delta` pixels of the frame.
    void wheel(Vec2 pixels, Vec2 delta);
    void keyDown(KeyCode key);
    void keyUp(KeyCode key);
    void text(const std::string& text);

private:
    Engine(Devices& devices, std::unique_ptr<Application> application);
    ~Engine();
    void takeOverScene();
    template <class Delivery>
    void deliver(Delivery delivery);
    /// The scene that gets input: none while a replacement waits.
    Scene* inputScene() const { return _next ? nullptr : _running.get(); }

    static Engine* _instance;

    Devices& _devices;
    std::unique_ptr<Application> _application;
    Scheduler _scheduler;
    Notifications _notifications;
    Files _files;
    Textures _textures;
    TextCache _texts{_devices.typesetter, _textures};
    std::unordered_map<std::string, ParticleEffect> _particleEffects;
    KeyValueStore _store;
    Audio _audio;
    HttpClient _http;
    Input _input;
    std::mt19937 _random;

    Size _designResolution{720, 1280};
    Ref<Scene> _running;
    Ref<Scene> _next;
    double _frameInterval = 1.0 / 60;
    Colour _clear{0, 0, 0, 1};
    bool _showsStatistics = false;
    bool _animating = true;
    double _time = 0;
    bool _endRequested = false;
};

} // namespace engine
