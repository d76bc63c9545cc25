/*
 * Checks where a text field puts its text, how it shrinks or cuts text that is too long, and how
 * it reads colour markup. Most tests use the fixture's simple typesetter, whose even character
 * widths make sizes easy to work out by hand. RealTextTest restarts the engine with Pango for what
 * depends on real text: the direction of a line and wrapping between words.
 */
#include "WidgetFixture.h"

#include "ui/TextField.h"

#include "backends/pango/PangoTypesetter.h"

namespace {

using engine::Colour;
using engine::TextAlign;
using engine::TextRun;
using ui::TextField;
using ui::VerticalAlign;

constexpr Colour white{1, 1, 1, 1};
constexpr Colour red{1, 0, 0, 1};
constexpr Colour green{0, 1, 0, 1};

// Writes runs as one string, each in angle brackets with its colour name. Colours other than red
// and green get no name, so white text shows as bare text.
std::string describe(const std::vector<TextRun>& runs) {
    std::string text;
    for (const TextRun& run : runs)
        text += "<" + run.text + (run.colour == red ? " red" : run.colour == green ? " green" : "") + ">";
    return text;
}

class TextFieldTest : public widgets::WidgetFixture {};

// The free space is 200 - 40 = 160 across and 100 - 25 = 75 down. Left and top take none of it,
// the middle takes half (80 and 37.5), and right and bottom take it all.
TEST_F(TextFieldTest, LinesUpInsideItsBox) {
    // Every character is half an em wide: "abcd" at 20 is 40 x 25.
    const struct {
        TextAlign align;
        VerticalAlign verticalAlign;
        engine::Vec2 at;
    } cases[] = {
        {TextAlign::Left, VerticalAlign::Top, {0, 0}},
        {TextAlign::Centre, VerticalAlign::Middle, {80, 37.5f}},
        {TextAlign::Right, VerticalAlign::Bottom, {160, 75}},
    };
    for (const auto& each : cases) {
        auto field = TextField::create("abcd");
        field->setFontSize(20);
        field->setBox({0, 0, 200, 100});
        field->setAlign(each.align);
        field->setVerticalAlign(each.verticalAlign);
        EXPECT_EQ(field->getTextBox(), (engine::Rect{each.at.x, each.at.y, 40, 25}));
    }
}

TEST_F(TextFieldTest, ShrinksToFitButNotBelowSixtyPercentOfItsSize) {
    package(R"(<style name="big" size="40" weight="700" colour="#00FF00" align="centre"/>
<component name="main" size="720,1280">
  <text name="fits" style="big" text="ABCDEFGH" box="0,0,200,60" fit="shrink"/>
  <text name="shrinks" style="big" text="ABCDEFGHIJKL" box="0,100,200,60" fit="shrink"/>
  <text name="long" style="big" text="ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMN" box="0,200,200,60" fit="shrink"/>
  <text name="sized" style="big" size="30" text="AB" box="0,300,200,60"/>
</component>)");
    auto main = show("main");
    auto* fits = main->child<TextField>("fits");
    EXPECT_EQ(fits->getBlock().size, 40);
    EXPECT_EQ(fits->getBlock().weight, 700);
    EXPECT_EQ(fits->getBlock().runs.at(0).colour, green);
    // Eight characters at 40 are 8 * 20 = 160 wide and 50 high, so they fit unshrunk. Centred in
    // 200 by 60 they start at 20,5.
    EXPECT_EQ(fits->getTextBox(), (engine::Rect{20, 5, 160, 50}));

    auto* shrinks = main->child<TextField>("shrinks");
    // Twelve characters are six times the font size wide, so the largest size that fits 200 is 200
    // / 6, about 33.3. The checks leave room for a search that goes in steps.
    const float size = shrinks->getBlock().size;
    EXPECT_LT(size, 40);
    EXPECT_GT(size, 200.f / 6 - 1); // no more than a step below the largest that fits
    EXPECT_LE(shrinks->getTextBox().width, 200);

    auto* cut = main->child<TextField>("long");
    // Forty characters would need size 10 to fit. Shrinking stops at 0.6 * 40 = 24, where they
    // would be 480 wide, so the line is limited to the box width instead.
    EXPECT_FLOAT_EQ(cut->getBlock().size, 24);
    EXPECT_EQ(cut->getBlock().maxWidth, 200);

    // A size written on the text itself wins over the 40 of its style.
    EXPECT_EQ(main->child<TextField>("sized")->getBlock().size, 30);
}

TEST_F(TextFieldTest, ReadsMarkupOnlyWhenAskedTo) {
    package(R"(<component name="main" size="720,1280">
  <text name="plain" text="[color=#ff0000]x[/color]" box="0,0,200,60"/>
  <text name="marked" markup="true" text="[color=#ff0000]x[/color]y" box="0,100,200,60"/>
</component>)");
    auto main = show("main");
    EXPECT_EQ(describe(main->child<TextField>("plain")->getBlock().runs), "<[color=#ff0000]x[/color]>");
    EXPECT_EQ(describe(main->child<TextField>("marked")->getBlock().runs), "<x red><y>");

    // A closing tag returns to the colour around it, so "d" is red again after the green "c". An
    // open tag without an end colours the rest. Unknown tags, colour names, a stray closing tag
    // and an unfinished tag stay as plain text, and bytes that are not valid UTF-8 pass through
    // unchanged.
    const struct {
        std::string text;
        std::string runs;
    } cases[] = {
        {"a[color=#FF0000]b[color=#00ff00]c[/color]d[/color]e", "<a><b red><c green><d red><e>"},
        {"[b]bold[/b] [color=red]x[/color]", "<[b]bold[/b] [color=red]x[/color]>"},
        {"[color=#FF0000]open", "<open red>"},
        {"shut[/color]", "<shut[/color]>"},
        {"[color=#FF0000", "<[color=#FF0000>"},
        {"\xff[color=#00FF00]\xfe[/color]", "<\xff><\xfe green>"},
    };
    for (const auto& [text, runs] : cases)
        EXPECT_EQ(describe(TextField::parseMarkup(text, white)), runs) << text;
}

/// Real text: the width of each script and the direction of its lines.
class RealTextTest : public widgets::WidgetFixture {
protected:
    // The fixture has already started with its own typesetter, so the engine is stopped before the
    // devices are replaced. The new set is built before reset() frees the old one, which is why it
    // can still copy folders and locale from it. The pango member is ready here, as members are
    // constructed before the constructor's body runs.
    RealTextTest() {
        stopEngine();
        devices.reset(new engine::Devices{clock, display, pango, speaker, storage, network, java,
                                          devices->resourceFolders, devices->writableFolder, devices->locale});
        startScene();
    }

    engine::Ref<TextField> field(const std::string& text, TextAlign align) {
        auto made = TextField::create(text);
        made->setBox({0, 0, 400, 60});
        made->setAlign(align);
        return made;
    }

    backends::PangoTypesetter pango;
};

TEST_F(RealTextTest, LeftIsWhereALineStartsSoRightToLeftTextSitsOnTheRight) {
    // The field is a temporary that ends with this statement, so its box is kept by value.
    const engine::Rect arabic = field("مرحبا بكم", TextAlign::Left)->getTextBox();
    EXPECT_GT(arabic.x, 100);
    EXPECT_NEAR(arabic.right(), 400, 0.01);
    EXPECT_NEAR(field("مرحبا بكم", TextAlign::Right)->getTextBox().x, 0, 0.01);
    EXPECT_NEAR(field("Hello", TextAlign::Left)->getTextBox().x, 0, 0.01);
    EXPECT_NEAR(field("Hello", TextAlign::Right)->getTextBox().right(), 400, 0.01);
}

TEST_F(RealTextTest, WrappedTextIsCutAtItsLines) {
    const std::string text = "Collect tokens to open the box and win a prize every single day of the week";
    auto wrapped = field(text, TextAlign::Left);
    // The height of 1000 leaves plenty of room, so the text is not cut until a line limit is set.
    wrapped->setSize({200, 1000});
    wrapped->setWrap(true);
    EXPECT_FALSE(wrapped->getMetrics().isCut);
    // At 1.25 * 24 = 30 a line, more than 60 means that the text wrapped to over two lines. With
    // the limit of two it must be exactly 60.
    EXPECT_GT(wrapped->getTextBox().height, 2 * 1.25f * 24);
    wrapped->setMaxLines(2);
    EXPECT_TRUE(wrapped->getMetrics().isCut);
    EXPECT_FLOAT_EQ(wrapped->getTextBox().height, 2 * 1.25f * 24);
    EXPECT_LE(wrapped->getTextBox().width, 200);
}

} // namespace
