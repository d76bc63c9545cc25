/*
 * Builds benchmark input of a chosen size from real content, by cutting or repeating the notes of
 * a JSON chart and by padding a comma-separated song table. Both chart functions parse the text,
 * edit its "note" array and write it back, treating the last entry as a closing note that is not
 * played. The table is handled as plain lines, with copied songs given unused ids. Content too
 * small to work from throws std::runtime_error.
 */
#include "Content.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cmath>
#include <set>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace bench {
namespace {

rapidjson::Document parse(const std::string& chart) {
    rapidjson::Document document;
    document.Parse(chart.c_str(), chart.size());
    // Two entries are the least that works: one note to play and the closing one. repeatedChart
    // relies on this, as with nothing to play its loop would never end.
    if (document.HasParseError() || !document.IsObject() || !document.HasMember("note") ||
        !document["note"].IsArray() || document["note"].Size() < 2)
        throw std::runtime_error("the densest chart has no notes to repeat");
    return document;
}

std::string write(const rapidjson::Document& document) {
    rapidjson::StringBuffer text;
    rapidjson::Writer<rapidjson::StringBuffer> writer(text);
    document.Accept(writer);
    return text.GetString();
}

/// The whole beats of a beat `[whole, numerator, denominator]`.
int wholeBeats(const rapidjson::Value& note) {
    // Anything but an array that starts with an integer counts as beat 0.
    if (!note.IsObject() || !note.HasMember("beat") || !note["beat"].IsArray() || note["beat"].Empty() ||
        !note["beat"][0].IsInt())
        return 0;
    return note["beat"][0].GetInt();
}

/// The note moved later by `beats` whole beats; a slide's segments count from its start and stay.
rapidjson::Value shifted(const rapidjson::Value& note, int beats, rapidjson::Document::AllocatorType& allocator) {
    // A deep copy, so the original stays unshifted for the next round. The fraction of the beat is
    // left alone, as whole beats are added.
    rapidjson::Value copy(note, allocator);
    for (const char* member : {"beat", "endbeat"})
        if (copy.IsObject() && copy.HasMember(member) && copy[member].IsArray() && !copy[member].Empty() &&
            copy[member][0].IsInt())
            copy[member][0].SetInt(copy[member][0].GetInt() + beats);
    return copy;
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> found;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        found.push_back(line);
    }
    return found;
}

} // namespace

std::string shortenedChart(const std::string& chart, int notes) {
    rapidjson::Document document = parse(chart);
    rapidjson::Value& list = document["note"];
    // Keeping 100 notes takes at least 101 entries, because the closing one comes on top.
    if (static_cast<int>(list.Size()) <= notes)
        throw std::runtime_error("the densest chart has too few notes to shorten");
    // The note after the last one kept closes the list, as the closing note of every chart is never read.
    while (static_cast<int>(list.Size()) > notes + 1)
        list.PopBack();
    return write(document);
}

std::string repeatedChart(const std::string& chart, int notes) {
    rapidjson::Document document = parse(chart);
    auto& allocator = document.GetAllocator();
    const rapidjson::Value original(document["note"], allocator);
    const unsigned played = original.Size() - 1;
    // The closing note is at the end of the music, so a copy starts after the last one has ended.
    const int span = wholeBeats(original[played]) + 2;
    rapidjson::Value list(rapidjson::kArrayType);
    int copy = 0;
    for (; static_cast<int>(list.Size()) < notes; ++copy)
        for (unsigned index = 0; index < played && static_cast<int>(list.Size()) < notes; ++index)
            list.PushBack(shifted(original[index], copy * span, allocator), allocator);
    // By now copy is one past the last round used. With a span of 32, a closing beat of 30 and
    // three rounds, the closing note lands on 3 * 32 + 30 = 126.
    list.PushBack(shifted(original[played], copy * span, allocator), allocator);
    // RapidJSON moves the array on assignment, so list is null afterwards.
    document["note"] = list;
    return write(document);
}

std::string filledSongTable(const std::string& table, int rows) {
    const std::vector<std::string> all = lines(table);
    constexpr size_t headers = 3;
    if (all.size() <= headers)
        throw std::runtime_error("the song table has no rows");
    std::vector<std::string> kept(all.begin(), all.begin() + headers);
    std::vector<std::string> songs;
    std::set<int> ids;
    for (size_t index = headers; index < all.size(); ++index) {
        const std::string& line = all[index];
        // Blank lines and rows without an id are left out of the result.
        if (line.empty() || line.front() == ',')
            continue;
        const int id = std::atoi(line.c_str());
        ids.insert(id);
        kept.push_back(line);
        // The tutorial stands apart; every other song may be copied.
        if (id / 10000 == 1 && id != 19002)
            songs.push_back(line.substr(line.find(',')));
    }
    if (songs.empty())
        throw std::runtime_error("the song table has no songs to copy");
    // New rows take free ids from 15000 to 18999 and go through the songs in turn. Each stored
    // song begins at its first comma, so "15000" + ",Name" makes a full row. If the ids run out,
    // the table stays shorter than asked.
    for (int id = 15000, next = 0; static_cast<int>(kept.size() - headers) < rows && id < 19000; ++id)
        if (!ids.contains(id))
            kept.push_back(std::to_string(id) + songs[next++ % songs.size()]);
    // Cuts a table that already had more rows than asked; the min keeps resize from adding empty
    // lines.
    kept.resize(std::min(kept.size(), headers + rows));
    std::string text;
    for (const std::string& line : kept)
        text += line + "\n";
    return text;
}

} // namespace bench
