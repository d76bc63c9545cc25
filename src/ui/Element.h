#pragma once

#include "engine/Geometry.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tinyxml2 {
class XMLElement;
}

namespace ui {

class Package;

/// One element of a package file, read attribute by attribute. Whatever no reader asked for is an unknown
/// attribute, reported with the file and line, so that a misspelt name never passes quietly.
class Element {
public:
    Element(const tinyxml2::XMLElement& element, const Package& package);

    const std::string& tag() const { return _tag; }
    /// "UI/Common.xml:12", for messages.
    std::string where() const;
    const Package& package() const { return _package; }
    const tinyxml2::XMLElement& xml() const { return _element; }
    std::vector<Element> children() const;

    bool has(const char* name) const;
    std::optional<std::string> text(const char* name);
    std::string text(const char* name, const std::string& fallback) { return text(name).value_or(fallback); }
    std::optional<float> number(const char* name);
    float number(const char* name, float fallback) { return number(name).value_or(fallback); }
    int integer(const char* name, int fallback);
    bool flag(const char* name, bool fallback);
    /// "x,y".
    std::optional<engine::Vec2> pair(const char* name);
    /// "x,y,width,height".
    std::optional<engine::Rect> box(const char* name);
    /// A palette name of the package or of "Common", or "#RRGGBB" / "#RRGGBBAA".
    std::optional<engine::Colour> colour(const char* name);

    /// Takes an attribute for the element's own reader, which has read it: later readers, such as the object's common
    /// attributes, find it absent. A text's `size` is its font's, not the box's.
    void claim(const char* name);

    /// Logs an error about this element.
    void fault(const std::string& message) const;
    /// Reports the attributes that no one read; true when there were none.
    bool checkAllRead() const;

private:
    const char* raw(const char* name);

    const tinyxml2::XMLElement& _element;
    const Package& _package;
    std::string _tag;
    std::set<std::string> _read;
    std::set<std::string> _claimed;
};

} // namespace ui
