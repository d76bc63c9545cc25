#pragma once

#include <rapidjson/fwd.h>

#include <optional>
#include <string>
#include <vector>

class SongModel;
class SongNoteModel;

/// Turns the text of a chart into the timed notes of one song, walking the notes in file order: beats become
/// milliseconds through the tempo changes, and each note gets its type, its side and the background in force. All of
/// it is single-precision arithmetic, so that every device places the notes alike. The format is described in
/// docs/content.md. A loader serves one load.
class ChartLoader {
public:
    explicit ChartLoader(SongModel& song);

    /// Replaces the song's notes, tempo and point split with the chart's. False for a chart that cannot be played
    /// (missing, not JSON, without a note to play, with a tempo that is not positive, a zero denominator or a time
    /// that is not finite): the song then has no notes, no tempo and no points, and `fault` says why.
    bool load(const std::optional<std::string>& text);
    const std::string& fault() const { return _fault; }

private:
    bool fail(std::string fault);
    bool readTempos(const rapidjson::Value& chart);
    bool readNotes(const rapidjson::Value& chart);
    bool readNote(const rapidjson::Value& note, int index);
    bool readSegments(const rapidjson::Value& note, int index, float ratio, SongNoteModel& model, bool& isSlide);
    /// The type on the side that the note is on, after the side and the background have followed the note.
    int placeOnSide(int type, int column, int dir);
    /// The tempo ratio at `beat`, moving the tempo cursor and the shift on to it.
    float advanceTo(float beat);
    float toMilliseconds(float beat) const;
    void splitPoints();

    SongModel& _song;
    /// The tempo changes: their tempos and their beats, read independently of each other.
    std::vector<float> _tempos;
    std::vector<float> _tempoBeats;
    float _baseTempo = 0;
    /// The tempo change in force; 0 while the chart has no change to make.
    size_t _cursor = 0;
    /// Where the stretch of the current tempo starts, in beats, and that tempo.
    float _stretchStart = 0;
    float _tempo = 0;
    /// What the tempo changes so far add to a beat, in beats of the base tempo.
    float _shift = 0;
    bool _firstSide = true;
    int _background = 1;
    bool _switchedBefore = false;
    int _units = 0;
    std::string _fault;
};
