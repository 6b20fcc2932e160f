#pragma once

#include <cstdint>

#include "engine/core/Math.h"

// The random numbers of the looks (a prop's heading, where a flying piece points). They come
// from a generator of their own, never from engine::Random, so that nothing visual moves the
// game's random stream: the same seed plays the same game whatever is on show.
class EffectRandom {
public:
    // The program seeds it with its own seed; until then (and after a process reset) it starts
    // from a fixed seed, so a run repeats either way.
    static void InitState(std::uint32_t seed);
    // A float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    // A point inside (or on) the unit circle, uniformly over its area.
    static engine::Vector2 InsideUnitCircle();
};
