/*
 * Turns the alignment words of an element's attributes into enum values, and an alignment into an
 * offset. The readers share `readChoice`, which works by position in a word list.
 */
#include "ui/Alignment.h"

#include "ui/Element.h"

#include <algorithm>

namespace ui {

// A missing attribute gives none silently and an unknown word gives none with a fault, so the
// caller keeps its default in both cases.
std::optional<size_t> readChoice(Element& element, const char* name, std::initializer_list<const char*> words) {
    const std::optional<std::string> word = element.text(name);
    if (!word)
        return std::nullopt;
    const auto found = std::ranges::find(words, *word);
    if (found != words.end())
        return static_cast<size_t>(found - words.begin());
    std::string known;
    for (const char* each : words)
        known += (known.empty() ? "" : ", ") + std::string(each);
    element.fault("'" + std::string(name) + "' should be one of " + known + ", not '" + *word + "'");
    return std::nullopt;
}

// Matches exact lower-case words and, unlike `readAlign`, reports nothing for others.
std::optional<engine::TextAlign> alignNamed(const std::string& word) {
    if (word == "left")
        return engine::TextAlign::Left;
    if (word == "centre")
        return engine::TextAlign::Centre;
    if (word == "right")
        return engine::TextAlign::Right;
    return std::nullopt;
}

std::optional<engine::TextAlign> readAlign(Element& element, const char* name) {
    // The index is cast to the enum, so the words must stand in the order of its enumerators.
    const auto index = readChoice(element, name, {"left", "centre", "right"});
    return index ? std::optional(static_cast<engine::TextAlign>(*index)) : std::nullopt;
}

std::optional<VerticalAlign> readVerticalAlign(Element& element, const char* name) {
    const auto index = readChoice(element, name, {"top", "middle", "bottom"});
    return index ? std::optional(static_cast<VerticalAlign>(*index)) : std::nullopt;
}

// In a room of 100, a length of 40 starts at 0, 30 or 60. A length of 120 gives 0, -10 or -20,
// sticking out of the room.
float alignedStart(engine::TextAlign align, float room, float length) {
    switch (align) {
    case engine::TextAlign::Left: return 0;
    case engine::TextAlign::Centre: return (room - length) / 2;
    case engine::TextAlign::Right: return room - length;
    }
    return 0;
}

float alignedStart(VerticalAlign align, float room, float length) {
    switch (align) {
    case VerticalAlign::Top: return 0;
    case VerticalAlign::Middle: return (room - length) / 2;
    case VerticalAlign::Bottom: return room - length;
    }
    // Reached only by a value that is none of the enumerators.
    return 0;
}

} // namespace ui
