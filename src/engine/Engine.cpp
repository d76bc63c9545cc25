/*
 * Ties the services, the scene and the devices into one life cycle. Each step takes over a waiting
 * scene, delivers network replies, advances the time and runs the scheduler, then frees what is no
 * longer used. Input goes through one wrapper that commits store changes together, and it is held
 * back from the old scene while a replacement waits. Drawing and input share the mapping between
 * design space and frame pixels.
 */
#include "engine/Engine.h"

#include "engine/Application.h"
#include "engine/Renderer.h"
#include "engine/Singletons.h"
#include "engine/devices/Clock.h"
#include "engine/devices/Network.h"
#include "engine/devices/Typesetter.h"

#include <algorithm>

namespace engine {

Engine* Engine::_instance = nullptr;

// Members are built in the order the class declares them, whatever the order here: _files must
// stay ahead of _textures and _audio, and _textures ahead of _texts.
Engine::Engine(Devices& devices, std::unique_ptr<Application> application)
    : _devices(devices), _application(std::move(application)), _files(devices.resourceFolders, devices.writableFolder),
      _textures(devices.display, _files), _store(devices.storage), _audio(devices.speaker, _files),
      _http(devices.network), _random(devices.clock.randomSeed()) {}

Engine::~Engine() = default;

bool Engine::start(Devices& devices, std::unique_ptr<Application> application) {
    // The instance is set before the launch, so that onLaunched can already reach the engine
    // through instance(). It stays set when the application declines, until shutdown deletes it.
    _instance = new Engine(devices, std::move(application));
    devices.typesetter.setLocale(devices.locale);
    Application* launched = _instance->_application.get();
    return !launched || launched->onLaunched();
}

void Engine::shutdown() {
    if (!_instance)
        return;
    Engine& engine = *_instance;
    // The order matters. Requests are cancelled first, so that no reply reaches objects being torn
    // down. The scene, the singletons and the application go while the services still exist, and
    // the store is flushed after them to catch what they wrote on the way out. The instance is
    // cleared last, because their endings may still ask for it.
    engine._devices.network.cancelAll();
    engine._input.clear();
    if (engine._running && engine._running->isRunning())
        engine._running->onExit();
    engine._running.reset();
    engine._next.reset();
    releaseKeptObjects();
    Singletons::destroyAll();
    engine._application.reset();
    releaseKeptObjects();
    engine._scheduler.clear();
    engine._notifications.clear();
    engine._store.flush();
    engine._texts.clear();
    engine._textures.clear();
    delete _instance;
    _instance = nullptr;
}

bool Engine::hasView() const {
    return _devices.display.isOpen();
}

void Engine::createView(const std::string& name, Size frameSize) {
    const SurfaceFormat format = _application ? _application->surfaceFormat() : SurfaceFormat{};
    _devices.display.open(name, frameSize, format);
}

Size Engine::frameSize() const {
    return _devices.display.frameSize();
}

void Engine::setDesignResolution(Size size) {
    _designResolution = size;
    if (_running)
        _running->setSize(size);
}

Affine Engine::designToPixels() const {
    const Size frame = frameSize();
    if (_designResolution.width <= 0 || _designResolution.height <= 0)
        return {};
    // The smaller ratio fits the whole design: a 1080x2400 frame for 720x1280 gives min(1.5,
    // 1.875) = 1.5, and the 480 pixels left over in height become a 240 pixel offset.
    const float scale = std::min(frame.width / _designResolution.width, frame.height / _designResolution.height);
    const Vec2 offset{(frame.width - _designResolution.width * scale) / 2,
                      (frame.height - _designResolution.height * scale) / 2};
    return Affine::translation(offset) * Affine::scaling({scale, scale});
}

void Engine::replaceScene(Ref<Scene> scene) {
    // A second call before the next step replaces the waiting scene, which then never enters. Only
    // the first scene of all takes over at once.
    _next = std::move(scene);
    if (!_running)
        takeOverScene();
}

const ParticleEffect* Engine::particleEffect(const std::string& name) {
    if (const auto found = _particleEffects.find(name); found != _particleEffects.end())
        return &found->second;
    // A failed load is not stored, so the next call tries the file again. Pointers to stored
    // effects stay good as the map grows, since std::unordered_map does not move its elements.
    std::optional<ParticleEffect> loaded = ParticleEffect::load(name);
    return loaded ? &_particleEffects.emplace(name, std::move(*loaded)).first->second : nullptr;
}

void Engine::takeOverScene() {
    if (!_next)
        return;
    _input.cancelAll();
    const Ref<Scene> old = _running;
    // The new scene is already the running one when the old one's onExit is called; `old` keeps
    // that one alive until then.
    _running = std::move(_next);
    if (old && old->isRunning())
        old->onExit();
    _running->setSize(_designResolution);
    _running->onEnter();
}

void Engine::step(double seconds) {
    _store.beginStep();
    takeOverScene();
    _devices.network.poll();
    _time += seconds;
    _scheduler.update(static_cast<float>(seconds));
    releaseKeptObjects();
    // After the release, so that textures held only by the freed objects can go in the same step.
    _textures.purgeUnused();
    _store.endStep();
}

void Engine::draw() {
    if (!hasView())
        return;
    Renderer renderer(_devices.display);
    renderer.beginFrame(_clear, frameSize());
    if (_running)
        _running->visit(renderer, designToPixels(), 1);
    _devices.display.endFrame();
}

void Engine::enterBackground() {
    _input.cancelAll();
    if (_application)
        _application->onEnterBackground();
}

void Engine::enterForeground() {
    if (_application)
        _application->onEnterForeground();
}

template <class Delivery>
void Engine::deliver(Delivery delivery) {
    // What one touch or key changes is committed together, as a step's changes are.
    _store.beginStep();
    delivery();
    releaseKeptObjects();
    _store.endStep();
}

void Engine::touchDown(int id, Vec2 pixels) {
    deliver([&] { _input.touchDown(inputScene(), id, pixelsToDesign(pixels), _time); });
}

void Engine::touchMove(int id, Vec2 pixels) {
    deliver([&] {
        if (_next)
            _input.cancelAll();
        else
            _input.touchMove(id, pixelsToDesign(pixels), _time);
    });
}

void Engine::touchUp(int id, Vec2 pixels) {
    // While a replacement waits the old scene hears no more: its fingers end as they would at the take-over, so that
    // a second finger on a button that pays or starts a run does not act again.
    deliver([&] {
        if (_next)
            _input.cancelAll();
        else
            _input.touchUp(id, pixelsToDesign(pixels), _time);
    });
}

void Engine::wheel(Vec2 pixels, Vec2 delta) {
    const Affine toDesign = designToPixels().inverse();
    // A distance takes the scale but not the offset: at 1.5 pixels per design unit, a turn of 30
    // pixels is 20 units.
    const Vec2 designDelta{delta.x * toDesign.a, delta.y * toDesign.d};
    deliver([&] { _input.wheel(inputScene(), pixelsToDesign(pixels), designDelta); });
}

void Engine::keyDown(KeyCode key) {
    deliver([&] { _input.keyDown(inputScene(), key); });
}

void Engine::keyUp(KeyCode key) {
    deliver([&] { _input.keyUp(inputScene(), key); });
}

void Engine::text(const std::string& text) {
    deliver([&] { _input.text(inputScene(), text); });
}

} // namespace engine
