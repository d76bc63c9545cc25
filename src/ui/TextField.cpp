/*
 * Turns a string and its settings into a block for a child label, and places that label in the
 * box. Setters only mark the field dirty; the layout runs once, when the field is drawn or its
 * block, metrics or text box is asked for. It builds the coloured runs, greys them if need be,
 * sets the limits for shrinking, wrapping or cutting, and aligns the label by the size it then
 * has. Subclasses change the outcome through `shownRuns()` and `keepsEndInView()`.
 */
#include "ui/TextField.h"

#include "ui/Element.h"
#include "ui/Greyed.h"
#include "ui/Package.h"

#include "engine/Engine.h"

#include <algorithm>
#include <cstdlib>

namespace ui {
namespace {

/// The smallest share of its size that a shrinking text goes down to.
constexpr float leastShrink = 0.6f;

std::optional<engine::Colour> markupColour(std::string_view hex, engine::Colour base) {
    if ((hex.size() != 7 && hex.size() != 9) || hex.front() != '#')
        return std::nullopt;
    const std::string digits(hex.substr(1));
    // Checked before the conversion because `strtoul` would also take a sign, leading spaces or an
    // `0x`, and would stop quietly at a bad digit.
    if (digits.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        return std::nullopt;
    const unsigned long value = std::strtoul(digits.c_str(), nullptr, 16);
    // Six digits get a full alpha byte appended: `#FF8000` becomes 0xFF8000FF, and both forms are
    // then split alike.
    const unsigned long rgba = digits.size() == 6 ? value << 8 | 0xFF : value;
    engine::Colour colour =
        engine::Colour::fromBytes(rgba >> 24 & 0xFF, rgba >> 16 & 0xFF, rgba >> 8 & 0xFF, rgba & 0xFF);
    // Keeps coloured parts as see-through as the text around them.
    colour.alpha *= base.alpha;
    return colour;
}

// Moves the pending text into a run and empties it. Neighbours of the same colour become one run,
// and empty text adds none, as between two tags that touch.
void append(std::vector<engine::TextRun>& runs, std::string& text, engine::Colour colour) {
    if (text.empty())
        return;
    if (!runs.empty() && runs.back().colour == colour)
        runs.back().text += text;
    else
        runs.push_back({text, colour});
    text.clear();
}

} // namespace

TextField::TextField() : _label(engine::Label::create()) {
    addChild(_label);
}

engine::Ref<TextField> TextField::create(const std::string& text) {
    auto field = engine::make<TextField>();
    field->setText(text);
    return field;
}

engine::Ref<Object> TextField::build(Element& element) {
    auto field = engine::make<TextField>();
    readText(element, *field);
    return field;
}

void TextField::readText(Element& element, TextField& field) {
    // The style is read first, so that the single attributes below override what it sets.
    if (const auto name = element.text("style")) {
        const auto style = element.package().style(*name);
        // An unknown align is reported, yet the rest of the style still applies; `setStyle()` then
        // leaves the alignment as it was.
        if (!style)
            element.fault("unknown style '" + *name + "'");
        else if (!alignNamed(style->align))
            element.fault("the style '" + *name + "' has an unknown align '" + style->align + "'");
        if (style)
            field.setStyle(*style);
    }
    // A single number is the font's size; two are the box's, for the object to read.
    if (const auto size = element.text("size"); size && size->find(',') == std::string::npos) {
        field.setFontSize(element.number("size", field.getFontSize()));
        element.claim("size");
    }
    if (element.has("weight"))
        field.setWeight(element.integer("weight", 400));
    if (const auto colour = element.colour("colour"))
        field.setTint(*colour);
    if (const auto align = readAlign(element))
        field.setAlign(*align);
    if (const auto align = readVerticalAlign(element))
        field.setVerticalAlign(*align);
    // Unlike the attributes above, wrap, markup, lines and text are set even when absent, so they
    // return to their defaults whatever the field held before.
    field.setWrap(element.flag("wrap", false));
    if (const auto fit = readChoice(element, "fit", {"none", "shrink"}))
        field.setFit(static_cast<Fit>(*fit));
    field.setMarkup(element.flag("markup", false));
    field.setMaxLines(element.integer("lines", 0));
    field.setText(element.text("text", ""));
}

// Walks the text once with a stack of colours, whose top colours the pending text.
// `a[color=#FF0000]b[/color]c` gives three runs: a in `colour`, b in red, c in `colour`. A tag
// left open colours to the end of the text.
std::vector<engine::TextRun> TextField::parseMarkup(const std::string& text, engine::Colour colour) {
    constexpr std::string_view open = "[color=", close = "[/color]";
    std::vector<engine::TextRun> runs;
    std::vector<engine::Colour> colours{colour};
    std::string pending;
    size_t at = 0;
    while (at < text.size()) {
        const std::string_view rest = std::string_view(text).substr(at);
        if (rest.starts_with(open)) {
            const size_t end = rest.find(']');
            const auto found = end == std::string_view::npos
                                   ? std::nullopt
                                   : markupColour(rest.substr(open.size(), end - open.size()), colour);
            // A tag with no closing bracket or a colour that can't be read falls through, and its
            // characters are kept as text one by one.
            if (found) {
                append(runs, pending, colours.back());
                colours.push_back(*found);
                at += end + 1;
                continue;
            }
        } else if (rest.starts_with(close) && colours.size() > 1) {
            // Reached only with more than one colour on the stack, so the base colour is never
            // popped and `back()` stays valid. A closing tag too many is plain text.
            append(runs, pending, colours.back());
            colours.pop_back();
            at += close.size();
            continue;
        }
        // Going on byte by byte is fine for UTF-8, since no byte of a longer character equals a
        // bracket.
        pending += text[at++];
    }
    append(runs, pending, colours.back());
    return runs;
}

void TextField::setText(const std::string& text) {
    if (text == _text)
        return;
    _text = text;
    invalidate();
}

void TextField::setStyle(const TextStyle& style) {
    setFontSize(style.size);
    setWeight(style.weight);
    setTint(style.colour);
    if (const auto align = alignNamed(style.align))
        setAlign(*align);
}

void TextField::setFontSize(float size) {
    _fontSize = size;
    invalidate();
}

void TextField::setWeight(int weight) {
    _weight = weight;
    invalidate();
}

void TextField::setAlign(engine::TextAlign align) {
    _align = align;
    invalidate();
}

void TextField::setVerticalAlign(VerticalAlign align) {
    _verticalAlign = align;
    invalidate();
}

void TextField::setWrap(bool wrap) {
    _wrap = wrap;
    invalidate();
}

void TextField::setFit(Fit fit) {
    _fit = fit;
    invalidate();
}

void TextField::setMarkup(bool markup) {
    _markup = markup;
    invalidate();
}

void TextField::setMaxLines(int lines) {
    _maxLines = std::max(lines, 0);
    invalidate();
}

void TextField::setSize(engine::Size size) {
    // Compared before the base call, which would make the two sizes equal. Limits and alignment
    // both depend on the box.
    if (size != getSize())
        invalidate();
    Object::setSize(size);
}

const engine::TextBlock& TextField::getBlock() {
    layoutIfNeeded();
    return _label->getBlock();
}

const engine::TextMetrics& TextField::getMetrics() {
    layoutIfNeeded();
    return _label->getMetrics();
}

// In the field's own coordinates. The box may reach outside the field when the text is too long
// and its end is kept in view.
engine::Rect TextField::getTextBox() {
    layoutIfNeeded();
    const engine::Vec2 at = _label->getPosition();
    return {at.x, at.y, _label->getSize().width, _label->getSize().height};
}

std::vector<engine::TextRun> TextField::shownRuns(engine::Colour colour) const {
    if (_markup)
        return parseMarkup(_text, colour);
    if (_text.empty())
        return {};
    return {{_text, colour}};
}

void TextField::draw(engine::Renderer&, const engine::Affine&, float) {
    // The colour may have been set on the node directly, as by an animation; the label, drawn next, follows.
    layoutIfNeeded();
}

void TextField::layoutIfNeeded() {
    // Colour and greying are compared rather than flagged, because they can change without passing
    // through a setter of this class.
    if (_dirty || getColour() != _laidColour || greyed::shows(*this) != _laidGrey)
        layout();
}

void TextField::layout() {
    _dirty = false;
    _laidColour = getColour();
    _laidGrey = greyed::shows(*this);
    const engine::Size box = getSize();
    engine::TextBlock block;
    block.runs = shownRuns(_laidColour);
    // Done on the finished runs, so that colours from markup turn grey too.
    if (_laidGrey)
        for (engine::TextRun& run : block.runs)
            run.colour = greyed::colour(run.colour);
    block.size = _fontSize;
    block.weight = _weight;
    block.align = _align;
    // Shrinking comes before wrapping: with both set, the text stays on one line.
    if (_fit == Fit::Shrink) {
        shrinkToFit(block);
    } else if (_wrap) {
        block.wrap = true;
        block.maxWidth = box.width;
        block.maxHeight = box.height;
        if (_maxLines > 0) {
            const float lines = static_cast<float>(_maxLines) * engine::Typesetter::lineHeight * _fontSize;
            // The lower of the two limits wins; a box without height sets none, so the line count
            // alone decides.
            block.maxHeight = block.maxHeight > 0 ? std::min(block.maxHeight, lines) : lines;
        }
    } else if (!keepsEndInView()) {
        block.maxWidth = box.width;
    }
    // Must come before the label's size and direction are read below, as both belong to the block
    // just set.
    _label->setBlock(std::move(block));

    const engine::Size text = _label->getSize();
    const bool rightToLeft = _label->getMetrics().rightToLeft;
    engine::TextAlign align = _align;
    // Left is where a line starts.
    if (rightToLeft && align != engine::TextAlign::Centre)
        align = align == engine::TextAlign::Left ? engine::TextAlign::Right : engine::TextAlign::Left;
    // Lines up the end of the text with the box and lets its start stick out: to the left, or to
    // the right for text that runs from right to left.
    if (keepsEndInView() && text.width > box.width)
        align = rightToLeft ? engine::TextAlign::Left : engine::TextAlign::Right;
    _label->setPosition(
        {alignedStart(align, box.width, text.width), alignedStart(_verticalAlign, box.height, text.height)});
}

void TextField::shrinkToFit(engine::TextBlock& block) const {
    const engine::Size box = getSize();
    engine::TextCache& texts = engine::Engine::instance().texts();
    const auto fits = [&](const engine::TextMetrics& metrics) {
        // A side of zero sets no limit.
        return (box.width <= 0 || metrics.size.width <= box.width) &&
               (box.height <= 0 || metrics.size.height <= box.height);
    };
    engine::TextMetrics metrics = texts.measure(block);
    // Text that fits at full size keeps it, and a block without runs has nothing to shrink.
    if (fits(metrics) || block.runs.empty())
        return;
    const float least = leastShrink * _fontSize;
    // At a size of 24 the step is 0.5, and at 50 it is 1, so large text doesn't need many more
    // rounds than small.
    const float step = std::max(0.5f, 0.02f * _fontSize);
    // Text grows about in proportion to its size, so the first guess is close and a few steps finish it.
    float size = _fontSize;
    // Text 120 wide at size 24 in a box of 100 starts at 20. The height may lower the guess
    // further, but never raise it.
    if (box.width > 0 && metrics.size.width > 0)
        size = std::min(size, _fontSize * box.width / metrics.size.width);
    if (box.height > 0 && metrics.size.height > 0)
        size = std::min(size, _fontSize * box.height / metrics.size.height);
    size = std::clamp(size, least, _fontSize);
    for (;;) {
        block.size = size;
        metrics = texts.measure(block);
        // The loop ends in any case: each round lowers the size by a step until it meets `least`
        // exactly, where it stops whether or not the text fits.
        if (fits(metrics) || size <= least)
            break;
        size = std::max(least, size - step);
    }
    // Even the smallest size is too wide or too high, so the line is cut at the box's width.
    if (!fits(metrics))
        block.maxWidth = box.width;
}

} // namespace ui
