#pragma once

#include "ui/Alignment.h"
#include "ui/Object.h"

#include "engine/Label.h"

#include <string>
#include <vector>

namespace ui {

struct TextStyle;

/// Text set inside the box. It lines up by its alignment, where "left" is the start of a line, so that text that
/// runs from right to left sits on the right; vertically it is centred unless it says otherwise. One line is cut
/// with an ellipsis at the box's width, or shrinks to fit; wrapped text is cut at the box's height or its lines.
/// The text is drawn in the object's colour, and in grey while greyed.
class TextField : public Object {
public:
    enum class Fit {
        None,
        /// One line, made smaller step by step until it fits the box, but never below 60% of its size; beyond that
        /// it is cut.
        Shrink,
    };

    TextField();
    static engine::Ref<TextField> create(const std::string& text = {});
    /// `<text style= text= size= weight= colour= align= valign= wrap= fit= markup= lines=>`.
    static engine::Ref<Object> build(Element& element);
    /// Reads the attributes of a text into `field`; an input reads them too.
    static void readText(Element& element, TextField& field);
    /// `[color=#RRGGBB]...[/color]`, nested or not, as runs of `colour`; every other bracket stays as it is.
    static std::vector<engine::TextRun> parseMarkup(const std::string& text, engine::Colour colour);

    const std::string& getText() const override { return _text; }
    void setText(const std::string& text) override;

    /// The size, weight, colour and alignment of a package's text style.
    void setStyle(const TextStyle& style);
    float getFontSize() const { return _fontSize; }
    void setFontSize(float size);
    void setWeight(int weight);
    void setAlign(engine::TextAlign align);
    engine::TextAlign getAlign() const { return _align; }
    void setVerticalAlign(VerticalAlign align);
    VerticalAlign getVerticalAlign() const { return _verticalAlign; }
    void setWrap(bool wrap);
    void setFit(Fit fit);
    /// Without it, brackets are text like any other.
    void setMarkup(bool markup);
    /// At most this many lines of wrapped text; 0 is as many as the box holds.
    void setMaxLines(int lines);

    /// As set now: the block, with the size it was shrunk to, and where it lies in the box.
    const engine::TextBlock& getBlock();
    const engine::TextMetrics& getMetrics();
    engine::Rect getTextBox();

    void setSize(engine::Size size) override;
    void draw(engine::Renderer& renderer, const engine::Affine& transform, float alpha) override;

protected:
    /// What is shown, in `colour` unless it says otherwise; an input shows its placeholder instead of nothing.
    virtual std::vector<engine::TextRun> shownRuns(engine::Colour colour) const;
    /// A text that keeps its end in view when it is too long for the box, as an input does, rather than be cut.
    virtual bool keepsEndInView() const { return false; }
    void invalidate() { _dirty = true; }
    engine::Label& label() { return *_label; }

private:
    void layoutIfNeeded();
    void layout();
    void shrinkToFit(engine::TextBlock& block) const;

    std::string _text;
    float _fontSize = 24;
    int _weight = 400;
    engine::TextAlign _align = engine::TextAlign::Left;
    VerticalAlign _verticalAlign = VerticalAlign::Middle;
    bool _wrap = false;
    Fit _fit = Fit::None;
    bool _markup = false;
    int _maxLines = 0;

    engine::Ref<engine::Label> _label;
    bool _dirty = true;
    engine::Colour _laidColour;
    bool _laidGrey = false;
};

} // namespace ui
