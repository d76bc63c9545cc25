/*
 * Maps linear progress to eased progress. `ease` settles both ends and passes what lies between to
 * `curve`. The quad and cubic families are written once, as the In form, and mirrored for Out and
 * InOut.
 */
#include "ui/Ease.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace ui {
namespace {

constexpr float pi = std::numbers::pi_v<float>;
// The overshoot of the back curves, about a tenth of the distance.
constexpr float back = 1.70158f;

// Four parabolas, whose added constants make neighbours meet at 1. At t = 1 / 2.75 the first gives
// 7.5625 / 7.5625 = 1, and the second, shifted to -0.5 / 2.75, gives 0.25 + 0.75 = 1.
float bounceOut(float t) {
    constexpr float strength = 7.5625f, width = 2.75f;
    if (t < 1 / width)
        return strength * t * t;
    if (t < 2 / width) {
        t -= 1.5f / width;
        return strength * t * t + 0.75f;
    }
    if (t < 2.5f / width) {
        t -= 2.25f / width;
        return strength * t * t + 0.9375f;
    }
    t -= 2.625f / width;
    return strength * t * t + 0.984375f;
}

// Runs `in` forwards over the first half and mirrored over the second, each covering half the
// distance. With `quad`, 0.25 gives 0.25 / 2 = 0.125 and 0.75 gives 1 - 0.125 = 0.875.
float inOut(float t, float (*in)(float)) {
    return t < 0.5f ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2;
}

float quad(float t) {
    return t * t;
}

float cubic(float t) {
    return t * t * t;
}

// Negative until t reaches back / (back + 1), about 0.63, because the square term outweighs the
// cubic one until then.
float backIn(float t) {
    return (back + 1) * t * t * t - back * t * t;
}

float backInOutHalf(float t) {
    // A stronger overshoot, since each half covers half the distance.
    constexpr float overshoot = back * 1.525f;
    return t * t * ((overshoot + 1) * t - overshoot);
}

float curve(Ease kind, float t) {
    switch (kind) {
    case Ease::Linear: return t;
    case Ease::QuadIn: return quad(t);
    case Ease::QuadOut: return 1 - quad(1 - t);
    case Ease::QuadInOut: return inOut(t, quad);
    case Ease::CubicIn: return cubic(t);
    case Ease::CubicOut: return 1 - cubic(1 - t);
    case Ease::CubicInOut: return inOut(t, cubic);
    case Ease::SineIn: return 1 - std::cos(t * pi / 2);
    case Ease::SineOut: return std::sin(t * pi / 2);
    case Ease::SineInOut: return (1 - std::cos(t * pi)) / 2;
    case Ease::BackIn: return backIn(t);
    case Ease::BackOut: return 1 - backIn(1 - t);
    case Ease::BackInOut: return inOut(t, backInOutHalf);
    // The swing shrinks as 2 to the power -10t. At t = 1 the formula would still give about
    // 1.0005, which `ease` never lets through.
    case Ease::ElasticOut: return std::pow(2.f, -10 * t) * std::sin((10 * t - 0.75f) * (2 * pi / 3)) + 1;
    case Ease::BounceOut: return bounceOut(t);
    }
    return t;
}

constexpr std::pair<std::string_view, Ease> names[] = {
    {"linear", Ease::Linear},         {"quadIn", Ease::QuadIn},         {"quadOut", Ease::QuadOut},
    {"quadInOut", Ease::QuadInOut},   {"cubicIn", Ease::CubicIn},       {"cubicOut", Ease::CubicOut},
    {"cubicInOut", Ease::CubicInOut}, {"sineIn", Ease::SineIn},         {"sineOut", Ease::SineOut},
    {"sineInOut", Ease::SineInOut},   {"backIn", Ease::BackIn},         {"backOut", Ease::BackOut},
    {"backInOut", Ease::BackInOut},   {"elasticOut", Ease::ElasticOut}, {"bounceOut", Ease::BounceOut},
};

} // namespace

// The negated test also sends a NaN to 0.
float ease(Ease kind, float progress) {
    // The ends are exact whatever the curve's arithmetic gives there, so an animation lands on its value.
    if (!(progress > 0))
        return 0;
    if (progress >= 1)
        return 1;
    return curve(kind, progress);
}

// The match is exact, including case.
std::optional<Ease> easeNamed(std::string_view name) {
    for (const auto& [each, kind] : names)
        if (each == name)
            return kind;
    return std::nullopt;
}

} // namespace ui
