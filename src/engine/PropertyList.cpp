/*
 * Turns the text of an XML property list into a map from keys to numbers, strings and flags. The
 * parser walks the top dictionary's children in pairs, a key element and the value element after
 * it, and `readValue` picks the stored type from the value element's name. The first failure ends
 * the parse with a message in `fault` and no list, so a caller never gets a partly filled one.
 */
#include "engine/PropertyList.h"

#include <tinyxml2.h>

#include <cmath>
#include <cstring>

namespace engine {
namespace {

/// The value element `element`, or none with `fault` set.
std::optional<PropertyList::Value> readValue(const tinyxml2::XMLElement& element, std::string& fault) {
    const std::string_view kind = element.Name();
    if (kind == "true" || kind == "false")
        return PropertyList::Value(kind == "true");
    // An empty element has no text and gives a null pointer, which must not reach the string's
    // constructor; it becomes an empty string.
    if (kind == "string")
        return PropertyList::Value(std::string(element.GetText() ? element.GetText() : ""));
    if (kind == "real" || kind == "integer") {
        double number = 0;
        if (element.QueryDoubleText(&number) != tinyxml2::XML_SUCCESS || !std::isfinite(number)) {
            fault = "line " + std::to_string(element.GetLineNum()) + ": not a number";
            return std::nullopt;
        }
        // Both kinds are stored as a double, so 2.0 passes as an integer and 2.5 does not.
        if (kind == "integer" && number != std::trunc(number)) {
            fault = "line " + std::to_string(element.GetLineNum()) + ": not a whole number";
            return std::nullopt;
        }
        return PropertyList::Value(number);
    }
    fault = "line " + std::to_string(element.GetLineNum()) + ": <" + std::string(kind) + "> is not read";
    return std::nullopt;
}

} // namespace

std::optional<PropertyList> PropertyList::parse(std::string_view text, std::string& fault) {
    tinyxml2::XMLDocument document;
    if (document.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) {
        fault = document.ErrorStr();
        return std::nullopt;
    }
    const tinyxml2::XMLElement* root = document.RootElement();
    const tinyxml2::XMLElement* dictionary = root ? root->FirstChildElement() : nullptr;
    if (!root || std::strcmp(root->Name(), "plist") != 0 || !dictionary || std::strcmp(dictionary->Name(), "dict")) {
        fault = "no <plist><dict>";
        return std::nullopt;
    }
    PropertyList list;
    for (const tinyxml2::XMLElement* key = dictionary->FirstChildElement(); key; key = key->NextSiblingElement()) {
        const tinyxml2::XMLElement* value = key->NextSiblingElement();
        if (std::strcmp(key->Name(), "key") != 0 || !key->GetText() || !value) {
            fault = "line " + std::to_string(key->GetLineNum()) + ": a <key> and its value were expected";
            return std::nullopt;
        }
        std::optional<Value> read = readValue(*value, fault);
        if (!read)
            return std::nullopt;
        // A repeated key keeps its last value.
        list._values.insert_or_assign(key->GetText(), std::move(*read));
        // Stepping onto the value lets the loop's own step reach the next key.
        key = value;
    }
    return list;
}

const PropertyList::Value* PropertyList::find(std::string_view key) const {
    const auto found = _values.find(key);
    return found == _values.end() ? nullptr : &found->second;
}

} // namespace engine
