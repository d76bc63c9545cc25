#pragma once

#include "ui/Ease.h"

#include "engine/Geometry.h"
#include "engine/Object.h"

#include <functional>
#include <optional>

namespace engine {
class Node;
} // namespace engine

namespace ui {

class Object;
class Root;

/// What a tween moves on a UI object. `Colour` is the tint.
enum class TweenProperty { X, Y, XY, Size, Alpha, Scale, Rotation, Colour };

/// The value of a property: one number, a point or a size, or a colour's channels. A single number stands for all
/// of its parts, so that `0.8f` scales both ways.
struct TweenValue {
    float parts[4] = {};

    TweenValue() = default;
    TweenValue(float all) : parts{all, all, all, all} {}
    TweenValue(float x, float y) : parts{x, y, 0, 0} {}
    TweenValue(engine::Vec2 point) : TweenValue(point.x, point.y) {}
    TweenValue(engine::Size size) : TweenValue(size.width, size.height) {}
    TweenValue(engine::Colour colour) : parts{colour.red, colour.green, colour.blue, colour.alpha} {}

    friend bool operator==(const TweenValue&, const TweenValue&) = default;
    float x() const { return parts[0]; }
    float y() const { return parts[1]; }
    engine::Vec2 point() const { return {parts[0], parts[1]}; }
    engine::Size size() const { return {parts[0], parts[1]}; }
    engine::Colour colour() const { return {parts[0], parts[1], parts[2], parts[3]}; }

    /// Exactly `from` at 0 and exactly `to` at 1.
    static TweenValue between(const TweenValue& from, const TweenValue& to, float progress);
};

/// Moves a property of a UI object, or a number for a callback, from one value to another over some seconds; or
/// calls something later. A tween ends with its target, silently when the target dies first, and waits while the
/// target's timers wait, as a node's do while it is not in a running scene. Tweens run in the order they were
/// made, each step by the step's real time; one made during a step first moves in the next. Any of them may be
/// made or stopped from inside the callbacks of others.
class Tween : public engine::Object {
public:
    using UpdateCallback = std::function<void(Tween&)>;
    /// Repeats for ever.
    static constexpr int forever = -1;

    static engine::Ref<Tween> to(ui::Object* target, TweenProperty property, TweenValue from, TweenValue to,
                                 float duration);
    /// A number for game code: `onUpdate` gets each value, `owner` ends it.
    static engine::Ref<Tween> value(const engine::Object* owner, float from, float to, float duration,
                                    std::function<void(float)> onUpdate);
    /// Calls `callback` once after `seconds`, unless `owner` dies first.
    static engine::Ref<Tween> delayedCall(const engine::Object* owner, float seconds, std::function<void()> callback);

    /// Stops every tween of `target`; with `complete`, each jumps to its end and runs its completion.
    static void kill(const engine::Object* target, bool complete = false);
    static bool isTweening(const engine::Object* target);
    /// Stops the tweens whose target lies in the graph of `graph`, a scene or a node in one, and no others: the
    /// tweens that a new scene has already started live on while the old scene clears its own. A target that is no
    /// node lies in no graph.
    static void killAllOf(const engine::Node* graph, bool complete = false);
    /// The same for the scene that holds `root`.
    static void killAll(const Root* root, bool complete = false);
    /// Forgets the tweens that have ended. They leave by themselves within a step; this makes it at once.
    static void clearFinished();

    /// Reads a property as a value, and sets it.
    static TweenValue read(const ui::Object& object, TweenProperty property);
    static void apply(ui::Object& object, TweenProperty property, const TweenValue& value);

    /// Waits this long before moving.
    Tween* setDelay(float seconds);
    Tween* setEase(Ease curve);
    /// Plays `times` more times after the first (`forever` for no end); with `yoyo` every other time runs back.
    Tween* setRepeat(int times, bool yoyo = false);
    /// Runs after each move, once the value is set.
    Tween* onUpdate(UpdateCallback callback);
    /// Runs once, after the last move.
    Tween* onComplete(std::function<void()> callback);

    /// Stops this tween; with `complete` it jumps to its end and runs its completion.
    void stop(bool complete = false);
    /// False once it has ended, been stopped or lost its target.
    bool isActive() const;
    /// The value of the last move.
    const TweenValue& getValue() const { return _value; }
    const engine::Object* getTarget() const { return _target.get(); }

private:
    class Runner;

    Tween(const engine::Object* target, std::optional<TweenProperty> property, TweenValue from, TweenValue to,
          float duration);
    static engine::Ref<Tween> start(engine::Ref<Tween> tween);
    void advance(float seconds);
    void show(const TweenValue& value);
    void finish();
    /// Ends it without its completion, letting go of the callbacks.
    void drop();
    TweenValue endValue() const;

    engine::WeakRef<engine::Object> _target;
    std::optional<TweenProperty> _property;
    TweenValue _from, _to, _value;
    float _duration;
    float _delay = 0;
    Ease _ease = Ease::Linear;
    int _repeat = 0;
    bool _yoyo = false;
    double _elapsed = 0;
    // The engine's time when it was made: it does not move in the step that made it.
    double _born;
    bool _active = true;
    UpdateCallback _onUpdate;
    std::function<void()> _onComplete;
};

} // namespace ui
