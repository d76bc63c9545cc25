#pragma once

#include "engine/Geometry.h"
#include "engine/Object.h"

#include <functional>
#include <memory>
#include <vector>

namespace ui {

class Object;

/// What a handler is told. Points are in the root's coordinates; `local` is in the coordinates of the object the
/// handler was added to, measured from its pivot when that is its anchor.
struct Event {
    Object* sender = nullptr;
    /// The object the touch began on; for a list's item click, the item.
    Object* target = nullptr;
    int touchId = -1;
    engine::Vec2 point;
    engine::Vec2 local;
    /// A list's row index, or a value that changed.
    int index = -1;
    /// How far a mouse wheel turned, in design pixels.
    engine::Vec2 delta;
    bool stopped = false;

    /// No further object hears this event.
    void stop() { stopped = true; }
};

/// The handlers of one kind of event on one object. A handler ends with its owner and may remove itself or others,
/// or add more, while the event runs.
class Listeners {
public:
    using Handler = std::function<void(Event&)>;

    /// `tag` lets the adder remove just this one later; 0 is untagged.
    void add(const engine::Object* owner, Handler handler, int tag = 0);
    void remove(int tag);
    void remove(const engine::Object* owner);
    void clear() { _entries.clear(); }
    bool isEmpty() const;

    void emit(Event& event);

private:
    struct Entry {
        engine::WeakRef<engine::Object> owner;
        bool owned;
        int tag;
        std::shared_ptr<Handler> handler;
    };

    std::vector<Entry> _entries;
};

} // namespace ui
