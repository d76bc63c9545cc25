/*
 * Simulates the particles of one effect and draws them. A timer set in the constructor calls
 * update, which ages and moves the living, closes the gaps left by the dead and then emits what is
 * due. emit fills a slot through launch for motion and dress for looks, then moves the particle on
 * by the time since its birth. The living occupy the first `_alive` slots of a pool whose size is
 * fixed by the capacity; the slots behind them hold leftovers.
 */
#include "engine/ParticleSystem.h"

#include "engine/Engine.h"
#include "engine/Renderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

// Effect files give angles in degrees, while std::cos and std::sin take radians.
constexpr float radiansPerDegree = std::numbers::pi_v<float> / 180;

/// A white disc that fades from its centre, made once for all the systems of a display.
std::shared_ptr<const Picture> softDot() {
    // A weak pointer, so this static does not keep the picture alive. The display is remembered
    // because a picture made for one must not be handed out for another.
    static std::weak_ptr<const Picture> shared;
    static const Display* madeFor = nullptr;
    Display& display = Engine::instance().devices().display;
    if (std::shared_ptr<const Picture> dot = shared.lock(); dot && madeFor == &display)
        return dot;
    constexpr int side = 32;
    Bitmap bitmap(side, side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            // Distance of the pixel's centre from the middle, as a fraction of the radius. In a
            // corner it is about 1.37, which the clamp below turns into a fade of 0.
            const float distance = std::hypot(x + 0.5f - side / 2.f, y + 0.5f - side / 2.f) / (side / 2.f);
            const float fade = std::clamp(1 - distance, 0.f, 1.f);
            // A smooth step flattens the curve at the centre and the rim: fade 0.5 gives 0.25 * 2
            // = 0.5, and so level 128.
            const auto level = static_cast<uint32_t>(std::lround(fade * fade * (3 - 2 * fade) * 255));
            // White, premultiplied: every channel equals alpha.
            bitmap.at(x, y) = level << 24 | level << 16 | level << 8 | level;
        }
    std::shared_ptr<const Picture> dot = Engine::instance().textures().make(std::move(bitmap));
    shared = dot;
    madeFor = &display;
    return dot;
}

float mix(float from, float to, float progress) {
    return from + (to - from) * progress;
}

Colour mix(const Colour& from, const Colour& to, float progress) {
    return {mix(from.red, to.red, progress), mix(from.green, to.green, progress), mix(from.blue, to.blue, progress),
            mix(from.alpha, to.alpha, progress)};
}

} // namespace

Ref<ParticleSystem> ParticleSystem::create(const std::string& plistName) {
    const ParticleEffect* effect = Engine::instance().particleEffect(plistName);
    // Without an effect the caller still gets a node, one that emits nothing. With one, the system
    // works on its own copy.
    return effect ? make<ParticleSystem>(*effect) : make<ParticleSystem>();
}

ParticleSystem::ParticleSystem() {
    // Capacity 0 keeps resetSystem from activating a system that has no particles and no timer.
    _effect.capacity = 0;
}

ParticleSystem::ParticleSystem(ParticleEffect effect) : _effect(std::move(effect)) {
    if (!_effect.texture.empty())
        _picture = Engine::instance().textures().get(_effect.texture);
    if (!_picture)
        _picture = softDot();
    // The capacity must not be negative, or the cast would ask for a huge pool; loading an effect
    // makes sure of that.
    _particles.resize(static_cast<size_t>(_effect.capacity));
    resetSystem();
    // Capturing `this` is sound because Node's destructor removes the timer. Until the system
    // joins a running scene the timer waits, so nothing is emitted.
    schedule("particles", [this](float seconds) { update(seconds); });
}

void ParticleSystem::resetSystem() {
    // The slots need no clearing, since emit resets each one before use.
    _alive = 0;
    _elapsed = 0;
    _emitted = 0;
    _active = _effect.capacity > 0;
}

void ParticleSystem::update(float seconds) {
    int kept = 0;
    for (int index = 0; index < _alive; ++index) {
        Particle& particle = _particles[index];
        particle.age += seconds;
        // The dead leave before move and draw see them, so age stays below life there. Progress is
        // then below 1 and its division never meets a life of 0.
        if (particle.age >= particle.life)
            continue;
        move(particle, seconds);
        // Moving the living forward keeps the order in which they are drawn.
        if (kept != index)
            _particles[kept] = particle;
        ++kept;
    }
    // With four alive and the second dead, slots 2 and 3 move to 1 and 2 and the count becomes 3.
    _alive = kept;
    if (_active) {
        _elapsed += seconds;
        // Emission follows the moving loop: new particles find the freed slots, and emit has
        // already moved them by their own age.
        emitDue();
    }
    // Kept as the last step, because leaving the parent runs onExit and may drop the last Ref;
    // removeChild keeps the object until the step ends.
    if (_autoRemoveOnFinish && !_active && _alive == 0)
        removeFromParent();
}

void ParticleSystem::emitDue() {
    const ParticleEffect& effect = _effect;
    const int room = static_cast<int>(_particles.size()) - _alive;
    // Without a rate, everything is born at time 0 and emission ends at once. A total of 30 with
    // room for 20 emits 20 and gives up the other 10.
    if (effect.rate <= 0) {
        const int count = effect.total >= 0 ? effect.total : effect.capacity;
        for (int index = 0; index < std::min(count, room); ++index)
            emit(static_cast<float>(_elapsed));
        _emitted = count;
        _active = false;
        return;
    }
    // The n-th particle is born n / rate seconds after the start, the first at once. Those due that find no room
    // are the oldest, which are skipped.
    const int64_t due = static_cast<int64_t>(std::floor(_elapsed * effect.rate)) + 1;
    // At rate 10 and 0.25 seconds, 3 are due, born at 0, 0.1 and 0.2. With room for 2 the count
    // jumps to 1, skipping the first; skipped ones count towards the total. The max keeps the
    // count from going back when there is room to spare.
    _emitted = std::max(_emitted, due - room);
    while (effect.total < 0 || _emitted < effect.total) {
        // Worked out from the count instead of summed up, so rounding does not build up. Duration
        // 0.5 at rate 10 gives births from 0 to 0.4, five in all.
        const double birth = static_cast<double>(_emitted) / effect.rate;
        if (birth > _elapsed || (effect.duration >= 0 && birth >= effect.duration))
            break;
        emit(static_cast<float>(_elapsed - birth));
        ++_emitted;
    }
    if ((effect.duration >= 0 && _elapsed >= effect.duration) || (effect.total >= 0 && _emitted >= effect.total))
        _active = false;
}

Colour ParticleSystem::pickColour(const Colour& base, const Colour& variance) {
    std::mt19937& random = Engine::instance().random();
    // Each channel strays by itself, and the clamp holds it in range: 0.9 with variance 0.3 could
    // otherwise reach 1.2.
    const auto channel = [&](float value, float spread) {
        return std::clamp(Spread{value, spread}.pick(random), 0.f, 1.f);
    };
    return {channel(base.red, variance.red), channel(base.green, variance.green), channel(base.blue, variance.blue),
            channel(base.alpha, variance.alpha)};
}

void ParticleSystem::emit(float age) {
    const float life = _effect.life.pick(Engine::instance().random());
    // After a long step a particle may have outlived its life before it is emitted; it then takes
    // no slot.
    if (_alive >= static_cast<int>(_particles.size()) || age >= life)
        return;
    Particle& particle = _particles[_alive++];
    particle = Particle{};
    particle.age = age;
    particle.life = life;
    launch(particle);
    dress(particle);
    move(particle, age);
}

void ParticleSystem::launch(Particle& particle) const {
    const ParticleEffect& effect = _effect;
    std::mt19937& random = Engine::instance().random();
    const bool free = effect.positions == ParticleEffect::Positions::Free;
    const Vec2 pivot{getAnchor().x * getSize().width, getAnchor().y * getSize().height};
    const Vec2 offset{Spread{0, effect.spreadArea.x}.pick(random), Spread{0, effect.spreadArea.y}.pick(random)};
    // Free particles are launched in the parent's coordinates, so the system's transform is
    // applied once here and its later moves leave them behind. Its rotation is added to the angle
    // for the same reason.
    particle.origin = free ? localTransform().apply(pivot) : pivot;
    particle.position = free ? localTransform().apply(pivot + offset) : pivot + offset;
    particle.angle = (effect.angle.pick(random) + (free ? getRotation() : 0)) * radiansPerDegree;
    const Vec2 direction{std::cos(particle.angle), std::sin(particle.angle)};
    particle.velocity = direction * effect.speed.pick(random);
    particle.radialAcceleration = effect.radialAcceleration.pick(random);
    particle.tangentialAcceleration = effect.tangentialAcceleration.pick(random);
    particle.orbit = effect.orbit.pick(random) * radiansPerDegree;
    particle.startRadius = effect.startRadius.pick(random);
    particle.endRadius = effect.endRadius ? effect.endRadius->pick(random) : particle.startRadius;
    // Radial particles start on their circle, which replaces the spread area's offset.
    if (effect.mode == ParticleEffect::Mode::Radial)
        particle.position = particle.origin + direction * particle.startRadius;
}

void ParticleSystem::dress(Particle& particle) const {
    const ParticleEffect& effect = _effect;
    std::mt19937& random = Engine::instance().random();
    // A variance larger than the size could pick a negative side, which is held at 0.
    particle.startSize = std::max(0.f, effect.startSize.pick(random));
    particle.endSize = effect.endSize ? std::max(0.f, effect.endSize->pick(random)) : particle.startSize;
    particle.startSpin = effect.startSpin.pick(random);
    particle.endSpin = effect.endSpin ? effect.endSpin->pick(random) : particle.startSpin;

    const size_t starts = effect.startColours.size();
    const size_t choice = std::uniform_int_distribution<size_t>(0, starts - 1)(random);
    particle.startColour = pickColour(effect.startColours[choice], effect.startColourVariance);
    const size_t ends = effect.endColours.size();
    if (ends == 0) {
        particle.endColour = particle.startColour;
        return;
    }
    // With three colours on both sides, start colour 1 ends in end colour 1; with three and two,
    // the end is picked independently.
    const size_t end = ends == starts ? choice : std::uniform_int_distribution<size_t>(0, ends - 1)(random);
    particle.endColour = pickColour(effect.endColours[end], effect.endColourVariance);
}

void ParticleSystem::move(Particle& particle, float seconds) const {
    if (_effect.mode == ParticleEffect::Mode::Radial) {
        particle.angle += particle.orbit * seconds;
        const float radius = mix(particle.startRadius, particle.endRadius, particle.age / particle.life);
        particle.position = particle.origin + Vec2{std::cos(particle.angle), std::sin(particle.angle)} * radius;
        return;
    }
    const Vec2 outwards = particle.position - particle.origin;
    const float distance = std::hypot(outwards.x, outwards.y);
    // A particle exactly at its origin has no outward direction, so there only gravity acts on it.
    const Vec2 radial = distance > 0 ? outwards * (1 / distance) : Vec2{};
    // A quarter turn clockwise on a screen whose y grows downwards.
    const Vec2 tangential{-radial.y, radial.x};
    const Vec2 acceleration =
        _effect.gravity + radial * particle.radialAcceleration + tangential * particle.tangentialAcceleration;
    // Velocity changes first and the position uses the new one: from rest, gravity 100 over 0.1
    // seconds gives speed 10 and a move of 1.
    particle.velocity = particle.velocity + acceleration * seconds;
    particle.position = particle.position + particle.velocity * seconds;
}

void ParticleSystem::draw(Renderer& renderer, const Affine& transform, float alpha) {
    if (_alive == 0 || alpha <= 0)
        return;
    const bool free = _effect.positions == ParticleEffect::Positions::Free;
    const Affine local = localTransform();
    // A system scaled to 0 has no inverse, and free particles need it to cancel the system's own
    // transform.
    if (free && local.a * local.d - local.b * local.c == 0)
        return;
    // Free particles are drawn in the parent's coordinates.
    const Affine space = free ? transform * local.inverse() : transform;
    if (!_picture)
        return;
    // Sizes set the width, and the height follows the picture: 64 by 32 at size 16 is drawn 16 by
    // 8.
    const float aspect = _picture->size.width > 0 ? _picture->size.height / _picture->size.width : 1;
    const Colour tint = getColour();
    for (int index = 0; index < _alive; ++index) {
        const Particle& particle = _particles[index];
        const float progress = particle.age / particle.life;
        Colour colour = mix(particle.startColour, particle.endColour, progress);
        colour = {colour.red * tint.red, colour.green * tint.green, colour.blue * tint.blue,
                  colour.alpha * tint.alpha * alpha};
        const float width = mix(particle.startSize, particle.endSize, progress);
        if (colour.alpha <= 0 || width <= 0)
            continue;
        const float height = width * aspect;
        // The rectangle is centred on zero, so the spin turns the particle about its own middle
        // before it is moved into place. Spin stays in degrees, as Affine::rotation takes it.
        Affine placement = space * Affine::translation(particle.position);
        if (const float spin = mix(particle.startSpin, particle.endSpin, progress); spin != 0)
            placement = placement * Affine::rotation(spin);
        placement = placement * Affine::onto({-width / 2, -height / 2, width, height});
        renderer.draw({_picture->texture.get(), {0, 0, 1, 1}, placement, colour, _effect.blend});
    }
}

} // namespace engine
