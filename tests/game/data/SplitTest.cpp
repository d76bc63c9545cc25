/*
 * Checks split() on a table of texts: n delimiters give n + 1 pieces, empty ones included, a
 * delimiter may be several characters long, and an empty one leaves the text whole.
 */
#include "game/data/Split.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(SplitTest, KeepsEveryPieceBetweenDelimiters) {
    struct Case {
        const char* text;
        const char* delimiter;
        std::vector<std::string> pieces;
    };
    const Case cases[] = {
        {"2025_1_31", "_", {"2025", "1", "31"}},
        {"a;;b;", ";", {"a", "", "b", ""}},
        {";", ";", {"", ""}},
        {"", ";", {""}},
        {"a--b-c--", "--", {"a", "b-c", ""}},
        {"a;b", "", {"a;b"}},
    };
    for (const Case& test : cases)
        EXPECT_EQ(split(test.text, test.delimiter), test.pieces)
            << '"' << test.text << "\" at \"" << test.delimiter << '"';
}

} // namespace
