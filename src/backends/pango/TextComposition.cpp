/*
 * Turns the runs of a text block into Pango lines with fixed positions, which can then be drawn
 * any number of times. The constructor joins the runs into one string, lays it out, and if the
 * block's height leaves room for fewer lines, sets the last kept line anew as a tail with an
 * ellipsis. `place` then measures the surviving lines and fills in the metrics, and `draw` only
 * replays the stored positions. The placed lines are borrowed from the two layouts, so these must
 * stay alive and unchanged as long as the lines are used.
 */
#include "backends/pango/TextComposition.h"

#include <algorithm>
#include <cmath>

namespace backends {
namespace {

constexpr const char* ellipsis = "\xE2\x80\xA6";

// Values outside 0 to 1 are clamped before scaling, so the cast cannot wrap; 0.5 gives 32768.
guint16 channel(float value) {
    return static_cast<guint16>(std::lround(std::clamp(value, 0.f, 1.f) * 65535));
}

void addColour(PangoAttrList* list, const engine::Colour& colour, size_t begin, size_t end) {
    // Pango reads an alpha of 0 as unset and would draw the run opaque.
    const guint16 alpha = std::max<guint16>(1, channel(colour.alpha));
    for (PangoAttribute* attribute :
         {pango_attr_foreground_new(channel(colour.red), channel(colour.green), channel(colour.blue)),
          pango_attr_foreground_alpha_new(alpha)}) {
        // Pango counts attribute positions in bytes with the end excluded, just as `ColourSpan`
        // does.
        attribute->start_index = static_cast<guint>(begin);
        attribute->end_index = static_cast<guint>(end);
        // The list takes ownership of the attribute, so it is not freed here.
        pango_attr_list_insert(list, attribute);
    }
}

/// The colours of the bytes [from, to) of `plain`, counted from `from`.
AttributesPtr coloursOf(const PlainText& plain, size_t from, size_t to) {
    AttributesPtr list(pango_attr_list_new());
    for (const ColourSpan& span : plain.spans) {
        // A span [4, 10) cut to the range [6, 20) leaves [6, 10), which is stored as [0, 4).
        const size_t begin = std::max(span.begin, from);
        const size_t end = std::min(span.end, to);
        if (begin < end)
            addColour(list.get(), span.colour, begin - from, end - from);
    }
    return list;
}

// Relies on the spans being in ascending order, as the first one ending beyond `index` wins. An
// index past them all gets the last colour.
engine::Colour colourAt(const PlainText& plain, size_t index) {
    for (const ColourSpan& span : plain.spans)
        if (index < span.end)
            return span.colour;
    return plain.spans.empty() ? engine::Colour{} : plain.spans.back().colour;
}

/// A layout `width` Pango units wide, or unbounded at -1, that either wraps or ends in an ellipsis.
GObjectPtr<PangoLayout> makeLayout(PangoContext* context, const PangoFontDescription& font, const std::string& text,
                                   PangoAttrList* colours, int width, bool wrap) {
    GObjectPtr<PangoLayout> layout(pango_layout_new(context));
    pango_layout_set_font_description(layout.get(), &font);
    pango_layout_set_width(layout.get(), width);
    // Wrapping falls back to breaking inside a word that is wider than the line. Ellipsizing has
    // no effect at a width of -1.
    if (wrap)
        pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);
    else
        pango_layout_set_ellipsize(layout.get(), PANGO_ELLIPSIZE_END);
    // The layout takes its own reference, so callers may pass a list that they release right
    // afterwards.
    pango_layout_set_attributes(layout.get(), colours);
    pango_layout_set_text(layout.get(), text.data(), static_cast<int>(text.size()));
    return layout;
}

// The pointers are borrowed: they hold no reference and dangle once the layout is changed or
// freed.
std::vector<PangoLayoutLine*> linesOf(PangoLayout* layout) {
    std::vector<PangoLayoutLine*> lines;
    for (GSList* item = pango_layout_get_lines_readonly(layout); item; item = item->next)
        lines.push_back(static_cast<PangoLayoutLine*>(item->data));
    return lines;
}

size_t linesThatFit(const engine::TextBlock& block, size_t count) {
    if (!block.wrap || !(block.maxHeight > 0))
        return count;
    // At least one line stays, so that a box too low for any still shows that there is text.
    const double fit = std::floor(block.maxHeight / (engine::Typesetter::lineHeight * block.size) + 1e-4);
    // Compared as doubles first, so that a huge quotient is never cast to an integer.
    return fit < static_cast<double>(count) ? std::max<size_t>(1, static_cast<size_t>(fit)) : count;
}

int unknownGlyphs(PangoLayoutLine* line) {
    int count = 0;
    for (GSList* item = line->runs; item; item = item->next) {
        const PangoGlyphString* glyphs = static_cast<PangoGlyphItem*>(item->data)->glyphs;
        for (int index = 0; index < glyphs->num_glyphs; ++index)
            count += (glyphs->glyphs[index].glyph & PANGO_GLYPH_UNKNOWN_FLAG) != 0;
    }
    return count;
}

/// Where a line starts when `slack` is how much shorter it is than the longest.
double alignedX(engine::TextAlign align, bool rightToLeft, double slack) {
    // Left and Right mean the start and end of the reading direction: with a slack of 30, Left
    // puts a left-to-right line at 0 and a right-to-left one at 30.
    switch (align) {
    case engine::TextAlign::Left: return rightToLeft ? slack : 0;
    case engine::TextAlign::Centre: return slack / 2;
    case engine::TextAlign::Right: return rightToLeft ? 0 : slack;
    }
    return 0;
}

} // namespace

TextComposition::TextComposition(PangoContext* context, const PangoFontDescription& font,
                                 const engine::TextBlock& block, double baseline) {
    const PlainText plain = joinRuns(block.runs, !block.wrap);
    if (plain.text.empty() || !(block.size > 0))
        return;
    // The cap keeps the width within an int: 1e6 pixels are 1.024e9 Pango units.
    const int width = block.maxWidth > 0 ? pango_units_from_double(std::min(block.maxWidth, 1e6f)) : -1;
    _body = makeLayout(context, font, plain.text, coloursOf(plain, 0, plain.text.size()).get(), width, block.wrap);
    _metrics.isCut = pango_layout_is_ellipsized(_body.get());
    std::vector<PangoLayoutLine*> lines = linesOf(_body.get());
    const size_t kept = linesThatFit(block, lines.size());
    if (kept < lines.size()) {
        // If three of five lines are kept, the first two stay in `_body` and the tail starts at
        // the first byte of the third.
        const size_t from = static_cast<size_t>(lines[kept - 1]->start_index);
        lines.resize(kept - 1);
        endWithTail(context, font, plain, from, width);
        lines.push_back(pango_layout_get_line_readonly(_tail.get(), 0));
    }
    place(lines, block, baseline);
}

/// Sets the rest of the paragraph that begins at byte `from` on one line, which ends in an ellipsis when it does not
/// fit or when more text follows it. Pango's own limit on lines counts them by paragraph, not in all.
void TextComposition::endWithTail(PangoContext* context, const PangoFontDescription& font, const PlainText& plain,
                                  size_t from, int width) {
    const size_t to = std::min(plain.text.find('\n', from), plain.text.size());
    // Trailing blank lines do not count as more text, so dropping only those adds no ellipsis.
    const bool more = plain.text.find_first_not_of(" \t\n", to) != std::string::npos;
    std::string text = plain.text.substr(from, to - from);
    AttributesPtr colours = coloursOf(plain, from, to);
    if (more) {
        // The ellipsis takes the colour of the byte before it. This has to come before the append,
        // while `text.size()` is still where the ellipsis will start.
        addColour(colours.get(), colourAt(plain, to > from ? to - 1 : from), text.size(),
                  text.size() + std::char_traits<char>::length(ellipsis));
        text += ellipsis;
    }
    _tail = makeLayout(context, font, text, colours.get(), width, false);
    _metrics.isCut = more || pango_layout_is_ellipsized(_tail.get());
}

void TextComposition::place(const std::vector<PangoLayoutLine*>& lines, const engine::TextBlock& block,
                            double baseline) {
    std::vector<PangoRectangle> extents(lines.size());
    int widest = 0;
    for (size_t index = 0; index < lines.size(); ++index) {
        // Only the logical extents are asked for, so widths include advances and spaces, not just
        // the ink.
        pango_layout_line_get_extents(lines[index], nullptr, &extents[index]);
        widest = std::max(widest, extents[index].width);
        _metrics.missingGlyphs += unknownGlyphs(lines[index]);
    }
    const double pitch = engine::Typesetter::lineHeight * block.size;
    // A second pass, because the slack of any line depends on the widest of all.
    for (size_t index = 0; index < lines.size(); ++index) {
        const bool rightToLeft = lines[index]->resolved_dir == PANGO_DIRECTION_RTL;
        const double slack = pango_units_to_double(widest - extents[index].width);
        const double x = alignedX(block.align, rightToLeft, slack) - pango_units_to_double(extents[index].x);
        // With a pitch of 24, a size of 20 and a baseline of 0.8, the third line's baseline lies
        // at 48 + 16 = 64.
        _lines.push_back({lines[index], x, static_cast<double>(index) * pitch + baseline * block.size});
    }
    _metrics.size = {static_cast<float>(pango_units_to_double(widest)),
                     static_cast<float>(lines.size()) * engine::Typesetter::lineHeight * block.size};
    // The first line alone decides the direction reported for the block.
    _metrics.rightToLeft = !lines.empty() && lines.front()->resolved_dir == PANGO_DIRECTION_RTL;
}

void TextComposition::draw(cairo_t* cairo) const {
    for (const PlacedLine& placed : _lines) {
        // Pango draws a line from the left end of its baseline, not from its top corner.
        cairo_move_to(cairo, placed.x, placed.baseline);
        pango_cairo_show_layout_line(cairo, placed.line);
    }
}

} // namespace backends
