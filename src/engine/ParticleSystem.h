#pragma once

#include "engine/Node.h"
#include "engine/ParticleEffect.h"
#include "engine/Textures.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

/// Emits and draws particles as its effect describes. The emitter sits at the node's anchor; relative particles
/// live in the node's coordinates, free ones in its parent's, so that those already out stay where they are when
/// the node moves. Emission starts when the node first runs and follows its own timer, one step at a time.
class ParticleSystem : public Node {
public:
    /// From a property list resource; a missing or damaged one is logged and gives a system that shows nothing.
    static Ref<ParticleSystem> create(const std::string& plistName);
    /// A system that never emits.
    ParticleSystem();
    explicit ParticleSystem(ParticleEffect effect);

    const ParticleEffect& getEffect() const { return _effect; }
    /// Whether it is emitting. Particles already out live on after it stops.
    bool isActive() const { return _active; }
    void stopSystem() { _active = false; }
    /// Clears the particles and emits again from the start.
    void resetSystem();
    int getParticleCount() const { return _alive; }
    /// A system that has stopped emitting and whose last particle has died then removes itself from its parent.
    void setAutoRemoveOnFinish(bool removes) { _autoRemoveOnFinish = removes; }
    bool isAutoRemoveOnFinish() const { return _autoRemoveOnFinish; }

    void draw(Renderer& renderer, const Affine& transform, float alpha) override;

private:
    struct Particle {
        Vec2 position;
        Vec2 velocity;
        /// Where the emitter was at its birth: the centre of its radial motion.
        Vec2 origin;
        float age = 0;
        float life = 0;
        float startSize = 0, endSize = 0;
        Colour startColour, endColour;
        float startSpin = 0, endSpin = 0;
        float radialAcceleration = 0, tangentialAcceleration = 0;
        /// Radians, for the radial mode.
        float angle = 0, orbit = 0;
        float startRadius = 0, endRadius = 0;
    };

    void update(float seconds);
    void emitDue();
    /// Emits one particle that was born `age` seconds ago.
    void emit(float age);
    /// Where a particle starts and how it moves.
    void launch(Particle& particle) const;
    /// How it looks over its life.
    void dress(Particle& particle) const;
    static Colour pickColour(const Colour& base, const Colour& variance);
    void move(Particle& particle, float seconds) const;

    ParticleEffect _effect;
    std::shared_ptr<const Picture> _picture;
    std::vector<Particle> _particles;
    int _alive = 0;
    bool _active = false;
    bool _autoRemoveOnFinish = false;
    /// Seconds since it started emitting, and particles emitted since, those that found no room included.
    double _elapsed = 0;
    int64_t _emitted = 0;
};

} // namespace engine
