/*
 * Runs the whole game inside the calling process, on an offscreen display and a clock that moves
 * only when the driver advances it. A frame moves that clock, lets the pacer bring the engine up
 * to it, and draws now and then. Callers name UI objects by path; a path is looked up among what
 * is shown, and touches go in at design coordinates that are turned into pixels on the way to the
 * engine. Most operations answer with an Outcome that carries the reason for a refusal. `start`
 * has to come first, and RunPlayer plays a song through the same finger and clock methods that
 * callers use.
 */
#include "Driver.h"

#include "UiQuery.h"

#include "desktop/HostSetup.h"

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "game/core/GameApplication.h"
#include "game/data/GameData.h"
#include "game/data/songs/SongManger.h"
#include "game/gameplay/FGUIBlockLayer.h"
#include "ui/Root.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace support {
namespace {

// Writes a Java value for the trace. The suffix and the quotes keep the types apart: a 32-bit 7
// reads 7, a 64-bit one 7L, and the text 7 stands in quotes.
std::string describe(const engine::JavaValue& value) {
    struct {
        std::string operator()(std::monostate) const { return "void"; }
        std::string operator()(bool flag) const { return flag ? "true" : "false"; }
        std::string operator()(int32_t number) const { return std::to_string(number); }
        std::string operator()(int64_t number) const { return std::to_string(number) + "L"; }
        std::string operator()(const std::string& text) const { return "\"" + text + "\""; }
    } visitor;
    return std::visit(visitor, value);
}

} // namespace

/// Records what is played and, when tracing, says so by resource name.
class Driver::TracedSpeaker : public RecordingSpeaker {
public:
    // `played` is called without a test, so it must not be empty; `open` passes a lambda that
    // checks for itself whether tracing is on.
    explicit TracedSpeaker(std::function<void(const std::string& path)> played) : _played(std::move(played)) {}

    void playMusic(const std::string& path, bool loop, double start) override {
        RecordingSpeaker::playMusic(path, loop, start);
        _played(path);
    }
    void playEffect(const std::string& path) override {
        RecordingSpeaker::playEffect(path);
        _played(path);
    }

private:
    std::function<void(const std::string&)> _played;
};

/// Passes every call on to the host, saying it first when tracing.
class Driver::TracedJavaHost : public engine::JavaHost {
public:
    TracedJavaHost(engine::JavaHost& host, std::function<void(const std::string&)> trace)
        : _host(host), _trace(std::move(trace)) {}

    // The trace line is written before the call goes on, so calls that the host makes in turn
    // appear after it.
    engine::JavaValue callStatic(const engine::JavaCall& call) override {
        if (_trace) {
            std::string arguments;
            for (const engine::JavaValue& argument : call.arguments)
                arguments += (arguments.empty() ? "" : ", ") + describe(argument);
            // Keeps what follows the last slash: com/velmora/game/FunctionLibrary becomes
            // FunctionLibrary. Without a slash, `rfind` gives npos, adding one wraps it to 0, and
            // the whole name stays.
            const std::string className = call.className.substr(call.className.rfind('/') + 1);
            _trace("java " + className + "." + call.method + "(" + arguments + ")");
        }
        return _host.callStatic(call);
    }

private:
    engine::JavaHost& _host;
    std::function<void(const std::string&)> _trace;
};

/// The game's application, with the notifications traced from before it launches.
class Driver::TracedApplication : public engine::Application {
public:
    explicit TracedApplication(std::function<void(const std::string&)> trace) : _trace(std::move(trace)) {}

    bool onLaunched() override {
        // The tracer gets its own copy of the callback, so it does not depend on this object
        // living as long as the notifications do.
        if (_trace)
            engine::Engine::instance().notifications().setTracer(
                [trace = _trace](const std::string& name) { trace("notification " + name); });
        return _game.onLaunched();
    }
    void onEnterBackground() override { _game.onEnterBackground(); }
    void onEnterForeground() override { _game.onEnterForeground(); }
    engine::SurfaceFormat surfaceFormat() const override { return _game.surfaceFormat(); }

private:
    std::function<void(const std::string&)> _trace;
    GameApplication _game;
};

/// Plays the notes of the run as a player would: a finger comes down on each tile when the play clock reads its
/// time and the lateness, stays on a long tile until it is complete, and follows a slide's path.
class Driver::RunPlayer {
public:
    // `late` is in seconds here, while Driver::play takes milliseconds. The layer and the song are
    // held by reference count, so they outlast a scene change in the middle of the run.
    RunPlayer(Driver& driver, FGUIBlockLayer& layer, SongModel& song, double late, std::function<bool()> stopWhen)
        : _driver(driver), _layer(&layer), _song(&song), _late(late), _stopWhen(std::move(stopWhen)) {}

    /// Lifts every finger that it put down when it ends early, so that none stays down for later touches.
    Outcome play() {
        Outcome outcome = playToTheEnd();
        if (!outcome.isDone())
            stopTouching();
        return outcome;
    }

private:
    Outcome playToTheEnd() {
        if (!_layer->hasStarted())
            return Outcome::fail("the run on the field has not been started");
        // The wait also ends when the layer stops running, so that a dead run fails at once
        // instead of after the longest wait; the second test tells the two endings apart.
        if (!_driver.waitFor([&] { return _layer->hasBegun() || !_layer->isRunning(); }) || !_layer->isRunning())
            return Outcome::fail("the run did not begin");
        while (!isFinished()) {
            // Asked between calls of `playNext`, not within one, so the steps up to the next tile
            // are finished first. Stopping counts as done, and `play` lifts fingers only after a
            // failure, so they are lifted here.
            if (_stopWhen && _stopWhen()) {
                stopTouching();
                return Outcome::done();
            }
            if (Outcome next = playNext(); !next.isDone())
                return next;
        }
        // `isFinished` looks at holds but not at taps, so the fingers of the last tapped tiles can
        // still be down.
        liftTaps();
        return Outcome::done();
    }

    // A finger that must stay down, with a counted reference to its tile, so that `releaseHolds`
    // can still read the tile if the layer has dropped it.
    struct Hold {
        int finger;
        engine::Ref<FGUIBlockNote> tile;
    };

    // A long tile is already marked as played once its touch is taken, so the notes alone do not
    // tell the end: the holds must be over too. A song without notes is finished at once.
    bool isFinished() const {
        for (int index = 0; index < _song->getSongNoteCount(); ++index)
            if (!_song->getSongNoteModel(index)->getIsPlayed())
                return false;
        return _holds.empty();
    }

    /// The live tiles still to be played, earliest first.
    std::vector<engine::Ref<FGUIBlockNote>> waiting() const {
        std::vector<engine::Ref<FGUIBlockNote>> tiles;
        for (const engine::Ref<FGUIBlockNote>& tile : _layer->getTiles())
            if (tile->getSongNoteModel() && !tile->getSongNoteModel()->getIsPlayed())
                tiles.push_back(tile);
        // Stable, so tiles with equal start times keep the layer's order.
        std::ranges::stable_sort(tiles, std::less{}, [](const engine::Ref<FGUIBlockNote>& tile) {
            return tile->getSongNoteModel()->getStartTime();
        });
        return tiles;
    }

    // Waits for the earliest unplayed tile and touches it together with the others of its chord.
    // With no such tile on the field, it moves the game on by one frame, so that the layer can
    // bring more.
    Outcome playNext() {
        const std::vector<engine::Ref<FGUIBlockNote>> tiles = waiting();
        if (tiles.empty())
            return step(_driver.nextFrameTime());
        const float start = tiles.front()->getSongNoteModel()->getStartTime();
        // Start times are in milliseconds and the play clock in seconds: a tile of 1500 ms with a
        // lateness of 0.02 s is due at 1.52 s. A due time that has already passed skips the
        // waiting loop, and the tile is touched straight away.
        const double due = start / 1000.0 + _late;
        // The game's steps are single-precision times: a step lands within a microsecond of its moment.
        for (double waited = 0; due - _layer->getPlayClock() > 1e-6;) {
            if (waited > longestWait)
                return Outcome::fail(engine::format("the clock never reached %g s", due));
            // The last step is cut to what is left, so with 5 ms to go the game moves 5 ms and not
            // a full frame. The touch then lands on its moment whatever the frame time is.
            const double seconds = std::min(_driver.nextFrameTime(), due - _layer->getPlayClock());
            if (Outcome stepped = step(seconds); !stepped.isDone())
                return stepped;
            // Counts the time asked for, not what the play clock gained, so a clock that stands
            // still ends in the failure above and not in an endless loop.
            waited += seconds;
        }
        // A chord's tiles come down together.
        liftTaps();
        // The tiles are collected afresh, because the steps above may have changed which are live.
        // Start times are compared in milliseconds: 1500 and 1500.005 are one chord, 1500 and 1501
        // are not.
        for (const engine::Ref<FGUIBlockNote>& tile : waiting())
            if (std::abs(tile->getSongNoteModel()->getStartTime() - start) <= 0.01f)
                if (Outcome touched = touch(*tile); !touched.isDone())
                    return touched;
        return Outcome::done();
    }

    /// Moves the game on by up to a frame, keeping the fingers that hold on their tiles.
    Outcome step(double seconds) {
        if (!_layer->isRunning() || !_layer->isPlaying())
            return Outcome::fail(engine::format("the run stopped at %.3f s of its clock", _layer->getPlayClock()));
        // Taps are lifted before the clock moves, so a tap lasts no game time. Slide fingers are
        // then moved ahead of the advance, so that they are in place when the game works out the
        // step.
        liftTaps();
        followSlides(seconds);
        _driver.advance(seconds);
        // The counter is shared with Driver::frame, so the drawing rhythm carries on between plain
        // frames and a run.
        if (++_driver._steps % framesPerDrawing == 0)
            _driver.engine().draw();
        return releaseHolds();
    }

    // Checks that the tile would get the touch before pressing, so that a covered tile is reported
    // with what lies over it. After the press the note must be marked as played; the tile's
    // holding state then decides whether the finger stays down.
    Outcome touch(FGUIBlockNote& tile) {
        const engine::Vec2 point = tile.headPoint();
        ui::Root& ui = *_driver.root();
        ui::Object* hit = ui.hitTest(ui.toLocal(point));
        bool onTile = false;
        // The hit may be a part inside the tile, so its parents are searched for the tile itself.
        for (const engine::Node* node = hit; node; node = node->getParent())
            onTile |= node == &tile;
        const float time = tile.getSongNoteModel()->getStartTime();
        if (!onTile)
            return Outcome::fail(engine::format("the tile of %g ms would not get a touch at (%g, %g): %s", time,
                                                point.x, point.y, hit ? hit->getName().c_str() : "nothing is there"));
        // Takes the lowest free number. The driver's map also holds fingers that the caller put
        // down, so with 0 and 1 in use the tile gets 2.
        int finger = 0;
        while (_driver._fingers.contains(finger))
            ++finger;
        if (Outcome down = _driver.down(finger, point); !down.isDone())
            return down;
        if (!tile.getSongNoteModel()->getIsPlayed())
            return Outcome::fail(engine::format("the tile of %g ms took no touch", time));
        if (tile.isHolding())
            _holds.push_back({finger, &tile});
        else
            _taps.push_back(finger);
        return Outcome::done();
    }

    void stopTouching() {
        liftTaps();
        // Refusals are ignored: a finger that is already up needs nothing more.
        for (const Hold& hold : _holds)
            _driver.up(hold.finger);
        _holds.clear();
    }

    void liftTaps() {
        for (const int finger : _taps)
            _driver.up(finger);
        _taps.clear();
    }

    /// A finger on a slide goes where the path will be once the hold has grown by this step.
    void followSlides(double seconds) {
        const double speed = GameData::getInstance()->getSongMoveSpeed();
        for (const Hold& hold : _holds) {
            // The path is asked for the height that the hold will have after the step: at a speed
            // of 600 and a step of 0.02 s, that is 12 beyond the present one. When the path gives
            // no point there, the finger stays where it is.
            const float ahead = hold.tile->getHoldHeight() + static_cast<float>(speed * seconds);
            if (const auto point = hold.tile->pathPoint(ahead))
                _driver.move(hold.finger, *point);
        }
    }

    // Lifts the fingers of tiles that are no longer held. A tile that let go without being
    // completed fails the run.
    Outcome releaseHolds() {
        for (auto hold = _holds.begin(); hold != _holds.end();) {
            if (hold->tile->isHolding()) {
                ++hold;
                continue;
            }
            _driver.up(hold->finger);
            // On this failure the hold stays in the list; `play` then calls `stopTouching`, whose
            // second lift of the same finger is merely refused.
            if (!hold->tile->isHoldCompleted())
                return Outcome::fail(engine::format("the hold of the tile of %g ms broke",
                                                    hold->tile->getSongNoteModel()->getStartTime()));
            hold = _holds.erase(hold);
        }
        return Outcome::done();
    }

    Driver& _driver;
    engine::Ref<FGUIBlockLayer> _layer;
    engine::Ref<SongModel> _song;
    double _late;
    std::function<bool()> _stopWhen;
    std::vector<Hold> _holds;
    std::vector<int> _taps;
};

// The wall time and the seed are set before anything is opened, because DesktopDevices reads the
// clock's seed while it is being built.
Driver::Driver(DriverOptions options) : _options(std::move(options)) {
    if (_options.wallTime)
        _clock.setWallTime(*_options.wallTime);
    if (_options.seed)
        _clock.setSeed(*_options.seed);
}

Driver::~Driver() {
    // The engine is shut down only by the driver that started it, since `start` may have failed
    // because another driver's engine was running. It goes before the devices, which it uses to
    // the end.
    if (_started)
        engine::Engine::shutdown();
    _pacer.reset();
    _devices.reset();
    _desktop.reset();
}

Outcome Driver::start() {
    if (_started)
        return Outcome::fail("the game is already running");
    if (Outcome opened = open(); !opened.isDone())
        return opened;
    if (engine::Engine::isStarted())
        return Outcome::fail("another driver runs the game in this process");
    // Set before the launch, so that the destructor shuts the engine down even if the game
    // declines to start. After such a refusal, another `start` answers that the game is already
    // running.
    _started = true;
    const bool launched = engine::Engine::start(*_devices, std::make_unique<TracedApplication>(_options.trace));
    // Made after the engine exists and set to the present time, so that the first advance counts
    // from here.
    _pacer = std::make_unique<engine::Pacer>(engine(), _clock.now());
    return launched ? Outcome::done() : Outcome::fail("the game declined to start");
}

// Opens what the engine will run on, stopping at the first failure. The devices come last, because
// they refer to the display, the speaker and the Java host made before them.
Outcome Driver::open() {
    const std::vector<std::string> resources = desktop::resourceFolders(_options.resourceFolder);
    if (!desktop::holdsResources(resources))
        return Outcome::fail(std::string("the game's resources are missing from ") + VELMORA_RESOURCES);
    _desktop = std::make_unique<DesktopDevices>(_clock, _options.dataFolder, resources);
    // Must be asked before anything else: after a failure, the Java host used below was never
    // made.
    if (!_desktop->failure().empty())
        return Outcome::fail(_desktop->failure());

    // The format comes from a temporary application, because the one that will run is not made
    // until the engine starts.
    _display.open("playtest", _options.size, GameApplication().surfaceFormat());
    if (!_display.isOpen())
        return Outcome::fail("cannot open an offscreen display");
    _speaker = std::make_unique<TracedSpeaker>([this](const std::string& path) {
        if (_options.trace)
            _options.trace("sound " + resourceName(path));
    });
    _tracedJava = std::make_unique<TracedJavaHost>(_desktop->java(), _options.trace);
    _devices = std::make_unique<engine::Devices>(_desktop->devices(_display, *_speaker, *_tracedJava, _options.locale));
    return Outcome::done();
}

engine::Engine& Driver::engine() const {
    return engine::Engine::instance();
}

RecordingSpeaker& Driver::speaker() {
    return *_speaker;
}

const std::filesystem::path& Driver::dataFolder() const {
    // Gives the returned reference something to refer to before `open` has made the devices.
    static const std::filesystem::path none;
    return _desktop ? _desktop->dataFolder() : none;
}

double Driver::gameTime() const {
    return engine().time();
}

// The clock moves in the background as well; what differs is whether the pacer turns that time
// into game steps or skips over it.
void Driver::advance(double seconds) {
    _clock.advance(seconds);
    // In the background the host neither steps nor draws, and that time is left out of the game's.
    if (!engine().isAnimating())
        _pacer->resumeAt(_clock.now());
    else
        _pacer->advanceTo(_clock.now());
}

double Driver::nextFrameTime() const {
    if (!_options.frameTime)
        return frameSeconds;
    const double seconds = _options.frameTime();
    // A supplied frame time of zero, below zero, above the longest wait or not a number gives way
    // to the standard frame, so that loops which add up frames always move on.
    return seconds > 0 && seconds <= longestWait ? seconds : frameSeconds;
}

double Driver::frame() {
    const double seconds = nextFrameTime();
    advance(seconds);
    // On the software renderer drawing is nearly all of a frame's cost. A frame a second still shows a fault in
    // drawing soon, and the game runs some fifty times faster than it plays.
    if (engine().isAnimating() && ++_steps % framesPerDrawing == 0)
        engine().draw();
    return seconds;
}

// The condition is tested before each frame, so one that already holds costs no game time. The
// half frame of slack keeps rounding in the added frame times from causing one frame too many.
bool Driver::waitFor(const std::function<bool()>& reached) {
    for (double waited = 0; !reached(); waited += frame())
        if (waited >= longestWait - frameSeconds / 2)
            return false;
    return true;
}

// With the standard frame, 0.4 of a frame runs none and 0.6 runs one, so the error stays within
// half a frame.
Outcome Driver::wait(double seconds) {
    if (!_started)
        return Outcome::fail("the game is not running");
    // Written as a negated range so that a value that is not a number is refused too; it would
    // fail both comparisons.
    if (!(seconds >= 0 && seconds <= 1e6))
        return Outcome::fail(engine::format("cannot wait %g seconds", seconds));
    // As many frames as come closest to the time.
    for (double waited = 0; waited < seconds - frameSeconds / 2;)
        waited += frame();
    return Outcome::done();
}

Outcome Driver::untilScene(const std::string& name) {
    if (!_started)
        return Outcome::fail("the game is not running");
    if (waitFor([&] { return sceneName() == name; }))
        return Outcome::done();
    return Outcome::fail(engine::format("no %s after %g seconds; %s runs", name.c_str(), longestWait,
                                        sceneName().empty() ? "no scene" : sceneName().c_str()));
}

Outcome Driver::untilVisible(const std::string& path) {
    if (!_started)
        return Outcome::fail("the game is not running");
    std::string whyNot;
    // Each look overwrites `whyNot`, so a timeout reports why the last one failed.
    if (waitFor([&] { return find(path, &whyNot) != nullptr; }))
        return Outcome::done();
    return Outcome::fail(engine::format("%s after %g seconds", whyNot.c_str(), longestWait));
}

std::string Driver::sceneName() const {
    if (!_started || !engine().getRunningScene())
        return {};
    return className(*engine().getRunningScene());
}

ui::Root* Driver::root() const {
    return _started ? ui::Root::of(engine().getRunningScene()) : nullptr;
}

// Looks the path up from the root of the running scene. `whyNot` may be null; when given, it is
// overwritten whether or not the object is found.
ui::Object* Driver::find(const std::string& path, std::string* whyNot) const {
    std::string reason;
    ui::Object* found = nullptr;
    if (const ui::Root* ui = root())
        found = findShown(*ui, path, reason);
    else
        reason = sceneName().empty() ? "no scene runs" : sceneName() + " has no UI";
    if (whyNot)
        *whyNot = reason;
    return found;
}

engine::Vec2 Driver::toPixels(engine::Vec2 design) const {
    return engine().designToPixels().apply(design);
}

engine::Vec2 Driver::centreOf(const ui::Object& object) {
    return object.worldTransform().apply(object.localBox().centre());
}

// Keeps the clickable objects that a touch at their centre would reach, either directly or through
// something inside them. One that is covered at its centre is left out even if its edges are free.
std::vector<ui::Object*> Driver::touchables() const {
    std::vector<ui::Object*> found;
    ui::Root* ui = root();
    if (!ui)
        return found;
    for (ui::Object* object : clickableShown(*ui)) {
        ui::Object* hit = ui->hitTest(ui->toLocal(centreOf(*object)));
        for (const engine::Node* node = hit; node; node = node->getParent())
            if (node == object) {
                found.push_back(object);
                break;
            }
    }
    return found;
}

// Presses the centre of the object for one frame and lifts again. A hit test first makes sure that
// the touch would land on the object or inside it, so a covered one fails without any touch being
// sent.
Outcome Driver::tap(const std::string& path) {
    std::string whyNot;
    ui::Object* object = find(path, &whyNot);
    if (!object)
        return Outcome::fail(whyNot);
    // The frame between press and lift runs game code that may drop the object, so a reference is
    // kept until the tap is over.
    const engine::Ref<ui::Object> keep(object);
    const engine::Vec2 centre = centreOf(*object);
    ui::Root& ui = *root();
    ui::Object* hit = ui.hitTest(ui.toLocal(centre));
    bool onObject = false;
    for (const engine::Node* node = hit; node; node = node->getParent())
        onObject |= node == object;
    if (!onObject) {
        const std::string instead = hit ? "'" + hit->getName() + "' is in front of it" : "nothing there takes touches";
        return Outcome::fail(engine::format("%s would not get a touch at its centre (%g, %g): %s", path.c_str(),
                                            centre.x, centre.y, instead.c_str()));
    }
    int id = 0;
    while (_fingers.contains(id))
        ++id;
    if (Outcome touched = down(id, centre); !touched.isDone())
        return touched;
    // Read before the frame runs, while the UI is known to be the same. The answer is used only
    // after the lift, so that a failed tap leaves no finger down.
    const bool taken = ui.isDown(id);
    frame();
    if (Outcome lifted = up(id); !lifted.isDone())
        return lifted;
    if (!taken)
        return Outcome::fail(path + " did not get the touch: something outside the UI took it");
    return Outcome::done();
}

// Notes the finger in design coordinates and sends it to the engine in pixels. The record is what
// `move` and `up` check against, and it gives `up` its place when none is named.
Outcome Driver::down(int id, engine::Vec2 point) {
    if (Outcome refused = refuseInput(); !refused.isDone())
        return refused;
    if (_fingers.contains(id))
        return Outcome::fail(engine::format("finger %d is already down", id));
    _fingers[id] = point;
    engine().touchDown(id, toPixels(point));
    return Outcome::done();
}

Outcome Driver::move(int id, engine::Vec2 point) {
    // This test covers a stopped game and one in the background too: no finger can go down before
    // the start, and `background` clears them all.
    if (!_fingers.contains(id))
        return Outcome::fail(engine::format("finger %d is not down", id));
    _fingers[id] = point;
    engine().touchMove(id, toPixels(point));
    return Outcome::done();
}

Outcome Driver::up(int id, std::optional<engine::Vec2> point) {
    const auto finger = _fingers.find(id);
    if (finger == _fingers.end())
        return Outcome::fail(engine::format("finger %d is not down", id));
    // The place is copied out before the entry is erased, because erasing invalidates the
    // iterator.
    const engine::Vec2 at = point.value_or(finger->second);
    _fingers.erase(finger);
    engine().touchUp(id, toPixels(at));
    return Outcome::done();
}

Outcome Driver::type(const std::string& text) {
    if (Outcome refused = refuseInput(); !refused.isDone())
        return refused;
    engine().text(text);
    return Outcome::done();
}

Outcome Driver::press(engine::KeyCode key) {
    if (Outcome refused = refuseInput(); !refused.isDone())
        return refused;
    // Both events go out with no frame between them, so the key is held for no game time.
    engine().keyDown(key);
    engine().keyUp(key);
    return Outcome::done();
}

Outcome Driver::refuseInput() const {
    if (!_started)
        return Outcome::fail("the game is not running");
    // A phone gives an app in the background no input.
    if (_inBackground)
        return Outcome::fail("the game is in the background");
    return Outcome::done();
}

Outcome Driver::background() {
    if (!_started)
        return Outcome::fail("the game is not running");
    if (_inBackground)
        return Outcome::fail("the game is in the background already");
    _inBackground = true;
    // The host's fingers are gone with the window, as the engine's touches are.
    _fingers.clear();
    engine().enterBackground();
    return Outcome::done();
}

// Finds the block layer in the running scene and plays the current song on it. A negative `lateMs`
// plays early: -20 becomes -0.02 s, and each tile is touched 20 ms before its time.
Outcome Driver::play(double lateMs, std::function<bool()> stopWhen) {
    if (Outcome refused = refuseInput(); !refused.isDone())
        return refused;
    if (!(std::abs(lateMs) <= 10000))
        return Outcome::fail(engine::format("cannot play %g ms late", lateMs));
    FGUIBlockLayer* field = nullptr;
    // A named std::function, so that it can call itself. It goes depth first, and once a layer is
    // found it is kept, so the first in tree order wins.
    const std::function<void(engine::Node&)> look = [&](engine::Node& node) {
        if (!field)
            field = dynamic_cast<FGUIBlockLayer*>(&node);
        for (const engine::Ref<engine::Node>& child : node.getChildren())
            look(*child);
    };
    if (engine::Scene* scene = engine().getRunningScene())
        look(*scene);
    SongModel* song = SongManger::getInstance()->getSong();
    if (!field || !song)
        return Outcome::fail("no run is on the field of " + (sceneName().empty() ? "no scene" : sceneName()));
    return RunPlayer(*this, *field, *song, lateMs / 1000, std::move(stopWhen)).play();
}

Outcome Driver::foreground() {
    if (!_inBackground)
        return Outcome::fail("the game is not in the background");
    _inBackground = false;
    engine().enterForeground();
    // Sets the pacer to the present, so that the time spent in the background is not stepped
    // through on the next frame.
    _pacer->resumeAt(_clock.now());
    return Outcome::done();
}

Outcome Driver::text(const std::string& path) {
    std::string whyNot;
    const ui::Object* object = find(path, &whyNot);
    if (!object)
        return Outcome::fail(whyNot);
    return Outcome::done(object->getText());
}

std::string Driver::tree() const {
    const std::string scene = sceneName();
    if (scene.empty())
        return "no scene\n";
    const ui::Root* ui = root();
    return scene + "\n" + (ui ? describeShown(*ui) : std::string());
}

Outcome Driver::shot(const std::string& file) {
    if (!_started)
        return Outcome::fail("the game is not running");
    // Ordinary frames are drawn only once in `framesPerDrawing`, so without this the picture could
    // be many frames old.
    engine().draw();
    if (!_display.savePng(file))
        return Outcome::fail("cannot save " + file);
    return Outcome::done();
}

// Cuts off the first search folder that the path starts with: with the folder /res/, the path
// /res/sfx/a.mp3 becomes sfx/a.mp3. A path outside every folder stays whole, as does any path
// while no engine is started to ask.
std::string Driver::resourceName(const std::string& path) const {
    if (!engine::Engine::isStarted())
        return path;
    for (const std::string& folder : engine().files().searchPaths())
        if (path.starts_with(folder))
            return path.substr(folder.size());
    return path;
}

} // namespace support
