#pragma once

#include "engine/devices/Typesetter.h"

#include <string>
#include <vector>

namespace backends {

/// The bytes [begin, end) of a text that are drawn in one colour.
struct ColourSpan {
    size_t begin = 0;
    size_t end = 0;
    engine::Colour colour;
};

/// The runs of a block joined into one valid UTF-8 text, each keeping its colour.
struct PlainText {
    std::string text;
    std::vector<ColourSpan> spans;
};

/// Every byte that is not valid UTF-8 becomes U+FFFD. Line and paragraph separators of all kinds become '\n', or a
/// space when the text is set on one line.
PlainText joinRuns(const std::vector<engine::TextRun>& runs, bool oneLine);

} // namespace backends
