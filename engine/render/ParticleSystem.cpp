/*
 * Advances a particle effect by one frame at a time. Play, Stop and Emit change the state flags
 * and the particle list; Update then runs Simulate, which ages and moves what is out before
 * emitting what has come due through EmitBetween and Spawn. Stop or Simulate ends the effect once
 * nothing emits and no particle is left, and raises _finishPending. Update holds the stop action
 * back until no system below is playing.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderScene.h"

namespace engine {

namespace {
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kGravity = 9.81f;
// Rate emission is counted in floats summed frame by frame; without a little slack, ten a
// second over sixty frames of 1/60 s can come out as 9.9999 and lose a particle.
constexpr float kCountSlack = 1e-4f;
}  // namespace

void ParticleSystem::Rng::Seed(std::uint64_t seed) {
    _state = 0;
    // Steps once from zero, adds the seed, then steps again so the seed is multiplied through the
    // state before the first number is drawn.
    Next();
    _state += seed;
    Next();
}

std::uint32_t ParticleSystem::Rng::Next() {
    const std::uint64_t old = _state;
    _state = old * 6364136223846793005ULL + 1442695040888963407ULL;
    const auto xorShifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<std::uint32_t>(old >> 59u);
    // Rotates right by the state's top five bits. The mask matters when rot is 0: the left shift
    // becomes 0 instead of 32, which would be undefined.
    return (xorShifted >> rot) | (xorShifted << ((32u - rot) & 31u));
}

float ParticleSystem::Rng::Value() {
    // 24 bits fill a float's mantissa exactly.
    return static_cast<float>(Next() >> 8) / static_cast<float>((1u << 24) - 1);
}

std::vector<ParticleSystem*> ParticleSystem::SystemsBelow() const {
    auto systems = GetComponentsInChildren<ParticleSystem>();
    // Without this, the withChildren calls could come back to the system that made them. The cast
    // only matches the list's pointer type.
    std::erase(systems, const_cast<ParticleSystem*>(this));
    return systems;
}

void ParticleSystem::Play(bool withChildren) {
    if (!_emitting) {
        if (useAutoRandomSeed) {
            _rng.Seed(static_cast<std::uint32_t>(Random::Range(0, std::numeric_limits<int>::max())));
        } else {
            _rng.Seed(randomSeed);
        }
        _seeded = true;
        _time = 0.0f;
        // A fraction left over from the last run would shift this run's first particle, even with
        // the same seed.
        _rateCarry = 0.0f;
        _emitting = true;
        _playing = true;
        // Playing again before Update has acted cancels the stop action still waiting.
        _finishPending = false;
    }
    if (withChildren) {
        for (ParticleSystem* child : SystemsBelow()) child->Play(false);
    }
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
    _emitting = false;
    if (behavior == ParticleStopBehavior::StopEmittingAndClear) _particles.clear();
    // With particles still out, Simulate ends the effect later. Testing _playing keeps a second
    // Stop from queuing the stop action again.
    if (_playing && _particles.empty()) {
        _playing = false;
        _finishPending = true;
    }
    if (withChildren) {
        for (ParticleSystem* child : SystemsBelow()) child->Stop(false, behavior);
    }
}

void ParticleSystem::Clear(bool withChildren) {
    _particles.clear();
    if (withChildren) {
        for (ParticleSystem* child : SystemsBelow()) child->Clear(false);
    }
}

void ParticleSystem::Emit(int count) {
    if (!_seeded) {
        _rng.Seed(useAutoRandomSeed
                      ? static_cast<std::uint32_t>(Random::Range(0, std::numeric_limits<int>::max()))
                      : randomSeed);
        _seeded = true;
    }
    for (int i = 0; i < count; ++i) Spawn();
    // Sets _playing without _emitting, so Simulate carries these particles to their end and the
    // stop action then follows.
    if (!_particles.empty()) {
        _playing = true;
        _finishPending = false;
    }
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    if (_playing) return true;
    if (!withChildren) return false;
    const auto below = SystemsBelow();
    return std::any_of(below.begin(), below.end(), [](const ParticleSystem* s) { return s->IsPlaying(); });
}

Vector3 ParticleSystem::WorldPosition(const Particle& particle) const {
    if (simulationSpace == ParticleSimulationSpace::World) return particle.position;
    return GetTransform()->TransformPoint(particle.position);
}

void ParticleSystem::OnEnable() {
    _scene = &RenderScene::Get();
    RenderScene::Add(_scene->_particleSystems, this, _sceneSlot);
    if (playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
    if (_scene) RenderScene::Remove(_scene->_particleSystems, _sceneSlot);
    // A pooled effect comes back fresh: nothing of its last use survives the switch-off.
    _particles.clear();
    _playing = false;
    _emitting = false;
    _finishPending = false;
}

void ParticleSystem::Update() {
    if (_playing) Simulate(Time::DeltaTime());
    if (_finishPending && !IsAlive(true)) {
        // Lowered before Finish, so an onStopped callback that plays or stops this system keeps
        // the flag it sets.
        _finishPending = false;
        Finish();
    }
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0.0f) return;

    Vector3 gravity(0.0f, -kGravity * gravityModifier, 0.0f);
    if (simulationSpace == ParticleSimulationSpace::Local && gravityModifier != 0.0f) {
        // Local velocities are along the object's own axes, so world down is turned into them. For
        // an object turned -90 degrees about x, it becomes local -Z.
        gravity = glm::inverse(GetTransform()->Rotation()) * gravity;
    }
    std::erase_if(_particles, [dt](Particle& p) {
        p.age += dt;
        return p.age >= p.lifetime;
    });
    for (Particle& p : _particles) {
        // Velocity changes first, so the move below already uses this frame's speed.
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        p.rotation += p.angularVelocity * dt;
        const float t = p.NormalizedAge();
        p.size = p.startSize * sizeOverLifetime.Evaluate(t);
        p.color = p.startColor * colorOverLifetime.Evaluate(t);
    }

    // Emission comes after the movement, so new particles stay at their birth position with age 0
    // until the next step.
    if (_emitting) {
        // A cycle shorter than a frame still gets each of its cycles' emission, one at a time.
        const float cycle = std::max(duration, 1e-3f);
        float remaining = dt;
        while (remaining > 0.0f && _emitting) {
            const float end = _time + remaining;
            if (end < cycle) {
                EmitBetween(_time, end);
                _time = end;
                remaining = 0.0f;
                break;
            }
            // With a cycle of 1 s, _time at 0.9 and dt 0.25, this emits for 0.9 to 1, and a
            // looping effect then emits for 0 to 0.15.
            EmitBetween(_time, cycle);
            remaining = end - cycle;
            if (looping) {
                _time = 0.0f;
            } else {
                _time = cycle;
                _emitting = false;
            }
        }
    }

    if (!_emitting && _particles.empty()) {
        _playing = false;
        _finishPending = true;
    }
}

void ParticleSystem::EmitBetween(float from, float to) {
    if (to <= from) return;
    _rateCarry += std::max(rateOverTime, 0.0f) * (to - from);
    const int count = static_cast<int>(std::floor(_rateCarry + kCountSlack));
    // The slack can leave this slightly negative: 0.99995 counts as one particle and carries
    // -0.00005, which the next frames make up.
    _rateCarry -= static_cast<float>(count);
    for (int i = 0; i < count; ++i) Spawn();
    for (const Burst& burst : bursts) {
        for (int c = 0; c < std::max(burst.cycles, 1); ++c) {
            const float at = burst.time + static_cast<float>(c) * burst.interval;
            // The end is excluded, so a firing on a frame boundary happens once, and one at
            // exactly the cycle's length does not happen.
            if (at < from || at >= to) continue;
            for (int i = 0; i < burst.count; ++i) Spawn();
        }
    }
}

void ParticleSystem::Spawn() {
    // Returns before any draw, so a full system does not advance the random sequence.
    if (ParticleCount() >= maxParticles) return;

    // Where and which way, in the emitter's own space. The draws are taken in one fixed order
    // whatever the shape, so the same seed gives the same particles.
    const float u = _rng.Value();
    const float v = _rng.Value();
    const float w = _rng.Value();
    Vector3 position(0.0f);
    Vector3 direction = Vec3::forward;
    switch (shape) {
        case ParticleShape::Point:
        case ParticleShape::Sphere: {
            // An even z gives directions spread evenly over the sphere, since equal slices of
            // height have equal area.
            const float z = 2.0f * u - 1.0f;
            const float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
            const float phi = 2.0f * kPi * v;
            direction = Vector3(ring * std::cos(phi), ring * std::sin(phi), z);
            // Volume grows with the cube of the distance, so the cube root fills the ball evenly:
            // w = 0.125 lands at half the radius.
            if (shape == ParticleShape::Sphere) position = direction * (radius * std::cbrt(w));
            break;
        }
        case ParticleShape::Cone: {
            // The square root spreads births evenly over the disc: u = 0.25 lands at half the
            // radius.
            const float rho = std::sqrt(u);
            const float phi = 2.0f * kPi * v;
            // Tilt grows with distance from the axis: at an angle of 25, a birth halfway out leans
            // 12.5 degrees.
            const float tilt = glm::radians(std::clamp(angle, 0.0f, 90.0f)) * rho;
            position = Vector3(radius * rho * std::cos(phi), radius * rho * std::sin(phi), 0.0f);
            direction =
                Vector3(std::sin(tilt) * std::cos(phi), std::sin(tilt) * std::sin(phi), std::cos(tilt));
            break;
        }
    }

    Particle p;
    // These six draws follow the three above; reordering them changes what a fixed seed produces.
    const float speed = startSpeed.At(_rng.Value());
    p.lifetime = std::max(startLifetime.At(_rng.Value()), 0.0f);
    p.startSize = startSize.At(_rng.Value());
    p.rotation = startRotation.At(_rng.Value());
    p.angularVelocity = angularVelocity.At(_rng.Value());
    p.startColor = startColor.At(_rng.Value());
    if (simulationSpace == ParticleSimulationSpace::World) {
        const Transform* transform = GetTransform();
        p.position = transform->TransformPoint(position);
        p.velocity = transform->Rotation() * direction * speed;
    } else {
        p.position = position;
        p.velocity = direction * speed;
    }
    p.size = p.startSize * sizeOverLifetime.Evaluate(0.0f);
    p.color = p.startColor * colorOverLifetime.Evaluate(0.0f);
    // A particle with no lifetime is dropped only here, after using its draws, so later ones are
    // unaffected.
    if (p.lifetime > 0.0f) _particles.push_back(p);
}

void ParticleSystem::Finish() {
    switch (stopAction) {
        case ParticleStopAction::None:
            break;
        case ParticleStopAction::Disable:
            GetGameObject()->SetActive(false);
            break;
        case ParticleStopAction::Destroy:
            engine::Destroy(GetGameObject());
            break;
        case ParticleStopAction::Callback:
            if (onStopped) onStopped();
            break;
    }
}

}  // namespace engine
