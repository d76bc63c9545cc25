/*
 * Turns SDL events into engine input and draws frames at the engine's interval. Each round waits
 * for the next frame's deadline, handling events meanwhile, then brings the pacer up to the
 * present and draws. The pacer is also advanced before each event handled in that wait, so that
 * input meets an engine that has reached the current time. While the engine isn't animating, the
 * loop only takes events and moves the pacer's time along. Mouse and touch share the engine's
 * touch calls and differ by finger number.
 */
#include "desktop/DesktopLoop.h"

#include "engine/Engine.h"
#include "engine/devices/Clock.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace desktop {
namespace {

constexpr int mouseFinger = 0;
// Touch fingers get 1000 plus the last three digits of SDL's id, so they don't meet the mouse's 0.
constexpr int touchFinger = 1000;

engine::KeyCode keyCode(SDL_Keycode key) {
    switch (key) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return engine::KeyCode::Back;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return engine::KeyCode::Enter;
    case SDLK_BACKSPACE: return engine::KeyCode::Backspace;
    case SDLK_LEFT: return engine::KeyCode::Left;
    case SDLK_RIGHT: return engine::KeyCode::Right;
    case SDLK_HOME: return engine::KeyCode::Home;
    case SDLK_END: return engine::KeyCode::End;
    case SDLK_DELETE: return engine::KeyCode::Delete;
    default: return engine::KeyCode::Unknown;
    }
}

} // namespace

DesktopLoop::DesktopLoop(engine::Engine& engine, const engine::Clock& clock, SDL_Window* window)
    : _engine(engine), _clock(clock), _window(window), _pacer(engine, clock.now()), _laneKeys(engine) {
    int width = 0, height = 0;
    SDL_GetWindowSize(window, &width, &height);
    // The opening size fixes the ratio for good: 720 by 1280 gives 0.5625.
    _aspect = height > 0 ? static_cast<float>(width) / height : 9.f / 16;
    _lastWidth = std::max(1, width);
    _lastHeight = std::max(1, height);
    // SDL starts with text input on; the game turns it on only while a text field has focus, so that until then
    // D F J K are fingers.
    SDL_StopTextInput();
}

void DesktopLoop::run() {
    double nextFrame = _clock.now();
    while (!_quit && !_engine.isEndRequested()) {
        if (!_engine.isAnimating()) {
            // In the background: no steps, no frames, and the time is left out.
            SDL_Event event;
            // The timeout lets the loop look again at the end request ten times a second even when
            // no event comes.
            if (SDL_WaitEventTimeout(&event, 100))
                handle(event);
            _pacer.resumeAt(_clock.now());
            nextFrame = _clock.now();
            continue;
        }
        waitUntil(nextFrame);
        _pacer.advanceTo(_clock.now());
        _engine.draw();
        const double interval = _engine.frameInterval();
        // Counted from the last deadline, not from now, so that small delays don't add up and slow
        // the frame rate.
        nextFrame += interval;
        // After a long frame the loop starts afresh rather than racing to catch up.
        if (nextFrame < _clock.now())
            nextFrame = _clock.now() + interval;
    }
}

void DesktopLoop::waitUntil(double deadline) {
    SDL_Event event;
    while (!_quit && _engine.isAnimating() && !_engine.isEndRequested()) {
        const double left = deadline - _clock.now();
        // The wait is cut to whole milliseconds, at least one: 16.3 ms left waits 16, and the last
        // 0.3 waits 1. Past the deadline events are only polled, and the function returns once the
        // queue is empty.
        const bool got =
            left > 0 ? SDL_WaitEventTimeout(&event, std::max(1, static_cast<int>(left * 1000))) : SDL_PollEvent(&event);
        if (got) {
            _pacer.advanceTo(_clock.now());
            handle(event);
        } else if (_clock.now() >= deadline) {
            return;
        }
    }
}

void DesktopLoop::handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT: _quit = true; break;
    case SDL_WINDOWEVENT: handleWindow(event.window); break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: handleKey(event.key); break;
    case SDL_TEXTINPUT: _engine.text(event.text.text); break;
    case SDL_MOUSEBUTTONDOWN:
        // SDL can also report a touch as a mouse event under this id; taking both would give the
        // engine two fingers for one touch.
        if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
            _mouseDown = true;
            _engine.touchDown(mouseFinger, toPixels(event.button.x, event.button.y));
        }
        break;
    case SDL_MOUSEMOTION:
        if (event.motion.which != SDL_TOUCH_MOUSEID && _mouseDown)
            _engine.touchMove(mouseFinger, toPixels(event.motion.x, event.motion.y));
        break;
    case SDL_MOUSEBUTTONUP:
        // A release counts only after a press seen here, so one that follows a minimised window is
        // ignored.
        if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT && _mouseDown) {
            _mouseDown = false;
            _engine.touchUp(mouseFinger, toPixels(event.button.x, event.button.y));
        }
        break;
    case SDL_MOUSEWHEEL: {
        int x = 0, y = 0;
        SDL_GetMouseState(&x, &y);
        // One notch moves a list by about a row.
        constexpr float notch = 120;
        const float direction = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
        // SDL counts a turn away from the user as positive, so one such notch gives -120; a
        // flipped wheel is turned back first.
        _engine.wheel(toPixels(static_cast<float>(x), static_cast<float>(y)),
                      {-event.wheel.preciseX * notch * direction, -event.wheel.preciseY * notch * direction});
        break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // SDL gives finger positions as fractions of the window: 0.5 on a frame 1080 wide is 540.
        const engine::Size frame = _engine.frameSize();
        const engine::Vec2 point{event.tfinger.x * frame.width, event.tfinger.y * frame.height};
        const int id = touchFinger + static_cast<int>(event.tfinger.fingerId % 1000);
        if (event.type == SDL_FINGERDOWN)
            _engine.touchDown(id, point);
        else if (event.type == SDL_FINGERMOTION)
            _engine.touchMove(id, point);
        else
            _engine.touchUp(id, point);
        break;
    }
    default: break;
    }
}

void DesktopLoop::handleWindow(const SDL_WindowEvent& event) {
    switch (event.event) {
    case SDL_WINDOWEVENT_MINIMIZED:
        if (!_minimised) {
            _minimised = true;
            _mouseDown = false;
            _engine.enterBackground();
        }
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
        // Restoring may bring both events; the flag lets only the first one wake the engine.
        if (_minimised) {
            _minimised = false;
            _pacer.resumeAt(_clock.now());
            _engine.enterForeground();
        }
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED: keepAspect(event.data1, event.data2); break;
    default: break;
    }
}

void DesktopLoop::handleKey(const SDL_KeyboardEvent& event) {
    const bool down = event.type == SDL_KEYDOWN;
    // A held key counts as one press, for the lanes and for the engine alike.
    if (event.repeat)
        return;
    // Text input is on exactly while a text field has the focus.
    if (_laneKeys.handle(event.keysym.sym, down, SDL_IsTextInputActive()))
        return;
    const engine::KeyCode key = keyCode(event.keysym.sym);
    if (key == engine::KeyCode::Unknown)
        return;
    if (down)
        _engine.keyDown(key);
    else
        _engine.keyUp(key);
}

void DesktopLoop::keepAspect(int width, int height) {
    // The side that the player dragged leads; the other follows it.
    const bool widthLeads = std::abs(width - _lastWidth) * _lastHeight >= std::abs(height - _lastHeight) * _lastWidth;
    int keptWidth = width, keptHeight = height;
    if (widthLeads)
        keptHeight = static_cast<int>(std::lround(width / _aspect));
    else
        keptWidth = static_cast<int>(std::lround(height * _aspect));
    // The corrected size is remembered, so the event that the resize below causes shows no new
    // drag.
    _lastWidth = keptWidth;
    _lastHeight = keptHeight;
    // One pixel of difference is left alone, since rounding could otherwise make the window keep
    // resizing itself.
    if (std::abs(keptWidth - width) > 1 || std::abs(keptHeight - height) > 1)
        SDL_SetWindowSize(_window, keptWidth, keptHeight);
}

engine::Vec2 DesktopLoop::toPixels(float x, float y) const {
    int windowWidth = 1, windowHeight = 1;
    SDL_GetWindowSize(_window, &windowWidth, &windowHeight);
    const engine::Size frame = _engine.frameSize();
    // Mouse positions are in window units, which can be coarser than the frame's pixels: x 100 in
    // a window 360 wide is 200 on a frame 720 wide. The floor of 1 prevents a division by zero.
    return {x * frame.width / std::max(1, windowWidth), y * frame.height / std::max(1, windowHeight)};
}

} // namespace desktop
