#pragma once

#include "desktop/LaneKeys.h"

#include "engine/Geometry.h"
#include "engine/Pacer.h"

#include <SDL_events.h>

#include <map>

namespace engine {
class Clock;
class Engine;
} // namespace engine

struct SDL_Window;

namespace desktop {

/// Runs the game in a window until it is closed. Between frames it waits on input and delivers each event at the
/// moment it came, stepping the game up to it first. The mouse is one finger, a touch screen gives real fingers,
/// and D F J K are four fingers on the judge line, one a lane. Escape is the back key; minimising is the
/// background.
class DesktopLoop {
public:
    DesktopLoop(engine::Engine& engine, const engine::Clock& clock, SDL_Window* window);

    void run();

private:
    /// Waits for input until `deadline` on the clock, delivering what comes.
    void waitUntil(double deadline);
    void handle(const SDL_Event& event);
    void handleWindow(const SDL_WindowEvent& event);
    void handleKey(const SDL_KeyboardEvent& event);
    void keepAspect(int width, int height);
    /// From window coordinates to frame pixels, which differ on a dense screen.
    engine::Vec2 toPixels(float x, float y) const;

    engine::Engine& _engine;
    const engine::Clock& _clock;
    SDL_Window* _window;
    engine::Pacer _pacer;
    LaneKeys _laneKeys;
    float _aspect;
    int _lastWidth = 1;
    int _lastHeight = 1;
    bool _quit = false;
    bool _minimised = false;
    bool _mouseDown = false;
};

} // namespace desktop
