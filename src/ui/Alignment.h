#pragma once

#include "engine/devices/Typesetter.h"

#include <initializer_list>
#include <optional>
#include <string>

namespace ui {

class Element;

enum class VerticalAlign { Top, Middle, Bottom };

/// The index of the attribute's word among `words`; a word that is not among them is an error naming the file and
/// line, and gives none.
std::optional<size_t> readChoice(Element& element, const char* name, std::initializer_list<const char*> words);
/// `left`, `centre` or `right`.
std::optional<engine::TextAlign> alignNamed(const std::string& word);
std::optional<engine::TextAlign> readAlign(Element& element, const char* name = "align");
/// `top`, `middle` or `bottom`.
std::optional<VerticalAlign> readVerticalAlign(Element& element, const char* name = "valign");

/// Where something `length` long starts in `room`.
float alignedStart(engine::TextAlign align, float room, float length);
float alignedStart(VerticalAlign align, float room, float length);

} // namespace ui
