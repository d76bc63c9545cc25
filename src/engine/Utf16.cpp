/*
 * Converts between UTF-8 and UTF-16, going through one code point at a time. Broken input never
 * stops a conversion: faulty sequences and unpaired surrogates become U+FFFD and reading goes on.
 */
#include "engine/Utf16.h"

namespace engine {
namespace {

constexpr char32_t replacement = 0xFFFD;

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

bool isSurrogate(char32_t code) {
    return code >= 0xD800 && code <= 0xDFFF;
}

struct Lead {
    /// How many continuation bytes follow; -1 for a byte that cannot begin a character.
    int continuations = -1;
    char32_t bits = 0;
    /// The smallest character of that length; a smaller one is an overlong form.
    char32_t smallest = 0;
};

// The high bits of a lead byte give the length and the rest begin the code point. 0xE2 matches the
// second test, so two bytes follow and the first bits are 2.
Lead readLead(unsigned char byte) {
    if ((byte & 0xE0) == 0xC0)
        return {1, char32_t{byte} & 0x1F, 0x80};
    if ((byte & 0xF0) == 0xE0)
        return {2, char32_t{byte} & 0x0F, 0x800};
    if ((byte & 0xF8) == 0xF0)
        return {3, char32_t{byte} & 0x07, 0x10000};
    return {};
}

/// Decodes the character at `at` and moves past it. An invalid sequence gives U+FFFD and moves past its lead byte
/// and the continuation bytes that came with it.
char32_t decodeUtf8(std::string_view text, size_t& at) {
    const auto byte = static_cast<unsigned char>(text[at++]);
    if (byte < 0x80)
        return byte;
    const Lead lead = readLead(byte);
    if (lead.continuations < 0)
        return replacement;
    char32_t code = lead.bits;
    for (int i = 0; i < lead.continuations; ++i) {
        // The byte that breaks the sequence is not consumed, so it is decoded next as a character
        // of its own.
        if (at >= text.size() || !isContinuation(static_cast<unsigned char>(text[at])))
            return replacement;
        code = (code << 6) | (static_cast<unsigned char>(text[at++]) & 0x3F);
    }
    // The bytes C0 80 decode to 0, below the 0x80 that two bytes must reach, so they give the
    // replacement.
    return code < lead.smallest || code > 0x10FFFF || isSurrogate(code) ? replacement : code;
}

void appendUtf8(std::string& text, char32_t code) {
    if (code < 0x80) {
        text += static_cast<char>(code);
    } else if (code < 0x800) {
        text += static_cast<char>(0xC0 | (code >> 6));
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        text += static_cast<char>(0xE0 | (code >> 12));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (code >> 18));
        text += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    }
}

} // namespace

std::u16string toUtf16(std::string_view utf8) {
    std::u16string text;
    // Enough for the whole result, as no character takes more UTF-16 units than UTF-8 bytes.
    text.reserve(utf8.size());
    for (size_t at = 0; at < utf8.size();) {
        const char32_t code = decodeUtf8(utf8, at);
        if (code < 0x10000) {
            text += static_cast<char16_t>(code);
        } else {
            // U+1F600 less 0x10000 is 0xF600; its upper bits 0x3D give D83D and its lower ten bits
            // 0x200 give DE00.
            text += static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
            text += static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
        }
    }
    return text;
}

std::string toUtf8(std::u16string_view utf16) {
    std::string text;
    text.reserve(utf16.size());
    for (size_t at = 0; at < utf16.size(); ++at) {
        const char16_t unit = utf16[at];
        char32_t code = unit;
        if (unit >= 0xD800 && unit <= 0xDBFF && at + 1 < utf16.size() && utf16[at + 1] >= 0xDC00 &&
            utf16[at + 1] <= 0xDFFF) {
            // The increment inside consumes the low half, so the loop does not meet it again as an
            // unpaired surrogate.
            code = 0x10000 + ((char32_t{unit} - 0xD800) << 10) + (char32_t{utf16[++at]} - 0xDC00);
        } else if (isSurrogate(unit)) {
            code = replacement;
        }
        appendUtf8(text, code);
    }
    return text;
}

} // namespace engine
