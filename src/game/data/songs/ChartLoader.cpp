#include "game/data/songs/ChartLoader.h"

#include "game/data/songs/SongModel.h"

#include "engine/Log.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

constexpr int songPoints = 10000;
/// A long note's stretch is only applied to notes longer than this many beats, and never makes one shorter.
constexpr float shortestLongNote = 0.5f;
/// The lane of background marks, which score nothing.
constexpr int markLane = 4;
constexpr int firstSwitchLane = 5;
constexpr int lastSwitchLane = 8;
/// The "dir" values of a background mark: the first and the second background of the current side.
constexpr int firstBackgroundMark = 9;
constexpr int secondBackgroundMark = 3;

const rapidjson::Value* member(const rapidjson::Value& object, const char* name) {
    if (!object.IsObject())
        return nullptr;
    const auto found = object.FindMember(name);
    return found == object.MemberEnd() ? nullptr : &found->value;
}

int integerOf(const rapidjson::Value* value) {
    return value && value->IsInt() ? value->GetInt() : 0;
}

bool isBeat(const rapidjson::Value* value) {
    return value && value->IsArray();
}

/// A beat array's element, where only a JSON integer counts.
float beatPart(const rapidjson::Value& beat, unsigned index) {
    return index < beat.Size() && beat[index].IsInt() ? static_cast<float>(beat[index].GetInt()) : 0.f;
}

/// [whole, numerator, denominator]: numerator / denominator + whole.
float beatValue(const rapidjson::Value& beat) {
    return beatPart(beat, 1) / beatPart(beat, 2) + beatPart(beat, 0);
}

bool hasZeroDenominator(const rapidjson::Value* beat) {
    return isBeat(beat) && beatPart(*beat, 2) == 0;
}

/// Any JSON number within the range of a float.
std::optional<float> tempoOf(const rapidjson::Value* bpm) {
    if (!bpm || !bpm->IsNumber() || !(std::fabs(bpm->GetDouble()) <= FLT_MAX))
        return std::nullopt;
    return static_cast<float>(bpm->GetDouble());
}

/// The scoring units of a placed note, by its type on either side: a switch note counts as the long note it is
/// played as, whatever its own shape.
int unitsOf(int type) {
    switch (type) {
    case noteType::tap:
    case noteType::tap + 1: return 1;
    case noteType::hold:
    case noteType::hold + 1:
    case noteType::switchNote:
    case noteType::switchNote + 1: return 2;
    default: return 3;
    }
}

} // namespace

ChartLoader::ChartLoader(SongModel& song) : _song(song) {}

bool ChartLoader::load(const std::optional<std::string>& text) {
    _song.reset();
    if (!text)
        return fail("the file is missing");
    rapidjson::Document chart;
    if (chart.Parse<rapidjson::kParseIterativeFlag>(text->data(), text->size()).HasParseError())
        return fail("it is not JSON");
    if (!chart.IsObject())
        return fail("its root is not an object");
    _firstSide = _song.getNormalBlockStart();
    _background = _firstSide ? 1 : 3;
    return readTempos(chart) && readNotes(chart);
}

bool ChartLoader::fail(std::string fault) {
    _fault = std::move(fault);
    _song.reset();
    _song.setBPM(0);
    _song.setBlockScoreNumber(0);
    _song.setCompensateScore(0);
    return false;
}

// The tempos and the beats of "time" are two lists, filled independently: entry k of each belongs to the same
// change only when every entry has both.
bool ChartLoader::readTempos(const rapidjson::Value& chart) {
    const rapidjson::Value* changes = member(chart, "time");
    if (changes && changes->IsArray()) {
        for (rapidjson::SizeType index = 0; index < changes->Size(); ++index) {
            const rapidjson::Value& change = (*changes)[index];
            if (const std::optional<float> tempo = tempoOf(member(change, "bpm"))) {
                if (!(*tempo > 0))
                    return fail("a tempo is not positive");
                _tempos.push_back(*tempo);
                if (index == 0)
                    _baseTempo = *tempo;
            }
            if (const rapidjson::Value* beat = member(change, "beat"); isBeat(beat)) {
                if (hasZeroDenominator(beat))
                    return fail(engine::format("tempo change %u has a zero denominator", index));
                _tempoBeats.push_back(beatValue(*beat));
            }
        }
    }
    if (!(_baseTempo > 0))
        return fail("its first tempo is missing");
    _song.setBPM(_baseTempo);
    // The first entry only gives the base tempo; a change needs both its beat and its tempo.
    if (std::min(_tempoBeats.size(), _tempos.size()) >= 2) {
        _cursor = 1;
        _stretchStart = _tempoBeats[1];
        _tempo = _tempos[1];
    }
    return true;
}

// The last element of "note" closes the list and is never a note.
bool ChartLoader::readNotes(const rapidjson::Value& chart) {
    const rapidjson::Value* notes = member(chart, "note");
    if (notes && notes->IsArray())
        for (rapidjson::SizeType index = 0; index + 1 < notes->Size(); ++index)
            if (!readNote((*notes)[index], static_cast<int>(index)))
                return false;
    if (_units == 0)
        return fail(_song.getSongNoteCount() == 0 ? "it has no notes" : "it has no note to play");
    splitPoints();
    return true;
}

bool ChartLoader::readNote(const rapidjson::Value& entry, int index) {
    const rapidjson::Value* startBeat = member(entry, "beat");
    const rapidjson::Value* endBeat = member(entry, "endbeat");
    if (hasZeroDenominator(startBeat) || hasZeroDenominator(endBeat))
        return fail(engine::format("note %d has a zero denominator", index));
    const float start = isBeat(startBeat) ? beatValue(*startBeat) : 0;
    float end = isBeat(endBeat) ? beatValue(*endBeat) : 0;
    const float ratio = advanceTo(start);
    if (_cursor != 0 && end - start > shortestLongNote) {
        end = start + (end - start) / ratio;
        if (end - start <= shortestLongNote)
            end = start + shortestLongNote;
    }

    engine::Ref<SongNoteModel> note = engine::make<SongNoteModel>();
    bool isSlide = false;
    if (!readSegments(entry, index, ratio, *note, isSlide))
        return false;
    const int column = integerOf(member(entry, "column"));
    const int type = isSlide ? noteType::slide : end > 0 ? noteType::hold : noteType::tap;
    const int placed = placeOnSide(type, column, integerOf(member(entry, "dir")));
    note->setBlockType(placed);
    note->setLineIndex(column);
    note->setBackground(_background);
    note->setStartTime(toMilliseconds(start));
    note->setEndTime(toMilliseconds(end));
    if (!std::isfinite(note->getStartTime()) || !std::isfinite(note->getEndTime()))
        return fail(engine::format("note %d has a time that is not finite", index));
    if (column != markLane) {
        _units += unitsOf(placed);
        _song.setBlockScoreNumber(_units);
    }
    _song.addSongNote(std::move(note));
    return true;
}

// Each segment's beat is where it ends, counted from the start of the slide; its step is what it adds, in half beats.
bool ChartLoader::readSegments(const rapidjson::Value& entry, int index, float ratio, SongNoteModel& note,
                               bool& isSlide) {
    const rapidjson::Value* segments = member(entry, "seg");
    if (!segments || !segments->IsArray())
        return true;
    std::vector<float> steps;
    std::vector<int> columns;
    float previous = 0;
    for (const rapidjson::Value& segment : segments->GetArray()) {
        const rapidjson::Value* beat = member(segment, "beat");
        if (!isBeat(beat))
            continue;
        if (hasZeroDenominator(beat))
            return fail(engine::format("a segment of note %d has a zero denominator", index));
        const float doubled = 2 * beatValue(*beat);
        steps.push_back((doubled - previous) / ratio);
        if (!std::isfinite(steps.back()))
            return fail(engine::format("a segment of note %d has a length that is not finite", index));
        columns.push_back(integerOf(member(segment, "x")));
        previous = doubled;
        isSlide = isSlide || member(segment, "x");
    }
    note.setSegBeatVec(std::move(steps));
    note.setSegPosVec(std::move(columns));
    return true;
}

// A switch note swaps the background to the other side's, and the note after it is on the other side.
int ChartLoader::placeOnSide(int type, int column, int dir) {
    if (_switchedBefore)
        _firstSide = !_firstSide;
    if (column == markLane && (dir == firstBackgroundMark || dir == secondBackgroundMark))
        _background = (_firstSide ? 1 : 3) + (dir == secondBackgroundMark ? 1 : 0);
    _switchedBefore = column >= firstSwitchLane && column <= lastSwitchLane;
    if (_switchedBefore) {
        type = noteType::switchNote;
        if (_firstSide && (_background == 1 || _background == 2))
            _background += 2;
        else if (!_firstSide && (_background == 3 || _background == 4))
            _background -= 2;
    }
    return _firstSide ? type : type + 1;
}

// The notes come in the order of their beats, so the shift only ever grows along the chart. Once the beat has
// passed the start of a tempo change, the beats after it run at the ratio of that tempo to the base tempo.
float ChartLoader::advanceTo(float beat) {
    if (_cursor == 0 || beat < _stretchStart)
        return 1;
    for (size_t next = _cursor + 1; next < _tempoBeats.size() && next < _tempos.size() && beat >= _tempoBeats[next];
         ++next) {
        const float length = _tempoBeats[next] - _stretchStart;
        _shift += length / (_tempo / _baseTempo) - length;
        _stretchStart = _tempoBeats[next];
        _tempo = _tempos[next];
        _cursor = next;
    }
    if (_tempo == _baseTempo)
        return 1;
    const float ratio = _tempo / _baseTempo;
    const float length = beat - _stretchStart;
    _shift += length / ratio - length;
    _stretchStart = beat;
    return ratio;
}

float ChartLoader::toMilliseconds(float beat) const {
    return (beat + _shift) * (60000.f / _baseTempo);
}

void ChartLoader::splitPoints() {
    const int unitScore = songPoints / _units;
    _song.setCompensateScore(songPoints - _units * unitScore);
    for (int index = 0; index < _song.getSongNoteCount(); ++index)
        _song.getSongNoteModel(index)->setBlockScore(unitScore);
}
