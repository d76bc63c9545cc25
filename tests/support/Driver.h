#pragma once

#include "DesktopDevices.h"
#include "RecordingDevices.h"
#include "VirtualClock.h"

#include "backends/sdl/SdlDisplay.h"
#include "desktop/DesktopJavaHost.h"
#include "engine/Geometry.h"
#include "engine/Input.h"
#include "engine/Pacer.h"
#include "engine/devices/Devices.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace ui {
class Object;
class Root;
} // namespace ui

namespace support {

struct DriverOptions {
    /// Empty: a fresh temporary folder, removed when the driver ends.
    std::string dataFolder;
    /// Searched before the built resources.
    std::string resourceFolder;
    /// Of the frame, in pixels.
    engine::Size size{720, 1280};
    /// Seconds since 1970 at the start; the clock's own default when none.
    std::optional<int64_t> wallTime;
    std::optional<uint32_t> seed;
    /// The device's locale, such as "ja_JP", from which a fresh install takes its language.
    std::string locale = "en_GB";
    /// Gets "notification NAME", "sound NAME" and "java Class.method(arguments)" as they happen.
    std::function<void(const std::string& line)> trace;
    /// The length in seconds of each frame that the clock and the game are stepped by, asked once a frame; a
    /// sixtieth of a second when empty.
    std::function<double()> frameTime;
};

/// What a command did: what it has to show, or why it could not be done.
struct Outcome {
    std::string failure;
    std::string output;

    bool isDone() const { return failure.empty(); }
    static Outcome done(std::string output = {}) { return {{}, std::move(output)}; }
    static Outcome fail(std::string why) { return {std::move(why), {}}; }
};

/// Runs the real game without a window, on a virtual clock that moves only when told, and drives it as a player
/// would: real touches in the running scene, text, the host's background and foreground. One driver runs at a time,
/// since the engine is one a process.
///
/// The host is the desktop's stand-in, without a card or a browser: it answers on later steps of the virtual clock,
/// rewarded videos as `java().setVideoAnswer` says (watched at first), and boards from its own records unless
/// `java().setBoardReply` gives a reply. The device is English unless the options give another locale, outside the USA,
/// with no audio delay and 4 GiB of free memory. The world-time answer is the virtual clock's wall time, and the songs
/// that do not come with the game are served from those built beside it, as on the desktop.
///
/// Each frame steps the clock and the engine by a sixtieth of a second, unless the options say otherwise. One frame
/// a second is drawn, and one for every shot: drawing feeds nothing back into the game, and would cost almost all of
/// the time.
///
/// A path is names joined by dots, each anywhere below the one before; a number instead of a name is the child
/// component of that index below what the path has found so far. The front-most visible match counts.
class Driver {
public:
    explicit Driver(DriverOptions options);
    ~Driver();
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    /// Opens the devices and launches the game. Fails when the resources were never built, another game has the
    /// data folder, or the game declines to start.
    Outcome start();

    Outcome wait(double seconds);
    /// Waits until a scene of that class runs; its name without namespace.
    Outcome untilScene(const std::string& name);
    Outcome untilVisible(const std::string& path);
    /// Touches the object's centre for one frame. Fails, touching nothing, when the touch would go to something
    /// that is neither the object nor inside it.
    Outcome tap(const std::string& path);

    /// A finger in design coordinates.
    Outcome down(int id, engine::Vec2 point);
    Outcome move(int id, engine::Vec2 point);
    /// Where the finger is, unless a point is given.
    Outcome up(int id, std::optional<engine::Vec2> point = {});
    Outcome type(const std::string& text);
    /// A key pressed and let go, such as the phone's back key.
    Outcome press(engine::KeyCode key);

    Outcome background();
    Outcome foreground();

    /// Plays the run on the running scene's play field with real touches, each `lateMs` milliseconds after its note
    /// by the play clock: the clock is stepped up to that moment and the finger comes down on the tile. Taps are
    /// lifted at the next step; holds are held and slides followed to their end. It ends once the chart's last tile
    /// is played, leaving the coins of the rain alone. Fails when no run is on the field, when the run stops before
    /// its last tile, when a touch would land on anything but its tile, or when a hold breaks. When `stopWhen` is
    /// given and holds before a note, the player stops touching there, every finger lifted, and it ends done. A
    /// failure lifts every finger that it put down, too.
    Outcome play(double lateMs, std::function<bool()> stopWhen = {});

    Outcome text(const std::string& path);
    /// The running scene's class, then its visible UI objects one a line, indented by depth: the name, the box in
    /// design coordinates and the text. Unnamed objects without text are left out, though not their children.
    std::string tree() const;
    /// Draws a frame and saves it as a PNG file.
    Outcome shot(const std::string& file);

    /// The class of the running scene without namespace; empty when none runs.
    std::string sceneName() const;
    /// The front-most visible object at `path` in the running scene's UI, or why there is none.
    ui::Object* find(const std::string& path, std::string* whyNot = nullptr) const;
    /// The visible objects in the running scene's UI that answer a click and would get a touch at their centre, in
    /// drawing order.
    std::vector<ui::Object*> touchables() const;
    /// Where `object`'s centre is, in design coordinates.
    static engine::Vec2 centreOf(const ui::Object& object);

    engine::Engine& engine() const;
    VirtualClock& clock() { return _clock; }
    RecordingSpeaker& speaker();
    desktop::DesktopJavaHost& java() { return _desktop->java(); }
    /// Empty until the game is started.
    const std::filesystem::path& dataFolder() const;
    /// The seconds that the game has stepped.
    double gameTime() const;

    static constexpr double frameSeconds = 1.0 / 60;
    static constexpr double longestWait = 600;
    static constexpr int framesPerDrawing = 60;

private:
    class TracedSpeaker;
    class TracedJavaHost;
    class TracedApplication;
    class RunPlayer;

    Outcome open();
    /// Fails where a host would give the game no input.
    Outcome refuseInput() const;
    /// Steps one frame and returns its length.
    double frame();
    /// Moves the clock on and steps the game up to it.
    void advance(double seconds);
    double nextFrameTime() const;
    /// Steps frames until `reached` holds, at most `longestWait` seconds.
    bool waitFor(const std::function<bool()>& reached);
    engine::Vec2 toPixels(engine::Vec2 design) const;
    ui::Root* root() const;
    std::string resourceName(const std::string& path) const;

    DriverOptions _options;
    VirtualClock _clock;
    std::unique_ptr<DesktopDevices> _desktop;
    backends::SdlDisplay _display{backends::SdlDisplay::Kind::Offscreen};
    std::unique_ptr<TracedSpeaker> _speaker;
    std::unique_ptr<TracedJavaHost> _tracedJava;
    std::unique_ptr<engine::Devices> _devices;
    std::unique_ptr<engine::Pacer> _pacer;
    bool _started = false;
    bool _inBackground = false;
    long _steps = 0;
    /// Where each finger that is down is, in design coordinates.
    std::map<int, engine::Vec2> _fingers;
};

} // namespace support
