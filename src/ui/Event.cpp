/*
 * Calls handlers in the order they were added. An entry added with an owner counts only while that
 * owner lives; one without stays until removed.
 */
#include "ui/Event.h"

#include <algorithm>

namespace ui {

void Listeners::add(const engine::Object* owner, Handler handler, int tag) {
    _entries.push_back(
        {engine::WeakRef<engine::Object>(owner), owner != nullptr, tag, std::make_shared<Handler>(std::move(handler))});
}

void Listeners::remove(int tag) {
    std::erase_if(_entries, [&](const Entry& entry) { return entry.tag == tag; });
}

void Listeners::remove(const engine::Object* owner) {
    std::erase_if(_entries, [&](const Entry& entry) { return entry.owner.refersTo(owner); });
}

bool Listeners::isEmpty() const {
    return std::ranges::none_of(_entries, [](const Entry& entry) { return !entry.owned || !entry.owner.expired(); });
}

void Listeners::emit(Event& event) {
    std::erase_if(_entries, [](const Entry& entry) { return entry.owned && entry.owner.expired(); });
    // Handlers may change `_entries` while they run, so the loop walks a copy; one added now first
    // hears the next event.
    const std::vector<Entry> chosen = _entries;
    for (const Entry& entry : chosen) {
        if (event.stopped)
            return;
        // The shared pointer identifies an entry, as functions cannot be compared.
        const bool stillThere =
            std::ranges::any_of(_entries, [&](const Entry& current) { return current.handler == entry.handler; });
        const engine::Ref<engine::Object> owner = entry.owner.lock();
        if (stillThere && (owner || !entry.owned))
            (*entry.handler)(event);
    }
}

} // namespace ui
