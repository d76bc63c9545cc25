/*
 * Stacks a slide's steps and columns into segments with their pictures, then tells where a finger
 * or the head of a hold stands against them. The constructor measures the length and the column
 * range first, because each picture is placed from the path's bottom and its leftmost column; it
 * then stacks the segments upwards and gives them their column edges last. The queries look up the
 * segment at a height and work inside it. X counts from the view's centre for fingers, but from
 * the anchor for the head.
 */
#include "game/gameplay/tiles/SlidePath.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float margin = 0.25f;
/// How far beside the middle of a diagonal a finger is still on it, in unit widths.
constexpr float diagonalSlack = 0.75f;

/// No chart's segment is longer, in half beats; a longer one is cut to it, and one that runs backwards has none.
constexpr float longestSegment = 1e6f;

/// `part / whole`, or none of it for a segment without height.
float share(float part, float whole) {
    return whole > 0 ? part / whole : 0;
}

} // namespace

SlidePath::SlidePath(const std::vector<float>& steps, const std::vector<int>& columns, float elseSpeed, float unitWidth,
                     float unitHeight)
    : _w(unitWidth), _h(unitHeight) {
    const size_t count = std::min(steps.size(), columns.size());
    if (count == 0)
        return;
    std::vector<float> kept(count);
    for (size_t index = 0; index < count; ++index) {
        // The comparison is false for NaN too, so such a step becomes 0 like a negative one.
        kept[index] = steps[index] >= 0 ? std::min(steps[index], longestSegment) : 0;
        _length += kept[index] * elseSpeed;
        // Both bounds start at 0, so the range takes in column 0 even if no segment ends there:
        // columns 1, 2 give 0 to 2.
        _left = std::min(_left, columns[index]);
        _right = std::max(_right, columns[index]);
    }
    float y = (_length + margin) * _h;
    int previous = 0;
    for (size_t index = 0; index < count; ++index) {
        addSegment(kept[index], elseSpeed, columns[index], previous, index == 0, index + 1 == count, y);
        previous = columns[index];
    }
    // Each record spans the column where its segment begins.
    const float half = _w * static_cast<float>(_right - _left + 1) * 0.5f;
    previous = 0;
    for (size_t index = 0; index < count; ++index) {
        SlideNote& segment = *_segments[index];
        // With columns 0, 1 and a width of 100, both records start at -100 from the centre.
        const int column = segment.getDirection() == SlideNote::left ? columns[index] + 1 : previous;
        segment.setStartPosX(static_cast<float>(column - _left) * _w - half);
        segment.setEndPosX(segment.getStartPosX() + _w);
        previous = columns[index];
    }
}

// `y` comes in as the segment's bottom and leaves as its top, so the calls must run bottom up.
void SlidePath::addSegment(float step, float elseSpeed, int column, int previous, bool first, bool last, float& y) {
    // Cut to whole pixels while `_length` keeps the fraction: 1.5 units of 101 pixels take 151,
    // not 151.5.
    const float height = std::trunc(step * _h * elseSpeed);
    y -= height;
    auto segment = engine::make<SlideNote>();
    segment->setStartPosY(y);
    segment->setEndPosY(y + height);
    if (first)
        segment->setEndPosY(y + height + margin * _h);
    if (last && !first)
        segment->setStartPosY(y - margin * _h);

    const int direction = column == previous  ? SlideNote::straight
                          : column > previous ? SlideNote::right
                                              : SlideNote::left;
    segment->setDirection(direction);
    const float width = direction == SlideNote::straight ? _w : 2 * _w;
    const int leftColumn = direction == SlideNote::left ? column : previous;
    _pictures.push_back({direction, {(static_cast<float>(leftColumn - _left) + margin) * _w, y, width, height}});
    segment->setSlideAniPosX(static_cast<float>(direction == SlideNote::left ? column + 1 : previous) * _w);
    // Only a straight last segment keeps its longer top.
    if (direction != SlideNote::straight)
        segment->setStartPosY(y);

    if (first) {
        const float across = direction == SlideNote::straight ? 0.5f : direction == SlideNote::right ? 0.25f : 0.75f;
        if (column != 0)
            _centreOffset = std::copysign(0.5f * share(_h * _w, height), static_cast<float>(column));
        // Half a unit above the picture's bottom, moved along the diagonal: to the right, with a
        // width of 100, a unit height of 200 and a picture 400 high, the offset is 25 and the
        // point (75, 300).
        _centrePoint = {_centreOffset + width * across, height - 0.5f * _h};
    }
    _segments.push_back(std::move(segment));
}

engine::Size SlidePath::getViewSize() const {
    if (isEmpty())
        return {1.5f * _w, 0.5f * _h};
    return {_w * (static_cast<float>(_right - _left) + 1.5f), (_length + 0.5f) * _h};
}

const SlideNote* SlidePath::segmentAt(float y) const {
    // A `y` on a shared border belongs to the lower segment, as a span includes its top but not
    // its bottom.
    for (const engine::Ref<SlideNote>& segment : _segments)
        if (segment->contains(y))
            return segment.get();
    return nullptr;
}

float SlidePath::pathCentre(const SlideNote& segment, float y) const {
    const float middle = segment.getStartPosX() + 0.5f * _w;
    if (segment.getDirection() == SlideNote::straight)
        return middle;
    // The first segment reaches a quarter unit below its picture; its diagonal starts at the picture's bottom.
    const bool first = &segment == _segments.front().get();
    const float bottom = first ? segment.getEndPosY() - margin * _h : segment.getEndPosY();
    // Clamped, so below the first picture the path stays in the middle of its starting column.
    const float along = share(std::max(0.0f, bottom - y), bottom - segment.getStartPosY());
    return middle + static_cast<float>(segment.getDirection()) * _w * along;
}

bool SlidePath::isOnPath(float x, float y, float straightSlack) const {
    const SlideNote* segment = segmentAt(y);
    if (!segment)
        return false;
    if (segment->getDirection() == SlideNote::straight)
        return segment->getStartPosX() - straightSlack * _w <= x && x <= segment->getEndPosX() + straightSlack * _w;
    return std::abs(x - pathCentre(*segment, y)) <= diagonalSlack * _w;
}

std::optional<float> SlidePath::headX(float y) const {
    const SlideNote* segment = segmentAt(y);
    if (!segment)
        return std::nullopt;
    const float along = share(segment->getEndPosY() - y, segment->getEndPosY() - segment->getStartPosY());
    // A straight segment's direction is 0, which leaves the head on its column.
    return segment->getSlideAniPosX() + static_cast<float>(segment->getDirection()) * _w * along;
}
