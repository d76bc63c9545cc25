#include "game/gameplay/tiles/LongNotePieces.h"

#include "game/data/songs/SongNoteModel.h"

#include <cmath>

namespace {

/// The pictures of one type: its top piece, its head, and the three of its middle (the colour of the start, the
/// turn and the colour of the end). A long note keeps one colour, so its three middle pictures are one.
struct Codes {
    const char* top;
    const char* head;
    const char* shortHead;
    const char* first;
    const char* turn;
    const char* last;
};

Codes codesOf(int type) {
    switch (type) {
    case noteType::hold + 1: return {"09", "07", "07", "08", "08", "08"};
    case noteType::switchNote: return {"09", "02", "10", "08", "10", "03"};
    case noteType::switchNote + 1: return {"04", "07", "11", "03", "11", "08"};
    default: return {"04", "02", "02", "03", "03", "03"};
    }
}

/// `count` pieces of `units` each, of one picture.
struct Run {
    const char* code;
    float units;
    long count = 1;
};

/// The runs of the note, top to bottom, following the rows of the table of long pieces.
std::vector<Run> runsOf(int type, float length) {
    const Codes codes = codesOf(type);
    const bool switches = type == noteType::switchNote || type == noteType::switchNote + 1;
    if (length < 1)
        return {{codes.shortHead, length}};
    if (length <= 2)
        return {{codes.top, length - 1}, {codes.shortHead, 1}};
    const float whole = std::floor(length);
    const float fraction = length - whole;
    if (length < 3) {
        if (switches)
            return {{codes.top, fraction}, {codes.shortHead, 1}, {codes.head, 1}};
        return {{codes.top, 1}, {codes.first, fraction}, {codes.head, 1}};
    }
    const long middle = static_cast<long>(std::floor(length - 2));
    std::vector<Run> runs{{codes.top, 1}};
    if (switches) {
        // The colour changes half-way: the head, which comes first, in the colour of the note's own side.
        const long half = middle / 2;
        if (half > 0)
            runs.push_back({codes.first, 1, half});
        runs.push_back({codes.turn, 1});
        if (middle - half - 1 > 0)
            runs.push_back({codes.last, 1, middle - half - 1});
    } else {
        runs.push_back({codes.first, 1, middle});
    }
    runs.push_back({codes.last, fraction});
    runs.push_back({codes.head, 1});
    return runs;
}

} // namespace

std::vector<TilePiece> longNotePieces(int type, float length, float unitWidth, float unitHeight) {
    std::vector<TilePiece> pieces;
    const float margin = 0.25f;
    float y = unitHeight * margin;
    for (const Run& run : runsOf(type, length)) {
        const float one = run.units * unitHeight;
        // Pieces overlap by a pixel, so a run of them spans its pieces less the overlaps.
        const float height = run.count == 1 ? one : static_cast<float>(run.count) * (one - 1) + 1;
        pieces.push_back({run.code, {unitWidth * margin, y, unitWidth, height}});
        y += height - 1;
    }
    return pieces;
}
