#pragma once

#include "engine/Geometry.h"
#include "engine/devices/Display.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Bones, the pictures they carry and keyframed animations of them, as `docs/skeletons.md` describes the file.
struct SkeletonData {
    enum Property { X, Y, Rotation, ScaleX, ScaleY, Alpha, propertyCount };
    using Pose = std::array<float, propertyCount>;

    enum class Easing { Linear, In, Out, InOut, Step };

    struct Bone {
        std::string name;
        /// An earlier bone, or -1 for one that hangs from the skeleton's anchor.
        int parent = -1;
        Pose setup{0, 0, 0, 1, 1, 1};
    };
    struct Slot {
        int bone = 0;
        /// The picture's resource name.
        std::string picture;
        /// The point of the picture, in fractions of its size, that sits on the bone's origin.
        Vec2 pivot{0.5f, 0.5f};
        int order = 0;
        Blend blend = Blend::Normal;
    };
    struct Key {
        float time = 0;
        float value = 0;
        /// How the value moves from this key to the next.
        Easing easing = Easing::Linear;
    };
    struct Track {
        int bone = 0;
        Property property = X;
        /// By time, never empty.
        std::vector<Key> keys;

        /// Holds the first key's value before it and the last one's after.
        float valueAt(float time) const;
    };
    struct Event {
        float time = 0;
        std::string name;
    };
    struct Animation {
        std::string name;
        float duration = 0;
        bool loop = false;
        std::vector<Track> tracks;
        /// By time.
        std::vector<Event> events;
    };

    /// Parents before their children.
    std::vector<Bone> bones;
    /// In drawing order.
    std::vector<Slot> slots;
    /// In the order of the file.
    std::vector<Animation> animations;

    const Animation* findAnimation(std::string_view name) const;

    /// Reads a JSON resource. A missing or damaged one is logged once by name and gives none; an unknown key is
    /// logged and skipped.
    static std::optional<SkeletonData> load(const std::string& name);
};

/// Maps progress from 0 to 1 along a key's easing.
float ease(SkeletonData::Easing easing, float progress);

} // namespace engine
