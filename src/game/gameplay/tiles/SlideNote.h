#pragma once

#include "game/core/Property.h"

#include "engine/Object.h"

/// One segment of a slide's path. X values are relative to the centre of the tile's view; Y values are in the
/// view's coordinates, top down.
class SlideNote : public engine::Object {
    /// The left edge of the column where the segment begins.
    PROPERTY(float, StartPosX)
    /// `StartPosX` + a unit width.
    PROPERTY(float, EndPosX)
    /// The top of the segment.
    PROPERTY(float, StartPosY)
    /// The bottom of the segment.
    PROPERTY(float, EndPosY)
    /// Where the head of the hold stands at the bottom of the segment, relative to the tile's anchor.
    PROPERTY(float, SlideAniPosX)
    /// 0 straight, 1 to the right, -1 to the left.
    PROPERTY(int, Direction)

public:
    static constexpr int straight = 0;
    static constexpr int right = 1;
    static constexpr int left = -1;

    bool contains(float y) const { return getStartPosY() <= y && y < getEndPosY(); }
};
