#pragma once

#include "engine/devices/Storage.h"

#include <string>

namespace engine {

/// The player's saved values. A write is readable at once; writes are gathered and committed together when the
/// engine's step ends, or at once outside a step, so that a killed process never keeps half of a step's changes.
/// A commit that fails keeps its changes for the next one.
class KeyValueStore {
public:
    explicit KeyValueStore(Storage& storage);

    bool getBool(const std::string& key, bool fallback = false) const;
    int getInt(const std::string& key, int fallback = 0) const;
    int64_t getLong(const std::string& key, int64_t fallback = 0) const;
    double getDouble(const std::string& key, double fallback = 0) const;
    std::string getString(const std::string& key, const std::string& fallback = {}) const;
    bool has(const std::string& key) const { return _values.contains(key); }

    /// A flag is stored as 0 or 1.
    void setBool(const std::string& key, bool value) { set(key, int64_t{value}); }
    void setInt(const std::string& key, int value) { set(key, int64_t{value}); }
    void setLong(const std::string& key, int64_t value) { set(key, value); }
    void setDouble(const std::string& key, double value) { set(key, value); }
    void setString(const std::string& key, const std::string& value) { set(key, value); }

    /// Called by the engine around each step and each delivery of input; they may nest.
    void beginStep() { ++_depth; }
    void endStep();
    /// Commits what waits; false when the storage refused it.
    bool flush();
    bool hasPending() const { return !_pending.empty(); }

    /// Forgets every value and every pending write, for after the stored data was erased.
    void forgetAll();

private:
    void set(const std::string& key, StoredValue value);
    template <class Number>
    Number number(const std::string& key, Number fallback) const;

    Storage& _storage;
    StoredValues _values;
    StoredValues _pending;
    int _depth = 0;
};

} // namespace engine
