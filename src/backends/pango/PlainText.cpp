/*
 * Joins coloured runs into one UTF-8 string and records which bytes each run supplied. Every run
 * is first made valid UTF-8, then its line breaks are replaced by a newline, or by a space for a
 * single line.
 */
#include "backends/pango/PlainText.h"

#include <glib.h>

#include <memory>
#include <string_view>

namespace backends {
namespace {

std::string validUtf8(const std::string& bytes) {
    const std::unique_ptr<gchar, decltype(&g_free)> valid(
        g_utf8_make_valid(bytes.data(), static_cast<gssize>(bytes.size())), &g_free);
    return valid.get();
}

/// How many bytes of a line break start `text`: CR LF, CR, LF, VT, FF, NEL, LS and PS.
size_t breakLength(std::string_view text) {
    // CR LF is tested first, or it would count as two breaks: "a\r\nb" becomes "a\nb". The text
    // must not be empty, because front is read below.
    if (text.starts_with("\r\n"))
        return 2;
    if (text.starts_with("\xC2\x85"))
        return 2;
    if (text.starts_with("\xE2\x80\xA8") || text.starts_with("\xE2\x80\xA9"))
        return 3;
    const char first = text.front();
    return first == '\r' || first == '\n' || first == '\v' || first == '\f' ? 1 : 0;
}

void appendWithBreaks(std::string& out, std::string_view text, char separator) {
    while (!text.empty()) {
        const size_t length = breakLength(text);
        if (length > 0) {
            out += separator;
            text.remove_prefix(length);
        } else {
            out += text.front();
            text.remove_prefix(1);
        }
    }
}

} // namespace

PlainText joinRuns(const std::vector<engine::TextRun>& runs, bool oneLine) {
    PlainText plain;
    for (const engine::TextRun& run : runs) {
        // Offsets are taken after conversion, as half-open byte ranges. Runs "ab", "" and "c" give
        // 0 to 2 and 2 to 3.
        const size_t begin = plain.text.size();
        appendWithBreaks(plain.text, validUtf8(run.text), oneLine ? ' ' : '\n');
        if (plain.text.size() > begin)
            plain.spans.push_back({begin, plain.text.size(), run.colour});
    }
    return plain;
}

} // namespace backends
