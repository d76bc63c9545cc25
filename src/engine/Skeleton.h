#pragma once

#include "engine/Node.h"
#include "engine/SkeletonData.h"
#include "engine/Textures.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

/// Pictures on a hierarchy of bones, posed by keyframed animations. Root bones hang from the node's anchor, and
/// each slot's picture is drawn at its size with its bone's transform. Time moves with the node's own timer.
class Skeleton : public Node {
public:
    using Listener = std::function<void(const std::string& name)>;

    /// From a JSON resource; a missing or damaged one is logged and gives a skeleton that shows nothing.
    static Ref<Skeleton> create(const std::string& jsonName);
    /// A skeleton with no bones.
    Skeleton() = default;
    /// `name` is what log lines call it.
    Skeleton(SkeletonData data, std::string name);

    /// Starts an animation from its beginning, looping as the file says unless `loop` is given. Bones that it
    /// leaves alone return to their setup pose. An unknown name is logged and changes nothing.
    void play(const std::string& animation, std::optional<bool> loop = std::nullopt);
    /// Holds the pose where it is.
    void stop();
    bool isPlaying() const { return _playing; }
    /// The animation last played, or empty.
    const std::string& getAnimation() const;
    /// A factor of time, 0 or more.
    void setSpeed(float factor) { _speed = factor > 0 ? factor : 0; }
    float getSpeed() const { return _speed; }
    /// Hears the events that the playing animation passes, each once a cycle.
    void onEvent(Listener listener) { _onEvent = std::move(listener); }
    /// Hears the end of an animation that does not loop; a looping one never ends.
    void onComplete(Listener listener) { _onComplete = std::move(listener); }
    std::vector<std::string> animationNames() const;

    void draw(Renderer& renderer, const Affine& transform, float alpha) override;

private:
    void update(float seconds);
    /// Moves the playhead to `to`, no further than the end of the cycle, hearing the events on the way. False when
    /// a listener played or stopped an animation.
    bool advanceTo(float to);
    void pose();

    SkeletonData _data;
    std::string _name;
    std::vector<std::shared_ptr<const Picture>> _pictures;
    std::vector<SkeletonData::Pose> _poses;
    std::vector<Affine> _world;
    std::vector<float> _worldAlpha;

    const SkeletonData::Animation* _animation = nullptr;
    float _time = 0;
    /// Whether an event at the playhead is still to be heard, as at the start of a cycle.
    bool _atCycleStart = false;
    bool _loop = false;
    bool _playing = false;
    float _speed = 1;
    /// Changes with every play and stop, so that a step notices a listener's.
    unsigned _generation = 0;
    Listener _onEvent;
    Listener _onComplete;
};

} // namespace engine
