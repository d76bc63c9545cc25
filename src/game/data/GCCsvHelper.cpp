/*
 * Turns a CSV file into rows of text in two passes: `rowSplit` cuts the content into lines, then
 * `fieldSplit` cuts each line into fields. Lines are cut before quotes are looked at, so a quoted
 * field cannot span two lines. Within a line the two field readers share `position`, and each
 * moves it on to the start of the next field. Rows keep their own lengths, and `getData` evens out
 * the difference.
 */
#include "game/data/GCCsvHelper.h"

#include "engine/Engine.h"
#include "engine/Log.h"

#include <algorithm>
#include <optional>

namespace {

constexpr int readAttempts = 3;

} // namespace

GCCsvHelper::GCCsvHelper() : _separator(",") {}

bool GCCsvHelper::openAndResolveFile(const char* path) {
    // Cleared before anything can fail, so that a failed open does not leave the previous table
    // behind.
    _rows.clear();
    _max = 0;
    const engine::Files& files = engine::Engine::instance().files();
    const std::string fullPath = files.fullPath(path ? path : "");
    if (fullPath.empty())
        return false;
    std::optional<std::string> content;
    // An empty result is tried again just like a failed read, three reads at most.
    for (int attempt = 0; attempt < readAttempts && (!content || content->empty()); ++attempt)
        content = files.read(fullPath);
    if (!content || content->empty())
        return false;

    std::vector<std::string> lines;
    rowSplit(lines, *content, '\n');
    for (std::string& line : lines) {
        std::vector<std::string> fields;
        fieldSplit(fields, std::move(line));
        // A blank line of a file with carriage returns is blank like any other.
        if (fields.empty())
            continue;
        // Blank lines are left out above, so row numbers count the kept rows and not the lines of
        // the file.
        _max = std::max(_max, static_cast<unsigned>(fields.size()));
        _rows.push_back(std::move(fields));
    }
    return true;
}

const char* GCCsvHelper::getData(unsigned row, unsigned column) const {
    // `_max` is the widest row's width, so a shorter row needs the check against its own size as
    // well.
    if (row >= _rows.size() || column >= _max || column >= _rows[row].size())
        return "";
    return _rows[row][column].c_str();
}

void GCCsvHelper::rowSplit(std::vector<std::string>& rows, const std::string& content, char lineEnd) const {
    size_t start = content.find_first_not_of(lineEnd);
    while (start != std::string::npos) {
        const size_t end = content.find(lineEnd, start);
        // Without a further line end, `end` is npos and the length is huge; `substr` cuts it to
        // what is left.
        rows.push_back(content.substr(start, end - start));
        if (end == std::string::npos)
            break;
        start = content.find_first_not_of(lineEnd, end);
    }
}

// For example, `a,"b,c",` gives `a`, then `b,c`, then an empty field. Each reader moves `position`
// forward, so the loop ends.
void GCCsvHelper::fieldSplit(std::vector<std::string>& fields, std::string line) const {
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    size_t position = 0;
    while (position < line.size()) {
        if (line[position] == '"') {
            if (!readQuotedField(fields, line, position))
                return;
        } else {
            readPlainField(fields, line, position);
        }
    }
    // The loop stops at the end of the line, so the empty field after a final separator has to be
    // added here: `a,` gives two fields. An unclosed quote has returned before this point.
    if (!line.empty() && _separator.find(line.back()) != std::string::npos)
        fields.emplace_back();
}

// Moves `position` past the separator after the closing quote, or to the end of the line when none follows.
// False when the quote is never closed: the field then takes the rest of the line, which ends there.
bool GCCsvHelper::readQuotedField(std::vector<std::string>& fields, const std::string& line, size_t& position) const {
    const size_t close = line.find('"', position + 1);
    if (close == std::string::npos) {
        fields.push_back(line.substr(position + 1));
        engine::log::warning(engine::format("resoleve the line error: no pair quote, line:%s, field:%s, start index:%d",
                                            line.c_str(), fields.back().c_str(), static_cast<int>(position)));
        return false;
    }
    fields.push_back(line.substr(position + 1, close - position - 1));
    // Text between the closing quote and the separator is dropped: `"a"x,b` gives `a` and `b`.
    const size_t separator = line.find_first_of(_separator, close + 1);
    position = separator == std::string::npos ? line.size() : separator + 1;
    return true;
}

// Takes everything up to the next separator, so a quote inside the field is an ordinary character.
// A separator right at `position` gives an empty field: `,a` is read as an empty field and `a`.
void GCCsvHelper::readPlainField(std::vector<std::string>& fields, const std::string& line, size_t& position) const {
    const size_t separator = line.find_first_of(_separator, position);
    const size_t end = separator == std::string::npos ? line.size() : separator;
    fields.push_back(line.substr(position, end - position));
    position = end == line.size() ? end : end + 1;
}
