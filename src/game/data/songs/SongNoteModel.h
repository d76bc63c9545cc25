#pragma once

#include "game/core/Property.h"

#include "engine/Object.h"

#include <vector>

/// The type codes of `SongNoteModel::getBlockType`. Each kind has two codes: this one on the first side of the tiles
/// and the next one, `+ 1`, on the second.
namespace noteType {
inline constexpr int tap = 1101;
inline constexpr int hold = 1201;
/// A long note that swaps the side and the background.
inline constexpr int switchNote = 1203;
inline constexpr int slide = 1601;
} // namespace noteType

/// One timed note of a loaded chart. Times are milliseconds from the start of the song's audio.
class SongNoteModel : public engine::Object {
    /// Spare; the loader leaves it 0.
    PROPERTY(int, BlockID)
    /// 0 to 3 the lanes, 4 the lane of background marks (never judged, never scored), 5 to 8 switch notes shown in
    /// lanes 0 to 3.
    PROPERTY(int, LineIndex)
    /// A code of `noteType`.
    PROPERTY(int, BlockType)
    PROPERTY(float, StartTime)
    /// The end of a long note; for other notes only the tempo shift at the note.
    PROPERTY(float, EndTime)
    /// The background, 1 to 4, in force at this note.
    PROPERTY(int, Background)
    /// Set by the play field: played, or needing no play.
    PROPERTY(bool, IsPlayed)
    /// Set by the play field: this note's background change is shown.
    PROPERTY(bool, IsPassBackground)
    /// A slide's segments, bottom up: each one's length in half beats of the song's base tempo.
    PROPERTY(std::vector<float>, SegBeatVec)
    /// A slide's segments: each one's column, relative to the note's own lane.
    PROPERTY(std::vector<int>, SegPosVec)
    /// The points of one scoring unit, the same for every note of the song.
    PROPERTY(int, BlockScore)
    /// Set by the match: the opponents have made their step for this note.
    PROPERTY(bool, IsRobotPlayed)
};
