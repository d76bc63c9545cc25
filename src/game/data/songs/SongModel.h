#pragma once

#include "game/core/Property.h"
#include "game/data/songs/SongNoteModel.h"
#include "game/data/songs/SongRow.h"

#include "engine/Object.h"

#include <vector>

/// One row of the song catalogue and, once its chart is loaded, the chart's notes and its split of the song's
/// 10000 points.
class SongModel : public engine::Object, public SongRow {
    /// The chart's scoring units: a tap counts 1, a long or switch note 2, a slide 3.
    PROPERTY(int, BlockScoreNumber)
    /// What the split of 10000 points into units leaves over, paid when a run is completed.
    PROPERTY(int, CompensateScore)

public:
    /// The note at `index` in chart order, or null outside the notes.
    SongNoteModel* getSongNoteModel(int index) const;
    int getSongNoteCount() const { return static_cast<int>(_notes.size()); }
    void addSongNote(engine::Ref<SongNoteModel> note) { _notes.push_back(std::move(note)); }
    /// Forgets the notes.
    void reset() { _notes.clear(); }

private:
    std::vector<engine::Ref<SongNoteModel>> _notes;
};
