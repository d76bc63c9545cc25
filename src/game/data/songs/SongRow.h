#pragma once

#include "game/core/Property.h"

#include <string>

/// What one row of the song table says: a playable song, a level's title or a level's star task, told apart by
/// `getRowKind`. The catalogue's songs and the player's records of them both carry it.
class SongRow {
    PROPERTY(int, SongID)
    /// The position number in the song list.
    PROPERTY(int, ListID)
    PROPERTY(std::string, SongName)
    PROPERTY(std::string, Author)
    /// The picture "cover/%d.png".
    PROPERTY(int, CoverID)
    /// 1 and 2 are piano songs.
    PROPERTY(int, SongType)
    /// The coins of a complete run.
    PROPERTY(int, RewardCount)
    /// How the song is unlocked; 0 is free.
    PROPERTY(int, UnlockType)
    /// The price of the unlock.
    PROPERTY(int, UnlockNum)
    /// The difficulty, 1 easy to 5 crazy.
    PROPERTY(int, HardState)
    /// 1 hot, 2 new.
    PROPERTY(int, SongTag)
    /// The chart's base name, as in "song/%s.mc".
    PROPERTY(std::string, SongNote)
    /// The base name of the song's audio, as in "mp3/%s.mp3".
    PROPERTY(std::string, SongFile)
    /// The base name of the preview's audio, as in "mp3/%s.mp3".
    PROPERTY(std::string, ListenFile)
    /// The chart's base tempo in beats a minute; 0 until the chart is loaded, and always 0 in a record.
    PROPERTY(float, BPM)
    /// The tempo that the song list shows.
    PROPERTY(float, ListenBPM)
    /// The song's own factor of the scrolling speed.
    PROPERTY(float, ElseSpeed)
    PROPERTY(int, FileType)
    /// The chart starts on the first side of the tiles.
    PROPERTY(bool, NormalBlockStart)
    /// The song's length in seconds.
    PROPERTY(int, TrySongTime)
    /// "football" marks a song of the battle-pass event.
    PROPERTY(std::string, ActivityTag)

public:
    /// The kinds of `getRowKind`.
    static constexpr int songRow = 1;
    static constexpr int titleRow = 2;
    static constexpr int starTaskRow = 4;

    SongRow() { _NormalBlockStart = true; }
    virtual ~SongRow() = default;

    /// The id divided by 10000: `songRow`, `titleRow` or `starTaskRow`.
    int getRowKind() const { return getSongID() / 10000; }
    /// A song that can be played, rather than a title or a star task.
    bool isSong() const { return getRowKind() == songRow; }

protected:
    SongRow(const SongRow&) = default;
    SongRow& operator=(const SongRow&) = default;
};
