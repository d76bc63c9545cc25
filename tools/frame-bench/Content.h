#pragma once

#include <string>

namespace bench {

/// The chart's first `notes` notes, closed as every chart is closed. Throws `std::runtime_error` for a chart that is
/// not JSON or has too few notes.
std::string shortenedChart(const std::string& chart, int notes);

/// The chart's notes played over and over, each time a whole number of beats after the last, up to `notes` notes.
std::string repeatedChart(const std::string& chart, int notes);

/// The song table with its rows filled up to `rows` by copies of its songs under new ids, each copy a row of its
/// own in the list.
std::string filledSongTable(const std::string& table, int rows);

} // namespace bench
