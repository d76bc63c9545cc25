#pragma once

#include "engine/Object.h"

#include <functional>
#include <string>

namespace ui {

class Component;
class Element;

/// A named animation of a component's children, made in its package: each item moves a property of one child from
/// a value to another over a stretch of the transition's time.
class Transition : public engine::Object {
public:
    /// Reads a `<transition>` of `owner`'s package item; null, with an error naming the file and line, when it is
    /// malformed.
    static engine::Ref<Transition> build(Element& element, Component& owner);

    const std::string& getName() const { return _name; }
    /// Plays `times` times (-1 for ever) after `delay` seconds; `onComplete` runs once the last time ends. Playing
    /// again restarts it, and the earlier completion is dropped.
    void play(int times = 1, float delay = 0, std::function<void()> onComplete = {});
    /// Stops where it is, or at its end state when `complete` is set; no completion runs.
    void stop(bool complete = false);
    bool isPlaying() const { return _playing; }

protected:
    Transition(Component& owner, std::string name) : _owner(owner), _name(std::move(name)) {}

    Component& _owner;
    std::string _name;
    bool _playing = false;
};

} // namespace ui
