/*
 * Plays keyframed animations on a hierarchy of bones and draws a picture for each slot. The timer
 * set in the constructor calls `update`, which moves the playhead through `advanceTo`, where
 * events are heard, and then has `pose` work out the world transforms and alphas that `draw`
 * reads. A listener may play or stop an animation in the middle of a step, so `_generation` is
 * compared after each event and the step is given up when it has changed.
 */
#include "engine/Skeleton.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Renderer.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

/// Cycles that one step hears the events of; a longer step skips the rest.
constexpr int maxCyclesHeard = 100;

} // namespace

Ref<Skeleton> Skeleton::create(const std::string& jsonName) {
    std::optional<SkeletonData> data = SkeletonData::load(jsonName);
    return data ? make<Skeleton>(std::move(*data), jsonName) : make<Skeleton>();
}

Skeleton::Skeleton(SkeletonData data, std::string name) : _data(std::move(data)), _name(std::move(name)) {
    // One entry per slot, null ones included, since `draw` uses the same index for both lists.
    for (const SkeletonData::Slot& slot : _data.slots)
        _pictures.push_back(Engine::instance().textures().get(slot.picture));
    _poses.resize(_data.bones.size());
    _world.resize(_data.bones.size());
    _worldAlpha.resize(_data.bones.size());
    pose();
    schedule("skeleton", [this](float seconds) { update(seconds); });
}

void Skeleton::play(const std::string& animation, std::optional<bool> loop) {
    const SkeletonData::Animation* found = _data.findAnimation(animation);
    if (!found) {
        // A skeleton that failed to load has said so already.
        if (!_name.empty())
            log::warning("Unknown animation " + animation + " in skeleton " + _name);
        return;
    }
    // This points into `_data`, whose animations must therefore stay where they are.
    _animation = found;
    _loop = loop.value_or(found->loop);
    _time = 0;
    _atCycleStart = true;
    _playing = true;
    ++_generation;
    pose();
}

void Skeleton::stop() {
    _playing = false;
    ++_generation;
}

const std::string& Skeleton::getAnimation() const {
    static const std::string none;
    return _animation ? _animation->name : none;
}

std::vector<std::string> Skeleton::animationNames() const {
    std::vector<std::string> names;
    for (const SkeletonData::Animation& animation : _data.animations)
        names.push_back(animation.name);
    return names;
}

bool Skeleton::advanceTo(float to) {
    const unsigned generation = _generation;
    const float from = _time;
    const bool includesFrom = _atCycleStart;
    _time = to;
    _atCycleStart = false;
    for (const SkeletonData::Event& event : _animation->events) {
        // Stopping here relies on the events being sorted by time.
        if (event.time > to)
            break;
        // The start is left out and the end included, so an event at 0.5 is heard in a step from
        // 0.2 to 0.5 and not again in the next. At a cycle's start the start counts too, or an
        // event at 0 would be missed.
        if (event.time < from || (event.time == from && !includesFrom) || !_onEvent)
            continue;
        // A copy, since the listener may replace itself.
        const Listener listener = _onEvent;
        listener(event.name);
        if (_generation != generation)
            return false;
    }
    return true;
}

void Skeleton::update(float seconds) {
    if (!_playing)
        return;
    const SkeletonData::Animation& animation = *_animation;
    float to = _time + seconds * _speed;
    if (!_loop) {
        if (!advanceTo(std::min(to, animation.duration)))
            return;
        pose();
        if (to >= animation.duration) {
            // Cleared before the listener is called, so that one which plays another animation
            // leaves it playing.
            _playing = false;
            ++_generation;
            if (const Listener listener = _onComplete)
                listener(animation.name);
        }
        return;
    }
    // With a duration of 1, a step that leads to 2.25 runs to the end twice and then on to 0.25,
    // hearing the events of each pass.
    for (int cycle = 0; to >= animation.duration; ++cycle) {
        if (!advanceTo(animation.duration))
            return;
        to -= animation.duration;
        // Drops the whole cycles still left, so a huge step ends soon and at the same point of the
        // cycle.
        if (cycle == maxCyclesHeard)
            to = std::fmod(to, animation.duration);
        _time = 0;
        _atCycleStart = true;
    }
    if (advanceTo(to))
        pose();
}

void Skeleton::pose() {
    for (size_t index = 0; index < _data.bones.size(); ++index)
        _poses[index] = _data.bones[index].setup;
    if (_animation)
        for (const SkeletonData::Track& track : _animation->tracks)
            _poses[track.bone][track.property] = track.valueAt(_time);
    // One pass is enough only if each parent stands before its children in the list.
    for (size_t index = 0; index < _data.bones.size(); ++index) {
        const SkeletonData::Pose& pose = _poses[index];
        // Scaling applies first, then rotation, then the move to the bone's place in its parent.
        const Affine local = Affine::translation({pose[SkeletonData::X], pose[SkeletonData::Y]}) *
                             Affine::rotation(pose[SkeletonData::Rotation]) *
                             Affine::scaling({pose[SkeletonData::ScaleX], pose[SkeletonData::ScaleY]});
        const int parent = _data.bones[index].parent;
        _world[index] = parent < 0 ? local : _world[parent] * local;
        _worldAlpha[index] = (parent < 0 ? 1 : _worldAlpha[parent]) * pose[SkeletonData::Alpha];
    }
}

void Skeleton::draw(Renderer& renderer, const Affine& transform, float alpha) {
    const Colour tint = getColour();
    const Affine anchored =
        transform * Affine::translation({getAnchor().x * getSize().width, getAnchor().y * getSize().height});
    for (size_t index = 0; index < _data.slots.size(); ++index) {
        const SkeletonData::Slot& slot = _data.slots[index];
        const Picture* picture = _pictures[index].get();
        const float shown = tint.alpha * alpha * _worldAlpha[slot.bone];
        if (!picture || shown <= 0)
            continue;
        const Size size = picture->size;
        // The pivot is a fraction of the picture that lands on the bone's origin: 0.5 of a width
        // of 80 puts the left edge at -40.
        const Rect box{-slot.pivot.x * size.width, -slot.pivot.y * size.height, size.width, size.height};
        renderer.draw({picture->texture.get(),
                       {0, 0, 1, 1},
                       anchored * _world[slot.bone] * Affine::onto(box),
                       {tint.red, tint.green, tint.blue, shown},
                       slot.blend});
    }
}

} // namespace engine
