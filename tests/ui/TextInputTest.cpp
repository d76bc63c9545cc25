/*
 * Drives text inputs through the engine's own entry points, with touches, typed text and key
 * presses, and checks their text, focus, events and drawn quads. A tap has to come before any
 * typing, since text goes to whichever input holds the focus. The fixture's handlers count change
 * and submit events, which lets a test tell an edit from a call that alters nothing. Deletion is
 * also checked without a widget, on plain strings.
 */
#include "WidgetFixture.h"

#include "ui/TextInput.h"
#include "ui/Utf8.h"

namespace {

using engine::Engine;
using engine::KeyCode;
using ui::TextInput;

class TextInputTest : public widgets::WidgetFixture {
protected:
    TextInputTest() {
        package(R"(<component name="main" size="720,1280">
  <input name="name" box="100,100,400,60" max-length="5" placeholder="Your name" placeholder-colour="#A9A3D9"/>
  <input name="other" box="100,300,400,60"/>
</component>)");
        main = show("main");
        input = main->child<TextInput>("name");
        input->onChanged().add(nullptr, [this](ui::Event&) { ++changes; });
        input->onSubmit().add(nullptr, [this](ui::Event&) { ++submits; });
    }

    engine::Ref<ui::Component> main;
    TextInput* input = nullptr;
    int changes = 0, submits = 0;
};

TEST_F(TextInputTest, TapFocusesAndTypedTextInAnyScriptArrives) {
    EXPECT_EQ(input->getBlock().runs.at(0).text, "Your name");
    EXPECT_EQ(input->getBlock().runs.at(0).colour, engine::Colour::fromBytes(0xA9, 0xA3, 0xD9));
    // No input has the focus yet, so this text must be dropped without raising a change.
    Engine::instance().text("ignored");
    tap({200, 130});
    EXPECT_TRUE(input->isFocused());
    EXPECT_TRUE(display.textInput);

    Engine::instance().text("😀");
    Engine::instance().text("مر");
    EXPECT_EQ(input->getText(), "😀مر");
    EXPECT_EQ(input->getBlock().runs.at(0).text, "😀مر");
    Engine::instance().keyDown(KeyCode::Backspace);
    EXPECT_EQ(input->getText(), "😀م");
    Engine::instance().keyDown(KeyCode::Backspace);
    Engine::instance().keyDown(KeyCode::Backspace);
    EXPECT_EQ(input->getText(), "");
    // The text is already empty, so this press raises no event.
    Engine::instance().keyDown(KeyCode::Backspace);

    // At most five code points, whatever their bytes.
    Engine::instance().text("ab\ncdéfg");
    // The line break is dropped and uses up none of the limit, so é is the fifth code point and
    // "fg" falls off.
    EXPECT_EQ(input->getText(), "abcdé");
    Engine::instance().text("h");
    EXPECT_EQ(input->getText(), "abcdé");
    // Two typed texts, three backspaces that removed something and the cut-off text make 6; the
    // refused "h" adds none.
    EXPECT_EQ(changes, 6);

    // Text set by code replaces the content without raising the change event.
    input->setText("Lin");
    EXPECT_EQ(changes, 6);

    Engine::instance().keyDown(KeyCode::Enter);
    // The first Enter submits and gives up the focus, so the second reaches no input.
    Engine::instance().keyDown(KeyCode::Enter);
    EXPECT_EQ(submits, 1);
    EXPECT_FALSE(input->isFocused());
    EXPECT_FALSE(display.textInput);
    Engine::instance().text("x");
    EXPECT_EQ(input->getText(), "Lin");
}

TEST_F(TextInputTest, ATapElsewhereOrOnAnotherInputTakesTheFocus) {
    tap({200, 130});
    tap({200, 330});
    auto* other = main->child<TextInput>("other");
    EXPECT_FALSE(input->isFocused());
    EXPECT_TRUE(other->isFocused());
    EXPECT_EQ(TextInput::focused(), other);
    Engine::instance().text("x");
    EXPECT_EQ(other->getText(), "x");
    EXPECT_EQ(input->getText(), "");

    // This point is outside both boxes, so the focus is dropped rather than passed on.
    tap({600, 1000});
    EXPECT_FALSE(other->isFocused());
    EXPECT_FALSE(display.textInput);
}

TEST_F(TextInputTest, ACaretBlinksAtTheEndWhileFocused) {
    // Draws a frame and returns the first quad without a texture. The pointer leads into
    // display.quads, so read it before drawing again.
    const auto caret = [this]() -> const engine::Quad* {
        draw();
        for (const engine::Quad& quad : display.quads)
            if (!quad.texture)
                return &quad;
        return nullptr;
    };
    EXPECT_EQ(caret(), nullptr);
    tap({200, 130});
    Engine::instance().text("abc");
    const engine::Quad* shown = caret();
    ASSERT_NE(shown, nullptr);
    // Three characters of half an em at 24, from the left of the box.
    EXPECT_FLOAT_EQ(shown->placement.tx, 100 + 36);
    // The caret hides after half a second and returns after another half.
    step(0.5);
    EXPECT_EQ(caret(), nullptr);
    step(0.5);
    EXPECT_NE(caret(), nullptr);
}

// Cutting at the byte offset from lastCharacterStart must remove what a reader sees as one
// character, which may be several code points.
TEST(Utf8, BackspaceTakesAWholeCharacter) {
    const struct {
        std::string text;
        std::string left;
    } cases[] = {
        {"ab", "a"},
        {"a\U0001F600", "a"},
        {"a\u0645", "a"},
        {"ae\u0301", "a"},                                                      // e and a combining accent
        {"a\U0001F44D\U0001F3FD", "a"},                                         // with a skin tone
        {"a\u2764\uFE0F", "a"},                                                 // with a variation selector
        {"a\U0001F468\u200D\U0001F469\u200D\U0001F467", "a"},                   // joined
        {"a\U0001F1EC\U0001F1E7\U0001F1EB\U0001F1F7", "a\U0001F1EC\U0001F1E7"}, // flags pair up
        {"a\xff", "a"},                                                         // a stray byte
        {"a\xe2\x82", "a\xe2"},                                                 // a broken sequence, a byte at a time
        {"", ""},
    };
    for (const auto& [text, left] : cases)
        EXPECT_EQ(text.substr(0, ui::utf8::lastCharacterStart(text)), left) << text;
}

} // namespace
