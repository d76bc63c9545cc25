/*
 * Serves saved values from memory, loaded from the storage at construction, and converts between
 * the stored kind and the one asked for. A write goes both to the values that reads use and to the
 * pending changes. A depth counter holds commits back until the outermost step ends, so each
 * beginStep needs its endStep.
 */
#include "engine/KeyValueStore.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <type_traits>

namespace engine {

namespace {

/// A real number as the type asked for. A whole type holds it at its limits and reads not-a-number as the fallback,
/// since a saved value may be anything that a double can be.
template <class Number>
Number fromReal(double real, Number fallback) {
    if constexpr (std::is_floating_point_v<Number>) {
        return static_cast<Number>(real);
    } else {
        if (std::isnan(real))
            return fallback;
        // Limits are checked before the cast, because casting a double that does not fit is
        // undefined. Equality counts as too large: the maximum of int64_t becomes 2^63 as a
        // double, one more than the type holds.
        if (real >= static_cast<double>(std::numeric_limits<Number>::max()))
            return std::numeric_limits<Number>::max();
        if (real <= static_cast<double>(std::numeric_limits<Number>::min()))
            return std::numeric_limits<Number>::min();
        return static_cast<Number>(real);
    }
}

} // namespace

KeyValueStore::KeyValueStore(Storage& storage) : _storage(storage), _values(storage.load()) {}

template <class Number>
Number KeyValueStore::number(const std::string& key, Number fallback) const {
    const auto found = _values.find(key);
    if (found == _values.end())
        return fallback;
    if (const auto* whole = std::get_if<int64_t>(&found->second))
        return static_cast<Number>(*whole);
    if (const auto* real = std::get_if<double>(&found->second))
        return fromReal(*real, fallback);
    // Text that a number was stored as by an older version, or by hand.
    const std::string& text = std::get<std::string>(found->second);
    char* end = nullptr;
    const double parsed = std::strtod(text.c_str(), &end);
    // Parsing stops at the first character that does not fit, so "12abc" gives 12, while "abc"
    // leaves `end` at the start and gives the fallback.
    return end == text.c_str() ? fallback : fromReal(parsed, fallback);
}

bool KeyValueStore::getBool(const std::string& key, bool fallback) const {
    return number<int64_t>(key, fallback) != 0;
}

int KeyValueStore::getInt(const std::string& key, int fallback) const {
    return number<int>(key, fallback);
}

int64_t KeyValueStore::getLong(const std::string& key, int64_t fallback) const {
    return number<int64_t>(key, fallback);
}

double KeyValueStore::getDouble(const std::string& key, double fallback) const {
    return number<double>(key, fallback);
}

std::string KeyValueStore::getString(const std::string& key, const std::string& fallback) const {
    const auto found = _values.find(key);
    if (found == _values.end())
        return fallback;
    if (const auto* text = std::get_if<std::string>(&found->second))
        return *text;
    if (const auto* whole = std::get_if<int64_t>(&found->second))
        return std::to_string(*whole);
    // Reals are written with six decimals: 0.5 reads as "0.500000".
    return std::to_string(std::get<double>(found->second));
}

void KeyValueStore::set(const std::string& key, StoredValue value) {
    _values.insert_or_assign(key, value);
    // A second write to a key replaces the waiting one, so only the last value is committed.
    _pending.insert_or_assign(key, std::move(value));
    if (_depth == 0)
        flush();
}

void KeyValueStore::endStep() {
    if (--_depth == 0)
        flush();
}

bool KeyValueStore::flush() {
    if (_pending.empty())
        return true;
    if (!_storage.commit(_pending))
        return false;
    _pending.clear();
    return true;
}

void KeyValueStore::forgetAll() {
    // The depth stays as it is, so this may run inside a step whose endStep is still to come.
    _values.clear();
    _pending.clear();
}

} // namespace engine
