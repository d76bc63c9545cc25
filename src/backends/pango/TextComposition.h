#pragma once

#include "backends/pango/PangoHandles.h"
#include "backends/pango/PlainText.h"
#include "engine/devices/Typesetter.h"

#include <pango/pangocairo.h>

#include <vector>

namespace backends {

/// The lines of one block, broken and placed in design pixels. Every line is exactly `Typesetter::lineHeight` ems
/// tall, with its baseline at the same height within it, whatever fonts it holds. Lines line up within the
/// longest one.
class TextComposition {
public:
    /// `baseline` is how far below the top of a line its baseline lies, in ems.
    TextComposition(PangoContext* context, const PangoFontDescription& font, const engine::TextBlock& block,
                    double baseline);

    const engine::TextMetrics& metrics() const { return _metrics; }
    /// Draws the lines with the top-left corner of the box at the origin of the user space.
    void draw(cairo_t* cairo) const;

private:
    struct PlacedLine {
        PangoLayoutLine* line;
        double x;
        double baseline;
    };

    void endWithTail(PangoContext* context, const PangoFontDescription& font, const PlainText& plain, size_t from,
                     int width);
    void place(const std::vector<PangoLayoutLine*>& lines, const engine::TextBlock& block, double baseline);

    /// Owns the lines that are drawn; `_tail` holds the last one when lines were dropped.
    GObjectPtr<PangoLayout> _body;
    GObjectPtr<PangoLayout> _tail;
    std::vector<PlacedLine> _lines;
    engine::TextMetrics _metrics;
};

} // namespace backends
