/*
 * Measures and cuts UTF-8 text, with positions given as byte offsets. Counting and taking a prefix
 * only tell continuation bytes from the others, while finding the last character walks backwards,
 * decoding one code point at a time, until it has passed everything that is seen as one character.
 */
#include "ui/Utf8.h"

#include <algorithm>
#include <array>
#include <utility>

namespace ui::utf8 {
namespace {

constexpr char32_t joiner = 0x200D;

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

size_t sequenceLength(unsigned char lead) {
    if (lead < 0x80)
        return 1;
    // C0 and C1 could only begin overlong forms, and F5 upwards would pass U+10FFFF, so they give
    // 0, as continuation bytes do.
    if (lead >= 0xC2 && lead < 0xE0)
        return 2;
    if (lead >= 0xE0 && lead < 0xF0)
        return 3;
    if (lead >= 0xF0 && lead < 0xF5)
        return 4;
    return 0;
}

/// The start of the code point that ends at `end`, or of its last byte when that is no whole code point.
size_t codePointStart(std::string_view text, size_t end) {
    // For the bytes C3 A9 the walk skips A9, finds C3 at length 2 and accepts it, since C3 leads
    // two bytes. For 41 A9 it finds 41, which leads only one, so A9 stands alone. `end` must be
    // above 0.
    for (size_t length = 1; length <= 4 && length <= end; ++length) {
        const auto byte = static_cast<unsigned char>(text[end - length]);
        if (isContinuation(byte))
            continue;
        return sequenceLength(byte) == length ? end - length : end - 1;
    }
    return end - 1;
}

char32_t decode(std::string_view bytes) {
    const auto lead = static_cast<unsigned char>(bytes.front());
    if (bytes.size() == 1)
        return lead;
    // The mask keeps the lead's payload: C3 A9 gives 3, then 3 << 6 | 0x29, which is U+00E9.
    char32_t value = lead & (0x7F >> bytes.size());
    for (size_t index = 1; index < bytes.size(); ++index)
        value = value << 6 | (static_cast<unsigned char>(bytes[index]) & 0x3F);
    return value;
}

/// Code points that belong to the one before them: combining marks of the common scripts, joiners, variation
/// selectors, skin tones and emoji tags.
bool extendsPrevious(char32_t point) {
    static constexpr std::array<std::pair<char32_t, char32_t>, 30> ranges{{
        {0x0300, 0x036F}, {0x0483, 0x0489}, {0x0591, 0x05BD}, {0x05BF, 0x05BF}, {0x05C1, 0x05C2},   {0x05C4, 0x05C5},
        {0x05C7, 0x05C7}, {0x0610, 0x061A}, {0x064B, 0x065F}, {0x0670, 0x0670}, {0x06D6, 0x06DC},   {0x06DF, 0x06E4},
        {0x06E7, 0x06E8}, {0x06EA, 0x06ED}, {0x0900, 0x0903}, {0x093A, 0x093C}, {0x093E, 0x094F},   {0x0951, 0x0957},
        {0x0962, 0x0963}, {0x0E31, 0x0E31}, {0x0E34, 0x0E3A}, {0x0E47, 0x0E4E}, {0x1AB0, 0x1AFF},   {0x1DC0, 0x1DFF},
        {0x200C, 0x200D}, {0x20D0, 0x20FF}, {0xFE00, 0xFE0F}, {0xFE20, 0xFE2F}, {0x1F3FB, 0x1F3FF}, {0xE0020, 0xE01EF},
    }};
    return std::ranges::any_of(ranges,
                               [&](const auto& range) { return point >= range.first && point <= range.second; });
}

bool isFlagLetter(char32_t point) {
    return point >= 0x1F1E6 && point <= 0x1F1FF;
}

} // namespace

size_t countCodePoints(std::string_view text) {
    return static_cast<size_t>(
        std::ranges::count_if(text, [](char byte) { return !isContinuation(static_cast<unsigned char>(byte)); }));
}

size_t prefixOfCodePoints(std::string_view text, size_t count) {
    size_t end = 0, taken = 0;
    while (end < text.size()) {
        // Stopping only at the lead after the last one wanted keeps that code point's continuation
        // bytes in the prefix. A count beyond the text gives its whole size.
        if (!isContinuation(static_cast<unsigned char>(text[end])) && taken++ == count)
            break;
        ++end;
    }
    return end;
}

size_t lastCharacterStart(std::string_view text) {
    const auto pointBefore = [&](size_t end) {
        const size_t start = codePointStart(text, end);
        return std::pair{start, decode(text.substr(start, end - start))};
    };
    size_t end = text.size();
    const auto take = [&] {
        const auto [start, point] = pointBefore(end);
        end = start;
        return point;
    };
    while (end > 0) {
        char32_t point = take();
        while (extendsPrevious(point) && end > 0)
            point = take();
        if (isFlagLetter(point)) {
            // Flag letters pair up from the start of their run.
            size_t before = 0;
            // With three letters in the run, two stand before the last, so it is alone; with four,
            // three do, and the last takes its partner along.
            for (size_t at = end; at > 0 && isFlagLetter(pointBefore(at).second); at = pointBefore(at).first)
                ++before;
            if (before % 2 == 1)
                take();
        }
        // A joiner before this point ties it to an earlier one, so the loop goes on and takes that
        // too, with its own marks.
        if (end == 0 || pointBefore(end).second != joiner)
            break;
        take();
    }
    return end;
}

} // namespace ui::utf8
