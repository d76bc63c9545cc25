#pragma once

#include "engine/Object.h"

#include <climits>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

/// Runs callbacks of objects after a delay, every step or at an interval. A callback ends with its owner, and any
/// of them may schedule or unschedule others, itself included, while it runs.
class Scheduler {
public:
    using Callback = std::function<void(float seconds)>;
    static constexpr unsigned forever = UINT_MAX;

    /// Runs `callback` every `interval` seconds (every step for 0), `times` times in all, the first time `delay`
    /// seconds from now, or one interval from now when there is no delay. An interval timer carries its remainder,
    /// and runs as many times as a long step holds, each time with `interval` as its time. An every-step callback
    /// gets the step's time. Scheduling the same owner and key again replaces the earlier one. What is scheduled
    /// during a step first runs in the next.
    void schedule(const Object* owner, const std::string& key, Callback callback, float interval = 0,
                  unsigned times = forever, float delay = 0);
    void scheduleOnce(const Object* owner, const std::string& key, Callback callback, float delay) {
        schedule(owner, key, std::move(callback), 0, 1, delay);
    }
    void unschedule(const Object* owner, const std::string& key);
    void unscheduleAll(const Object* owner);
    bool isScheduled(const Object* owner, const std::string& key) const;

    /// A paused owner's callbacks keep their time and wait.
    void pause(const Object* owner);
    void resume(const Object* owner);
    bool isPaused(const Object* owner) const;

    void update(float seconds);
    /// Forgets everything, for shutting the engine down.
    void clear();

private:
    struct Entry {
        WeakRef<Object> owner;
        std::string key;
        Callback callback;
        float interval;
        unsigned timesLeft;
        float untilNext;
        bool dead = false;
    };

    void run(Entry& entry, float seconds);
    template <class Test>
    void kill(Test test);

    std::vector<Entry> _entries;
    std::vector<Entry> _added;
    // Each holds its owner's anchor, so that no other owner can take its address while it is listed.
    std::unordered_map<const void*, WeakRef<Object>> _paused;
};

} // namespace engine
