#pragma once

#include "engine/Geometry.h"
#include "engine/devices/Bitmap.h"

#include <string>
#include <vector>

namespace engine {

enum class TextAlign { Left, Centre, Right };

/// A stretch of plain text. Bytes that are not valid UTF-8 are set as replacement marks.
struct TextRun {
    std::string text;
    Colour colour;
};

/// All lengths are design pixels.
struct TextBlock {
    std::vector<TextRun> runs;
    /// The height of the em.
    float size = 24;
    /// From 400 (regular) to 900 (black).
    int weight = 400;
    /// Lines are wrapped or cut at this width; 0 is no limit.
    float maxWidth = 0;
    /// When wrapping, lines below this height are dropped and the last one ends in an ellipsis; 0 is no limit.
    float maxHeight = 0;
    /// Without it there is one line, whatever the text holds, and what exceeds `maxWidth` becomes an ellipsis.
    bool wrap = false;
    /// How lines of different lengths line up. Left and right swap in a right-to-left paragraph.
    TextAlign align = TextAlign::Left;
};

struct TextMetrics {
    /// As wide as the longest line. Every line is `Typesetter::lineHeight` ems tall, whatever its script.
    Size size;
    /// An ellipsis replaced some of the text.
    bool isCut = false;
    int missingGlyphs = 0;
    /// The first paragraph runs from right to left, so a label of it lines up on the right.
    bool rightToLeft = false;
};

/// Shapes text in any script, falling back from font to font.
class Typesetter {
public:
    static constexpr float lineHeight = 1.25f;

    virtual ~Typesetter() = default;

    /// A locale such as "ja_JP", which chooses among the regional forms of Han characters.
    virtual void setLocale(const std::string& locale) = 0;
    virtual TextMetrics measure(const TextBlock& block) = 0;
    /// Draws the block as `measure` laid it out, `scale` pixels to a design pixel. The bitmap has `margin` empty
    /// pixels on every side of the measured box, for the accents and tails that reach beyond it.
    virtual Bitmap render(const TextBlock& block, float scale, int margin) = 0;
};

} // namespace engine
