#pragma once

#include "engine/Geometry.h"
#include "engine/devices/Display.h"

#include <optional>
#include <random>
#include <string>
#include <vector>

namespace engine {

/// A value and how far each particle's own value may stray from it, either way.
struct Spread {
    float value = 0;
    float variance = 0;

    float pick(std::mt19937& random) const;
};

/// What a particle system emits and how its particles move, as `docs/particles.md` describes the file.
struct ParticleEffect {
    enum class Mode { Gravity, Radial };
    /// Relative particles live in the system's coordinates and move with it; free ones live in its parent's.
    enum class Positions { Relative, Free };

    /// The most particles alive at once.
    static constexpr int maxCapacity = 10000;
    /// Particles a second at most.
    static constexpr float maxRate = 1e6f;

    Mode mode = Mode::Gravity;
    Positions positions = Positions::Relative;
    Blend blend = Blend::Normal;
    /// A picture name; empty for the soft dot.
    std::string texture;

    int capacity = 100;
    /// Particles a second; 0 emits the whole `total` at once.
    float rate = 0;
    /// Particles emitted in all, or -1 for no limit.
    int total = -1;
    /// Seconds of emission, or -1 for ever.
    float duration = -1;
    Spread life{1, 0};
    /// Across the emitter, from its centre.
    Vec2 spreadArea;

    /// Side of the square in pixels.
    Spread startSize{16, 0};
    std::optional<Spread> endSize;
    /// Each particle picks one of the start colours; with as many end colours, it ends in the matching one.
    std::vector<Colour> startColours{Colour{}};
    Colour startColourVariance{0, 0, 0, 0};
    std::vector<Colour> endColours;
    Colour endColourVariance{0, 0, 0, 0};
    /// Degrees, clockwise.
    Spread startSpin;
    std::optional<Spread> endSpin;

    /// Degrees: 0 to the right, clockwise positive, so -90 is up.
    Spread angle;

    Spread speed;
    Vec2 gravity;
    Spread radialAcceleration;
    Spread tangentialAcceleration;

    Spread startRadius;
    std::optional<Spread> endRadius;
    /// Degrees a second, clockwise.
    Spread orbit;

    /// Reads a property list resource. A missing or damaged one is logged once by name and gives none; an unknown
    /// key is logged and skipped.
    static std::optional<ParticleEffect> load(const std::string& name);
};

} // namespace engine
