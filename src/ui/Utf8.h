#pragma once

#include <cstddef>
#include <string_view>

namespace ui::utf8 {

/// Code points, each stray byte of broken UTF-8 counting as one.
size_t countCodePoints(std::string_view text);
/// The bytes of the first `count` code points of `text`.
size_t prefixOfCodePoints(std::string_view text, size_t count);
/// Where the last character as a reader sees it begins: a code point with the marks, variation selectors and skin
/// tones after it, the emoji that joiners tie to it, or a pair of flag letters. A broken last byte is one character.
size_t lastCharacterStart(std::string_view text);

} // namespace ui::utf8
