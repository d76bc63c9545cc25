#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>

namespace engine {

using StoredValue = std::variant<int64_t, double, std::string>;
using StoredValues = std::map<std::string, StoredValue, std::less<>>;

/// Where the key-value store outlives the process.
class Storage {
public:
    virtual ~Storage() = default;

    virtual StoredValues load() = 0;
    /// Writes all of `changes` or, on a failure, logs it, writes none and returns false.
    virtual bool commit(const StoredValues& changes) = 0;
};

} // namespace engine
