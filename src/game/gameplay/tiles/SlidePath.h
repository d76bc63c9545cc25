#pragma once

#include "game/gameplay/tiles/SlideNote.h"

#include "engine/Geometry.h"

#include <optional>
#include <vector>

/// The path of a slide tile: its segments bottom up, the picture of each, and where a finger is on the path. Built
/// from the note's segment steps (in half beats of the base tempo) and columns (relative to the tile's lane). A
/// segment of height 0 adds no offset anywhere.
class SlidePath {
public:
    struct Picture {
        /// 0 straight, 1 to the right, -1 to the left: the picture "cross_01", "_02" or "_03" of the first side.
        int direction;
        engine::Rect box;
    };

    SlidePath() = default;
    SlidePath(const std::vector<float>& steps, const std::vector<int>& columns, float elseSpeed, float unitWidth,
              float unitHeight);

    bool isEmpty() const { return _segments.empty(); }
    /// In unit heights.
    float getLength() const { return _length; }
    int getLeftColumn() const { return _left; }
    int getRightColumn() const { return _right; }
    engine::Size getViewSize() const;
    /// Where the view's centre lies from the tile's anchor, so that column 0 stays on the anchor.
    float getViewX() const { return static_cast<float>(_left + _right) * 0.5f * _w; }
    const std::vector<engine::Ref<SlideNote>>& getSegments() const { return _segments; }
    const std::vector<Picture>& getPictures() const { return _pictures; }
    /// The centre point in the first segment's picture, top down.
    engine::Vec2 getCentrePoint() const { return _centrePoint; }
    /// How far the first segment's centre point lies beside its picture's own, as the restart marker follows it.
    float getCentreOffset() const { return _centreOffset; }

    /// The segment whose span holds `y` (view coordinates), or null.
    const SlideNote* segmentAt(float y) const;
    /// The middle of the path at `y` in the segment, relative to the view's centre.
    float pathCentre(const SlideNote& segment, float y) const;
    /// Whether a finger at `x` (from the view's centre) and `y` (view coordinates) is on the path: within
    /// `straightSlack` unit widths beside a straight segment, and 0.75 of the middle of a diagonal.
    bool isOnPath(float x, float y, float straightSlack) const;
    /// Where the head of a hold stands at `y`, relative to the tile's anchor; none off the path.
    std::optional<float> headX(float y) const;

private:
    void addSegment(float step, float elseSpeed, int column, int previous, bool first, bool last, float& y);

    float _w = 0;
    float _h = 0;
    float _length = 0;
    int _left = 0;
    int _right = 0;
    std::vector<engine::Ref<SlideNote>> _segments;
    std::vector<Picture> _pictures;
    engine::Vec2 _centrePoint;
    float _centreOffset = 0;
};
