/*
 * Keeps timers in two lists: `schedule` puts new ones in `_added`, and `update` moves them to
 * `_entries`, runs them and then drops the dead ones and those whose owner is gone. Callbacks may
 * call back into the scheduler while `_entries` is being walked, so `kill` only marks entries
 * there and erases at once only from `_added`. Pauses are held apart from both lists, by owner.
 */
#include "engine/Scheduler.h"

#include <algorithm>

namespace engine {

void Scheduler::schedule(const Object* owner, const std::string& key, Callback callback, float interval, unsigned times,
                         float delay) {
    // Asking for no runs returns before the replacement, so an earlier entry with this key stays.
    if (times == 0)
        return;
    unschedule(owner, key);
    _added.push_back({WeakRef<Object>(owner), key, std::move(callback), interval, times, delay > 0 ? delay : interval});
}

template <class Test>
void Scheduler::kill(Test test) {
    for (Entry& entry : _entries)
        if (!entry.dead && test(entry))
            entry.dead = true;
    // Destroying a callback may destroy its owner, which unschedules itself: the list must be whole by then.
    std::vector<Entry> removed;
    for (auto entry = _added.begin(); entry != _added.end();)
        if (test(*entry)) {
            removed.push_back(std::move(*entry));
            entry = _added.erase(entry);
        } else {
            ++entry;
        }
}

void Scheduler::unschedule(const Object* owner, const std::string& key) {
    kill([&](const Entry& entry) { return entry.owner.refersTo(owner) && entry.key == key; });
}

void Scheduler::unscheduleAll(const Object* owner) {
    kill([&](const Entry& entry) { return entry.owner.refersTo(owner); });
}

bool Scheduler::isScheduled(const Object* owner, const std::string& key) const {
    auto matches = [&](const Entry& entry) { return !entry.dead && entry.owner.refersTo(owner) && entry.key == key; };
    return std::ranges::any_of(_entries, matches) || std::ranges::any_of(_added, matches);
}

void Scheduler::pause(const Object* owner) {
    _paused.emplace(owner->anchor().get(), WeakRef<Object>(owner));
}

void Scheduler::resume(const Object* owner) {
    _paused.erase(owner->anchor().get());
}

bool Scheduler::isPaused(const Object* owner) const {
    return _paused.contains(owner->anchor().get());
}

void Scheduler::update(float seconds) {
    _entries.insert(_entries.end(), std::make_move_iterator(_added.begin()), std::make_move_iterator(_added.end()));
    _added.clear();
    // Entries added while this runs wait in `_added`, so indices stay valid.
    for (size_t index = 0; index < _entries.size(); ++index)
        run(_entries[index], seconds);
    // As in `kill`, what goes is destroyed only once the list is whole again.
    std::vector<Entry> kept, removed;
    kept.reserve(_entries.size());
    for (Entry& entry : _entries)
        (entry.dead || entry.owner.expired() ? removed : kept).push_back(std::move(entry));
    _entries.swap(kept);
    removed.clear();
    std::erase_if(_paused, [](const auto& paused) { return paused.second.expired(); });
}

void Scheduler::run(Entry& entry, float seconds) {
    if (entry.dead || _paused.contains(entry.owner.identity()))
        return;
    // Holding the owner for the whole run keeps it alive even if a callback drops the last other
    // reference to it.
    const Ref<Object> owner = entry.owner.lock();
    if (!owner) {
        entry.dead = true;
        return;
    }
    entry.untilNext -= seconds;
    // Once its delay is over, such an entry stays at or below zero and so is due in each step.
    const bool everyStep = entry.interval <= 0;
    // With an interval of 0.5, 0.2 left and a step of 1.3, the time left goes to -1.1, then -0.6,
    // -0.1 and 0.4: three runs.
    while (!entry.dead && entry.untilNext <= 0) {
        entry.untilNext += everyStep ? 0 : entry.interval;
        if (--entry.timesLeft == 0)
            entry.dead = true;
        // A copy, since the callback may unschedule or replace its own entry.
        const Callback callback = entry.callback;
        callback(everyStep ? seconds : entry.interval);
        if (everyStep)
            break;
    }
}

void Scheduler::clear() {
    _entries.clear();
    _added.clear();
    _paused.clear();
}

} // namespace engine
