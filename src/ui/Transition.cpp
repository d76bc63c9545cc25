/*
 * Builds a transition from its element and plays it on a timer of the owning component. build has
 * readItem turn each child into an item; one fault gives null, though reading goes on to the
 * remaining children. play resets the items and schedules advance, which moves the clock and has
 * show set the targets for that moment. The clock counts from the start of the present round and
 * is negative during the delay.
 */
#include "ui/Transition.h"

#include "ui/Component.h"
#include "ui/Element.h"

#include <algorithm>
#include <string_view>

namespace ui {
namespace {

/// How a property's values are written.
enum class Written { Number, Pair, Colour, Flag };

// Ties the name of a property to its tween and its notation. An empty property marks a value that
// is set once, not tweened.
struct Property {
    std::string_view name;
    std::optional<TweenProperty> property;
    Written written;
};

constexpr Property properties[] = {
    {"x", TweenProperty::X, Written::Number},
    {"y", TweenProperty::Y, Written::Number},
    {"xy", TweenProperty::XY, Written::Pair},
    {"size", TweenProperty::Size, Written::Pair},
    {"alpha", TweenProperty::Alpha, Written::Number},
    {"scale", TweenProperty::Scale, Written::Pair},
    {"rotation", TweenProperty::Rotation, Written::Number},
    {"colour", TweenProperty::Colour, Written::Colour},
    {"visible", std::nullopt, Written::Flag},
};

/// Reads a value that must be there; a missing or malformed one has been reported when this gives none.
std::optional<TweenValue> required(Element& element, const char* name, Written written) {
    if (!element.has(name)) {
        element.fault(std::string("missing attribute '") + name + "'");
        return std::nullopt;
    }
    switch (written) {
    case Written::Number:
        if (auto number = element.number(name))
            return TweenValue(*number);
        return std::nullopt;
    case Written::Pair:
        if (auto pair = element.pair(name))
            return TweenValue(*pair);
        return std::nullopt;
    case Written::Colour:
        if (auto colour = element.colour(name))
            return TweenValue(*colour);
        return std::nullopt;
    case Written::Flag: {
        // The flag travels as 1 or 0 in a TweenValue, so that all notations share one return type;
        // readItem turns it back with a test against zero.
        const std::string word = element.text(name, "");
        if (word == "true" || word == "false")
            return TweenValue(word == "true" ? 1.f : 0.f);
        element.fault(std::string("'") + name + "' should be true or false, not '" + word + "'");
        return std::nullopt;
    }
    }
    return std::nullopt;
}

/// Seconds, which may not be negative; left as they are when the attribute is missing and not `needed`.
bool readSeconds(Element& element, const char* name, float& seconds, bool needed) {
    if (!needed && !element.has(name))
        return true;
    const std::optional<TweenValue> read = required(element, name, Written::Number);
    if (read && read->x() < 0)
        element.fault(std::string("'") + name + "' should not be negative");
    if (!read || read->x() < 0)
        return false;
    seconds = read->x();
    return true;
}

} // namespace

Transition::Transition(Component& owner, std::string name) : _owner(&owner), _name(std::move(name)) {}

engine::Ref<Transition> Transition::build(Element& element, Component& owner) {
    bool sound = true;
    const std::optional<std::string> name = element.text("name");
    if (!name) {
        element.fault("missing attribute 'name'");
        sound = false;
    }
    sound &= element.checkAllRead();
    engine::Ref<Transition> transition(new Transition(owner, name.value_or("")));
    for (Element& child : element.children()) {
        if (child.tag() != "item") {
            child.fault("only <item> may stand inside a <transition>");
            sound = false;
        } else if (std::optional<Item> item = readItem(child, owner)) {
            // Items may overlap or leave gaps, so the length is the latest end and not a sum:
            // items of 0 to 1 and 0.5 to 2 seconds give 2.
            transition->_length = std::max(transition->_length, item->end);
            transition->_items.push_back(std::move(*item));
        } else {
            sound = false;
        }
    }
    return sound ? transition : nullptr;
}

std::optional<Transition::Item> Transition::readItem(Element& element, Component& owner) {
    Item item;
    bool sound = true;
    ui::Object* target = &owner;
    if (const std::optional<std::string> name = element.text("target")) {
        target = owner.getChild(*name);
        if (!target) {
            element.fault("unknown target '" + *name + "'");
            sound = false;
        }
    }
    item.target = target;
    const std::optional<std::string> name = element.text("property");
    const auto found =
        std::ranges::find_if(properties, [&](const Property& each) { return each.name == name.value_or(""); });
    if (!name || found == std::end(properties)) {
        // Without a property nothing else can be read, so the other attributes are not reported.
        element.fault(name ? "unknown property '" + *name + "'" : std::string("missing attribute 'property'"));
        return std::nullopt;
    }
    item.property = found->property;
    sound &= readSeconds(element, "time", item.time, false);
    const std::optional<TweenValue> to = required(element, "to", found->written);
    sound &= to.has_value();
    item.to = to.value_or(TweenValue());
    if (item.property) {
        sound &= readSeconds(element, "duration", item.duration, true);
        if (element.has("from")) {
            item.from = required(element, "from", found->written);
            sound &= item.from.has_value();
        }
        if (const std::optional<std::string> ease = element.text("ease")) {
            const std::optional<Ease> curve = easeNamed(*ease);
            if (!curve)
                element.fault("unknown ease '" + *ease + "'");
            sound &= curve.has_value();
            item.ease = curve.value_or(Ease::Linear);
        }
    } else {
        // A flag reads no duration, so that stays at 0 and the item's end equals its time.
        item.visible = item.to.x() != 0;
    }
    item.end = item.time + item.duration;
    sound &= element.checkAllRead();
    return sound ? std::optional<Item>(std::move(item)) : std::nullopt;
}

void Transition::play(int times, float delay, std::function<void()> onComplete) {
    Component* owner = _owner.get();
    if (!owner)
        return;
    halt();
    _onComplete = std::move(onComplete);
    // Any negative count becomes -1, which advance never counts down; 0 plays once, as 1 does.
    _roundsLeft = times < 0 ? -1 : std::max(times, 1);
    _clock = -static_cast<double>(delay);
    // Starts are cleared here and not in startRound, so an item without a from keeps the value it
    // first read, and every later round of this play begins there again.
    for (Item& item : _items)
        item.start.reset();
    startRound();
    _playing = true;
    // The timer's callback holds the transition weakly and so does not keep it alive between
    // steps; the lock does keep it alive while advance runs, even if a completion lets go of the
    // last other reference.
    const engine::WeakRef<Transition> self(this);
    owner->schedule(timerKey(), [self](float seconds) {
        if (const engine::Ref<Transition> transition = self.lock())
            transition->advance(seconds);
    });
    if (_clock >= 0)
        show(0);
}

void Transition::stop(bool complete) {
    if (!_playing)
        return;
    // The completion is dropped before the jump to the end, so it cannot run. Items already ended
    // in this round are left as they are.
    halt();
    if (complete)
        show(_length);
}

void Transition::halt() {
    _playing = false;
    _onComplete = nullptr;
    if (Component* owner = _owner.get())
        owner->unschedule(timerKey());
}

void Transition::startRound() {
    for (Item& item : _items)
        item.ended = false;
}

void Transition::advance(float seconds) {
    _clock += seconds;
    // With a length of 1, a clock of 0.9 and a step of 0.3, the clock reaches 1.2: the round is
    // shown at 1, then the next one at 0.2. While the delay lasts the clock is below 0 and nothing
    // is shown.
    while (_playing && _clock >= 0) {
        if (_clock < _length) {
            show(_clock);
            return;
        }
        // The round ends with every item exactly at its end; a long step carries its remainder into the next.
        show(_length);
        if (_roundsLeft > 0 && --_roundsLeft == 0) {
            // halt clears the completion, so it is moved out first. It runs last, once the timer
            // is gone, so that it may call play again without the new run being halted.
            const std::function<void()> done = std::move(_onComplete);
            halt();
            if (done)
                done();
            return;
        }
        _clock -= _length;
        startRound();
        // Taking off a length of 0 leaves the clock where it was, so without this an endless
        // transition would never leave the loop.
        if (_length <= 0)
            return; // a transition of no length plays one round a step
    }
}

void Transition::show(double time) {
    for (Item& item : _items) {
        if (item.ended || time < item.time)
            continue;
        const engine::Ref<ui::Object> target = item.target.lock();
        if (!target) {
            item.ended = true;
            continue;
        }
        if (!item.property) {
            target->setVisible(item.visible);
            item.ended = true;
            continue;
        }
        if (!item.start)
            item.start = item.from.value_or(Tween::read(*target, *item.property));
        // An item of no duration ends on the first show that reaches it, so the division below
        // never meets a zero duration.
        item.ended = time >= item.end;
        if (item.ended) {
            Tween::apply(*target, *item.property, item.to);
            continue;
        }
        // An item from 1 to 3 seconds shown at 1.5 has a progress of 0.25, which the ease then
        // bends.
        const float progress = static_cast<float>((time - item.time) / item.duration);
        Tween::apply(*target, *item.property, TweenValue::between(*item.start, item.to, ease(item.ease, progress)));
    }
}

} // namespace ui
