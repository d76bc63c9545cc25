#pragma once

namespace engine {

class Engine;

/// Turns a host's clock into steps. A host's loop waits for input until its next frame is due; when input comes
/// first, it steps the game up to the input's moment and then delivers it, so that a touch is judged when it came.
class Pacer {
public:
    explicit Pacer(Engine& engine, double now = 0) : _engine(engine), _last(now) {}

    /// Steps the engine by the real time since the last step.
    void advanceTo(double now);
    /// Starts counting again from `now`, leaving out the time since the last step, as after the background.
    void resumeAt(double now) { _last = now; }
    double last() const { return _last; }

private:
    Engine& _engine;
    double _last;
};

} // namespace engine
