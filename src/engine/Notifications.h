#pragma once

#include "engine/Object.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

/// Tells observers about a change by name. Delivery is synchronous: each observer runs inside `post`, reads the
/// payload during its call and keeps no reference to it. An observer ends with its owner; observers may be added
/// or removed, and further posts made, while a post runs.
class Notifications {
public:
    using Observer = std::function<void(Object* payload)>;
    using Tracer = std::function<void(const std::string& name)>;

    /// An owner observes a name once; observing it again replaces the observer.
    void observe(const Object* owner, const std::string& name, Observer observer);
    void forget(const Object* owner, const std::string& name);
    void forgetAll(const Object* owner);

    /// Observers added during the post are not called by it; observers removed during it are not called any more.
    void post(const std::string& name, Object* payload = nullptr);
    void clear();
    /// Is told the name of every post before its observers run; empty stops that.
    void setTracer(Tracer tracer) { _tracer = std::move(tracer); }

private:
    struct Entry {
        WeakRef<Object> owner;
        std::string name;
        std::shared_ptr<Observer> observer;
    };

    template <class Test>
    void removeWhere(Test test);

    std::vector<Entry> _entries;
    Tracer _tracer;
};

} // namespace engine
