#pragma once

#include <vector>

/// What the daily challenge and the ranking clock need of the song records. The song records hand one to
/// `GameData::setSongRecordSource` when they are built; until then there is no song to draw a challenge from and no
/// wave count to clear.
class SongRecordSource {
public:
    struct Song {
        int songID = 0;
        int coverID = 0;
    };

    virtual ~SongRecordSource() = default;

    /// Every record, in catalogue order, of whatever kind.
    virtual std::vector<Song> getCatalogueSongs() const = 0;
    /// The song-wave tokens of the current ranking week and month, saved by the setter.
    virtual void setWeekSongWave(int count) = 0;
    virtual void setMonthSongWave(int count) = 0;
};
