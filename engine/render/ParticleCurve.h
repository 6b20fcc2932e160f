#pragma once

#include <vector>

#include "engine/render/Color.h"

namespace engine {

// A value over a particle's life (0 at birth, 1 at death) through a few keys, straight lines in
// between and flat beyond the first and last key. No keys reads as 1 everywhere, so an unset
// curve changes nothing.
struct ParticleCurve {
    struct Key {
        float time;
        float value;
    };
    std::vector<Key> keys;  // in time order

    ParticleCurve() = default;
    ParticleCurve(std::initializer_list<Key> list) : keys(list) {}

    float Evaluate(float t) const;
};

// The same for colours; no keys reads as white (no change).
struct ParticleGradient {
    struct Key {
        float time;
        Color color;
    };
    std::vector<Key> keys;  // in time order

    ParticleGradient() = default;
    ParticleGradient(std::initializer_list<Key> list) : keys(list) {}

    Color Evaluate(float t) const;
};

// A start value: a constant, or a random pick between two for each particle.
struct FloatRange {
    float min = 0.0f;
    float max = 0.0f;

    FloatRange() = default;
    FloatRange(float constant) : min(constant), max(constant) {}  // NOLINT: a constant reads naturally
    FloatRange(float low, float high) : min(low), max(high) {}

    // `t` in [0, 1] picks between min and max.
    float At(float t) const { return min + (max - min) * t; }
};

struct ColorRange {
    Color min = Color::White();
    Color max = Color::White();

    ColorRange() = default;
    ColorRange(const Color& constant) : min(constant), max(constant) {}  // NOLINT
    ColorRange(const Color& low, const Color& high) : min(low), max(high) {}

    Color At(float t) const { return Lerp(min, max, t); }
};

}  // namespace engine
