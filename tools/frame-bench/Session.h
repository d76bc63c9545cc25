#pragma once

#include "CountingDisplay.h"
#include "DesktopDevices.h"
#include "VirtualClock.h"

#include "backends/sdl/SdlDisplay.h"
#include "backends/sdl/SdlSpeaker.h"
#include "engine/Geometry.h"
#include "engine/Object.h"
#include "engine/Pacer.h"
#include "engine/devices/Devices.h"
#include "game/gameplay/FGUIBlockLayer.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {
class Object;
}

namespace bench {

/// The time that one frame took by the steady clock, in seconds: the game's steps (with the touches delivered
/// between them) and the drawing with its present.
struct FrameTime {
    double step = 0;
    double draw = 0;
    /// A finger came down on a tile in the frame.
    bool touched = false;
    double total() const { return step + draw; }
};

struct SessionSetup {
    /// Searched before the built resources.
    std::vector<std::string> resourceFolders;
    /// Seconds since 1970 on the wall clock and the world-time service at the start.
    int64_t wallTime = 1'722'470'400;
    /// A player who has played before: the tutorial is not started.
    bool returning = false;
    /// Frames are drawn unless a frame says otherwise; off, none is, as when profiling the steps alone.
    bool draws = true;
};

/// The real game on the real devices in a window that the session borrows, on a clock that moves a sixtieth of a
/// second a frame, so that every run plays the same frames while each frame is timed for real. The speaker is
/// SDL's; the host is the desktop's stand-in, which watches every rewarded video. A fresh data folder is made and
/// removed. One session runs at a time, since the engine is one a process.
///
/// A failing command throws `std::runtime_error` with the reason.
class Session {
public:
    Session(backends::SdlDisplay& display, SessionSetup setup);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    void start();

    /// Steps one frame, with the player's touches of the tiles due in it delivered at their moments, then draws it
    /// unless told not to.
    FrameTime frame(bool draws = true);
    void wait(double seconds, bool draws = true);
    void untilScene(const std::string& name);
    void untilVisible(const std::string& path);
    /// Touches the centre of the object at the path for one frame.
    void tap(const std::string& path);
    bool isShown(const std::string& path) const;
    /// A finger in design coordinates.
    void down(int finger, engine::Vec2 point);
    void move(int finger, engine::Vec2 point);
    void up(int finger);

    /// From here each frame plays the running scene's field by touches on time, until `isPlayed`.
    void startPlaying();
    /// Every note of the chart is played and no finger holds a tile.
    bool isPlayed() const;
    /// The run's play clock, in seconds.
    double playClock() const;

    std::string sceneName() const;
    /// What the last frame drew.
    const CountingDisplay& drawn() const { return _counter; }

    static constexpr double frameSeconds = 1.0 / 60;
    static constexpr double longestWait = 600;

private:
    void open();
    /// Moves the clock on and steps the game up to it.
    void advance(double seconds);
    /// Steps the rest of a frame, touching each tile when its moment comes.
    void playFrame();
    void touchDue();
    void followSlides(double seconds);
    void releaseHolds();
    void liftTaps();
    /// The earliest start among the live tiles still to be played, in seconds of the play clock.
    std::optional<double> nextDue() const;
    ui::Object* find(const std::string& path, std::string* whyNot = nullptr) const;
    void waitFor(const std::function<bool()>& reached, const std::string& what);

    backends::SdlDisplay& _display;
    CountingDisplay _counter{_display};
    SessionSetup _setup;
    support::VirtualClock _clock;
    std::unique_ptr<support::DesktopDevices> _desktop;
    std::unique_ptr<backends::SdlSpeaker> _speaker;
    std::unique_ptr<engine::Devices> _devices;
    std::unique_ptr<engine::Pacer> _pacer;
    bool _started = false;
    /// Where each finger that is down is, in design coordinates.
    std::map<int, engine::Vec2> _fingers;

    struct Hold {
        int finger;
        engine::Ref<FGUIBlockNote> tile;
    };
    engine::Ref<FGUIBlockLayer> _field;
    std::vector<Hold> _holds;
    std::vector<int> _taps;
    /// The notes before this index in the chart are all played.
    mutable int _playedUpTo = 0;
    /// Fingers put down on tiles so far.
    long _tileTouches = 0;
};

} // namespace bench
