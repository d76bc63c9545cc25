#pragma once

#include <string>

namespace backends {

/// The family that sets Latin, Greek and Cyrillic, and whose ascent and descent place the baseline in a line.
inline constexpr const char* primaryFamily = "Inter";

/// The fonts and language with which text is set for one locale.
struct FontChoice {
    /// Families in order of preference, as Pango reads them; fontconfig falls back beyond the list.
    std::string families;
    /// A language tag in Pango's form, such as "ja-jp".
    std::string language;
};

/// Han characters take the forms of the locale's region: Japanese, Korean, traditional Chinese as in Taiwan or
/// Hong Kong, and simplified Chinese everywhere else.
FontChoice fontChoiceFor(const std::string& locale);

} // namespace backends
