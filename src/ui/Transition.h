#pragma once

#include "ui/Ease.h"
#include "ui/Tween.h"

#include "engine/Object.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class Component;
class Element;
class Object;

/// A named animation of a component's children, made in its package: each item moves a property of one child from
/// a value to another over a stretch of the transition's time. It runs on the component's timers, so it ends with
/// the component and waits while the component is not in a running scene.
class Transition : public engine::Object {
public:
    /// Reads a `<transition>` of `owner`'s package item; null, with an error naming the file and line, when it is
    /// malformed.
    static engine::Ref<Transition> build(Element& element, Component& owner);

    const std::string& getName() const { return _name; }
    /// Plays `times` times (-1 for ever) after `delay` seconds; `onComplete` runs once the last time ends. Playing
    /// again restarts it, and the earlier completion is dropped. Without a delay, the items that start at 0 show
    /// their first values at once.
    void play(int times = 1, float delay = 0, std::function<void()> onComplete = {});
    /// Stops where it is, or at its end state when `complete` is set; no completion runs.
    void stop(bool complete = false);
    bool isPlaying() const { return _playing; }
    /// Seconds from its start to the end of its last item.
    float getLength() const { return _length; }

protected:
    Transition(Component& owner, std::string name);

    engine::WeakRef<Component> _owner;
    std::string _name;
    bool _playing = false;

private:
    struct Item {
        engine::WeakRef<ui::Object> target;
        /// None for `visible`, which is set once at `time`.
        std::optional<TweenProperty> property;
        bool visible = true;
        float time = 0;
        float duration = 0;
        float end = 0;
        std::optional<TweenValue> from;
        TweenValue to;
        Ease ease = Ease::Linear;
        /// Where the item starts in this play: `from`, or where the property was when the item first began.
        std::optional<TweenValue> start;
        /// Within the present round.
        bool ended = false;
    };

    static std::optional<Item> readItem(Element& element, Component& owner);
    std::string timerKey() const { return "transition:" + _name; }
    void advance(float seconds);
    /// Sets every item as it is at `time` into the present round.
    void show(double time);
    void startRound();
    void halt();

    std::vector<Item> _items;
    float _length = 0;
    double _clock = 0;
    /// Rounds still to play, the present one included; -1 for ever.
    int _roundsLeft = 0;
    std::function<void()> _onComplete;
};

} // namespace ui
