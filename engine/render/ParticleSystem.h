#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleCurve.h"

namespace engine {

class RenderScene;

enum class ParticleShape {
    Point,   // from the object's position, in every direction
    Sphere,  // from inside a ball of `radius`, outwards
    Cone,    // from a disc of `radius` in the local XY plane, along local +Z, spread by `angle`
};

enum class ParticleSimulationSpace {
    Local,  // particles move with the object (positions relative to it)
    World,  // particles stay where they were born when the object moves
};

// What happens once the effect has finished: stopped emitting and every particle gone (here
// and in every particle system below it).
enum class ParticleStopAction {
    None,
    Disable,   // deactivate the object: how a pooled effect goes back to its pool
    Destroy,   // destroy the object
    Callback,  // call onStopped
};

enum class ParticleStopBehavior {
    StopEmitting,          // what is out fades out over its life
    StopEmittingAndClear,  // every particle goes at once
};

// One particle, as the drawer reads it. Position and velocity are in the object's space or in
// world space, as `simulationSpace` says.
struct Particle {
    Vector3 position{0.0f};
    Vector3 velocity{0.0f};
    float rotation = 0.0f;         // degrees, about the view axis
    float angularVelocity = 0.0f;  // degrees per second
    float startSize = 1.0f;
    float size = 1.0f;  // start size x size over lifetime
    Color startColor = Color::White();
    Color color = Color::White();  // start colour x colour over lifetime
    float age = 0.0f;              // seconds
    float lifetime = 1.0f;         // seconds

    float NormalizedAge() const { return lifetime > 0.0f ? age / lifetime : 1.0f; }
};

// A particle effect: the game's unlock, grade-up, guest and money sparkles. It runs in game
// time, in its Update, from its own random generator, so the same seed gives the same
// particles on every run. The emitter's "forward" is local +Z: the effect templates are turned
// -90 degrees about x so their cones point up.
//
// Timeline: Play starts a cycle of `duration` seconds. Over a cycle it emits
// `rateOverTime` particles a second and the bursts at their times; a looping effect starts the
// next cycle at once, a single-shot one stops emitting at the end of its cycle. The effect is
// playing until it has stopped emitting and its last particle has died.
class ParticleSystem : public Component {
public:
    struct Burst {
        float time = 0.0f;  // seconds into the cycle
        int count = 10;
        int cycles = 1;         // how many times it fires in a cycle
        float interval = 0.1f;  // seconds between its firings
    };

    // --- main settings ---
    float duration = 5.0f;
    bool looping = true;
    bool playOnAwake = true;  // plays each time the object is switched on
    FloatRange startLifetime = 5.0f;
    FloatRange startSpeed = 5.0f;
    FloatRange startSize = 1.0f;
    FloatRange startRotation = 0.0f;    // degrees
    FloatRange angularVelocity = 0.0f;  // degrees per second
    ColorRange startColor = Color::White();
    // Multiplies the world's gravity (9.81 m/s^2 downwards); 0 floats.
    float gravityModifier = 0.0f;
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    int maxParticles = 1000;
    ParticleStopAction stopAction = ParticleStopAction::None;
    std::function<void()> onStopped;  // for ParticleStopAction::Callback

    // --- emission ---
    float rateOverTime = 10.0f;  // particles per second
    std::vector<Burst> bursts;

    // --- shape ---
    ParticleShape shape = ParticleShape::Cone;
    float radius = 1.0f;
    float angle = 25.0f;  // degrees from the cone's axis

    // --- over lifetime ---
    ParticleCurve sizeOverLifetime;
    ParticleGradient colorOverLifetime;

    // --- random numbers ---
    // With useAutoRandomSeed, each Play draws a seed from engine::Random (so the game's seed
    // decides); otherwise every Play starts again from randomSeed.
    bool useAutoRandomSeed = true;
    std::uint32_t randomSeed = 0;

    // What the drawer draws each particle with (a camera-facing quad); none uses its default
    // "Particle" material.
    std::shared_ptr<Material> material;

    // Starts (or restarts) emitting from the beginning of a cycle; particles still out stay.
    // Already emitting: nothing changes. `withChildren` does the same to every particle system
    // below this object.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    // Removes every particle at once; emission goes on if it was on.
    void Clear(bool withChildren = true);
    // Emits `count` particles now, playing or not (up to maxParticles).
    void Emit(int count);

    bool IsPlaying() const { return _playing; }
    bool IsEmitting() const { return _emitting; }
    bool IsStopped() const { return !_playing; }
    // Playing, or any particle system below it playing.
    bool IsAlive(bool withChildren = true) const;
    // Seconds into the current cycle.
    float PlaybackTime() const { return _time; }

    const std::vector<Particle>& Particles() const { return _particles; }
    int ParticleCount() const { return static_cast<int>(_particles.size()); }
    // A particle's position in the world, whichever space it lives in.
    Vector3 WorldPosition(const Particle& particle) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    friend class RenderScene;

    // Small, fast and the same everywhere: PCG32.
    class Rng {
    public:
        void Seed(std::uint64_t seed);
        std::uint32_t Next();
        float Value();  // [0, 1]
    private:
        std::uint64_t _state = 0x853c49e6748fea9bULL;
    };

    std::vector<ParticleSystem*> SystemsBelow() const;
    void Simulate(float dt);
    // Emission due between two times of the cycle (from inclusive, to exclusive).
    void EmitBetween(float from, float to);
    void Spawn();
    void Finish();

    std::vector<Particle> _particles;
    Rng _rng;
    float _time = 0.0f;
    float _rateCarry = 0.0f;  // fractional particles owed by the rate
    bool _playing = false;
    bool _emitting = false;
    bool _seeded = false;
    bool _finishPending = false;  // stopped; the stop action waits for the systems below
    RenderScene* _scene = nullptr;
    std::ptrdiff_t _sceneSlot = -1;
};

}  // namespace engine
