#include "engine/Notifications.h"

#include <algorithm>

namespace engine {

void Notifications::observe(const Object* owner, const std::string& name, Observer observer) {
    forget(owner, name);
    _entries.push_back({WeakRef<Object>(owner), name, std::make_shared<Observer>(std::move(observer))});
}

template <class Test>
void Notifications::removeWhere(Test test) {
    // Destroying an observer may destroy its owner, which forgets itself: the list must be whole by then.
    std::vector<Entry> kept, removed;
    kept.reserve(_entries.size());
    for (Entry& entry : _entries)
        (test(entry) ? removed : kept).push_back(std::move(entry));
    _entries.swap(kept);
}

void Notifications::forget(const Object* owner, const std::string& name) {
    removeWhere([&](const Entry& entry) { return entry.owner.refersTo(owner) && entry.name == name; });
}

void Notifications::forgetAll(const Object* owner) {
    removeWhere([&](const Entry& entry) { return entry.owner.refersTo(owner); });
}

void Notifications::post(const std::string& name, Object* payload) {
    if (_tracer)
        _tracer(name);
    removeWhere([](const Entry& entry) { return entry.owner.expired(); });
    // The list may change under each call, so the post works from a copy and asks again before each observer.
    std::vector<Entry> chosen;
    for (const Entry& entry : _entries)
        if (entry.name == name)
            chosen.push_back(entry);
    for (const Entry& entry : chosen) {
        const bool stillThere =
            std::ranges::any_of(_entries, [&](const Entry& current) { return current.observer == entry.observer; });
        const Ref<Object> owner = entry.owner.lock();
        if (stillThere && owner)
            (*entry.observer)(payload);
    }
}

void Notifications::clear() {
    _entries.clear();
}

} // namespace engine
