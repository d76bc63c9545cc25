/*
 * Checks how PangoTypesetter measures and draws text in many scripts, and which fonts a locale
 * selects. Heights become line counts through the fixture's `lines`. Bitmaps are compared with one
 * another or searched for ink, so no stored images are needed. Several tests measure a reference
 * text first and derive their limits from it, which keeps them independent of exact glyph widths.
 * Each test has its own typesetter, so a locale set in one does not reach the next.
 */
#include "EngineFixture.h"

#include "backends/pango/FontChoice.h"
#include "backends/pango/PangoTypesetter.h"

#include <algorithm>
#include <cmath>

namespace {

using engine::TextAlign;
using engine::TextBlock;
using engine::TextMetrics;

constexpr engine::Colour red{1, 0, 0, 1};
constexpr engine::Colour blue{0, 0, 1, 1};

// A single run in the default style, neither wrapped nor limited in size.
TextBlock block(const std::string& text, float size = 24) {
    TextBlock result;
    result.runs = {{text, {}}};
    result.size = size;
    return result;
}

// Zero for either limit means none. With `maxWidth` 0 the text still breaks at its own line
// breaks, but not between words.
TextBlock wrapped(const std::string& text, float maxWidth, float maxHeight = 0) {
    TextBlock result = block(text);
    result.wrap = true;
    result.maxWidth = maxWidth;
    result.maxHeight = maxHeight;
    return result;
}

/// The columns of the bitmap's rows [top, bottom) that hold ink, as [first, last]; {-1, -1} when none do.
std::pair<int, int> inkColumns(const engine::Bitmap& bitmap, int top, int bottom) {
    // -1 marks that no ink has been found yet, which is why `first` cannot simply take the
    // minimum. Any alpha above zero, the top byte of a pixel, counts as ink, faint edges included.
    int first = -1, last = -1;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < bitmap.width; ++x)
            if (bitmap.at(x, y) >> 24 != 0) {
                first = first < 0 ? x : std::min(first, x);
                last = std::max(last, x);
            }
    return {first, last};
}

class PangoTypesetterTest : public support::EngineFixture {
protected:
    // Turns a height into a number of lines: at size 24 a line is 1.25 * 24 = 30 high, so a height
    // of 90 is 3 lines. `size` must be the size of the measured block.
    float lines(const TextMetrics& metrics, float size = 24) {
        return metrics.size.height / (engine::Typesetter::lineHeight * size);
    }

    backends::PangoTypesetter pango;
};

TEST_F(PangoTypesetterTest, EveryScriptHasItsGlyphsOnALineOfOneHeight) {
    const std::vector<std::pair<const char*, std::string>> samples = {
        {"Arabic", "مرحبا بكم في عالم الموسيقى"},
        {"Persian", "پژوهشگر چگونه گام‌ها را می‌نوازد؟ ۱۲۳"},
        {"Hindi", "संगीत की दुनिया में आपका स्वागत है"},
        {"Thai", "ยินดีต้อนรับสู่โลกแห่งดนตรี"},
        {"Chinese", "欢迎来到音乐的世界，钢琴块"},
        {"Japanese", "音楽の世界へようこそ、ピアノタイル"},
        {"Korean", "음악의 세계에 오신 것을 환영합니다"},
        {"Hebrew", "ברוכים הבאים לעולם המוזיקה"},
        {"Latin", "Ça déjà vu: Ångström, Øresund, naïve façade, ß, Łódź"},
        {"Emoji", "🎹🎵😀❤️👍🏽"},
        {"Mixed", "Piano ピアノ بيانو เปียโน पियानो"},
    };
    // Scripts fall back to different fonts with metrics of their own, but the line height must
    // follow from the size alone, so that a label does not change height with its language.
    for (const auto& [script, text] : samples) {
        const TextMetrics metrics = pango.measure(block(text));
        EXPECT_EQ(metrics.missingGlyphs, 0) << script;
        EXPECT_FLOAT_EQ(metrics.size.height, 1.25f * 24) << script;
        EXPECT_GT(metrics.size.width, 24) << script;
        EXPECT_FALSE(metrics.isCut) << script;
    }
    // U+10FFFD is a private-use code point without a standard glyph. It stands twice between two
    // ordinary letters, so the count must be 2: each occurrence counts, and the letters do not.
    EXPECT_EQ(pango.measure(block("a\U0010FFFD\U0010FFFDb")).missingGlyphs, 2);
}

TEST_F(PangoTypesetterTest, HeavierWeightsSetWider) {
    TextBlock heavy = block("Velmora Music");
    heavy.weight = 900;
    // The extra 1 asks for a visible difference, so that rounding alone cannot satisfy the test.
    EXPECT_GT(pango.measure(heavy).size.width, pango.measure(block("Velmora Music")).size.width + 1);
}

TEST_F(PangoTypesetterTest, WrapsAtWordsAndWithinWordsThatDoNotFit) {
    const float pair = pango.measure(block("word word")).size.width;
    // The limit fits two words with 1 to spare for rounding, so six words make 3 lines. The space
    // at a break must not add to the width, which stays that of one pair.
    const TextMetrics words = pango.measure(wrapped("word word word word word word", pair + 1));
    EXPECT_EQ(lines(words), 3);
    EXPECT_NEAR(words.size.width, pair, 0.01);

    // Noto Sans CJK's ideographs are one em wide.
    const TextMetrics han = pango.measure(wrapped("音楽音楽音楽音楽音楽", 24 * 4.5f));
    // A width of 4.5 em holds four ideographs, so ten of them break into 4, 4 and 2. The widest
    // line is 4 * 24 = 96.
    EXPECT_EQ(lines(han), 3);
    EXPECT_NEAR(han.size.width, 24 * 4, 0.01);

    // Neither text has a space to break at: Thai is written without spaces between words, and the
    // forty letters form one long word.
    for (const std::string& text : {std::string("ยินดีต้อนรับสู่โลกแห่งดนตรีและเสียงเพลง"), std::string(40, 'm')}) {
        const TextMetrics metrics = pango.measure(wrapped(text, 150));
        EXPECT_GE(lines(metrics), 2) << text;
        EXPECT_LE(metrics.size.width, 150) << text;
        EXPECT_FALSE(metrics.isCut) << text;
    }
}

TEST_F(PangoTypesetterTest, LineBreaksStartParagraphsOnlyWhenWrapping) {
    // A carriage return with its line feed is one break and not two, and U+2028 breaks like a line
    // feed.
    for (const char* text : {"one\ntwo", "one\r\ntwo", "one\u2028two"}) {
        EXPECT_EQ(lines(pango.measure(wrapped(text, 0))), 2) << text;
        const TextMetrics single = pango.measure(block(text));
        EXPECT_EQ(lines(single), 1) << text;
        // Without wrapping, a break takes exactly the room of one space, so the pair "\r\n" must
        // not become two.
        EXPECT_EQ(single.size, pango.measure(block("one two")).size) << text;
    }
}

TEST_F(PangoTypesetterTest, ASingleLineEndsInAnEllipsisBeyondItsWidth) {
    const std::string text = "A long title that never fits in the box of a song card";
    TextBlock narrow = block(text);
    narrow.maxWidth = 200;
    const TextMetrics cut = pango.measure(narrow);
    EXPECT_TRUE(cut.isCut);
    EXPECT_EQ(lines(cut), 1);
    EXPECT_LE(cut.size.width, 200);
    // The cut must use most of the 200 available. An ellipsis placed far too early would pass the
    // other checks.
    EXPECT_GT(cut.size.width, 150);

    EXPECT_FALSE(pango.measure(block(text)).isCut);
    // The same limit with a text that fits: having a `maxWidth` is not enough to count as cut.
    narrow.runs = {{"Short", {}}};
    EXPECT_FALSE(pango.measure(narrow).isCut);
}

TEST_F(PangoTypesetterTest, MaxHeightDropsLinesAndEndsTheLastInAnEllipsis) {
    const float pair = pango.measure(block("word word")).size.width + 1;
    const float line = 1.25f * 24;
    struct Case {
        const char* text;
        float maxWidth;
        float maxHeight;
        float lines;
        bool isCut;
    };
    // Only whole lines are kept: a height of 2.5 lines leaves 2. At least one line remains, even
    // when just half of one fits. In the last row the final break is followed by no text, so
    // nothing is lost and the result is not cut.
    for (const Case& test : std::vector<Case>{
             {"word word word word word word", pair, 2.5f * line, 2, true},
             {"word word word word word word", pair, 3 * line, 3, false},
             {"word word word word word word", pair, 0.5f * line, 1, true},
             // Pango would keep two lines of every paragraph.
             {"one\ntwo\nthree\nfour", 0, 2 * line, 2, true},
             {"one\ntwo\n", 0, 2 * line, 2, false},
         }) {
        const TextMetrics metrics = pango.measure(wrapped(test.text, test.maxWidth, test.maxHeight));
        EXPECT_EQ(lines(metrics), test.lines) << test.text << " in " << test.maxHeight;
        EXPECT_EQ(metrics.isCut, test.isCut) << test.text << " in " << test.maxHeight;
        // Zero stands for no limit, so there is no width to compare with.
        if (test.maxWidth > 0) {
            EXPECT_LE(metrics.size.width, test.maxWidth) << test.text;
        }
    }
}

TEST_F(PangoTypesetterTest, InvalidBytesAreSetAsReplacementMarks) {
    // The literal is split because a hex escape takes in all hex digits that follow, and "c" and
    // "d" are such digits. 0xFF never occurs in UTF-8, and 0xC3 opens a two-byte sequence that the
    // text ends before completing.
    const TextBlock invalid = block("ab\xFF"
                                    "cd\xC3");
    const TextBlock replaced = block("ab\uFFFDcd\uFFFD");
    const TextMetrics metrics = pango.measure(invalid);
    EXPECT_EQ(metrics.size, pango.measure(replaced).size);
    // Shows that the marks take up room, so the bad bytes are not just dropped.
    EXPECT_GT(metrics.size.width, pango.measure(block("abcd")).size.width);
    EXPECT_EQ(metrics.missingGlyphs, 0);
    EXPECT_EQ(pango.render(invalid, 2, 1).pixels, pango.render(replaced, 2, 1).pixels);
}

TEST_F(PangoTypesetterTest, RenderDrawsEachRunInItsColourOnTheMeasuredBox) {
    TextBlock text = block("", 48);
    text.weight = 900;
    text.runs = {{"H1", red}, {"2H", blue}};
    const float scale = 1.5f;
    const int margin = 3;
    const TextMetrics metrics = pango.measure(text);
    const engine::Bitmap bitmap = pango.render(text, scale, margin);
    // The scaled box is rounded up to whole pixels, and the margin is added on both sides. A width
    // of 100.2 would give ceil(150.3) + 6 = 157.
    ASSERT_EQ(bitmap.width, static_cast<int>(std::ceil(metrics.size.width * scale)) + 2 * margin);
    ASSERT_EQ(bitmap.height, static_cast<int>(std::ceil(metrics.size.height * scale)) + 2 * margin);

    // The solid pixels of the columns [from, to), premultiplied 0xAARRGGBB. Digits come from the text's font,
    // not from an emoji font with colours of its own.
    auto solid = [&](int from, int to) {
        std::vector<uint32_t> found;
        for (int y = 0; y < bitmap.height; ++y)
            for (int x = from; x < to; ++x)
                if (bitmap.at(x, y) >> 24 == 0xFF)
                    found.push_back(bitmap.at(x, y));
        return found;
    };
    // The runs meet near the middle, so the columns between 9/20 and 11/20 of the width are left
    // out. Each side then holds pixels of one run only.
    const std::vector<uint32_t> left = solid(0, bitmap.width * 9 / 20);
    const std::vector<uint32_t> right = solid(bitmap.width * 11 / 20, bitmap.width);
    ASSERT_FALSE(left.empty());
    ASSERT_FALSE(right.empty());
    // Only fully opaque pixels are compared, as those at the edges of a glyph are blended and hold
    // a scaled colour.
    EXPECT_TRUE(std::all_of(left.begin(), left.end(), [](uint32_t pixel) { return pixel == 0xFFFF0000; }));
    EXPECT_TRUE(std::all_of(right.begin(), right.end(), [](uint32_t pixel) { return pixel == 0xFF0000FF; }));
}

TEST_F(PangoTypesetterTest, RenderDrawsOutlinesAtThePixelSize) {
    TextBlock small = block("Sharp ข้อความ 文字 नमस्ते", 20);
    TextBlock large = small;
    large.size = 60;
    // Size 20 at scale 3 and size 60 at scale 1 are both 60 pixels, so the bitmaps must match
    // exactly. Enlarging a small bitmap, or fitting glyphs to the pixel grid before scaling, would
    // make them differ.
    EXPECT_EQ(pango.render(small, 3, 1).pixels, pango.render(large, 1, 1).pixels);
}

TEST_F(PangoTypesetterTest, RenderPremultipliesTranslucentRuns) {
    TextBlock text = block("", 48);
    text.weight = 900;
    text.runs = {{"H", {0, 1, 0, 0.5f}}};
    const engine::Bitmap half = pango.render(text, 2, 0);
    // Alpha is the top byte, so the largest value is a pixel with the most coverage.
    const uint32_t densest = *std::max_element(half.pixels.begin(), half.pixels.end());
    EXPECT_NEAR(densest >> 24, 128, 1);
    // Half of 255 is about 128, in alpha and in green alike. Without premultiplying, green would
    // stay at 255.
    EXPECT_NEAR((densest >> 8) & 0xFF, 128, 1);
    EXPECT_EQ(densest & 0xFF00FF, 0u);

    // With no alpha the colour must vanish too; a green value left in a clear pixel would add
    // light when blended.
    text.runs[0].colour.alpha = 0;
    const engine::Bitmap clear = pango.render(text, 2, 0);
    EXPECT_TRUE(std::all_of(clear.pixels.begin(), clear.pixels.end(), [](uint32_t pixel) { return pixel == 0; }));
}

TEST_F(PangoTypesetterTest, AnEmptyTextIsAnEmptyBox) {
    EXPECT_EQ(pango.measure(block("")).size, engine::Size{});
    const engine::Bitmap bitmap = pango.render(block(""), 2, 4);
    // The margin of 4 on both sides is all that remains, and the scale of 2 does not enlarge it.
    EXPECT_EQ(bitmap.width, 8);
    EXPECT_EQ(bitmap.height, 8);
}

TEST_F(PangoTypesetterTest, ShorterLinesLineUpByTheirParagraphsDirection) {
    // Rows just above the second baseline, where the tails of the first line no longer reach.
    const int secondLineTop = 46, secondLineBottom = 52;
    struct Case {
        const char* text;
        TextAlign align;
        bool onTheRight;
    };
    // Left and Right mean the start and end of a paragraph in its own direction, so Arabic text
    // aligned Left sits on the right.
    for (const Case& test : std::vector<Case>{
             {"A rather long first line\nEnd", TextAlign::Left, false},
             {"A rather long first line\nEnd", TextAlign::Right, true},
             {"مرحبا بكم في عالم الموسيقى\nأهلا", TextAlign::Left, true},
             {"مرحبا بكم في عالم الموسيقى\nأهلا", TextAlign::Right, false},
         }) {
        // With no width limit the box is as wide as the long first line, which leaves the short
        // second line room to sit on either side.
        TextBlock text = wrapped(test.text, 0);
        text.align = test.align;
        const engine::Bitmap bitmap = pango.render(text, 1, 0);
        const auto [first, last] = inkColumns(bitmap, secondLineTop, secondLineBottom);
        // A result of -1 means that the rows held no ink. The checks on the left half would
        // otherwise pass for a blank line.
        ASSERT_GE(first, 0) << test.text;
        if (test.onTheRight)
            EXPECT_GT(first, bitmap.width / 2) << test.text;
        else
            EXPECT_LT(last, bitmap.width / 2) << test.text;
    }

    TextBlock centred = wrapped("A rather long first line\nEnd", 0);
    centred.align = TextAlign::Centre;
    const engine::Bitmap bitmap = pango.render(centred, 1, 0);
    const auto [first, last] = inkColumns(bitmap, secondLineTop, secondLineBottom);
    // Equal gaps on both sides make the first and last columns add up to about the width: ink from
    // 80 to 119 in a box of 200 gives 199. The tolerance allows for the space around the glyphs.
    EXPECT_NEAR(first + last, bitmap.width, 4);
}

TEST_F(PangoTypesetterTest, HanCharactersTakeTheLocalesRegionalForms) {
    // These two characters share one code point each across languages but are drawn differently in
    // Chinese and Japanese fonts.
    const TextBlock han = block("直骨", 48);
    pango.setLocale("zh_CN");
    const engine::Bitmap simplified = pango.render(han, 1, 2);
    pango.setLocale("ja_JP");
    EXPECT_NE(pango.render(han, 1, 2).pixels, simplified.pixels);
    pango.setLocale("en_GB");
    // English has no Han forms of its own and takes the simplified Chinese ones. Coming after
    // Japanese, this also shows that a new locale replaces the forms drawn before.
    EXPECT_EQ(pango.render(han, 1, 2).pixels, simplified.pixels);
}

TEST(FontChoiceTest, TheLocaleChoosesTheRegionOfHanAndTheLanguage) {
    struct Case {
        const char* locale;
        const char* family;
        const char* language;
    };
    // The rows cover both separators, an encoding suffix that the language tag drops, and the
    // fallback to the SC family when no other region applies. An empty locale counts as English.
    for (const Case& test : std::vector<Case>{
             {"ja_JP", "Noto Sans CJK JP", "ja-jp"},
             {"ko", "Noto Sans CJK KR", "ko"},
             {"zh_TW", "Noto Sans CJK TC", "zh-tw"},
             {"zh-Hant", "Noto Sans CJK TC", "zh-hant"},
             {"zh_HK.UTF-8", "Noto Sans CJK HK", "zh-hk"},
             {"zh_CN", "Noto Sans CJK SC", "zh-cn"},
             {"zh", "Noto Sans CJK SC", "zh"},
             {"en_US", "Noto Sans CJK SC", "en-us"},
             {"", "Noto Sans CJK SC", "en"},
         }) {
        const backends::FontChoice choice = backends::fontChoiceFor(test.locale);
        EXPECT_NE(choice.families.find(test.family), std::string::npos) << test.locale;
        // Inter must come first in the list, so that Latin letters and digits are not taken from
        // the CJK family.
        EXPECT_EQ(choice.families.find("Inter"), 0u) << test.locale;
        EXPECT_EQ(choice.language, test.language) << test.locale;
    }
}

TEST_F(PangoTypesetterTest, RenderRefusesAScaleThatIsNoSize) {
    // NaN is listed because every ordered comparison with it is false, so a test like `scale <= 0`
    // alone would let it through.
    for (const float scale : {0.f, -1.f, NAN}) {
        expectLog("scale");
        EXPECT_TRUE(pango.render(block("Play"), scale, 2).isEmpty());
    }
}

} // namespace
