#include "ui/ScrollPane.h"

#include "ui/Ease.h"
#include "ui/Object.h"
#include "ui/Root.h"

#include "engine/Engine.h"

#include <algorithm>
#include <cmath>

namespace ui {
namespace {

/// A finger that moves this far along the axis, in design pixels, drags the content instead of pressing a row.
constexpr float dragThreshold = 10;
/// Only the moves of this last stretch of a drag, in seconds, set the speed of the glide that follows.
constexpr double velocityWindow = 0.1;
/// A glide loses all but 1/e of its speed in this many seconds.
constexpr float decelerationTime = 0.45f;
/// In pixels a second: slower releases do not glide, faster ones are held to the limit.
constexpr float minFlingSpeed = 60;
constexpr float maxFlingSpeed = 8000;
/// Content moving faster than this, in pixels a second, stops under a touch, and the touch clicks nothing.
constexpr float catchSpeed = 60;
/// Over-drag approaches this fraction of the view and never reaches it; it follows the finger at this rate at first.
constexpr float overDragLimit = 0.3f;
constexpr float overDragGive = 0.55f;
/// The spring that brings over-scrolled content back is critically damped at this rate: most of the way in 0.3 s.
constexpr float springRate = 15;
constexpr float easeDuration = 0.3f;
/// A glide this slow, in pixels a second, has stopped.
constexpr float stopSpeed = 6;
/// A bounce this close to its end, in pixels, and this slow, in pixels a second, is there.
constexpr float settleDistance = 0.5f;
constexpr float settleSpeed = 20;
const std::string timerKey = "scroll";

Root* rootOf(engine::Node* node) {
    for (; node; node = node->getParent())
        if (auto* root = dynamic_cast<Root*>(node))
            return root;
    return nullptr;
}

} // namespace

ScrollPane::ScrollPane(Object& owner, std::function<void()> changed) : _owner(owner), _changed(std::move(changed)) {}

void ScrollPane::setAxis(Axis axis) {
    _axis = axis;
    if (_axis == Axis::None) {
        setMotion(Motion::Rest);
        _pos = 0;
    }
}

float ScrollPane::getMax() const {
    return _axis == Axis::None ? 0 : std::max(0.f, _content - _view);
}

void ScrollPane::setExtents(float view, float content) {
    _view = view;
    _content = content;
    if (_motion == Motion::Rest && !_touch)
        _pos = std::clamp(_pos, 0.f, getMax());
}

void ScrollPane::jumpTo(float pos) {
    if (_motion != Motion::Drag)
        setMotion(Motion::Rest);
    shift(std::clamp(pos, 0.f, getMax()) - _pos);
}

void ScrollPane::easeTo(std::function<float()> target) {
    if (_axis == Axis::None)
        return;
    _target = std::move(target);
    _easeFrom = _pos;
    _wheeling = false;
    setMotion(Motion::Ease);
}

void ScrollPane::easeTo(float target) {
    _fixedTarget = target;
    easeTo([this] { return _fixedTarget; });
}

void ScrollPane::shift(float delta) {
    _pos += delta;
    _dragStart += delta;
    _flingFrom += delta;
    _easeFrom += delta;
    _fixedTarget += delta;
}

void ScrollPane::setMotion(Motion motion) {
    _motion = motion;
    _elapsed = 0;
    const bool timed = motion == Motion::Fling || motion == Motion::Spring || motion == Motion::Ease;
    if (!timed)
        _speed = 0;
    if (timed && !_ticking) {
        _ticking = true;
        _owner.schedule(timerKey, [this](float seconds) { tick(seconds); });
    } else if (!timed && _ticking) {
        _ticking = false;
        _owner.unschedule(timerKey);
    }
}

void ScrollPane::tick(float seconds) {
    const float before = _pos;
    _elapsed += seconds;
    if (_motion == Motion::Fling)
        glide();
    else if (_motion == Motion::Spring)
        settle();
    else if (_motion == Motion::Ease)
        ease();
    if (seconds > 0 && _motion != Motion::Rest)
        _speed = std::abs(_pos - before) / seconds;
    if (_pos != before)
        _changed();
}

void ScrollPane::glide() {
    const float decay = std::exp(-_elapsed / decelerationTime);
    const float travel = _flingVelocity * decelerationTime;
    const float pos = _flingFrom + travel * (1 - decay);
    const float max = getMax();
    if (pos < 0 || pos > max) {
        const float bound = pos < 0 ? 0 : max;
        if (!_bounce) {
            _pos = bound;
            setMotion(Motion::Rest);
            return;
        }
        // Where the glide crossed the end and how fast it went there, so that the bounce is the same at any step.
        const float share = (bound - _flingFrom) / travel;
        const float speedLimit = overDragLimit * _view * springRate * std::exp(1.f);
        if (share >= 0 && share < 1) {
            const float crossed = -decelerationTime * std::log(1 - share);
            const float speed = _flingVelocity - (bound - _flingFrom) / decelerationTime;
            const float elapsed = _elapsed - crossed;
            startSpring(bound > 0, 0, std::clamp(speed, -speedLimit, speedLimit));
            _elapsed = elapsed;
        } else {
            // The end moved past the start of the glide, as when the content shrank.
            startSpring(bound > 0, pos - bound, std::clamp(_flingVelocity * decay, -speedLimit, speedLimit));
        }
        settle();
        return;
    }
    // It stops once it is as slow as `stopSpeed`: at a time known from the start, so at any step size the same.
    const float speed = std::abs(_flingVelocity);
    if (_elapsed >= decelerationTime * std::log(speed / stopSpeed)) {
        _pos = _flingFrom + travel * (1 - stopSpeed / speed);
        setMotion(Motion::Rest);
        return;
    }
    _pos = pos;
}

void ScrollPane::settle() {
    const float bound = _springAtEnd ? getMax() : 0;
    // A critically damped spring: offset (a + b t) e^(-rate t) from the end it returns to.
    const float a = _springOffset;
    const float b = _springVelocity + springRate * a;
    const float t = _elapsed;
    const float decay = std::exp(-springRate * t);
    const float offset = (a + b * t) * decay;
    const float velocity = (b - springRate * (a + b * t)) * decay;
    if (std::abs(offset) < settleDistance && std::abs(velocity) < settleSpeed) {
        _pos = bound;
        setMotion(Motion::Rest);
        return;
    }
    _pos = bound + offset;
}

void ScrollPane::ease() {
    const float progress = std::min(1.f, _elapsed / easeDuration);
    const float target = std::clamp(_target(), 0.f, getMax());
    _pos = _easeFrom + (target - _easeFrom) * ui::ease(Ease::CubicOut, progress);
    if (progress >= 1)
        setMotion(Motion::Rest);
}

void ScrollPane::startFling(float velocity) {
    _flingFrom = _pos;
    _flingVelocity = velocity;
    setMotion(Motion::Fling);
}

void ScrollPane::startSpring(bool atEnd, float offset, float velocity) {
    _springAtEnd = atEnd;
    _springOffset = offset;
    _springVelocity = velocity;
    setMotion(Motion::Spring);
}

void ScrollPane::springBackIfOver() {
    const float max = getMax();
    if (_pos < 0)
        startSpring(false, _pos, 0);
    else if (_pos > max)
        startSpring(true, _pos - max, 0);
}

float ScrollPane::stretch(float raw) const {
    const float max = getMax();
    const float limit = overDragLimit * _view;
    if (raw >= 0 && raw <= max)
        return raw;
    if (!_bounce || limit <= 0)
        return std::clamp(raw, 0.f, max);
    const auto give = [&](float beyond) { return limit * (1 - 1 / (1 + overDragGive * beyond / limit)); };
    return raw < 0 ? -give(-raw) : max + give(raw - max);
}

float ScrollPane::unstretch(float pos) const {
    const float max = getMax();
    const float limit = overDragLimit * _view;
    if (pos >= 0 && pos <= max)
        return pos;
    if (limit <= 0)
        return std::clamp(pos, 0.f, max);
    const auto take = [&](float shown) {
        shown = std::min(shown, limit * 0.99f);
        return limit / overDragGive * shown / (limit - shown);
    };
    return pos < 0 ? -take(-pos) : max + take(pos - max);
}

float ScrollPane::along(engine::Vec2 point) const {
    return _axis == Axis::Horizontal ? point.x : point.y;
}

void ScrollPane::record(float at) {
    const double now = engine::Engine::instance().time();
    _samples.push_back({now, at});
    while (_samples.size() > 1 && _samples.front().time < now - velocityWindow)
        _samples.pop_front();
}

float ScrollPane::releaseVelocity() const {
    const Sample& last = _samples.back();
    const auto first =
        std::ranges::find_if(_samples, [&](const Sample& sample) { return sample.time >= last.time - velocityWindow; });
    const double span = last.time - first->time;
    if (span <= 0)
        return 0;
    // The content moves against the finger's coordinates: a finger going up shows what lies below.
    const auto velocity = static_cast<float>(-(last.at - first->at) / span);
    return std::clamp(velocity, -maxFlingSpeed, maxFlingSpeed);
}

void ScrollPane::touchBegin(Event& event) {
    Root* root = rootOf(&_owner);
    if (_axis == Axis::None || (_touch && root && root->isDown(*_touch)))
        return;
    _touch = event.touchId;
    _dragging = false;
    _touchStart = along(event.local);
    _samples.clear();
    record(_touchStart);
    const bool caught = isMoving() && _speed > catchSpeed;
    if (_motion != Motion::Rest)
        setMotion(Motion::Rest);
    _dragStart = unstretch(_pos);
    if (caught && root) {
        _dragging = true;
        setMotion(Motion::Drag);
        root->takeTouch(event.touchId, _owner, event.point);
        event.stop();
    }
}

void ScrollPane::touchMove(Event& event) {
    if (!_touch || event.touchId != *_touch)
        return;
    const float at = along(event.local);
    record(at);
    if (!_dragging) {
        // Content that fits has nothing to drag, and leaves the touch to a list around it.
        if (std::abs(at - _touchStart) <= dragThreshold || getMax() <= 0)
            return;
        _dragging = true;
        setMotion(Motion::Drag);
        if (Root* root = rootOf(&_owner))
            root->takeTouch(event.touchId, _owner, event.point);
    }
    // The content follows the whole way from where the finger came down, so what it pressed stays under it.
    const float pos = stretch(_dragStart - (at - _touchStart));
    if (pos == _pos)
        return;
    _pos = pos;
    _changed();
}

void ScrollPane::touchEnd(Event& event) {
    if (!_touch || event.touchId != *_touch)
        return;
    record(along(event.local));
    _touch.reset();
    const bool dragged = _dragging;
    _dragging = false;
    if (_motion == Motion::Drag)
        setMotion(Motion::Rest);
    if (_pos < 0 || _pos > getMax()) {
        springBackIfOver();
        return;
    }
    const float velocity = dragged ? releaseVelocity() : 0;
    if (std::abs(velocity) >= minFlingSpeed)
        startFling(velocity);
}

void ScrollPane::wheel(Event& event) {
    if (_axis == Axis::None || _touch)
        return;
    const float delta = _axis == Axis::Vertical ? event.delta.y : (event.delta.x != 0 ? event.delta.x : event.delta.y);
    if (delta == 0)
        return;
    const bool turning = _motion == Motion::Ease && _wheeling;
    const float from = turning ? _fixedTarget : std::clamp(_pos, 0.f, getMax());
    const float target = std::clamp(from + delta, 0.f, getMax());
    // At an end the wheel is left to a list around this one.
    if (target == from && !turning)
        return;
    event.stop();
    // Notches that come quickly add up, and the content eases on towards their sum.
    easeTo(target);
    _wheeling = true;
}

} // namespace ui
