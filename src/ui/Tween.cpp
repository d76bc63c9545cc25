#include "ui/Tween.h"

#include "ui/Object.h"
#include "ui/Root.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Singletons.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace ui {

/// Holds every tween of the running game and moves them from one timer, so that they run in the order of making and
/// can be found by target.
class Tween::Runner {
public:
    Runner() {
        engine::Engine::instance().scheduler().schedule(_owner, "tweens", [this](float seconds) { step(seconds); });
    }
    ~Runner() {
        // Letting go of a tween may end objects that ask for tweens on the way; they find an empty list.
        std::vector<engine::Ref<Tween>> tweens = std::move(_tweens);
        tweens.clear();
    }
    Runner(const Runner&) = delete;
    Runner& operator=(const Runner&) = delete;

    static Runner& get() { return *engine::single<Runner>(); }

    void add(engine::Ref<Tween> tween) { _tweens.push_back(std::move(tween)); }

    /// A copy, so that the caller may stop them while others start.
    template <class Test>
    std::vector<engine::Ref<Tween>> active(Test test) const {
        std::vector<engine::Ref<Tween>> found;
        for (const engine::Ref<Tween>& tween : _tweens)
            if (tween->isActive() && test(*tween))
                found.push_back(tween);
        return found;
    }

    void sweep() {
        // While the step runs it walks the list by index; it sweeps when it is done.
        if (_stepping)
            return;
        // The ended tweens go once the list is whole again, since what they let go of may ask for tweens.
        std::vector<engine::Ref<Tween>> ended;
        std::erase_if(_tweens, [&](const engine::Ref<Tween>& tween) {
            if (tween->isActive())
                return false;
            ended.push_back(tween);
            return true;
        });
    }

private:
    void step(float seconds) {
        const double now = engine::Engine::instance().time();
        _stepping = true;
        // Tweens made on the way are appended past `count`, and wait for the next step.
        const size_t count = _tweens.size();
        for (size_t index = 0; index < count; ++index) {
            const engine::Ref<Tween> tween = _tweens[index];
            if (tween->_active && tween->_born != now)
                tween->advance(seconds);
        }
        _stepping = false;
        sweep();
    }

    // A plain object stands as the timer's owner, since the runner itself is not counted.
    engine::Ref<engine::Object> _owner = engine::make<engine::Object>();
    std::vector<engine::Ref<Tween>> _tweens;
    bool _stepping = false;
};

TweenValue TweenValue::between(const TweenValue& from, const TweenValue& to, float progress) {
    TweenValue value;
    // This form gives each end exactly, where from + (to - from) * progress may miss `to` by a rounding.
    for (int part = 0; part < 4; ++part)
        value.parts[part] = from.parts[part] * (1 - progress) + to.parts[part] * progress;
    return value;
}

Tween::Tween(const engine::Object* target, std::optional<TweenProperty> property, TweenValue from, TweenValue to,
             float duration)
    : _target(target), _property(property), _from(from), _to(to), _value(from), _duration(duration),
      _born(engine::Engine::instance().time()) {}

engine::Ref<Tween> Tween::start(engine::Ref<Tween> tween) {
    if (tween->_target.expired()) {
        engine::log::error("A tween needs a target or an owner");
        tween->_active = false;
        return tween;
    }
    Runner::get().add(tween);
    return tween;
}

engine::Ref<Tween> Tween::to(ui::Object* target, TweenProperty property, TweenValue from, TweenValue to,
                             float duration) {
    return start(engine::Ref<Tween>(new Tween(target, property, from, to, duration)));
}

engine::Ref<Tween> Tween::value(const engine::Object* owner, float from, float to, float duration,
                                std::function<void(float)> onUpdate) {
    engine::Ref<Tween> tween(new Tween(owner, std::nullopt, from, to, duration));
    if (onUpdate)
        tween->onUpdate([onUpdate = std::move(onUpdate)](Tween& self) { onUpdate(self.getValue().x()); });
    return start(tween);
}

engine::Ref<Tween> Tween::delayedCall(const engine::Object* owner, float seconds, std::function<void()> callback) {
    engine::Ref<Tween> tween(new Tween(owner, std::nullopt, 0.f, 0.f, seconds));
    tween->onComplete(std::move(callback));
    return start(tween);
}

void Tween::kill(const engine::Object* target, bool complete) {
    if (!target)
        return;
    for (const engine::Ref<Tween>& tween :
         Runner::get().active([&](const Tween& each) { return each._target.refersTo(target); }))
        tween->stop(complete);
    Runner::get().sweep();
}

bool Tween::isTweening(const engine::Object* target) {
    return target && !Runner::get().active([&](const Tween& each) { return each._target.refersTo(target); }).empty();
}

void Tween::killAllOf(const engine::Node* graph, bool complete) {
    if (!graph)
        return;
    const auto inGraph = [graph](const Tween& tween) {
        for (auto* node = dynamic_cast<const engine::Node*>(tween._target.get()); node; node = node->getParent())
            if (node == graph)
                return true;
        return false;
    };
    for (const engine::Ref<Tween>& tween : Runner::get().active(inGraph))
        tween->stop(complete);
    Runner::get().sweep();
}

void Tween::killAll(const Root* root, bool complete) {
    const engine::Node* scene = root;
    while (scene && scene->getParent())
        scene = scene->getParent();
    killAllOf(scene, complete);
}

void Tween::clearFinished() {
    Runner::get().sweep();
}

TweenValue Tween::read(const ui::Object& object, TweenProperty property) {
    switch (property) {
    case TweenProperty::X: return object.getX();
    case TweenProperty::Y: return object.getY();
    case TweenProperty::XY: return object.getXY();
    case TweenProperty::Size: return object.getSize();
    case TweenProperty::Alpha: return object.getAlpha();
    case TweenProperty::Scale: return object.getScale();
    case TweenProperty::Rotation: return object.getRotation();
    case TweenProperty::Colour: return object.getColour();
    }
    return {};
}

void Tween::apply(ui::Object& object, TweenProperty property, const TweenValue& value) {
    switch (property) {
    case TweenProperty::X: object.setX(value.x()); break;
    case TweenProperty::Y: object.setY(value.x()); break;
    case TweenProperty::XY: object.setXY(value.point()); break;
    case TweenProperty::Size: object.setSize(value.size()); break;
    case TweenProperty::Alpha: object.setAlpha(value.x()); break;
    case TweenProperty::Scale: object.setScale(value.point()); break;
    case TweenProperty::Rotation: object.setRotation(value.x()); break;
    case TweenProperty::Colour: object.setTint(value.colour()); break;
    }
}

Tween* Tween::setDelay(float seconds) {
    _delay = seconds;
    return this;
}

Tween* Tween::setEase(Ease curve) {
    _ease = curve;
    return this;
}

Tween* Tween::setRepeat(int times, bool yoyo) {
    _repeat = times < 0 ? forever : times;
    _yoyo = yoyo;
    return this;
}

Tween* Tween::onUpdate(UpdateCallback callback) {
    _onUpdate = std::move(callback);
    return this;
}

Tween* Tween::onComplete(std::function<void()> callback) {
    _onComplete = std::move(callback);
    return this;
}

bool Tween::isActive() const {
    return _active && !_target.expired();
}

void Tween::stop(bool complete) {
    if (!isActive())
        return;
    const engine::Ref<Tween> keep(this);
    if (complete)
        finish();
    else
        drop();
}

void Tween::drop() {
    _active = false;
    _onUpdate = nullptr;
    _onComplete = nullptr;
}

void Tween::advance(float seconds) {
    const engine::Ref<engine::Object> target = _target.lock();
    if (!target) {
        // Its target is gone: it ends without a word.
        drop();
        return;
    }
    if (engine::Engine::instance().scheduler().isPaused(target))
        return;
    _elapsed += seconds;
    const double time = _elapsed - _delay;
    if (time < 0)
        return;
    if (_duration <= 0 || (_repeat != forever && time >= static_cast<double>(_duration) * (_repeat + 1))) {
        finish();
        return;
    }
    const double played = std::floor(time / _duration);
    float progress = static_cast<float>((time - played * _duration) / _duration);
    if (_yoyo && std::fmod(played, 2) == 1)
        progress = 1 - progress;
    show(TweenValue::between(_from, _to, ease(_ease, progress)));
}

void Tween::show(const TweenValue& value) {
    _value = value;
    if (_property)
        if (const engine::Ref<engine::Object> target = _target.lock())
            apply(static_cast<ui::Object&>(*target), *_property, value);
    if (_onUpdate) {
        // A copy: the callback may stop this tween, which lets go of it.
        const UpdateCallback callback = _onUpdate;
        callback(*this);
    }
}

void Tween::finish() {
    _active = false;
    show(endValue());
    const std::function<void()> done = std::move(_onComplete);
    _onComplete = nullptr;
    _onUpdate = nullptr;
    if (done)
        done();
}

TweenValue Tween::endValue() const {
    const bool endsBackwards = _yoyo && _repeat != forever && _repeat % 2 == 1;
    return endsBackwards ? _from : _to;
}

} // namespace ui
