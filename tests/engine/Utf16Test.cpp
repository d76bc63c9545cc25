#include "engine/Utf16.h"

#include <gtest/gtest.h>

namespace {

TEST(Utf16Test, EveryCharacterCrossesWholeBothWays) {
    const std::string text = "Zoë 🎹 歌曲 \x7f";
    const std::u16string units = u"Zoë 🎹 歌曲 \x7f";
    EXPECT_EQ(engine::toUtf16(text), units);
    EXPECT_EQ(engine::toUtf8(units), text);
    EXPECT_EQ(engine::toUtf16(std::string("a\0b", 3)), std::u16string(u"a\0b", 3));
}

TEST(Utf16Test, WhatEncodesNoCharacterBecomesAReplacementAndTheRestArrives) {
    struct Case {
        std::string utf8;
        std::u16string utf16;
    };
    const Case cases[] = {
        {"a\x80z", u"a\uFFFDz"},             // a continuation byte alone
        {"a\xE6\xad", u"a\uFFFD"},           // cut short at the end
        {"a\xE6\xadz", u"a\uFFFDz"},         // cut short by another character
        {"\xC0\xAF", u"\uFFFD"},             // an overlong '/'
        {"\xED\xA0\x80", u"\uFFFD"},         // a surrogate written as UTF-8
        {"\xF4\x90\x80\x80", u"\uFFFD"},     // beyond U+10FFFF
        {"\xFF!", u"\uFFFD!"},               // a byte that begins nothing
        {"\xF0\x9F\x8E\xB9", u"\U0001F3B9"}, // and a whole one for contrast
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::toUtf16(c.utf8), c.utf16) << testing::PrintToString(c.utf8);

    EXPECT_EQ(engine::toUtf8(u"a\xD83Cz"), "a\uFFFDz") << "a high surrogate alone";
    EXPECT_EQ(engine::toUtf8(u"a\xDFB9"), "a\uFFFD") << "a low surrogate alone";
    EXPECT_EQ(engine::toUtf8(u"\xD83C"), "\uFFFD") << "a high surrogate at the end";
}

} // namespace
