#pragma once

#include "ui/TextField.h"

#include "engine/Input.h"

#include <optional>
#include <string>

namespace ui {

/// A text field that the player types into, in any script. A tap gives it the focus and turns the display's text
/// input on; a tap anywhere else, Enter, leaving the scene or being greyed takes the focus away. While it has the
/// focus a caret blinks at the end of its text. Text set from code tells no one; typing does.
class TextInput : public TextField {
public:
    TextInput();
    static engine::Ref<TextInput> create();
    /// The attributes of a text, and `placeholder`, `max-length` and `placeholder-colour`.
    static engine::Ref<Object> build(Element& element);
    /// The one input that has the focus, if one has.
    static TextInput* focused();

    /// Shown while the text is empty, in its own colour: by default the text's colour at half its strength.
    void setPlaceholder(const std::string& text);
    const std::string& getPlaceholder() const { return _placeholder; }
    void setPlaceholderColour(engine::Colour colour);
    /// Typing stops at this many code points; 0 is no limit.
    void setMaxLength(int codePoints);
    int getMaxLength() const { return _maxLength; }

    bool isFocused() const { return _focused; }
    void focus();
    void blur();

    /// The player typed or removed text; `sender` is this input.
    Listeners& onChanged() { return _changed; }
    /// The player pressed Enter.
    Listeners& onSubmit() { return _submit; }

    void setGrayed(bool grayed) override;
    bool hasClickHandlers() const override;
    void handleClick(Event& event) override;
    void onExit() override;
    void draw(engine::Renderer& renderer, const engine::Affine& transform, float alpha) override;

protected:
    std::vector<engine::TextRun> shownRuns(engine::Colour colour) const override;
    bool keepsEndInView() const override { return true; }

private:
    void typed(const std::string& text);
    void pressed(engine::KeyCode key);
    bool touchedSomewhere(const engine::Touch& touch);
    void showCaret();
    void changed();

    std::string _placeholder;
    std::optional<engine::Colour> _placeholderColour;
    int _maxLength = 0;
    bool _focused = false;
    bool _caretShown = false;
    Listeners _changed, _submit;
};

} // namespace ui
