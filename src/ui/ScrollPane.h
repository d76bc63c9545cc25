#pragma once

#include "ui/Event.h"

#include <deque>
#include <functional>
#include <optional>

namespace ui {

class Object;

/// How the content of a view moves along one axis, as a phone's lists do: a drag past a small threshold takes the
/// touch from what lies under it, a release glides on and slows down exponentially, over-drag at either end gives
/// less and less and springs back, and moves asked for by the wheel or by code ease in a short time. A touch on
/// content that moves fast catches it and clicks nothing.
///
/// Positions are the content's offset along the axis: 0 shows its start and `getMax()` its end; while over-dragged
/// or bouncing it lies beyond. The pane runs on its owner's node timer with the real step time, and every motion is
/// computed in closed form from the time since it began, so the step size never changes where it goes. It calls
/// `changed` after each move that input or time makes; moves that the owner asks for tell no one.
class ScrollPane {
public:
    enum class Axis { Vertical, Horizontal, None };

    ScrollPane(Object& owner, std::function<void()> changed);
    ScrollPane(const ScrollPane&) = delete;
    ScrollPane& operator=(const ScrollPane&) = delete;

    Axis getAxis() const { return _axis; }
    void setAxis(Axis axis);
    bool hasBounce() const { return _bounce; }
    void setBounce(bool bounce) { _bounce = bounce; }

    /// The lengths of the view and of the content along the axis. At rest, a position beyond the new end moves to it.
    void setExtents(float view, float content);
    float getViewExtent() const { return _view; }
    float getMax() const;
    float getPos() const { return _pos; }
    bool isDragging() const { return _motion == Motion::Drag; }
    /// Gliding, bouncing or easing.
    bool isMoving() const { return _motion != Motion::Rest && _motion != Motion::Drag; }

    /// Stops any motion and goes to `pos`, kept within bounds; a drag in progress goes on from there.
    void jumpTo(float pos);
    /// Eases to `target`, which is asked again at every step, so that a target that moves on the way is still met.
    /// It is kept within bounds.
    void easeTo(std::function<float()> target);
    void easeTo(float target);
    /// The content before the view grew by `delta`, as when a row above it is measured: the position moves with it,
    /// and so do the drag, the glide and the target of an ease, so that what shows stays where it is.
    void shift(float delta);

    /// The owner's touch and wheel events; the owner's touch listeners hand them on.
    void touchBegin(Event& event);
    void touchMove(Event& event);
    void touchEnd(Event& event);
    void wheel(Event& event);

private:
    enum class Motion { Rest, Drag, Fling, Spring, Ease };
    struct Sample {
        double time;
        float at;
    };

    void setMotion(Motion motion);
    void tick(float seconds);
    void glide();
    void settle();
    void ease();
    void startFling(float velocity);
    void startSpring(bool atEnd, float offset, float velocity);
    void springBackIfOver();
    /// Where a drag that has reached `raw` shows the content: beyond either end it gives less and less.
    float stretch(float raw) const;
    /// The drag that shows the content at `pos`.
    float unstretch(float pos) const;
    float along(engine::Vec2 point) const;
    void record(float at);
    float releaseVelocity() const;

    Object& _owner;
    std::function<void()> _changed;
    Axis _axis = Axis::Vertical;
    bool _bounce = true;
    float _view = 0;
    float _content = 0;
    float _pos = 0;

    Motion _motion = Motion::Rest;
    bool _ticking = false;
    float _elapsed = 0;
    /// The fastest the content moved at the last step, in pixels a second.
    float _speed = 0;

    std::optional<int> _touch;
    bool _dragging = false;
    float _touchStart = 0;
    float _dragStart = 0;
    std::deque<Sample> _samples;

    float _flingFrom = 0;
    float _flingVelocity = 0;
    bool _springAtEnd = false;
    float _springOffset = 0;
    float _springVelocity = 0;
    float _easeFrom = 0;
    float _fixedTarget = 0;
    bool _wheeling = false;
    std::function<float()> _target;
};

} // namespace ui
