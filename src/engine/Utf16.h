#pragma once

#include <string>
#include <string_view>

namespace engine {

/// Text crosses to hosts that speak UTF-16, such as Java, in these two forms. A byte sequence or a surrogate that
/// encodes no character becomes U+FFFD, so that the rest of the text still arrives.
std::u16string toUtf16(std::string_view utf8);
std::string toUtf8(std::u16string_view utf16);

} // namespace engine
