#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

/// The top dictionary of an XML property list: keys with numbers, texts or flags. Nested dictionaries, arrays, dates
/// and data are not read.
class PropertyList {
public:
    using Value = std::variant<double, std::string, bool>;

    /// None when the text is no property list, or holds a kind of value that is not read; `fault` then says why.
    static std::optional<PropertyList> parse(std::string_view text, std::string& fault);

    const std::map<std::string, Value, std::less<>>& values() const { return _values; }
    const Value* find(std::string_view key) const;

private:
    std::map<std::string, Value, std::less<>> _values;
};

} // namespace engine
