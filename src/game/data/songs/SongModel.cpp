/*
 * Gives bounds-checked access to the notes of a loaded chart.
 */
#include "game/data/songs/SongModel.h"

SongNoteModel* SongModel::getSongNoteModel(int index) const {
    if (index < 0 || index >= getSongNoteCount())
        return nullptr;
    return _notes[index];
}
