#pragma once

#include <optional>
#include <string_view>

namespace ui {

/// How an animation's progress maps to its value's progress. Each starts exactly at 0 and ends exactly at 1; the
/// back, elastic and bounce curves leave that range on the way.
enum class Ease {
    Linear,
    QuadIn,
    QuadOut,
    QuadInOut,
    CubicIn,
    CubicOut,
    CubicInOut,
    SineIn,
    SineOut,
    SineInOut,
    BackIn,
    BackOut,
    BackInOut,
    ElasticOut,
    BounceOut,
};

/// The eased progress at `progress`, which is clamped to 0..1.
float ease(Ease curve, float progress);
/// The curve that a package names, as "quadOut"; none for an unknown name.
std::optional<Ease> easeNamed(std::string_view name);

} // namespace ui
