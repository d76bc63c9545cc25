#include "backends/pango/FontChoice.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace backends {
namespace {

/// "zh_Hant_TW.UTF-8" gives {"zh", "hant", "tw"}.
std::vector<std::string> subtags(const std::string& locale) {
    const std::string bare = locale.substr(0, locale.find_first_of(".@"));
    std::vector<std::string> tags(1);
    for (const char letter : bare) {
        if (letter == '_' || letter == '-')
            tags.emplace_back();
        else
            tags.back() += static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    }
    std::erase(tags, std::string());
    return tags;
}

bool has(const std::vector<std::string>& tags, const char* tag) {
    return std::find(tags.begin() + 1, tags.end(), tag) != tags.end();
}

const char* hanRegion(const std::vector<std::string>& tags) {
    if (tags.empty())
        return "SC";
    if (tags[0] == "ja")
        return "JP";
    if (tags[0] == "ko")
        return "KR";
    if (tags[0] != "zh")
        return "SC";
    if (has(tags, "hk") || has(tags, "mo"))
        return "HK";
    if (has(tags, "tw") || has(tags, "hant"))
        return "TC";
    return "SC";
}

std::string languageTag(const std::vector<std::string>& tags) {
    if (tags.empty() || tags[0] == "c" || tags[0] == "posix")
        return "en";
    std::string tag = tags[0];
    for (size_t index = 1; index < tags.size(); ++index)
        tag += "-" + tags[index];
    return tag;
}

} // namespace

FontChoice fontChoiceFor(const std::string& locale) {
    const std::vector<std::string> tags = subtags(locale);
    // The Noto families take the scripts that the primary lacks, and the CJK family must be named so that its
    // region wins over whatever fontconfig would sort first. Naming the emoji font would ask fontconfig for colour
    // fonts first, and digits and spaces would then come from it: Pango finds it for emoji by itself.
    std::string families = primaryFamily;
    families += ",Noto Sans,Noto Sans Arabic,Noto Sans Hebrew,Noto Sans Devanagari,Noto Sans Bengali,Noto Sans Thai,"
                "Noto Sans CJK ";
    families += hanRegion(tags);
    return {families, languageTag(tags)};
}

} // namespace backends
