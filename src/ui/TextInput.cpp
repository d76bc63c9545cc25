/*
 * Adds typing to a text field: focus, a blinking caret, a placeholder and a length limit. A click
 * gives focus, which takes it from the input that had it and starts listening for keys and
 * touches. A touch outside, Enter, greying or leaving the scene ends it through `blur()`, which
 * undoes each of these steps. Typing and Backspace work at the end of the text only, and both
 * report through `changed()`.
 */
#include "ui/TextInput.h"

#include "ui/Element.h"
#include "ui/Greyed.h"
#include "ui/Utf8.h"

#include "engine/Engine.h"
#include "engine/Renderer.h"
#include "engine/Singletons.h"

#include <algorithm>

namespace ui {
namespace {

constexpr float blink = 0.5f;
constexpr float caretWidth = 2;
constexpr const char* caretTimer = "caret";

/// The input that has the focus in this run of the game.
struct Focus {
    // Weak, so that having the focus doesn't keep an input alive.
    engine::WeakRef<TextInput> input;
};

/// Typed text without control characters: a pasted line break or tab has no place in one line.
std::string printable(const std::string& text) {
    std::string kept;
    std::ranges::copy_if(text, std::back_inserter(kept), [](char byte) {
        // Bytes of longer UTF-8 characters are 0x80 and up; where `char` is signed they would be
        // negative and be dropped without the cast.
        const auto value = static_cast<unsigned char>(byte);
        return value >= 0x20 && value != 0x7F;
    });
    return kept;
}

} // namespace

TextInput::TextInput() {
    // A long text shows its end, where the caret is, and nothing of it outside the box.
    setClipping(true);
}

engine::Ref<TextInput> TextInput::create() {
    return engine::make<TextInput>();
}

engine::Ref<Object> TextInput::build(Element& element) {
    auto input = engine::make<TextInput>();
    readText(element, *input);
    input->setPlaceholder(element.text("placeholder", ""));
    input->setMaxLength(element.integer("max-length", 0));
    if (const auto colour = element.colour("placeholder-colour"))
        input->setPlaceholderColour(*colour);
    return input;
}

TextInput* TextInput::focused() {
    return engine::single<Focus>()->input.get();
}

void TextInput::setPlaceholder(const std::string& text) {
    _placeholder = text;
    invalidate();
}

void TextInput::setPlaceholderColour(engine::Colour colour) {
    _placeholderColour = colour;
    invalidate();
}

void TextInput::setMaxLength(int codePoints) {
    // Limits only what is typed from now on; a longer text already there is not cut.
    _maxLength = std::max(codePoints, 0);
}

std::vector<engine::TextRun> TextInput::shownRuns(engine::Colour colour) const {
    // Typed text goes out as a single run without looking for markup, so brackets show as typed.
    if (!getText().empty())
        return {{getText(), colour}};
    if (_placeholder.empty())
        return {};
    engine::Colour faint = colour;
    faint.alpha *= 0.5f;
    return {{_placeholder, _placeholderColour.value_or(faint)}};
}

void TextInput::focus() {
    if (_focused || greyed::shows(*this))
        return;
    // The other input must let go first: its `blur()` clears the shared focus and switches text
    // input off, which would undo the lines below if it came after them.
    if (TextInput* other = focused())
        other->blur();
    _focused = true;
    engine::single<Focus>()->input = this;
    engine::Engine& engine = engine::Engine::instance();
    engine.devices().display.setTextInput(true);
    engine.input().listen(this, engine::KeyHandlers{
                                    .pressed = [this](engine::KeyCode key) { pressed(key); },
                                    .typed = [this](const std::string& text) { typed(text); },
                                });
    // Hears every touch before the UI does, and takes none.
    engine.input().listen(this, engine::TouchHandlers{
                                    .began = [this](const engine::Touch& touch) { return touchedSomewhere(touch); },
                                });
    showCaret();
}

void TextInput::blur() {
    if (!_focused)
        return;
    _focused = false;
    _caretShown = false;
    unschedule(caretTimer);
    // The shared focus is cleared only if it is still this input's.
    if (focused() == this)
        engine::single<Focus>()->input = nullptr;
    engine::Engine& engine = engine::Engine::instance();
    engine.input().forget(this);
    engine.devices().display.setTextInput(false);
}

bool TextInput::touchedSomewhere(const engine::Touch& touch) {
    if (!contains(toLocal(touch.point)))
        blur();
    // The touch goes on to whatever it hit, so one tap both ends the typing and presses a button.
    return false;
}

void TextInput::showCaret() {
    // Shown at once, so the caret is visible right after focus and after each edit.
    _caretShown = true;
    schedule(
        caretTimer, [this](float) { _caretShown = !_caretShown; }, blink);
}

void TextInput::typed(const std::string& text) {
    std::string added = printable(text);
    if (_maxLength > 0) {
        const size_t used = utf8::countCodePoints(getText());
        // With a limit of 10 and 8 used, a paste of 5 keeps its first 2. The comparison keeps the
        // unsigned subtraction from wrapping when the text is already over the limit.
        const size_t room = used < static_cast<size_t>(_maxLength) ? _maxLength - used : 0;
        added.resize(utf8::prefixOfCodePoints(added, room));
    }
    if (added.empty())
        return;
    setText(getText() + added);
    changed();
}

void TextInput::pressed(engine::KeyCode key) {
    if (key == engine::KeyCode::Backspace && !getText().empty()) {
        // Cuts where the last character starts rather than one byte, which could leave half a
        // character behind.
        setText(getText().substr(0, utf8::lastCharacterStart(getText())));
        changed();
    } else if (key == engine::KeyCode::Enter) {
        // A handler may drop the last reference to this input; this one holds it until the event
        // has been sent.
        const engine::Ref<TextInput> keep(this);
        // Focus ends before the handlers run, so one of them can focus this or another input
        // without losing it again.
        blur();
        Event event;
        event.sender = this;
        _submit.emit(event);
    }
}

void TextInput::changed() {
    showCaret();
    Event event;
    event.sender = this;
    const engine::Ref<TextInput> keep(this);
    _changed.emit(event);
}

void TextInput::setGrayed(bool grayed) {
    TextField::setGrayed(grayed);
    if (grayed)
        blur();
}

bool TextInput::hasClickHandlers() const {
    // Takes clicks even when no one listens, as a click is what gives focus; once greyed, only the
    // base class decides.
    return !isGrayed() || TextField::hasClickHandlers();
}

void TextInput::handleClick(Event& event) {
    focus();
    TextField::handleClick(event);
}

void TextInput::onExit() {
    blur();
    TextField::onExit();
}

void TextInput::draw(engine::Renderer& renderer, const engine::Affine& transform, float alpha) {
    // Lays the text out first, so the box and metrics read below are current.
    TextField::draw(renderer, transform, alpha);
    if (!_focused || !_caretShown || alpha <= 0)
        return;
    const engine::Size box = getSize();
    const engine::Rect text = getTextBox();
    const float line = engine::Typesetter::lineHeight * getFontSize();
    float x = 0;
    // The label may hold the placeholder now, so the caret is placed by alignment alone and not by
    // the label's box.
    if (getText().empty())
        x = alignedStart(getAlign(), box.width, caretWidth);
    else
        x = getMetrics().rightToLeft ? text.x - caretWidth : text.right();
    // Text that fills a box 200 wide ends at 200, and the caret moves back to 198 to stay inside
    // the clipping. The inner `max` keeps the bounds in order for a box narrower than the caret.
    x = std::clamp(x, 0.f, std::max(0.f, box.width - caretWidth));
    // Without text, one line's height is aligned in the box; otherwise the caret stands on the
    // last line.
    const float top = getText().empty() ? alignedStart(getVerticalAlign(), box.height, line) : text.bottom() - line;
    const engine::Rect caret{x, top + 0.1f * line, caretWidth, 0.8f * line};
    engine::Colour colour = getColour();
    colour.alpha *= alpha;
    renderer.draw({nullptr, {0, 0, 1, 1}, transform * engine::Affine::onto(caret), colour});
}

} // namespace ui
