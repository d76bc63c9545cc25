/*
 * Reads one XML element's attributes as typed values and records which were asked for. The typed
 * readers fetch through `raw`, which marks a present attribute as read; an absent value gives
 * nothing or the fallback, and a malformed one does the same after `fault` has logged it.
 * `checkAllRead` must therefore run after the last reader, or it reports attributes that were
 * still to be read. The XML element and the package are held by reference and must outlive this
 * object.
 */
#include "ui/Element.h"

#include "ui/Package.h"

#include "engine/Log.h"

#include <tinyxml2.h>

#include <cstdlib>
#include <sstream>

namespace ui {
namespace {

// One bad part empties the whole result, so callers detect it by the count alone: "10,20" gives
// two values, "10,x" none. `strtof` skips leading spaces, so "10, 20" is accepted too, but a space
// after a number is not.
std::vector<float> numbers(const std::string& text) {
    std::vector<float> values;
    std::stringstream stream(text);
    std::string part;
    while (std::getline(stream, part, ',')) {
        char* end = nullptr;
        const float value = std::strtof(part.c_str(), &end);
        if (end == part.c_str() || *end != '\0')
            return {};
        values.push_back(value);
    }
    return values;
}

std::optional<engine::Colour> hexColour(const std::string& text) {
    // The lengths include the '#': six digits or eight.
    if (text.size() != 7 && text.size() != 9)
        return std::nullopt;
    char* end = nullptr;
    const unsigned long value = std::strtoul(text.c_str() + 1, &end, 16);
    if (*end != '\0')
        return std::nullopt;
    // Six digits get a full alpha byte. "#FF8000" is read as 0xFF8000 and becomes 0xFF8000FF,
    // which splits into 255, 128, 0 and 255.
    const unsigned long rgba = text.size() == 7 ? value << 8 | 0xFF : value;
    return engine::Colour::fromBytes(rgba >> 24 & 0xFF, rgba >> 16 & 0xFF, rgba >> 8 & 0xFF, rgba & 0xFF);
}

} // namespace

Element::Element(const tinyxml2::XMLElement& element, const Package& package)
    : _element(element), _package(package), _tag(element.Name()) {}

std::string Element::where() const {
    return _package.file() + ":" + std::to_string(_element.GetLineNum());
}

std::vector<Element> Element::children() const {
    std::vector<Element> found;
    for (const tinyxml2::XMLElement* child = _element.FirstChildElement(); child; child = child->NextSiblingElement())
        found.emplace_back(*child, _package);
    return found;
}

// Asking does not count as reading: an attribute that is only tested here is still reported by
// `checkAllRead`.
bool Element::has(const char* name) const {
    return _element.Attribute(name) != nullptr && !_claimed.contains(name);
}

// It needs both sets: `_read` keeps `checkAllRead` from reporting the attribute, and `_claimed`
// hides it from `raw` and `has`.
void Element::claim(const char* name) {
    _read.insert(name);
    _claimed.insert(name);
}

const char* Element::raw(const char* name) {
    if (_claimed.contains(name))
        return nullptr;
    const char* value = _element.Attribute(name);
    // Marked before the value is parsed, so a malformed one is reported once and not again as
    // unknown.
    if (value)
        _read.insert(name);
    return value;
}

std::optional<std::string> Element::text(const char* name) {
    const char* value = raw(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

std::optional<float> Element::number(const char* name) {
    const char* value = raw(name);
    if (!value)
        return std::nullopt;
    const std::vector<float> parsed = numbers(value);
    if (parsed.size() != 1) {
        fault(std::string("'") + name + "' should be a number, not '" + value + "'");
        return std::nullopt;
    }
    return parsed.front();
}

// The fraction is cut off towards zero, so "2.9" gives 2.
int Element::integer(const char* name, int fallback) {
    return static_cast<int>(number(name).value_or(static_cast<float>(fallback)));
}

bool Element::flag(const char* name, bool fallback) {
    const char* value = raw(name);
    if (!value)
        return fallback;
    const std::string word = value;
    if (word == "true")
        return true;
    if (word == "false")
        return false;
    fault(std::string("'") + name + "' should be true or false, not '" + word + "'");
    return fallback;
}

std::optional<engine::Vec2> Element::pair(const char* name) {
    const char* value = raw(name);
    if (!value)
        return std::nullopt;
    const std::vector<float> parsed = numbers(value);
    if (parsed.size() != 2) {
        fault(std::string("'") + name + "' should be two numbers, as 10,20, not '" + value + "'");
        return std::nullopt;
    }
    return engine::Vec2{parsed[0], parsed[1]};
}

std::optional<engine::Rect> Element::box(const char* name) {
    const char* value = raw(name);
    if (!value)
        return std::nullopt;
    const std::vector<float> parsed = numbers(value);
    if (parsed.size() != 4) {
        fault(std::string("'") + name + "' should be four numbers, as x,y,width,height, not '" + value + "'");
        return std::nullopt;
    }
    return engine::Rect{parsed[0], parsed[1], parsed[2], parsed[3]};
}

std::optional<engine::Colour> Element::colour(const char* name) {
    const char* value = raw(name);
    if (!value)
        return std::nullopt;
    const std::string word = value;
    // The '#' alone decides: with it the word is never looked up in the palette, and without it
    // never read as hex.
    std::optional<engine::Colour> found = word.starts_with('#') ? hexColour(word) : _package.colour(word);
    if (!found)
        fault("unknown colour '" + word + "'");
    return found;
}

void Element::fault(const std::string& message) const {
    engine::log::error(where() + ": " + message + " in <" + _tag + ">");
}

bool Element::checkAllRead() const {
    bool clean = true;
    for (const tinyxml2::XMLAttribute* attribute = _element.FirstAttribute(); attribute; attribute = attribute->Next())
        if (!_read.contains(attribute->Name())) {
            fault(std::string("unknown attribute '") + attribute->Name() + "'");
            clean = false;
        }
    return clean;
}

} // namespace ui
