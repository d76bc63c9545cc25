#pragma once

#include <string>
#include <vector>

namespace songs {

inline constexpr char songTable[] = "data/song_list.csv";

/// One row of a song table, with the columns that the tests set; the others stay empty.
struct Row {
    int id = 0;
    std::string name = "Song";
    int cover = 0;
    int hardState = 1;
    std::string chart;
    std::string audio;
    std::string preview;
    /// The starting side's cell.
    std::string side;
};

/// A song table: the three header rows, then the rows.
inline std::string table(const std::vector<Row>& rows) {
    std::string text = "songID,listID,songName\nid,position,title\nint,int,text\n";
    for (const Row& row : rows)
        text += std::to_string(row.id) + ",1," + row.name + ",," + std::to_string(row.cover) + ",,,,," +
                std::to_string(row.hardState) + ",," + row.chart + "," + row.audio + "," + row.preview + ",,,," +
                row.side + ",,\n";
    return text;
}

} // namespace songs
