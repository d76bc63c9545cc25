#pragma once

#include "engine/Geometry.h"

#include <string>
#include <vector>

/// One picture of a tile, "block/<skin>_block_<code>.png", and its box in the tile's view.
struct TilePiece {
    std::string code;
    engine::Rect box;
};

/// The pictures of a long or switch note `length` units long, top to bottom; the last one is the head. Pieces are
/// stacked from a quarter unit below the view's top, each starting a pixel above the end of the one before. A run
/// of whole-unit pieces of one picture is drawn as one picture over the same span: the body of a long tile changes
/// only across its width, so it looks the same, and a note thousands of units long costs a handful of pictures.
/// A note shorter than one unit is only its head, as long as the note.
std::vector<TilePiece> longNotePieces(int type, float length, float unitWidth, float unitHeight);
