/*
 * Runs the game in fixed frames of virtual time and plays it with touches of its own. `start`
 * comes first and builds the devices, the engine and the pacer; from then on time passes through
 * `advance`, which moves the clock and lets the pacer bring the engine up to it. Before
 * `startPlaying` a frame is one plain step; afterwards `playFrame` cuts it at the moment of each
 * due note and touches the tile there. The waiting commands and `tap` are built on `frame`, so
 * they move the game on as well.
 */
#include "Session.h"

#include "UiQuery.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "game/core/GameApplication.h"
#include "game/data/GameData.h"
#include "game/data/songs/SongManger.h"
#include "ui/Root.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace bench {
namespace {

// Real time, for measuring alone; the game is stepped by `_clock`.
double seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

FGUIBlockLayer* findField(engine::Node& node) {
    if (auto* field = dynamic_cast<FGUIBlockLayer*>(&node))
        return field;
    for (const engine::Ref<engine::Node>& child : node.getChildren())
        if (FGUIBlockLayer* field = findField(*child))
            return field;
    return nullptr;
}

} // namespace

Session::Session(backends::SdlDisplay& display, SessionSetup setup) : _display(display), _setup(std::move(setup)) {
    _clock.setWallTime(_setup.wallTime);
}

// The references to the game's nodes go before the engine shuts down, and the devices go before
// the desktop that supplied them.
Session::~Session() {
    _field.reset();
    _holds.clear();
    if (_started)
        engine::Engine::shutdown();
    _pacer.reset();
    _devices.reset();
    _desktop.reset();
}

void Session::open() {
    std::vector<std::string> resources = _setup.resourceFolders;
    resources.push_back(VELMORA_RESOURCES);
    _desktop = std::make_unique<support::DesktopDevices>(_clock, std::filesystem::path(), resources);
    if (!_desktop->failure().empty())
        throw std::runtime_error(_desktop->failure());
    _speaker = std::make_unique<backends::SdlSpeaker>();
    // The game is given the counter in place of the display, so that its drawing is counted on the
    // way through.
    _devices = std::make_unique<engine::Devices>(_desktop->devices(_counter, *_speaker, _desktop->java(), "en_GB"));
}

void Session::start() {
    open();
    if (engine::Engine::isStarted())
        throw std::runtime_error("another session runs the game");
    // Set after the check above, so that a refused session does not shut down another one's
    // engine, and before the start, so that a declined start is still shut down.
    _started = true;
    if (!engine::Engine::start(*_devices, std::make_unique<GameApplication>()))
        throw std::runtime_error("the game declined to start");
    _pacer = std::make_unique<engine::Pacer>(engine::Engine::instance(), _clock.now());
    if (_setup.returning)
        GameData::getInstance()->setIsFirstGame(false);
}

void Session::advance(double seconds) {
    _clock.advance(seconds);
    _pacer->advanceTo(_clock.now());
}

FrameTime Session::frame(bool draws) {
    FrameTime time;
    const double begun = seconds();
    // `touchDue` raises the count for each tile, so a difference at the end of the step means that
    // a tile was touched in this frame.
    const long touches = _tileTouches;
    if (_field)
        playFrame();
    else
        advance(frameSeconds);
    const double stepped = seconds();
    time.step = stepped - begun;
    time.touched = _tileTouches != touches;
    if (draws && _setup.draws) {
        engine::Engine::instance().draw();
        time.draw = seconds() - stepped;
    }
    return time;
}

// The parts always add up to one frame. With notes due 5 ms and 12 ms into a frame of 16.67 ms, it
// advances 5 ms, touches, advances 7 ms, touches, and advances the last 4.67 ms after the loop.
// The loop ends because `touchDue` either gets the earliest notes played or throws.
void Session::playFrame() {
    // A host steps the game up to the moment of each touch before it delivers the touch.
    double left = frameSeconds;
    liftTaps();
    while (const std::optional<double> due = nextDue()) {
        const double until = *due - _field->getPlayClock();
        if (until > left)
            break;
        // The game's steps are single-precision times: a step lands within a microsecond of its moment.
        if (until > 1e-6) {
            // Fingers move before the step, to where the held tiles will want them at its end.
            followSlides(until);
            advance(until);
            left -= until;
            releaseHolds();
        }
        liftTaps();
        touchDue();
    }
    if (left > 0) {
        followSlides(left);
        advance(left);
        releaseHolds();
    }
}

// Start times are in milliseconds and the result in seconds. A note whose moment has passed is
// still returned, and `playFrame` then touches it without stepping first. Empty when the field is
// not playing or no live tile is left to play.
std::optional<double> Session::nextDue() const {
    if (!_field->isPlaying())
        return std::nullopt;
    std::optional<double> earliest;
    for (const engine::Ref<FGUIBlockNote>& tile : _field->getTiles())
        if (const SongNoteModel* note = tile->getSongNoteModel(); note && !note->getIsPlayed())
            earliest = std::min(earliest.value_or(note->getStartTime() / 1000.0), note->getStartTime() / 1000.0);
    return earliest;
}

void Session::touchDue() {
    const std::optional<double> due = nextDue();
    if (!due)
        return;
    // A chord's tiles come down together; the list may change as they are touched.
    const std::vector<engine::Ref<FGUIBlockNote>> tiles = _field->getTiles();
    for (const engine::Ref<FGUIBlockNote>& tile : tiles) {
        const SongNoteModel* note = tile->getSongNoteModel();
        // Starts within ten microseconds of the earliest make one chord: when 1500 ms is due, a
        // note at 1500.1 ms waits for the next round.
        if (!note || note->getIsPlayed() || std::abs(note->getStartTime() / 1000.0 - *due) > 1e-5)
            continue;
        int finger = 0;
        // The lowest free number is taken: while finger 0 holds a tile, a chord of two gets 1 and
        // 2.
        while (_fingers.contains(finger))
            ++finger;
        down(finger, tile->headPoint());
        ++_tileTouches;
        if (!note->getIsPlayed())
            throw std::runtime_error(engine::format("the tile of %g ms took no touch", note->getStartTime()));
        // A held tile keeps its finger until `releaseHolds`; any other finger is lifted by the
        // next `liftTaps`.
        if (tile->isHolding())
            _holds.push_back({finger, tile});
        else
            _taps.push_back(finger);
    }
}

void Session::followSlides(double seconds) {
    const double speed = GameData::getInstance()->getSongMoveSpeed();
    for (const Hold& hold : _holds) {
        // Aims at the point that the hold will have reached after the step: at a speed of 900, a
        // step of 0.01 s looks 9 units further along the path. Without a point there, the finger
        // stays where it is.
        const float ahead = hold.tile->getHoldHeight() + static_cast<float>(speed * seconds);
        if (const auto point = hold.tile->pathPoint(ahead))
            move(hold.finger, *point);
    }
}

void Session::releaseHolds() {
    for (auto hold = _holds.begin(); hold != _holds.end();) {
        if (hold->tile->isHolding()) {
            ++hold;
            continue;
        }
        up(hold->finger);
        // A tile that no longer holds has either completed or broken, and a broken one ends the
        // session's play with an error.
        if (!hold->tile->isHoldCompleted())
            throw std::runtime_error(
                engine::format("the hold of the tile of %g ms broke", hold->tile->getSongNoteModel()->getStartTime()));
        hold = _holds.erase(hold);
    }
}

void Session::liftTaps() {
    for (const int finger : _taps)
        up(finger);
    _taps.clear();
}

void Session::startPlaying() {
    engine::Scene* scene = engine::Engine::instance().getRunningScene();
    _field = scene ? findField(*scene) : nullptr;
    if (!_field || !SongManger::getInstance()->getSong())
        throw std::runtime_error("no run is on the field of " + sceneName());
    _playedUpTo = 0;
    // The field is already set, so these frames go through `playFrame` and can touch the first
    // notes. The second condition ends the wait as soon as the run stops, not after `longestWait`.
    waitFor([&] { return _field->hasBegun() || !_field->isRunning(); }, "the run to begin");
    if (!_field->isRunning())
        throw std::runtime_error("the run did not begin");
}

bool Session::isPlayed() const {
    if (!_field)
        return true;
    const SongModel& song = *SongManger::getInstance()->getSong();
    // Notes are played in order but for chords, so the played start of the chart only grows.
    while (_playedUpTo < song.getSongNoteCount() && song.getSongNoteModel(_playedUpTo)->getIsPlayed())
        ++_playedUpTo;
    // A field that stops is an error only while notes are left.
    if (_playedUpTo < song.getSongNoteCount() && !_field->isPlaying())
        throw std::runtime_error(engine::format("the run stopped at %.3f s of its clock", _field->getPlayClock()));
    return _playedUpTo == song.getSongNoteCount() && _holds.empty();
}

double Session::playClock() const {
    return _field ? _field->getPlayClock() : 0;
}

void Session::wait(double seconds, bool draws) {
    // Half a frame of slack keeps rounding from adding a frame: 0.5 s gives 30 frames, and less
    // than half a frame gives none.
    for (double waited = 0; waited < seconds - frameSeconds / 2; waited += frameSeconds)
        frame(draws);
}

void Session::waitFor(const std::function<bool()>& reached, const std::string& what) {
    // The condition is checked before each frame, so nothing is stepped if it already holds. The
    // limit counts the game's seconds, not real ones.
    for (double waited = 0; !reached(); waited += frameSeconds) {
        if (waited > longestWait)
            throw std::runtime_error("no " + what + " after " + std::to_string(longestWait) + " s; " + sceneName() +
                                     " runs");
        frame();
    }
}

void Session::untilScene(const std::string& name) {
    waitFor([&] { return sceneName() == name; }, name);
}

void Session::untilVisible(const std::string& path) {
    waitFor([&] { return find(path) != nullptr; }, path);
}

std::string Session::sceneName() const {
    const engine::Scene* scene = _started ? engine::Engine::instance().getRunningScene() : nullptr;
    if (!scene)
        return "no scene";
    return support::className(*scene);
}

ui::Object* Session::find(const std::string& path, std::string* whyNot) const {
    std::string reason = "no UI";
    ui::Object* found = nullptr;
    if (const ui::Root* root = ui::Root::of(engine::Engine::instance().getRunningScene()))
        found = support::findShown(*root, path, reason);
    if (whyNot)
        *whyNot = reason;
    return found;
}

bool Session::isShown(const std::string& path) const {
    return find(path) != nullptr;
}

void Session::tap(const std::string& path) {
    std::string whyNot;
    ui::Object* object = find(path, &whyNot);
    if (!object)
        throw std::runtime_error("cannot tap " + path + ": " + whyNot);
    // Keeps the object alive for the whole touch, even if the touch takes it off the scene.
    const engine::Ref<ui::Object> keep(object);
    down(0, object->worldTransform().apply(object->localBox().centre()));
    // The game steps once with the finger down before it is lifted.
    frame();
    up(0);
}

void Session::down(int finger, engine::Vec2 point) {
    engine::Engine& game = engine::Engine::instance();
    _fingers[finger] = point;
    game.touchDown(finger, game.designToPixels().apply(point));
}

void Session::move(int finger, engine::Vec2 point) {
    engine::Engine& game = engine::Engine::instance();
    _fingers[finger] = point;
    game.touchMove(finger, game.designToPixels().apply(point));
}

// The finger must be down: it is lifted at the last point given to `down` or `move`, and its
// number becomes free again.
void Session::up(int finger) {
    engine::Engine& game = engine::Engine::instance();
    const engine::Vec2 point = _fingers[finger];
    _fingers.erase(finger);
    game.touchUp(finger, game.designToPixels().apply(point));
}

} // namespace bench
